#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Entities/ModelerGeometry.h"
#include "draftel/math/Matrix4.h"
#include "draftel/IProxy.h"
#include "draftel/Objects/Material.h"
#include "draftel/Objects/MultiLeaderObjectContextData.h"
#include "draftel/Objects/PlotSettings.h"
#include "draftel/Tables/TableEntry.h"
#include "draftel/dwg/builders/DwgDocumentBuilder.h"
#include "draftel/io/HugeMemoryStream.h"
#include "draftel/dwg/readers/DwgHandleReader.h"
#include "draftel/dwg/readers/ObjectLocations.h"
#include "draftel/dwg/readers/ObjectType.h"
#include "draftel/dwg/sections/DwgSectionIO.h"
#include "draftel/io/dwg/streams/DwgMergedReader.h"
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"
#include "draftel/io/dwg/streams/IDwgStreamReader.h"
#include "draftel/dwg/templates/CadEntityTemplate.h"
#include "draftel/dwg/templates/CadHatchTemplate.h"
#include "draftel/dwg/templates/CadMechanicalAecTemplates.h"
#include "draftel/dwg/templates/CadTableTemplate.h"
#include "draftel/dwg/templates/CadTemplate.h"
#include "draftel/dwg/templates/CadTableTemplates.h"
#include "draftel/dwg/templates/CadValueTemplate.h"
#include "draftel/dwg/templates/CadEvaluationTemplates.h"

namespace Draftel::Entities {
class CadWipeoutBase;
}

namespace Draftel::Entities {
class Vertex;
}
namespace Draftel::IO::Templates {
class CadTextEntityTemplate;
class CadAttributeTemplate;
class CadInsertTemplate;
class CadPolyLineTemplate;
class CadAnnotScaleObjectContextDataTemplate;
class CadMLeaderAnnotContextTemplate;
class CadDimensionTemplate;
class OsnapPointRefTemplate;
}  // namespace Draftel::IO::Templates


namespace Draftel::IO::DWG {

// Reads the object records of a drawing: starting from the header's handles it takes one handle at a
// time, frames its record for the version, dispatches on the object type to the per-type reader and
// hands the template to the builder. Every handle a record refers to is read through
// handleReference, which queues it, so every object reachable from the header is read once.
//
// Each record is read through readers bounded to that record: a record that claims more than it
// holds fails alone. With Failsafe on, a record that fails is an Error notification and reading goes
// on; a record that cannot even be located ends the read.
class DwgObjectReader : public DwgSectionIO {
public:
    using TemplatePtr = std::shared_ptr<Templates::CadTemplate>;

    // `objects` is the object stream (the whole file before AC1018); `map` the handle to record offset
    // map. Two classes with the same class number are refused with DuplicateKeyException.
    DwgObjectReader(ACadVersion version, DwgDocumentBuilder& builder, std::unique_ptr<IDwgStreamReader> objects,
                    const std::vector<std::uint64_t>& handles, const ObjectMap& map,
                    const Classes::DxfClassCollection& classes);

    std::string SectionName() const override { return "AcDb:AcDbObjects"; }

    // Reads records until the queue is empty.
    void Read();

private:
    // Framing of the record at `offset`; prepares the per-record readers.
    ObjectType getEntityType(std::int64_t offset);
    void updateHandleReader();
    std::unique_ptr<DwgStreamReaders::DwgStreamReaderBase> recordReader() const;
    void startRecordReader(std::unique_ptr<DwgStreamReaders::DwgStreamReaderBase>& reader) const;

    // Reads one handle from the handle stream and queues it when its object is still unread.
    std::uint64_t handleReference(std::uint64_t reference = 0);
    void queueUnread(std::uint64_t handle);

    TemplatePtr readObject(ObjectType type);
    TemplatePtr readUnlistedType(std::int16_t classNumber);
    void notifyUnlisted(const std::string& name, bool isEntity);
    // For an entity record of a kind without a reader: its common data, so that its place in an
    // R13 to R2000 entity chain is known and the chain goes on past it.
    void readUnreadEntityLinks();

    // Common data (every record begins with it).
    void readCommonData(Templates::CadTemplate& cadTemplate);
    void readCommonEntityData(Templates::CadEntityTemplate& cadTemplate);
    void readEntityMode(Templates::CadEntityTemplate& cadTemplate);
    void readCommonNonEntityData(Templates::CadTemplate& cadTemplate);
    void readReactorsAndDictionaryHandle(Templates::CadTemplate& cadTemplate);
    void readXrefDependantBit(Tables::TableEntry& entry);
    // The entry name of a table record, set only when it is neither empty nor blank.
    void readEntryName(Tables::TableEntry& entry);
    // The entry name of a view, viewport or coordinate-system record: a name the model refuses (a blank
    // one) keeps the default with a Warning, and the record is kept.
    void readNameOrKeepDefault(Tables::TableEntry& entry);
    // Refuses a count from the file that the rest of the record cannot hold, `bitsPerItem` each.
    void checkCount(std::int64_t count, std::int64_t bitsPerItem, IDwgStreamReader& reader, const char* what) const;

    // Table control objects and block records.
    template <typename TTable, typename TEntry>
    TemplatePtr readDocumentTable(std::shared_ptr<TTable>& builderTable);
    void readDocumentTableEntries(Templates::CadTemplate& cadTemplate, Templates::HandleSet& entries);
    TemplatePtr readBlockControlObject();
    TemplatePtr readLTypeControlObject();
    TemplatePtr readViewportEntityControl();
    TemplatePtr readBlockHeader();

    // Layers, line types, text styles and application ids.
    TemplatePtr readLayer();
    TemplatePtr readLType();
    TemplatePtr readTextStyle();
    TemplatePtr readAppId();

    // Dictionaries.
    TemplatePtr readDictionary();
    TemplatePtr readDictionaryWithDefault();
    TemplatePtr readDictionaryVar();
    void readCommonDictionary(Templates::CadTemplate& cadTemplate);

    // Block and block end entities.
    TemplatePtr readBlock();
    TemplatePtr readEndBlock();

    // Basic geometric entities.
    TemplatePtr readPoint();
    TemplatePtr readLine();
    TemplatePtr readCircle();
    TemplatePtr readArc();
    TemplatePtr readEllipse();
    TemplatePtr readRay();
    TemplatePtr readXLine();
    TemplatePtr readSolid();
    TemplatePtr read3dFace();
    TemplatePtr readShape();
    TemplatePtr readTolerance();

    // Texts, attributes and multiline texts.
    TemplatePtr readText();
    TemplatePtr readAttribute();
    TemplatePtr readAttributeDefinition();
    TemplatePtr readMText();
    void readCommonTextData(Templates::CadTextEntityTemplate& cadTemplate);
    void readCommonAttData(Templates::CadAttributeTemplate& cadTemplate);
    // The multiline text fields; an attribute's embedded text reads them without the entity data.
    void readMText(Templates::CadTextEntityTemplate& cadTemplate, bool readCommonData);

    // Block references.
    TemplatePtr readInsert();
    TemplatePtr readMInsert();
    void readInsertCommonData(Templates::CadInsertTemplate& cadTemplate);
    void readInsertCommonHandles(Templates::CadInsertTemplate& cadTemplate);

    // Polylines, vertices and sequence ends.
    TemplatePtr readPolyline2D();
    TemplatePtr readPolyline3D();
    TemplatePtr readPolyfaceMesh();
    TemplatePtr readPolylineMesh();
    void readPolylineHandles(Templates::CadPolyLineTemplate& cadTemplate);
    TemplatePtr readVertex2D();
    TemplatePtr readVertex3D(std::shared_ptr<Entities::Vertex> vertex);
    TemplatePtr readPfaceVertex();
    TemplatePtr readSeqend();
    TemplatePtr readLWPolyline();

    // Dimension styles, views, viewport records, coordinate systems and viewport entity headers.
    TemplatePtr readDimStyle();
    TemplatePtr readView();
    TemplatePtr readVPort();
    TemplatePtr readUcs();
    TemplatePtr readViewportEntityHeader();

    // Extended records, groups, sort tables and multiline styles.
    TemplatePtr readXRecord();
    TemplatePtr readGroup();
    TemplatePtr readSortentsTable();
    TemplatePtr readMLineStyle();

    // Page setups and the layouts built on them.
    TemplatePtr readPlotSettings();
    TemplatePtr readLayout();
    void readPlotSettings(Objects::PlotSettings& settings);

    // Leaders, multileaders and annotation context data.
    TemplatePtr readLeader();
    TemplatePtr readMultiLeader();
    TemplatePtr readMultiLeaderAnnotContext();
    void readMultiLeaderAnnotContext(Objects::MultiLeaderObjectContextData& context,
                                     Templates::CadMLeaderAnnotContextTemplate& cadTemplate);
    std::shared_ptr<Objects::MultiLeaderObjectContextData::LeaderRoot> readLeaderRoot(
        Templates::CadMLeaderAnnotContextTemplate& cadTemplate);
    std::shared_ptr<Objects::MultiLeaderObjectContextData::LeaderLine> readLeaderLine(
        Templates::CadMLeaderAnnotContextTemplate& cadTemplate);
    Objects::MultiLeaderObjectContextData::BreakInfo readBreakInfo();
    void readObjectContextData(Templates::CadTemplate& cadTemplate);
    void readAnnotScaleObjectContextData(Templates::CadAnnotScaleObjectContextDataTemplate& cadTemplate);
    TemplatePtr readBlkRefObjectContextData();
    // Dimensions of the eight kinds and the dimension association object.
    void readCommonDimensionData(Templates::CadDimensionTemplate& cadTemplate);
    void readCommonDimensionAlignedData(Templates::CadDimensionTemplate& cadTemplate);
    void readCommonDimensionHandles(Templates::CadDimensionTemplate& cadTemplate);
    template <typename TDimension, typename TReadFields>
    TemplatePtr readDimensionKind(TReadFields&& readFields);
    TemplatePtr readDimOrdinate();
    TemplatePtr readDimLinear();
    TemplatePtr readDimAligned();
    TemplatePtr readDimAngular3pt();
    TemplatePtr readDimLine2pt();
    TemplatePtr readDimRadius();
    TemplatePtr readDimDiameter();
    TemplatePtr readDimArc();
    TemplatePtr readDimensionAssociation();
    Templates::OsnapPointRefTemplate readOsnapPointRef();
    // Raster images, wipeouts, PDF underlays and their definition, reactor and settings objects.
    TemplatePtr readCadImage(std::shared_ptr<Entities::CadWipeoutBase> image);
    TemplatePtr readImageDefinition();
    TemplatePtr readImageDefinitionReactor();
    TemplatePtr readPdfDefinition();
    TemplatePtr readPdfUnderlay();
    TemplatePtr readRasterVariables();
    TemplatePtr readWipeoutVariables();
    // Splines, multilines and subdivision meshes.
    TemplatePtr readSpline();
    TemplatePtr readMLine();
    TemplatePtr readMesh();

    // Solids, regions and bodies of modeler data, their wires, and OLE frames.
    TemplatePtr readSolid3D();
    TemplatePtr readRegion();
    TemplatePtr readBody();
    // A surface of one of the seven surface classes, by DXF class name; none for any other name.
    TemplatePtr readSurface(const std::string& dxfName);
    template <typename T>
    TemplatePtr readModelerGeometryOf();
    void readModelerGeometry(Templates::CadEntityTemplate& cadTemplate, Entities::ModelerGeometry& geometry,
                             std::vector<std::uint64_t>& materialHandles);
    void readModelerGeometryData(Entities::ModelerGeometry& geometry);
    void readWire(const Entities::ModelerGeometry& geometry, Entities::ModelerGeometry::Wire& wire);
    TemplatePtr readOle2Frame();

    // Paper-space viewports.
    TemplatePtr readViewport();

    // Scales, visual styles and binary records.
    TemplatePtr readScale();
    TemplatePtr readVisualStyle();
    TemplatePtr readBinRecord();
    TemplatePtr readMultiLeaderStyle();

    // Clip filters, and the matrices they and materials store.
    TemplatePtr readSpatialFilter();
    // Sixteen values in the matrix's index order.
    Vexmath::Matrix4 readMatrix4();
    // Twelve values at indexes 0 to 11; the rest stays the identity's.
    Vexmath::Matrix4 read4x3Matrix();

    // Proxies and objects without a reader of their own.
    TemplatePtr readProxyEntity();
    TemplatePtr readProxyObject();
    void readCommonProxyData(IProxy& proxy);

    // Hatches: gradient, boundary paths with their edges and source objects, pattern lines, seeds.
    TemplatePtr readHatch();
    Templates::CadHatchTemplate::CadBoundaryPathTemplate readHatchBoundaryPath();
    // The edge of that type code, or null for a code that is not an edge kind (nothing more is read).
    std::unique_ptr<Entities::Hatch::BoundaryPath::Edge> readHatchBoundaryEdge(std::uint8_t type);
    Entities::HatchPattern::Line readHatchPatternLine();
    TemplatePtr readUnknownEntity(std::shared_ptr<Classes::DxfClass> dxfClass);
    TemplatePtr readUnknownNonGraphicalObject(std::shared_ptr<Classes::DxfClass> dxfClass);

    // Materials (a procedural map source is refused), colour-book colours, geographic data and
    // placeholders.
    TemplatePtr readMaterial();
    void readMaterialMap(Objects::Material::MapChannel& map);
    TemplatePtr readGeoData();
    TemplatePtr readDbColor();
    TemplatePtr readPlaceHolder();

    // Mechanical annotations, walls, wall styles and cleanup groups: their common data, positions,
    // descriptions and handles, and for walls and styles the rest of the record as bytes.
    template <typename T>
    void readMechanicalEntity(Templates::CadMechanicalEntityTemplate<T>& cadTemplate);
    TemplatePtr readAcmBalloon();
    TemplatePtr readAcmPartList();
    TemplatePtr readAcmPartRef();
    TemplatePtr readAecWall();
    TemplatePtr readAecWallStyle();
    TemplatePtr readAecCleanupGroup();

    // Table styles and the cell styles, content formats and borders of styles and tables.
    TemplatePtr readTableStyle();
    void readRowCellStyle(Templates::CadTableStyleTemplate& cadTemplate, Objects::TableStyle::CellStyle& style);
    void readBorderStyle(Objects::TableStyle::CellBorder& border);
    void readCellStyle(Templates::CadCellStyleTemplate& cadTemplate);
    void readCellContentFormat(Templates::CellContentFormatTemplate& cadTemplate,
                               Objects::TableStyle::ContentFormat& format);
    void readBorder(Templates::CadCellStyleTemplate& cadTemplate, Objects::TableStyle::CellBorder& border);

    // Tables: the content layout of AC1024 and later, the cell-data layout before.
    TemplatePtr readTableEntity();
    void readTableNewerLayout(Templates::CadTableEntityTemplate& cadTemplate);
    void readTableOlderLayout(Templates::CadTableEntityTemplate& cadTemplate);
    void readTableContent(Objects::TableContent& content, Templates::CadTableEntityTemplate& cadTemplate);
    void readTableComponentStyle(Entities::TableParts::TableComponent& component,
                                 Templates::CadTableEntityTemplate& cadTemplate);
    void readCustomDataEntries(std::vector<Entities::TableParts::CustomDataEntry>& entries);
    void readCustomTableData(Entities::TableParts::CustomDataEntry& entry);
    void readTableCell(Entities::TableParts::Cell& cell, Templates::CadTableEntityTemplate::CadTableCellTemplate& cellTemplate);
    void readTableCellContent(Entities::TableParts::CellContent& content,
                              Templates::CadTableEntityTemplate::CadTableCellContentTemplate& contentTemplate);
    void readCellContentGeometry(Entities::TableParts::CellContentGeometry& geometry);
    void readTableCellData(Entities::TableParts::Cell& cell,
                           Templates::CadTableEntityTemplate::CadTableCellTemplate& cellTemplate);

    // Typed values of cells, custom data and fields.
    Templates::CadValueTemplate readCadValue(CadValue& value);

    // Fields and field lists.
    TemplatePtr readField();
    TemplatePtr readFieldList();

    // Dynamic blocks: the evaluation graph and the expressions of its nodes, by DXF class name;
    // null for a name of another family.
    TemplatePtr readDynamicBlockObject(const std::string& dxfName);
    TemplatePtr readEvaluationGraph();
    void readEvaluationExpression(Templates::CadTemplate& cadTemplate, Objects::Evaluations::EvaluationExpression& expression);
    Objects::Evaluations::EvalConnection readEvalConnection();
    Objects::Evaluations::EvalParameterProperty readEvalParameterProperty();
    Objects::Evaluations::ParameterValueSet readParameterValueSet();
    void readBlockElement(Templates::CadTemplate& cadTemplate, Objects::Evaluations::BlockElement& element);
    void readBlockParameter(Templates::CadTemplate& cadTemplate, Objects::Evaluations::BlockParameter& parameter);
    void readBlock1PtParameter(Templates::CadTemplate& cadTemplate, Objects::Evaluations::Block1PtParameter& parameter);
    void readBlock2PtParameter(Templates::CadTemplate& cadTemplate, Objects::Evaluations::Block2PtParameter& parameter);
    void readBlockGrip(Templates::CadTemplate& cadTemplate, Objects::Evaluations::BlockGrip& grip);
    TemplatePtr readBlockParameterKind(const std::string& dxfName);
    TemplatePtr readBlockGripKind(const std::string& dxfName);
    TemplatePtr readBlockVisibilityParameter();
    void readBlockAction(Templates::CadBlockActionTemplate& cadTemplate);
    void readBlockActionBasePt(Templates::CadBlockActionTemplate& cadTemplate);
    TemplatePtr readBlockActionKind(const std::string& dxfName);
    TemplatePtr readBlockLookupAction();
    void readStretchBindingsAndNodes(Templates::CadStretchActionBaseTemplate& cadTemplate);
    TemplatePtr readBlockStretchAction();
    TemplatePtr readBlockPolarStretchAction();
    // The two bookkeeping objects that dynamic blocks carry beside their graph.
    TemplatePtr readBlockRepresentationData();
    TemplatePtr readDynamicBlockPurgePreventer();
    template <typename T>
    TemplatePtr readBookkeepingRecordOf();

    DwgDocumentBuilder& _builder;
    std::unique_ptr<IDwgStreamReader> _reader;
    std::deque<std::uint64_t> _handles;
    // The handle map's offsets, and which of their records have been read.
    ObjectLocations _objects;
    std::unordered_map<std::int16_t, std::shared_ptr<Classes::DxfClass>> _classes;
    HugeMemoryStream _memoryStream;
    // Reads the size and handle-bit count in front of each record; one for all records.
    std::unique_ptr<DwgStreamReaders::DwgStreamReaderBase> _recordHeadReader;

    // The current record: its bytes and its three streams (the text stream is the main stream before
    // AC1021). Bit positions are counted from the start of the record's data. The readers are made
    // for the first record and start again over each next one; they are held as the library's own
    // readers so that the common data can use their direct forms.
    HugeMemoryStream _record;
    std::uint32_t _size = 0;
    std::unique_ptr<DwgStreamReaders::DwgStreamReaderBase> _objectReader;
    std::unique_ptr<DwgStreamReaders::DwgStreamReaderBase> _ownTextReader;
    IDwgStreamReader* _textReader = nullptr;
    std::unique_ptr<DwgStreamReaders::DwgStreamReaderBase> _handlesReader;
    std::optional<DwgMergedReader> _mergedReaders;
    // Serves the extended data of every record as it is read.
    ExtendedDataReading _extendedDataReading;
    std::function<void(const std::string&)> _warnExtendedData;
    std::int64_t _objectInitialPos = 0;
    std::int64_t _handleSectionOffset = -1;
};

}  // namespace Draftel::IO::DWG
