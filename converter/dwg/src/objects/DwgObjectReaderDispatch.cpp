/*
 * Picks the reader for one object record and returns the template it fills, or null when the
 * record yields none. Fixed type numbers are handled by a switch, while class numbers are looked
 * up in the class table and then matched by DXF name. Records without a reader of their own become
 * unknown entities or unknown objects, or are reported as not implemented. In drawings before
 * R2004 a fixed-type entity that yields no template still has its link to the next entity passed
 * to the builder. All readers take their data from the same shared streams, so the position at
 * which one of them gives up matters to whatever runs next.
 */
#include "draftel/Entities/CadWipeoutBase.h"
#include "draftel/Entities/Vertex.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/readers/ListedClassNames.h"
#include "draftel/dwg/templates/CadUnknownTemplates.h"

namespace Draftel::IO::DWG {

namespace {

// The fixed types whose records are entities.
bool isEntityType(ObjectType type) {
    // Asked only after readObject has ended without a template. Types left out of the list, such
    // as LINE, ARC and CIRCLE, give false and so do not have their links read.
    switch (type) {
        case ObjectType::TEXT:
        case ObjectType::ATTRIB:
        case ObjectType::ATTDEF:
        case ObjectType::SEQEND:
        case ObjectType::INSERT:
        case ObjectType::MINSERT:
        case ObjectType::VERTEX_2D:
        case ObjectType::VERTEX_3D:
        case ObjectType::VERTEX_MESH:
        case ObjectType::VERTEX_PFACE:
        case ObjectType::VERTEX_PFACE_FACE:
        case ObjectType::POLYLINE_2D:
        case ObjectType::POLYLINE_3D:
        case ObjectType::DIMENSION_ORDINATE:
        case ObjectType::DIMENSION_LINEAR:
        case ObjectType::DIMENSION_ALIGNED:
        case ObjectType::DIMENSION_ANG_3_Pt:
        case ObjectType::DIMENSION_ANG_2_Ln:
        case ObjectType::DIMENSION_RADIUS:
        case ObjectType::DIMENSION_DIAMETER:
        case ObjectType::POLYLINE_PFACE:
        case ObjectType::POLYLINE_MESH:
        case ObjectType::VIEWPORT:
        case ObjectType::SPLINE:
        case ObjectType::REGION:
        case ObjectType::SOLID3D:
        case ObjectType::BODY:
        case ObjectType::MTEXT:
        case ObjectType::LEADER:
        case ObjectType::MLINE:
        case ObjectType::OLE2FRAME:
        case ObjectType::LWPOLYLINE:
        case ObjectType::HATCH:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The switch only selects a reader; the reader creates the object and its template. A null result
// means that nothing could be built from the record, and callers have to expect it.
DwgObjectReader::TemplatePtr DwgObjectReader::readObject(ObjectType type) {
    TemplatePtr cadTemplate;
    switch (type) {
        case ObjectType::TEXT:
            cadTemplate = readText();
            break;
        case ObjectType::ATTRIB:
            cadTemplate = readAttribute();
            break;
        case ObjectType::ATTDEF:
            cadTemplate = readAttributeDefinition();
            break;
        case ObjectType::MTEXT:
            cadTemplate = readMText();
            break;
        case ObjectType::INSERT:
            cadTemplate = readInsert();
            break;
        case ObjectType::MINSERT:
            cadTemplate = readMInsert();
            break;
        case ObjectType::POLYLINE_2D:
            cadTemplate = readPolyline2D();
            break;
        case ObjectType::POLYLINE_3D:
            cadTemplate = readPolyline3D();
            break;
        case ObjectType::POLYLINE_PFACE:
            cadTemplate = readPolyfaceMesh();
            break;
        case ObjectType::POLYLINE_MESH:
            cadTemplate = readPolylineMesh();
            break;
        case ObjectType::VERTEX_2D:
            cadTemplate = readVertex2D();
            break;
        case ObjectType::VERTEX_3D:
            // The three vertex types share one record layout, so the object passed in is what
            // decides which class the record becomes.
            cadTemplate = readVertex3D(std::make_shared<Entities::Vertex3D>());
            break;
        case ObjectType::VERTEX_MESH:
            cadTemplate = readVertex3D(std::make_shared<Entities::PolygonMeshVertex>());
            break;
        case ObjectType::VERTEX_PFACE:
            cadTemplate = readVertex3D(std::make_shared<Entities::VertexFaceMesh>());
            break;
        case ObjectType::VERTEX_PFACE_FACE:
            cadTemplate = readPfaceVertex();
            break;
        case ObjectType::SEQEND:
            cadTemplate = readSeqend();
            break;
        case ObjectType::LWPOLYLINE:
            cadTemplate = readLWPolyline();
            break;
        case ObjectType::DIMSTYLE:
            cadTemplate = readDimStyle();
            break;
        case ObjectType::VIEW:
            cadTemplate = readView();
            break;
        case ObjectType::VPORT:
            cadTemplate = readVPort();
            break;
        case ObjectType::UCS:
            cadTemplate = readUcs();
            break;
        case ObjectType::VP_ENT_HDR:
            cadTemplate = readViewportEntityHeader();
            break;
        case ObjectType::XRECORD:
            cadTemplate = readXRecord();
            break;
        case ObjectType::GROUP:
            cadTemplate = readGroup();
            break;
        case ObjectType::MLINESTYLE:
            cadTemplate = readMLineStyle();
            break;
        case ObjectType::BLOCK:
            cadTemplate = readBlock();
            break;
        case ObjectType::ENDBLK:
            cadTemplate = readEndBlock();
            break;
        case ObjectType::ARC:
            cadTemplate = readArc();
            break;
        case ObjectType::CIRCLE:
            cadTemplate = readCircle();
            break;
        case ObjectType::LINE:
            cadTemplate = readLine();
            break;
        case ObjectType::POINT:
            cadTemplate = readPoint();
            break;
        case ObjectType::ELLIPSE:
            cadTemplate = readEllipse();
            break;
        case ObjectType::RAY:
            cadTemplate = readRay();
            break;
        case ObjectType::XLINE:
            cadTemplate = readXLine();
            break;
        case ObjectType::SOLID:
        // Both types end in the same reader, which is not told which of the two it was called for.
        case ObjectType::TRACE:
            cadTemplate = readSolid();
            break;
        case ObjectType::FACE3D:
            cadTemplate = read3dFace();
            break;
        case ObjectType::SHAPE:
            cadTemplate = readShape();
            break;
        case ObjectType::TOLERANCE:
            cadTemplate = readTolerance();
            break;
        case ObjectType::DIMENSION_ORDINATE:
            cadTemplate = readDimOrdinate();
            break;
        case ObjectType::DIMENSION_LINEAR:
            cadTemplate = readDimLinear();
            break;
        case ObjectType::DIMENSION_ALIGNED:
            cadTemplate = readDimAligned();
            break;
        case ObjectType::DIMENSION_ANG_3_Pt:
            cadTemplate = readDimAngular3pt();
            break;
        case ObjectType::DIMENSION_ANG_2_Ln:
            cadTemplate = readDimLine2pt();
            break;
        case ObjectType::DIMENSION_RADIUS:
            cadTemplate = readDimRadius();
            break;
        case ObjectType::DIMENSION_DIAMETER:
            cadTemplate = readDimDiameter();
            break;
        case ObjectType::ACAD_PROXY_ENTITY:
            cadTemplate = readProxyEntity();
            break;
        case ObjectType::ACAD_PROXY_OBJECT:
            cadTemplate = readProxyObject();
            break;
        case ObjectType::DICTIONARY:
            cadTemplate = readDictionary();
            break;
        case ObjectType::SPLINE:
            cadTemplate = readSpline();
            break;
        case ObjectType::MLINE:
            cadTemplate = readMLine();
            break;
        case ObjectType::SOLID3D:
            cadTemplate = readSolid3D();
            break;
        case ObjectType::REGION:
            cadTemplate = readRegion();
            break;
        case ObjectType::BODY:
            cadTemplate = readBody();
            break;
        case ObjectType::OLE2FRAME:
            cadTemplate = readOle2Frame();
            break;
        case ObjectType::VIEWPORT:
            cadTemplate = readViewport();
            break;
        case ObjectType::OLEFRAME:
        case ObjectType::DUMMY:
            // A fixed type has no entry in the class table, so null is passed for the class and
            // the enum's name serves as the DXF name in the message. The message comes after the
            // read, so a read that throws does not announce an unknown entity.
            cadTemplate = readUnknownEntity(nullptr);
            notifyUnlisted(ToString(type), true);
            break;
        case ObjectType::LONG_TRANSACTION:
        case ObjectType::VBA_PROJECT:
            // The counterpart for types that are not entities: the record is kept as an unknown
            // object, again without a class.
            cadTemplate = readUnknownNonGraphicalObject(nullptr);
            notifyUnlisted(ToString(type), false);
            break;
        case ObjectType::BLOCK_CONTROL_OBJ:
            // Blocks and line types have control readers of their own, while the plainer tables
            // below share readDocumentTable.
            cadTemplate = readBlockControlObject();
            break;
        case ObjectType::BLOCK_HEADER:
            cadTemplate = readBlockHeader();
            break;
        case ObjectType::LAYER_CONTROL_OBJ:
            // The template arguments name the table and its entry type, and the argument is the
            // builder's member for that table. All three must belong together when a table is
            // added.
            cadTemplate = readDocumentTable<Tables::Collections::LayersTable, Tables::Layer>(_builder.Layers);
            break;
        case ObjectType::LAYER:
            cadTemplate = readLayer();
            break;
        case ObjectType::STYLE_CONTROL_OBJ:
            cadTemplate = readDocumentTable<Tables::Collections::TextStylesTable, Tables::TextStyle>(_builder.TextStyles);
            break;
        case ObjectType::STYLE:
            cadTemplate = readTextStyle();
            break;
        case ObjectType::LTYPE_CONTROL_OBJ:
            cadTemplate = readLTypeControlObject();
            break;
        case ObjectType::LTYPE:
            cadTemplate = readLType();
            break;
        case ObjectType::VIEW_CONTROL_OBJ:
            cadTemplate = readDocumentTable<Tables::Collections::ViewsTable, Tables::View>(_builder.Views);
            break;
        case ObjectType::UCS_CONTROL_OBJ:
            cadTemplate = readDocumentTable<Tables::Collections::UCSTable, Tables::UCS>(_builder.UCSs);
            break;
        case ObjectType::VPORT_CONTROL_OBJ:
            cadTemplate = readDocumentTable<Tables::Collections::VPortsTable, Tables::VPort>(_builder.VPorts);
            break;
        case ObjectType::APPID_CONTROL_OBJ:
            cadTemplate = readDocumentTable<Tables::Collections::AppIdsTable, Tables::AppId>(_builder.AppIds);
            break;
        case ObjectType::APPID:
            cadTemplate = readAppId();
            break;
        case ObjectType::DIMSTYLE_CONTROL_OBJ:
            cadTemplate = readDocumentTable<Tables::Collections::DimensionStylesTable, Tables::DimensionStyle>(
                _builder.DimensionStyles);
            break;
        case ObjectType::VP_ENT_HDR_CTRL_OBJ:
            cadTemplate = readViewportEntityControl();
            break;
        case ObjectType::LAYOUT:
            cadTemplate = readLayout();
            break;
        case ObjectType::LEADER:
            cadTemplate = readLeader();
            break;
        case ObjectType::HATCH:
            cadTemplate = readHatch();
            break;
        case ObjectType::ACDBPLACEHOLDER:
            cadTemplate = readPlaceHolder();
            break;
        default: {
            // The comparison is made on the signed 16-bit value, the same form in which
            // readUnlistedType looks the class up.
            const auto number = static_cast<std::int16_t>(type);
            // Numbers past LAYOUT belong to classes, except for 498 and 499. Type 500, for
            // example, goes to the class table, while 498 breaks out with a null template and is
            // reported as not implemented. A negative number goes to the class table too, where it
            // ends in a warning if no class has it.
            if (number < 0 || (number > static_cast<std::int16_t>(ObjectType::LAYOUT) && number != 498 && number != 499)) {
                return readUnlistedType(number);
            }
            break;
        }
    }
    // Null arrives here in two ways: the default branch recognised no reader, or the selected
    // reader itself returned null. Results of readUnlistedType do not pass through here, since
    // that branch returns directly and sends its own messages.
    if (!cadTemplate) {
        _builder.Notify("Object type not implemented: " + ToString(type), NotificationType::NotImplemented);
        // The links are read from wherever the streams now stand, starting with the common entity
        // data. A reader that returns null for an entity type must therefore do so before it has
        // consumed any of the record.
        if (isEntityType(type)) readUnreadEntityLinks();
    }
    return cadTemplate;
}

// Saves the link of an entity that is being dropped. Before R2004 an entity may name its successor
// by handle, so losing the record would also lose the way to the entities behind it. The common
// data is read into a throwaway template, from which only the handle and the next handle are
// passed on.
void DwgObjectReader::readUnreadEntityLinks() {
    // From R2004 on readEntityMode reads no next handle, so there would be nothing to pass on.
    if (!R2004Pre) return;
    Templates::CadEntityTemplate links(std::make_shared<Entities::UnknownEntity>(nullptr));
    try {
        readCommonEntityData(links);
    } catch (const std::exception&) {
        // The entity is already given up, so a failure here costs only its link and does not stop
        // the reading of other records. Handles queued before the failure stay queued.
        return;
    }
    // If the record has the neighbour bit set instead of stored links, NextEntity still has its
    // default value here, and the adjacent handles have already been queued by readEntityMode.
    _builder.AddUnreadEntityLink(links.CadObject()->Handle(), links.NextEntity);
}

// Reads a record whose type is defined by the drawing's own class table. The DXF name selects the
// reader, and a name without one falls back to an unknown entity or object. The result is null in
// just two cases: the number is not in the table, or the class is listed without a reader and is
// not an entity.
DwgObjectReader::TemplatePtr DwgObjectReader::readUnlistedType(std::int16_t classNumber) {
    const auto found = _classes.find(classNumber);
    if (found == _classes.end()) {
        // Without the class there is neither a name to match nor a flag telling entities from
        // objects, so not even an unknown template can be chosen.
        notify("Class number " + std::to_string(classNumber) + " not found in classes dictionary.",
               NotificationType::Warning);
        return nullptr;
    }
    const std::shared_ptr<Classes::DxfClass>& dxfClass = found->second;
    // Both references point into _classes, so the map's entry must stay in place until this method
    // returns.
    const std::string& name = dxfClass->DxfName;

    TemplatePtr cadTemplate;
    // Names are compared exactly, including case. Where a class is known under two spellings, both
    // have to be listed.
    if (name == "ACDBDICTIONARYWDFLT" || name == "DICTIONARYWDFLT") {
        cadTemplate = readDictionaryWithDefault();
    } else if (name == "DICTIONARYVAR") {
        cadTemplate = readDictionaryVar();
    } else if (name == "XRECORD") {
        // Some names in this chain, such as XRECORD, GROUP, LAYOUT and HATCH, also have a fixed
        // type number. Both routes use the same reader, so a change to it affects records of
        // either kind.
        cadTemplate = readXRecord();
    } else if (name == "GROUP") {
        cadTemplate = readGroup();
    } else if (name == "SORTENTSTABLE") {
        cadTemplate = readSortentsTable();
    } else if (name == "LAYOUT") {
        cadTemplate = readLayout();
    } else if (name == "PLOTSETTINGS") {
        cadTemplate = readPlotSettings();
    } else if (name == "LWPOLYLINE" || name == "LWPLINE") {
        cadTemplate = readLWPolyline();
    } else if (name == "ACAD_PROXY_ENTITY") {
        cadTemplate = readProxyEntity();
    } else if (name == "ACAD_PROXY_OBJECT") {
        cadTemplate = readProxyObject();
    } else if (R2000Plus && name == "MULTILEADER") {
        // R13 and R14 files keep these newer classes as proxies: their records are left to the
        // listed-class path below, and their proxy graphics stand in for them.
        cadTemplate = readMultiLeader();
    } else if (R2000Plus && name == "ACDB_MLEADEROBJECTCONTEXTDATA_CLASS") {
        // In an R13 or R14 drawing the version test fails before anything is read, and the name
        // moves on to the later branches with the streams untouched.
        cadTemplate = readMultiLeaderAnnotContext();
    } else if (R2000Plus && name == "ACDB_BLKREFOBJECTCONTEXTDATA_CLASS") {
        cadTemplate = readBlkRefObjectContextData();
    } else if (name == "HATCH") {
        cadTemplate = readHatch();
    } else if (name == "ARC_DIMENSION") {
        cadTemplate = readDimArc();
    } else if (name == "DIMASSOC") {
        cadTemplate = readDimensionAssociation();
    } else if (name == "IMAGE") {
        // Images and wipeouts share a reader, and the object created here decides which of them
        // the record becomes.
        cadTemplate = readCadImage(std::make_shared<Entities::RasterImage>());
    } else if (name == "WIPEOUT") {
        auto wipeout = std::make_shared<Entities::Wipeout>();
        // A wipeout starts with the three lowest flag bits set, 1 + 2 + 4 = 7, before its record
        // is read. A raster image starts with whatever its constructor gives it.
        wipeout->Flags = static_cast<Entities::ImageDisplayFlags>(7);
        cadTemplate = readCadImage(wipeout);
    } else if (name == "IMAGEDEF") {
        cadTemplate = readImageDefinition();
    } else if (name == "IMAGEDEF_REACTOR") {
        cadTemplate = readImageDefinitionReactor();
    } else if (name == "PDFUNDERLAY" || name == "PDFREFERENCE") {
        cadTemplate = readPdfUnderlay();
    } else if (name == "PDFDEFINITION") {
        cadTemplate = readPdfDefinition();
    } else if (name == "RASTERVARIABLES") {
        cadTemplate = readRasterVariables();
    } else if (name == "WIPEOUTVARIABLES") {
        cadTemplate = readWipeoutVariables();
    } else if (name == "MESH") {
        cadTemplate = readMesh();
    } else if (name == "SCALE") {
        cadTemplate = readScale();
    } else if (name == "VISUALSTYLE") {
        cadTemplate = readVisualStyle();
    } else if (name == "BINRECORD") {
        cadTemplate = readBinRecord();
    } else if (name == "MLEADERSTYLE") {
        cadTemplate = readMultiLeaderStyle();
    } else if (name == "SPATIAL_FILTER") {
        cadTemplate = readSpatialFilter();
    } else if (name == "MATERIAL") {
        cadTemplate = readMaterial();
    } else if (name == "GEODATA") {
        cadTemplate = readGeoData();
    } else if (name == "DBCOLOR") {
        cadTemplate = readDbColor();
    } else if (name == "ACDBPLACEHOLDER") {
        cadTemplate = readPlaceHolder();
    } else if (name == "ACMBALLOON") {
        cadTemplate = readAcmBalloon();
    } else if (name == "ACMPARTLIST") {
        cadTemplate = readAcmPartList();
    } else if (name == "ACMPARTREF") {
        cadTemplate = readAcmPartRef();
    } else if (name == "AEC_WALL") {
        cadTemplate = readAecWall();
    } else if (name == "AEC_WALL_STYLE") {
        cadTemplate = readAecWallStyle();
    } else if (name == "AEC_CLEANUP_GROUP_DEF") {
        cadTemplate = readAecCleanupGroup();
    } else if (name == "TABLESTYLE") {
        cadTemplate = readTableStyle();
    } else if (name == "ACAD_TABLE") {
        cadTemplate = readTableEntity();
    } else if (name == "FIELD") {
        cadTemplate = readField();
    } else if (name == "FIELDLIST") {
        cadTemplate = readFieldList();
    } else if (name == "ACDB_BLOCKREPRESENTATION_DATA") {
        cadTemplate = readBlockRepresentationData();
    } else if (name == "ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION") {
        cadTemplate = readDynamicBlockPurgePreventer();
    } else if (R2000Plus && (cadTemplate = readSurface(name))) {
        // The surface kinds, read as modeler geometry; what follows it in their records is not kept.
    } else if ((cadTemplate = readDynamicBlockObject(name))) {
        // The evaluation graph and its node expressions.
    } else if (isListedClassName(name)) {
        // A class the reader knows but has no reader for yet. Its entities are kept as unknown entities,
        // so that their proxy graphics can still stand in for them.
        _builder.Notify("Object type not implemented: " + name, NotificationType::NotImplemented);
        // A listed class that is not an entity has no proxy graphics to fall back on, so its
        // record is dropped after the message.
        if (!dxfClass->IsAnEntity) return nullptr;
        cadTemplate = readUnknownEntity(dxfClass);
        cadTemplate->DxfClass = dxfClass;
        // Returning here keeps the record from also being announced as unlisted: it gets the one
        // message above and no second.
        return cadTemplate;
    }

    // Reached without a template when no branch matched, but also when a matching reader returned
    // null. In both cases the unknown readers start at the current stream position, so readers in
    // the chain, readSurface and readDynamicBlockObject included, must return null only while the
    // record is still unread.
    if (!cadTemplate) {
        // The flag in the class table is the only guide to the record's layout here. Entities
        // carry common entity data that other objects lack, so the wrong choice would misread the
        // record from its start.
        if (dxfClass->IsAnEntity) {
            cadTemplate = readUnknownEntity(dxfClass);
        } else {
            cadTemplate = readUnknownNonGraphicalObject(dxfClass);
        }
        notifyUnlisted(name, dxfClass->IsAnEntity);
    }
    // Known and unknown records alike carry their class from here on. Templates made for fixed
    // types in readObject are not given one there.
    cadTemplate->DxfClass = dxfClass;
    return cadTemplate;
}

// Tells the user that a record was kept only in generic form. A class FOO that is an entity gives
// "Unlisted object with DXF name FOO has been read as an UnknownEntity". Nothing but the message
// depends on the arguments.
void DwgObjectReader::notifyUnlisted(const std::string& name, bool isEntity) {
    _builder.Notify("Unlisted object with DXF name " + name + " has been read as an " +
                        (isEntity ? "UnknownEntity" : "UnknownNonGraphicalObject"),
                    NotificationType::Warning);
}

}  // namespace Draftel::IO::DWG
