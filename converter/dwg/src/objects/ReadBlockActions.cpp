// The actions of a dynamic block: the expression and element parts, the action part (with the base
// point part for rotate and scale), then the fields of the kind.
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;
using namespace Objects::Evaluations;

namespace {
// These constants are the fewest bits one item can occupy, and checkCount uses them to refuse
// impossible counts before a loop starts. The shortest handle is a single byte. A value set too
// high here would reject valid records.
constexpr std::int64_t actionHandleBits = 8;
// A bit long of zero is stored as its two-bit code alone.
constexpr std::int64_t actionBitLongBits = 2;
// A raw 2D point is two raw doubles.
constexpr std::int64_t actionRawPointBits = 128;

// Creates the object and its template together. Both pointers refer to the same object: the
// template goes to the shared part readers, while the typed pointer gives access to the fields of
// the kind without a cast.
template <typename T, typename TTemplate = CadBlockActionTemplate>
std::pair<std::shared_ptr<T>, std::shared_ptr<TTemplate>> newActionRecord() {
    auto object = std::make_shared<T>();
    return {object, NewTemplate<TTemplate>(object)};
}
}  // namespace

// Reads the part that all actions share, so it has to run before any field of the kind. The counts
// and parameter ids come from the object stream, the entity handles from the handle stream.
void DwgObjectReader::readBlockAction(CadBlockActionTemplate& cadTemplate) {
    BlockAction& action = *cadTemplate.Object();
    readBlockElement(cadTemplate, action);
    action.LabelPosition = _objectReader->Read3BitDouble();
    const std::int32_t entities = _objectReader->ReadBitLong();
    // Checked against the handle stream, because that is where the items lie: 10 entities need at
    // least 80 bits there.
    checkCount(entities, actionHandleBits, *_handlesReader, "action entities");
    for (std::int32_t i = 0; i < entities; ++i) cadTemplate.EntityHandles.Add(handleReference());
    const std::int32_t parameters = _objectReader->ReadBitLong();
    checkCount(parameters, actionBitLongBits, *_objectReader, "action parameters");
    // Parameters are referred to by number, not by handle, so they go straight into the action and
    // need no resolving through the template.
    for (std::int32_t i = 0; i < parameters; ++i) action.ParametersIds.push_back(_objectReader->ReadBitLong());
}

// Reads the shared action part and then the base point part. The template must hold a
// BlockActionBasePt, since the cast below is unchecked; the rotate and scale branches meet this.
void DwgObjectReader::readBlockActionBasePt(CadBlockActionTemplate& cadTemplate) {
    readBlockAction(cadTemplate);
    auto& action = static_cast<BlockActionBasePt&>(*cadTemplate.Object());
    action.BasePoint = _objectReader->Read3BitDouble();
    action.UpdateBaseXConnection = readEvalConnection();
    action.UpdateBaseYConnection = readEvalConnection();
    action.Value280 = _objectReader->ReadBit();
    action.Value1012 = _objectReader->Read3BitDouble();
}

// Matches the DXF name to an action kind. Any other name gives null with nothing read, which
// leaves the caller free to try other readers on the same record.
DwgObjectReader::TemplatePtr DwgObjectReader::readBlockActionKind(const std::string& dxfName) {
    if (dxfName == "BLOCKLOOKUPACTION") return readBlockLookupAction();
    if (dxfName == "BLOCKSTRETCHACTION") return readBlockStretchAction();
    if (dxfName == "BLOCKPOLARSTRETCHACTION") return readBlockPolarStretchAction();
    if (dxfName == "BLOCKMOVEACTION") {
        auto [action, cadTemplate] = newActionRecord<BlockMoveAction>();
        readBlockAction(*cadTemplate);
        action->XDeltaConnection = readEvalConnection();
        action->YDeltaConnection = readEvalConnection();
        action->DistanceMultiplier = _objectReader->ReadBitDouble();
        action->AngleOffset = _objectReader->ReadBitDouble();
        action->UnknownFlag = _objectReader->ReadByte();
        return cadTemplate;
    }
    if (dxfName == "BLOCKFLIPACTION") {
        auto [action, cadTemplate] = newActionRecord<BlockFlipAction>();
        readBlockAction(*cadTemplate);
        // The order of the connections is the order in the record. They all have the same type, so
        // a swap would compile and quietly exchange their meaning.
        action->FlipConnection = readEvalConnection();
        action->UpdatedFlipConnection = readEvalConnection();
        action->UpdatedBaseConnection = readEvalConnection();
        action->UpdatedEndConnection = readEvalConnection();
        return cadTemplate;
    }
    if (dxfName == "BLOCKARRAYACTION") {
        auto [action, cadTemplate] = newActionRecord<BlockArrayAction>();
        readBlockAction(*cadTemplate);
        action->BaseConnection = readEvalConnection();
        action->EndConnection = readEvalConnection();
        action->UpdatedBaseConnection = readEvalConnection();
        action->UpdatedEndConnection = readEvalConnection();
        action->RowOffset = _objectReader->ReadBitDouble();
        action->ColumnOffset = _objectReader->ReadBitDouble();
        return cadTemplate;
    }
    if (dxfName == "BLOCKROTATEACTION") {
        auto [action, cadTemplate] = newActionRecord<BlockRotationAction>();
        // Takes the place of readBlockAction, which it calls itself. Calling both would read the
        // shared part twice.
        readBlockActionBasePt(*cadTemplate);
        action->AngleDeltaConnection = readEvalConnection();
        return cadTemplate;
    }
    if (dxfName == "BLOCKSCALEACTION") {
        auto [action, cadTemplate] = newActionRecord<BlockScaleAction>();
        readBlockActionBasePt(*cadTemplate);
        action->ScaleConnection = readEvalConnection();
        action->XScaleConnection = readEvalConnection();
        action->YScaleConnection = readEvalConnection();
        action->ScaleType = _objectReader->ReadByte();
        return cadTemplate;
    }
    return nullptr;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readBlockLookupAction() {
    auto [action, cadTemplate] = newActionRecord<BlockLookupAction, CadBlockLookupActionTemplate>();
    readBlockAction(*cadTemplate);
    const std::int32_t rows = _objectReader->ReadBitLong();
    const std::int32_t columns = _objectReader->ReadBitLong();
    cadTemplate->NumberOfRows = rows;
    cadTemplate->NumberOfColumns = columns;
    // The cells are read as one run of rows x columns texts: with no columns there is nothing to read
    // however many rows are claimed, and a claim beyond what the record holds fails before the run.
    const std::int64_t cells = rows > 0 && columns > 0 ? static_cast<std::int64_t>(rows) * columns : 0;
    // With 3 rows and 4 columns there are 12 cells, which need at least 24 bits. The product is
    // formed in 64 bits, so 100000 x 100000 gives 10000000000 and does not overflow.
    checkCount(cells, actionBitLongBits, *_objectReader, "lookup cells");
    // The texts are stored flat, and the row and column counts kept in the template are needed to
    // divide them up again.
    for (std::int64_t i = 0; i < cells; ++i) cadTemplate->RowValues.push_back(_mergedReaders->ReadVariableText());
    // Column definitions do not depend on the rows: a table with 0 rows and 4 columns has no cells
    // but still has 4 definitions to read.
    if (columns > 0) {
        // At least 10 bits are counted for a column, so 4 columns need 40.
        checkCount(columns, 5 * actionBitLongBits, *_objectReader, "lookup columns");
        for (std::int32_t i = 0; i < columns; ++i) {
            BlockLookupAction::ColumnData column;
            column.NodeId = _objectReader->ReadBitLong();
            column.ValueType = _objectReader->ReadBitLong();
            column.Type = _objectReader->ReadBitLong();
            column.IsLookupProperty = _objectReader->ReadBit();
            column.UnmatchedName = _mergedReaders->ReadVariableText();
            // The record stores whether the column may be edited.
            column.IsReadOnly = !_objectReader->ReadBit();
            column.ConnectionName = _mergedReaders->ReadVariableText();
            action->Columns.push_back(std::move(column));
        }
    }
    // Follows the columns even when there are none.
    action->UnknownFlag = _objectReader->ReadBit();
    return cadTemplate;
}

// Reads the part common to both stretch actions, whose template must hold a StretchActionBase.
// Bindings go into the template because they carry handles still to be resolved, while nodes use
// plain ids and go directly into the action.
void DwgObjectReader::readStretchBindingsAndNodes(CadStretchActionBaseTemplate& cadTemplate) {
    auto& action = static_cast<StretchActionBase&>(*cadTemplate.Object());
    const std::int32_t bindings = _objectReader->ReadBitLong();
    checkCount(bindings, actionHandleBits, *_handlesReader, "stretch bindings");
    for (std::int32_t i = 0; i < bindings; ++i) {
        const std::uint64_t handle = handleReference();
        const std::int32_t count = _objectReader->ReadBitLong();
        // Each binding claims its own number of indexes, so the check is repeated for every one.
        checkCount(count, actionBitLongBits, *_objectReader, "stretch point indexes");
        std::vector<std::int32_t> indexes;
        for (std::int32_t k = 0; k < count; ++k) indexes.push_back(_objectReader->ReadBitLong());
        cadTemplate.AddBinding(handle, std::move(indexes));
    }
    const std::int32_t nodes = _objectReader->ReadBitLong();
    // A node has at least an id and an index count, two bits each, so 5 nodes need 20 bits.
    checkCount(nodes, 2 * actionBitLongBits, *_objectReader, "stretch nodes");
    for (std::int32_t i = 0; i < nodes; ++i) {
        StretchNode node;
        node.NodeId = _objectReader->ReadBitLong();
        const std::int32_t count = _objectReader->ReadBitLong();
        checkCount(count, actionBitLongBits, *_objectReader, "stretch node indexes");
        for (std::int32_t k = 0; k < count; ++k) node.PointIndexes.push_back(_objectReader->ReadBitLong());
        action.StretchNodes.push_back(std::move(node));
    }
}

DwgObjectReader::TemplatePtr DwgObjectReader::readBlockStretchAction() {
    auto [action, cadTemplate] = newActionRecord<BlockStretchAction, CadStretchActionBaseTemplate>();
    readBlockAction(*cadTemplate);
    action->EndXDeltaConnection = readEvalConnection();
    action->EndYDeltaConnection = readEvalConnection();
    const std::int32_t points = _objectReader->ReadBitLong();
    // Raw points have a fixed size: 3 points take exactly 384 bits.
    checkCount(points, actionRawPointBits, *_objectReader, "stretch boundary points");
    for (std::int32_t i = 0; i < points; ++i) action->Boundary.push_back(_objectReader->Read2RawDouble());
    // The bindings and nodes lie between the boundary and the closing multiplier, so this call
    // cannot be moved.
    readStretchBindingsAndNodes(*cadTemplate);
    action->DistanceMultiplier = _objectReader->ReadBitDouble();
    action->AngleOffset = _objectReader->ReadBitDouble();
    action->UnknownFlag = _objectReader->ReadByte();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readBlockPolarStretchAction() {
    auto [action, cadTemplate] = newActionRecord<BlockPolarStretchAction, CadPolarStretchActionTemplate>();
    readBlockAction(*cadTemplate);
    action->BaseXDeltaConnection = readEvalConnection();
    action->BaseYDeltaConnection = readEvalConnection();
    action->BaseConnection = readEvalConnection();
    action->EndConnection = readEvalConnection();
    action->UpdatedBaseConnection = readEvalConnection();
    action->UpdatedEndConnection = readEvalConnection();
    const std::int32_t points = _objectReader->ReadBitLong();
    checkCount(points, actionRawPointBits, *_objectReader, "polar stretch boundary points");
    for (std::int32_t i = 0; i < points; ++i) action->Boundary.push_back(_objectReader->Read2RawDouble());
    const std::int32_t selection = _objectReader->ReadBitLong();
    checkCount(selection, actionHandleBits, *_handlesReader, "polar stretch selection");
    // The selection is kept apart from the entity handles that readBlockAction has already stored.
    for (std::int32_t i = 0; i < selection; ++i) cadTemplate->SelectionHandles.push_back(handleReference());
    readStretchBindingsAndNodes(*cadTemplate);
    action->DistanceMultiplier = _objectReader->ReadBitDouble();
    action->AngleOffset = _objectReader->ReadBitDouble();
    const std::int32_t trailing = _objectReader->ReadBitLong();
    checkCount(trailing, actionBitLongBits, *_objectReader, "polar stretch trailing values");
    // The trailing values are read but not kept.
    for (std::int32_t i = 0; i < trailing; ++i) _objectReader->ReadBitLong();
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
