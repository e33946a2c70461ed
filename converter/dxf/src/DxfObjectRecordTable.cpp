/*
 * Picks the function that writes an object's DXF record, judged by the object's run-time class. A
 * constant table pairs model classes with record functions and says for each pair whether the
 * class must match exactly or may also be a base of the object's class. The objects section asks
 * twice for an ordinary object: first to decide whether it can be written at all, then to get the
 * function it calls between the common data and the extended data. Both answers agree, because
 * they depend on the class and the fixed rows alone.
 */
#include <vector>

#include "RecordTable.h"
#include "draftel/ClassInfo.h"
#include "draftel/Objects/DictionaryVariable.h"
#include "draftel/Objects/Group.h"
#include "draftel/Objects/Layout.h"
#include "draftel/Objects/MLineStyle.h"
#include "draftel/Objects/MultiLeaderStyle.h"
#include "draftel/Objects/PlotSettings.h"
#include "draftel/Objects/Scale.h"
#include "draftel/Objects/SortEntitiesTable.h"
#include "draftel/Objects/SpatialFilter.h"
#include "draftel/Objects/XRecord.h"
#include "draftel/dxf/DxfObjectRecords.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"
#include "draftel/Objects/ObjectContextData.h"
#include "draftel/Objects/ImageDefinition.h"
#include "draftel/Objects/RasterVariables.h"
#include "draftel/Objects/UnderlayDefinition.h"
#include "draftel/Objects/AcdbPlaceHolder.h"
#include "draftel/Objects/BlockRepresentationData.h"
#include "draftel/Objects/BookColor.h"
#include "draftel/Objects/DynamicBlockPurgePreventer.h"
#include "draftel/Objects/GeoData.h"
#include "draftel/Objects/Field.h"
#include "draftel/Objects/TableStyle.h"
#include "draftel/Objects/Evaluations/BlockActions.h"
#include "draftel/Objects/Evaluations/BlockGrips.h"
#include "draftel/Objects/Evaluations/EvaluationGraph.h"

namespace Draftel::IO::DXF {

namespace {

using Table = RecordTable<DxfObjectsSectionWriter, CadObject>;
using Match = Table::Match;

// Rows are tested in this order; the first that matches writes the record (a layout's row must
// come before that of the plot settings it derives from).
const std::vector<Table::Row>& table() {
    // A new Exact row for a class derived from a KindOf class has to stand above that KindOf row,
    // or the base's function takes its objects first. A class derived from an Exact row's class is
    // not covered by that row; with no row of its own it is reported as not implemented and left
    // out. The rows of EvaluationGraph, BlockRepresentationData and DynamicBlockPurgePreventer are
    // needed whenever WriteDynamicBlockData is on: isObjectSupported lets those kinds through
    // without looking here, and writeObject throws if it then finds no function.
    static const std::vector<Table::Row> rows{
        Table::row<Objects::CadDictionary, &Records::WriteDictionary>(Match::KindOf),
        Table::row<Objects::DictionaryVariable, &Records::WriteDictionaryVariable>(Match::Exact),
        Table::row<Objects::Group, &Records::WriteGroup>(Match::Exact),
        Table::row<Objects::XRecord, &Records::WriteXRecord>(Match::Exact),
        Table::row<Objects::SortEntitiesTable, &Records::WriteSortentsTable>(Match::Exact),
        Table::row<Objects::SpatialFilter, &Records::WriteSpatialFilter>(Match::Exact),
        Table::row<Objects::Scale, &Records::WriteScale>(Match::Exact),
        Table::row<Objects::Layout, &Records::WriteLayout>(Match::Exact),
        Table::row<Objects::PlotSettings, &Records::WritePlotSettings>(Match::KindOf),
        Table::row<Objects::MLineStyle, &Records::WriteMLineStyle>(Match::Exact),
        Table::row<Objects::MultiLeaderStyle, &Records::WriteMultiLeaderStyle>(Match::Exact),
        Table::row<Objects::BlockReferenceObjectContextData, &Records::WriteBlockReferenceObjectContextData>(
            Match::Exact),
        Table::row<Objects::MTextAttributeObjectContextData, &Records::WriteMTextAttributeObjectContextData>(
            Match::Exact),
        Table::row<Objects::ImageDefinition, &Records::WriteImageDefinition>(Match::Exact),
        Table::row<Objects::ImageDefinitionReactor, &Records::WriteImageDefinitionReactor>(Match::Exact),
        Table::row<Objects::PdfUnderlayDefinition, &Records::WritePdfUnderlayDefinition>(Match::Exact),
        Table::row<Objects::RasterVariables, &Records::WriteRasterVariables>(Match::Exact),
        Table::row<Objects::WipeoutVariables, &Records::WriteWipeoutVariables>(Match::Exact),
        Table::row<Objects::BookColor, &Records::WriteBookColor>(Match::Exact),
        Table::row<Objects::GeoData, &Records::WriteGeoData>(Match::Exact),
        Table::row<Objects::AcdbPlaceHolder, &Records::WritePlaceHolder>(Match::Exact),
        Table::row<Objects::TableStyle, &Records::WriteTableStyle>(Match::Exact),
        Table::row<Objects::Field, &Records::WriteField>(Match::Exact),
        Table::row<Objects::FieldList, &Records::WriteFieldList>(Match::Exact),
        Table::row<Objects::Evaluations::EvaluationGraph, &Records::WriteEvaluationGraph>(Match::Exact),
        Table::row<Objects::DynamicBlockPurgePreventer, &Records::WriteDynamicBlockPurge>(Match::Exact),
        Table::row<Objects::BlockRepresentationData, &Records::WriteBlockRepresentationData>(Match::Exact),
        Table::row<Objects::Evaluations::BlockGripLocationComponent, &Records::WriteBlockGripLocationComponent>(
            Match::Exact),
        Table::row<Objects::Evaluations::BlockGrip, &Records::WriteBlockGripKind>(Match::KindOf),
        Table::row<Objects::Evaluations::BlockBasePointParameter, &Records::WriteBlockBasePointParameter>(Match::Exact),
        Table::row<Objects::Evaluations::BlockPointParameter, &Records::WriteBlockPointParameter>(Match::Exact),
        Table::row<Objects::Evaluations::BlockLookupParameter, &Records::WriteBlockLookupParameter>(Match::Exact),
        Table::row<Objects::Evaluations::BlockVisibilityParameter, &Records::WriteBlockVisibilityParameter>(Match::Exact),
        Table::row<Objects::Evaluations::BlockAlignmentParameter, &Records::WriteBlockAlignmentParameter>(Match::Exact),
        Table::row<Objects::Evaluations::BlockFlipParameter, &Records::WriteBlockFlipParameter>(Match::Exact),
        Table::row<Objects::Evaluations::BlockLinearParameter, &Records::WriteBlockLinearParameter>(Match::Exact),
        Table::row<Objects::Evaluations::BlockPolarParameter, &Records::WriteBlockPolarParameter>(Match::Exact),
        Table::row<Objects::Evaluations::BlockRotationParameter, &Records::WriteBlockRotationParameter>(Match::Exact),
        Table::row<Objects::Evaluations::BlockXYParameter, &Records::WriteBlockXYParameter>(Match::Exact),
        Table::row<Objects::Evaluations::BlockArrayAction, &Records::WriteBlockArrayAction>(Match::Exact),
        Table::row<Objects::Evaluations::BlockFlipAction, &Records::WriteBlockFlipAction>(Match::Exact),
        Table::row<Objects::Evaluations::BlockMoveAction, &Records::WriteBlockMoveAction>(Match::Exact),
        Table::row<Objects::Evaluations::BlockLookupAction, &Records::WriteBlockLookupAction>(Match::Exact),
        Table::row<Objects::Evaluations::BlockRotationAction, &Records::WriteBlockRotationAction>(Match::Exact),
        Table::row<Objects::Evaluations::BlockScaleAction, &Records::WriteBlockScaleAction>(Match::Exact),
        Table::row<Objects::Evaluations::BlockStretchAction, &Records::WriteBlockStretchAction>(Match::Exact),
        Table::row<Objects::Evaluations::BlockPolarStretchAction, &Records::WriteBlockPolarStretchAction>(Match::Exact),
    };
    // The reference stays valid for the rest of the program, since the rows are a function-local
    // static. They are built on the first call, which C++ guards against concurrent callers, and
    // are constant afterwards.
    return rows;
}

}  // namespace

// The result tests false when no row fits, and callers have to check it before calling.
// isObjectSupported turns that into a NotImplemented notification and skips the object, so one
// unknown class does not stop the section; writeObject treats it as an error, because by then the
// object has been accepted. A dictionary class without a row of its own still gets
// WriteDictionary, through the KindOf row of CadDictionary.
ObjectRecordWriter FindObjectRecordWriter(const CadObject& object) {
    // The lookup needs the class information of the object itself, not that of CadObject, the
    // static type of the parameter; otherwise the rows for derived classes could not be told
    // apart.
    return Table::Find(table(), object.TypeInfo());
}

}  // namespace Draftel::IO::DXF
