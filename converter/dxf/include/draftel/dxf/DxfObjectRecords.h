#pragma once

#include "draftel/CadObject.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Objects/DictionaryVariable.h"

namespace Draftel::Objects {
class Group;
class Layout;
class MLineStyle;
class MultiLeaderStyle;
class PlotSettings;
class Scale;
class SortEntitiesTable;
class SpatialFilter;
class XRecord;
class AnnotScaleObjectContextData;
class BlockReferenceObjectContextData;
class MTextAttributeObjectContextData;
class ImageDefinition;
class ImageDefinitionReactor;
class PdfUnderlayDefinition;
class RasterVariables;
class WipeoutVariables;
class BookColor;
class GeoData;
class AcdbPlaceHolder;
class TableStyle;
class Field;
class FieldList;
class BlockRepresentationData;
class DynamicBlockPurgePreventer;
}  // namespace Draftel::Objects

namespace Draftel::Objects::Evaluations {
class EvaluationGraph;
class EvaluationExpression;
class BlockGripLocationComponent;
class BlockGrip;
class BlockBasePointParameter;
class BlockPointParameter;
class BlockLookupParameter;
class BlockVisibilityParameter;
class BlockAlignmentParameter;
class BlockFlipParameter;
class BlockLinearParameter;
class BlockPolarParameter;
class BlockRotationParameter;
class BlockXYParameter;
class BlockArrayAction;
class BlockFlipAction;
class BlockMoveAction;
class BlockLookupAction;
class BlockRotationAction;
class BlockScaleAction;
class BlockStretchAction;
class BlockPolarStretchAction;
}  // namespace Draftel::Objects::Evaluations

namespace Draftel::IO::DXF {

class DxfObjectsSectionWriter;

// Writes the type-specific groups of one object record: after the name line and the common object
// groups, before the extended data.
using ObjectRecordWriter = void (*)(DxfObjectsSectionWriter& section, CadObject& object);

// The record writer of the first row of the dispatch table (DxfObjectRecordTable.cpp) that the
// object's run-time type matches; null when no row does.
ObjectRecordWriter FindObjectRecordWriter(const CadObject& object);

// The record writers, one per object type, each in its own file under src/Records/ and listed in the
// dispatch table. Declare new ones here.
namespace Records {
// DICTIONARY and ACDBDICTIONARYWDFLT: the accepted entries are listed and queued.
void WriteDictionary(DxfObjectsSectionWriter& section, Objects::CadDictionary& dictionary);
// DICTIONARYVAR: the variable's value and schema number.
void WriteDictionaryVariable(DxfObjectsSectionWriter& section, Objects::DictionaryVariable& variable);
// GROUP, XRECORD, SORTENTSTABLE and SPATIAL_FILTER.
void WriteGroup(DxfObjectsSectionWriter& section, Objects::Group& group);
void WriteXRecord(DxfObjectsSectionWriter& section, Objects::XRecord& record);
void WriteSortentsTable(DxfObjectsSectionWriter& section, Objects::SortEntitiesTable& table);
void WriteSpatialFilter(DxfObjectsSectionWriter& section, Objects::SpatialFilter& filter);
// SCALE.
void WriteScale(DxfObjectsSectionWriter& section, Objects::Scale& scale);
// LAYOUT (the page-setup part, then the layout part) and PLOTSETTINGS.
void WriteLayout(DxfObjectsSectionWriter& section, Objects::Layout& layout);
void WritePlotSettings(DxfObjectsSectionWriter& section, Objects::PlotSettings& settings);
// MLINESTYLE and MLEADERSTYLE.
void WriteMLineStyle(DxfObjectsSectionWriter& section, Objects::MLineStyle& style);
void WriteMultiLeaderStyle(DxfObjectsSectionWriter& section, Objects::MultiLeaderStyle& style);
// Context data: the annotation-scale part every record starts with, then the block-reference and
// multi-line attribute records.
void WriteAnnotScaleObjectContextData(DxfObjectsSectionWriter& section, Objects::AnnotScaleObjectContextData& context);
void WriteBlockReferenceObjectContextData(DxfObjectsSectionWriter& section,
                                          Objects::BlockReferenceObjectContextData& context);
void WriteMTextAttributeObjectContextData(DxfObjectsSectionWriter& section,
                                          Objects::MTextAttributeObjectContextData& context);
// IMAGEDEF, IMAGEDEF_REACTOR, PDFDEFINITION, RASTERVARIABLES and WIPEOUTVARIABLES.
void WriteImageDefinition(DxfObjectsSectionWriter& section, Objects::ImageDefinition& definition);
void WriteImageDefinitionReactor(DxfObjectsSectionWriter& section, Objects::ImageDefinitionReactor& reactor);
void WritePdfUnderlayDefinition(DxfObjectsSectionWriter& section, Objects::PdfUnderlayDefinition& definition);
void WriteRasterVariables(DxfObjectsSectionWriter& section, Objects::RasterVariables& variables);
void WriteWipeoutVariables(DxfObjectsSectionWriter& section, Objects::WipeoutVariables& variables);
// DBCOLOR, GEODATA and ACDBPLACEHOLDER (which has only the common groups).
void WriteBookColor(DxfObjectsSectionWriter& section, Objects::BookColor& color);
void WriteGeoData(DxfObjectsSectionWriter& section, Objects::GeoData& geoData);
void WritePlaceHolder(DxfObjectsSectionWriter& section, Objects::AcdbPlaceHolder& placeHolder);
// TABLESTYLE (its data, title and header cell styles), FIELD and FIELDLIST (which queues its fields).
void WriteTableStyle(DxfObjectsSectionWriter& section, Objects::TableStyle& style);
void WriteField(DxfObjectsSectionWriter& section, Objects::Field& field);
void WriteFieldList(DxfObjectsSectionWriter& section, Objects::FieldList& list);
// Dynamic blocks: the evaluation graph (which queues its nodes' expressions), the expression part
// of every node's record, and the grip location component, parameter, grip and action records.
void WriteEvaluationGraph(DxfObjectsSectionWriter& section, Objects::Evaluations::EvaluationGraph& graph);
void WriteEvaluationExpression(DxfObjectsSectionWriter& section, Objects::Evaluations::EvaluationExpression& expression);
void WriteBlockGripLocationComponent(DxfObjectsSectionWriter& section,
                                     Objects::Evaluations::BlockGripLocationComponent& component);
// Every grip kind: the grip part, the kind's marker, then the fields of the alignment, flip and
// linear grips.
void WriteBlockGripKind(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockGrip& grip);
void WriteBlockBasePointParameter(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockBasePointParameter& parameter);
void WriteBlockPointParameter(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockPointParameter& parameter);
void WriteBlockLookupParameter(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockLookupParameter& parameter);
void WriteBlockVisibilityParameter(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockVisibilityParameter& parameter);
void WriteBlockAlignmentParameter(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockAlignmentParameter& parameter);
void WriteBlockFlipParameter(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockFlipParameter& parameter);
void WriteBlockLinearParameter(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockLinearParameter& parameter);
void WriteBlockPolarParameter(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockPolarParameter& parameter);
void WriteBlockRotationParameter(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockRotationParameter& parameter);
void WriteBlockXYParameter(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockXYParameter& parameter);
void WriteBlockArrayAction(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockArrayAction& action);
void WriteBlockFlipAction(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockFlipAction& action);
void WriteBlockMoveAction(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockMoveAction& action);
void WriteBlockLookupAction(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockLookupAction& action);
void WriteBlockRotationAction(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockRotationAction& action);
void WriteBlockScaleAction(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockScaleAction& action);
void WriteBlockStretchAction(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockStretchAction& action);
void WriteBlockPolarStretchAction(DxfObjectsSectionWriter& section, Objects::Evaluations::BlockPolarStretchAction& action);
// ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION and ACDB_BLOCKREPRESENTATION_DATA, the bookkeeping that
// dynamic blocks carry beside their graph.
void WriteDynamicBlockPurge(DxfObjectsSectionWriter& section, Objects::DynamicBlockPurgePreventer& preventer);
void WriteBlockRepresentationData(DxfObjectsSectionWriter& section, Objects::BlockRepresentationData& data);
}  // namespace Records

}  // namespace Draftel::IO::DXF
