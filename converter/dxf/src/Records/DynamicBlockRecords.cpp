// The evaluation graph of a dynamic block and the records of its node expressions: each record
// writes the groups of its base layers first, each layer opening with its own subclass marker.
#include "Int16Counts.h"
#include "draftel/Objects/Evaluations/BlockActions.h"
#include "draftel/Objects/Evaluations/BlockGrips.h"
#include "draftel/Objects/Evaluations/EvaluationGraph.h"
#include "draftel/dxf/DxfObjectRecords.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"

namespace Draftel::IO::DXF::Records {

using namespace Objects::Evaluations;

namespace {

// Gives a list size the 32-bit type that the count groups here are written with. Lists whose count
// is 16 bits wide go through Int16ItemCount instead, which may shorten the list, so their loops
// must run to its result and not to the list's size.
std::int32_t dynCount(std::size_t size) { return static_cast<std::int32_t>(size); }

// The order of the two groups matters to the record, not just their codes. By default the id comes
// first; only the flip parameter asks for the name first, giving 309 and then 96.
void writeEvalConnection(IDxfStreamWriter& writer, const EvalConnection& connection, int idCode, int nameCode,
                         bool nameFirst = false) {
    if (nameFirst) writer.Write(nameCode, connection.Name);
    writer.Write(idCode, connection.Id);
    if (!nameFirst) writer.Write(nameCode, connection.Name);
}

// A connection list under a 16-bit count code, with each connection's id and name under their codes;
// a list beyond the 16-bit range writes its first 32767 connections, never a wrapped count.
void writeEvalParameterProperty(DxfObjectsSectionWriter& section, const EvalParameterProperty& property,
                                int countCode, int idCode, int nameCode) {
    IDxfStreamWriter& writer = section.Stream();
    const std::size_t written = Int16ItemCount(section, property.Connections.size(), "A parameter property's connection list");
    writer.Write(countCode, static_cast<std::int16_t>(written));
    // The loop bound is the count just written, so the number of id and name pairs agrees with it
    // also for a shortened list.
    for (std::size_t i = 0; i < written; ++i) writeEvalConnection(writer, property.Connections[i], idCode, nameCode);
}

// The four-slot form of the two-point parameters.
void writeEvalParameterPropertySlot(DxfObjectsSectionWriter& section, const EvalParameterProperty& property, int slot) {
    // The slot shifts all three codes together: slot 0 uses 171, 92 and 301, and slot 2 uses 173,
    // 94 and 303. Slots run from 0 to 3, ending at 174, 95 and 304, which keeps them clear of the
    // grip count in 170, the grip ids in 91 and the base location in 177.
    writeEvalParameterProperty(section, property, 171 + slot, 92 + slot, 301 + slot);
}

// The set takes four consecutive codes for its numbers, from firstDoubleCode on: minimum, maximum,
// increment, and one code repeated for the allowed values. With 141 these are 141, 142, 143 and
// 144. A record with two sets must therefore start them at least four codes apart.
void writeParameterValueSet(IDxfStreamWriter& writer, const ParameterValueSet& set, int nameCode, int typeCode,
                            int firstDoubleCode, int countCode) {
    writer.Write(nameCode, "");
    writer.Write(typeCode, static_cast<std::int32_t>(set.Type));
    writer.Write(firstDoubleCode, set.Minimum);
    writer.Write(firstDoubleCode + 1, set.Maximum);
    writer.Write(firstDoubleCode + 2, set.Increment);
    writer.Write(countCode, dynCount(set.AllowedValues.size()));
    // Every allowed value repeats the same code, so the count written just before is what tells
    // how many belong to this set.
    for (const double value : set.AllowedValues) writer.Write(firstDoubleCode + 3, value);
}

void writeEntityHandles(IDxfStreamWriter& writer, const std::vector<std::shared_ptr<Entities::Entity>>& entities,
                        int code) {
    for (const auto& entity : entities) {
        if (entity) writer.WriteHandle(code, entity.get());
    }
}

// The count counts every entity, an absent one too, though only those present write a handle.
void writeCountedEntityHandles(IDxfStreamWriter& writer, const std::vector<std::shared_ptr<Entities::Entity>>& entities,
                               int countCode, int handleCode) {
    writer.Write(countCode, dynCount(entities.size()));
    writeEntityHandles(writer, entities, handleCode);
}

// The common base of parameters, actions and grips. The expression's groups have to come first,
// since they form the outermost layer; each higher layer calls the one below it before writing its
// own marker.
void writeBlockElement(DxfObjectsSectionWriter& section, BlockElement& element) {
    IDxfStreamWriter& writer = section.Stream();
    WriteEvaluationExpression(section, element);
    writer.Write(100, "AcDbBlockElement");
    writer.Write(300, element.ElementName);
    // These two values are the same for every element. The codes 98 and 99 were already used in
    // the AcDbEvalExpr part for the expression's own values, and only the marker between them
    // tells the two uses apart.
    writer.Write(98, std::int32_t{33});
    writer.Write(99, std::int32_t{329});
    writer.Write(1071, element.Value1071);
}

// Adds the third layer, so a parameter starts with the markers AcDbEvalExpr, AcDbBlockElement and
// AcDbBlockParameter in that order.
void writeBlockParameter(DxfObjectsSectionWriter& section, BlockParameter& parameter) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlockElement(section, parameter);
    writer.Write(100, "AcDbBlockParameter");
    writer.Write(280, parameter.ShowProperties);
    writer.Write(281, parameter.ChainActions);
}

void writeBlock1PtParameter(DxfObjectsSectionWriter& section, Block1PtParameter& parameter) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlockParameter(section, parameter);
    writer.Write(100, "AcDbBlock1PtParameter");
    writer.Write(1010, parameter.Location);
    writer.Write(93, parameter.GripId);
    // The one-point form has its own codes, starting at 170 and 91, and cannot use the slot
    // helper: slot 0 there would give 171 and 92, which here belong to the Y displacement.
    writeEvalParameterProperty(section, parameter.DisplacementX, 170, 91, 301);
    writeEvalParameterProperty(section, parameter.DisplacementY, 171, 92, 302);
}

void writeBlock2PtParameter(DxfObjectsSectionWriter& section, Block2PtParameter& parameter) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlockParameter(section, parameter);
    writer.Write(100, "AcDbBlock2PtParameter");
    writer.Write(1010, parameter.FirstPoint);
    writer.Write(1011, parameter.SecondPoint);
    // The record always holds four grip identifiers; a parameter made in memory may hold fewer, and
    // those missing are written as 0 so that the count stays true.
    writer.Write(170, std::int16_t{4});
    // Ids after the fourth are not written. Two ids a and b give a, b, 0, 0, and five ids give
    // just the first four, so the fixed count of 4 holds in each case.
    for (std::size_t i = 0; i < 4; ++i) writer.Write(91, i < parameter.GripIds.size() ? parameter.GripIds[i] : std::int64_t{0});
    // The slot numbers fix the meaning of each list: first point X and Y, then second point X and
    // Y. Swapping two of them would exchange the connections without changing the form of the
    // record.
    writeEvalParameterPropertySlot(section, parameter.FirstPointDisplacementX, 0);
    writeEvalParameterPropertySlot(section, parameter.FirstPointDisplacementY, 1);
    writeEvalParameterPropertySlot(section, parameter.SecondPointDisplacementX, 2);
    writeEvalParameterPropertySlot(section, parameter.SecondPointDisplacementY, 3);
    writer.Write(177, static_cast<std::int16_t>(parameter.BaseLocation));
}

void writeBlockAction(DxfObjectsSectionWriter& section, BlockAction& action) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlockElement(section, action);
    writer.Write(100, "AcDbBlockAction");
    // Both counts of this layer are 16 bits wide, so each list is limited on its own before its
    // count goes out, and each loop stops at the limited size.
    const std::size_t parameters = Int16ItemCount(section, action.ParametersIds.size(), "A block action's parameter list");
    writer.Write(70, static_cast<std::int16_t>(parameters));
    for (std::size_t i = 0; i < parameters; ++i) writer.Write(91, action.ParametersIds[i]);
    const std::size_t entities = Int16ItemCount(section, action.Entities.size(), "A block action's entity list");
    writer.Write(71, static_cast<std::int16_t>(entities));
    for (std::size_t i = 0; i < entities; ++i) {
        if (action.Entities[i]) writer.WriteHandle(330, action.Entities[i].get());
    }
    writer.Write(1010, action.LabelPosition);
}

// Ids under the first codes, then names under the second, of the same connections in order.
void writeConnectionIdsThenNames(IDxfStreamWriter& writer, std::initializer_list<const EvalConnection*> connections,
                                 int firstIdCode, int firstNameCode) {
    // Codes are handed out by position in the list, so the order of the arguments is part of the
    // format. Three connections starting at 94 and 303 give the ids 94, 95, 96 and then the names
    // 303, 304, 305.
    int code = firstIdCode;
    for (const EvalConnection* connection : connections) writer.Write(code++, connection->Id);
    code = firstNameCode;
    for (const EvalConnection* connection : connections) writer.Write(code++, connection->Name);
}

// An extra layer between the plain action and the rotation and scale actions. It takes 92 and 93
// for ids and 301 and 302 for names, and those two actions go on from 94 and 303.
void writeBlockActionBasePt(DxfObjectsSectionWriter& section, BlockActionBasePt& action) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlockAction(section, action);
    writer.Write(100, "AcDbBlockActionWithBasePt");
    writeConnectionIdsThenNames(writer, {&action.UpdateBaseXConnection, &action.UpdateBaseYConnection}, 92, 301);
    writer.Write(1011, action.BasePoint);
    writer.Write(280, action.Value280);
    writer.Write(1012, action.Value1012);
}

// Other shared layers leave the marker of the concrete type to their caller, but this one writes
// it last. Whatever the caller writes next therefore falls under that marker and not under
// AcDbBlockGrip.
void writeBlockGrip(DxfObjectsSectionWriter& section, BlockGrip& grip, const char* marker) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlockElement(section, grip);
    writer.Write(100, "AcDbBlockGrip");
    writer.Write(91, grip.ExpressionId1);
    writer.Write(92, grip.ExpressionId2);
    writer.Write(1010, grip.Location);
    writer.Write(280, grip.Cycling);
    writer.Write(93, grip.Value93);
    writer.Write(100, marker);
}

// Writes the count also for an empty list, as 0, so that the entry that follows can still be told
// apart.
void writePointIndexes(IDxfStreamWriter& writer, const std::vector<std::int32_t>& indexes, int countCode, int indexCode) {
    writer.Write(countCode, dynCount(indexes.size()));
    for (const std::int32_t index : indexes) writer.Write(indexCode, index);
}

void writeStretchBindings(IDxfStreamWriter& writer, const std::vector<StretchEntityBind>& bindings, int countCode,
                          int handleCode, int indexCountCode, int indexCode) {
    writer.Write(countCode, dynCount(bindings.size()));
    // Each binding carries its own index count, so the nested lists can be split again although
    // all their indexes share one code. The handle is the only optional part of an entry.
    for (const StretchEntityBind& binding : bindings) {
        if (binding.Entity) writer.WriteHandle(handleCode, binding.Entity.get());
        writePointIndexes(writer, binding.PointIndexes, indexCountCode, indexCode);
    }
}

// Has the same nested form as the bindings, but with a node id in place of the handle. The callers
// pass the same index code for both, 94 or 76, so only the count codes before the indexes separate
// nodes from bindings.
void writeStretchNodes(IDxfStreamWriter& writer, const std::vector<StretchNode>& nodes, int countCode, int idCode,
                       int indexCountCode, int indexCode) {
    writer.Write(countCode, dynCount(nodes.size()));
    for (const StretchNode& node : nodes) {
        writer.Write(idCode, node.NodeId);
        writePointIndexes(writer, node.PointIndexes, indexCountCode, indexCode);
    }
}

// The points always use 1011; only the code of the count differs, 72 for the stretch action and 73
// for the polar one.
void writeBoundary(IDxfStreamWriter& writer, const std::vector<Vexmath::XY>& boundary, int countCode) {
    writer.Write(countCode, dynCount(boundary.size()));
    for (const Vexmath::XY& point : boundary) writer.Write(1011, point);
}

}  // namespace

// Writes nodes first and then edges, each with a running number. The graph does not write its
// expressions in place: it refers to them by handle and adds them to the holder's object list.
void WriteEvaluationGraph(DxfObjectsSectionWriter& section, EvaluationGraph& graph) {
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(100, "AcDbEvalGraph");
    writer.Write(96, graph.Value96);
    writer.Write(97, graph.Value97);
    std::int32_t position = 0;
    for (const EvaluationGraph::Node& node : graph.Nodes()) {
        // The running number is the node's place in the list, from 0, while 95 holds its own id.
        // The two need not be equal.
        writer.Write(91, position++);
        writer.Write(93, static_cast<std::int32_t>(node.Flags));
        writer.Write(95, node.Id);
        if (node.Expression()) writer.WriteHandle(360, node.Expression().get());
        // Four groups with the same code: a reader can tell them apart only by their order, so
        // none may be left out or moved.
        writer.Write(92, node.Data1);
        writer.Write(92, node.Data2);
        writer.Write(92, node.Data3);
        writer.Write(92, node.Data4);
        // Adds the expression that 360 has just named to the holder's objects, in node order. A
        // node without an expression gets neither the handle nor an entry in that list.
        if (node.Expression()) section.Holder.Objects.push_back(node.Expression());
    }
    // Edges are numbered on their own. Without this reset, a graph of three nodes would number its
    // first edge 3 and not 0.
    position = 0;
    for (const EvaluationGraph::Edge& edge : graph.Edges) {
        writer.Write(92, position++);
        writer.Write(93, edge.Flags);
        writer.Write(94, edge.TrackedCount);
        // Code 91 comes twice, the source node and then the target, told apart by order alone.
        writer.Write(91, edge.FromNodeIndex);
        writer.Write(91, edge.ToNodeIndex);
        // Code 92 appears six times for an edge: its running number at the start and these five
        // values at the end.
        for (const std::int32_t data : {edge.Data1, edge.Data2, edge.Data3, edge.Data4, edge.Data5}) writer.Write(92, data);
    }
}

// The lowest layer of every expression record, called by the element layer and by the grip
// location component. The value part is optional, and the early return ends only this layer: the
// caller goes on with its own marker.
void WriteEvaluationExpression(DxfObjectsSectionWriter& section, EvaluationExpression& expression) {
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(100, "AcDbEvalExpr");
    writer.Write(90, expression.Id);
    writer.Write(98, expression.Value98);
    writer.Write(99, expression.Value99);
    if (!expression.EvaluatedValue) return;
    writer.Write(1, "");
    // The value has no fixed code. Group 70 announces the code, and the next group uses it: a
    // value with code 40 gives 70 with 40, then 40 with the value itself. The two must stay
    // together and in this order.
    writer.Write(70, static_cast<std::int16_t>(expression.EvaluatedValue->Code()));
    writer.Write(expression.EvaluatedValue->Code(), DxfStreamValue::FromDxfValue(expression.EvaluatedValue->Value()));
}

// Builds straight on the expression layer, so it has no AcDbBlockElement part.
void WriteBlockGripLocationComponent(DxfObjectsSectionWriter& section, BlockGripLocationComponent& component) {
    IDxfStreamWriter& writer = section.Stream();
    WriteEvaluationExpression(section, component);
    writer.Write(100, "AcDbBlockGripExpr");
    writer.Write(91, component.Connection.Id);
    writer.Write(300, component.Connection.Name);
}

// The shared part has already written the concrete marker, taken from the grip's type information,
// so the branches add just the groups of their kind. A grip that matches no branch ends with its
// marker.
void WriteBlockGripKind(DxfObjectsSectionWriter& section, BlockGrip& grip) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlockGrip(section, grip, grip.TypeInfo().SubclassMarker);
    // The first matching cast wins. A class derived from one of these three would take its base's
    // branch unless it is tested before it.
    if (const auto* alignment = dynamic_cast<const BlockAlignmentGrip*>(&grip)) {
        writer.Write(140, alignment->AlignmentX);
        writer.Write(141, alignment->AlignmentY);
        writer.Write(142, alignment->AlignmentZ);
    } else if (const auto* flip = dynamic_cast<const BlockFlipGrip*>(&grip)) {
        writer.Write(140, flip->DirectionX);
        writer.Write(141, flip->DirectionY);
        writer.Write(142, flip->DirectionZ);
        // Reuses 93, which the AcDbBlockGrip part has already written with Value93. The marker
        // written in between separates them.
        writer.Write(93, flip->FlipExpressionId);
    } else if (const auto* linear = dynamic_cast<const BlockLinearGrip*>(&grip)) {
        writer.Write(140, linear->DistanceX);
        writer.Write(141, linear->DistanceY);
        writer.Write(142, linear->DistanceZ);
    }
}

// Shows the full chain of a one-point parameter: AcDbEvalExpr, AcDbBlockElement,
// AcDbBlockParameter, AcDbBlock1PtParameter and then its own marker, each layer written by the
// call to the one below.
void WriteBlockBasePointParameter(DxfObjectsSectionWriter& section, BlockBasePointParameter& parameter) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlock1PtParameter(section, parameter);
    writer.Write(100, "AcDbBlockBasepointParameter");
    writer.Write(1011, parameter.Point1011);
    writer.Write(1012, parameter.Point1012);
}

void WriteBlockPointParameter(DxfObjectsSectionWriter& section, BlockPointParameter& parameter) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlock1PtParameter(section, parameter);
    writer.Write(100, "AcDbBlockPointParameter");
    writer.Write(303, parameter.Label);
    writer.Write(304, parameter.Description);
    writer.Write(1011, parameter.LabelPosition);
}

void WriteBlockLookupParameter(DxfObjectsSectionWriter& section, BlockLookupParameter& parameter) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlock1PtParameter(section, parameter);
    writer.Write(100, "AcDbBlockLookUpParameter");
    writer.Write(303, parameter.Label);
    writer.Write(304, parameter.Description);
    writer.Write(94, parameter.ActionId);
}

// This part uses 281, 301, 302, 91, 92 and 93 again, which the layers below may already have
// written with other meanings. It can be read only by going from marker to marker, so the marker
// must come before all of them.
void WriteBlockVisibilityParameter(DxfObjectsSectionWriter& section, BlockVisibilityParameter& parameter) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlock1PtParameter(section, parameter);
    writer.Write(100, "AcDbBlockVisibilityParameter");
    writer.Write(281, parameter.Value281);
    writer.Write(301, parameter.Label);
    writer.Write(302, parameter.Description);
    writer.Write(91, static_cast<std::int32_t>(parameter.Value91 ? 1 : 0));
    writeCountedEntityHandles(writer, parameter.Entities, 93, 331);
    writer.Write(92, dynCount(parameter.States().Values().size()));
    // Each state opens with its name under 303, followed by two counted lists: entities with 94
    // and 332, expressions with 95 and 333. The parameter's own entity list uses 93 and 331, so
    // the handles of the three lists never share a code.
    for (const auto& state : parameter.States().Values()) {
        writer.Write(303, state.Name);
        writeCountedEntityHandles(writer, state.Entities, 94, 332);
        writer.Write(95, dynCount(state.Expressions.size()));
        for (const auto& expression : state.Expressions) {
            if (expression) writer.WriteHandle(333, expression.get());
        }
    }
}

void WriteBlockAlignmentParameter(DxfObjectsSectionWriter& section, BlockAlignmentParameter& parameter) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlock2PtParameter(section, parameter);
    writer.Write(100, "AcDbBlockAlignmentParameter");
    writer.Write(280, parameter.IsPerpendicular);
}

void WriteBlockFlipParameter(DxfObjectsSectionWriter& section, BlockFlipParameter& parameter) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlock2PtParameter(section, parameter);
    writer.Write(100, "AcDbBlockFlipParameter");
    writer.Write(305, parameter.Label);
    writer.Write(306, parameter.Description);
    writer.Write(307, parameter.BaseStateName);
    writer.Write(308, parameter.FlippedStateName);
    writer.Write(1012, parameter.LabelPosition);
    writeEvalConnection(writer, parameter.UpdatedFlipConnection, 96, 309, true);
}

void WriteBlockLinearParameter(DxfObjectsSectionWriter& section, BlockLinearParameter& parameter) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlock2PtParameter(section, parameter);
    writer.Write(100, "AcDbBlockLinearParameter");
    writer.Write(305, parameter.Label);
    writer.Write(306, parameter.Description);
    writer.Write(140, parameter.LabelOffset);
    // The label offset holds 140, so the set starts at 141 and reaches 144 with its allowed
    // values.
    writeParameterValueSet(writer, parameter.ValueSet, 307, 96, 141, 175);
}

void WriteBlockPolarParameter(DxfObjectsSectionWriter& section, BlockPolarParameter& parameter) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlock2PtParameter(section, parameter);
    writer.Write(100, "AcDbBlockPolarParameter");
    writer.Write(305, parameter.Label);
    writer.Write(306, parameter.Description);
    writer.Write(307, parameter.AngleName);
    writer.Write(308, parameter.AngleDescription);
    writer.Write(140, parameter.LabelOffset);
    writeParameterValueSet(writer, parameter.DistanceValueSet, 309, 96, 141, 175);
    // The second set needs codes of its own throughout: the distance set takes 141 to 144, so the
    // angles start at 145 and end at 148, with type 97 and count 176 in place of 96 and 175.
    writeParameterValueSet(writer, parameter.AngleValueSet, 410, 97, 145, 176);
}

void WriteBlockRotationParameter(DxfObjectsSectionWriter& section, BlockRotationParameter& parameter) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlock2PtParameter(section, parameter);
    writer.Write(100, "AcDbBlockRotationParameter");
    writer.Write(305, parameter.Label);
    writer.Write(306, parameter.Description);
    // Code 1011 was also used for the second point in the AcDbBlock2PtParameter part; here, after
    // the new marker, it holds the rotation parameter's own point.
    writer.Write(1011, parameter.Point);
    writer.Write(140, parameter.LabelOffset);
    writeParameterValueSet(writer, parameter.ValueSet, 307, 96, 141, 175);
}

void WriteBlockXYParameter(DxfObjectsSectionWriter& section, BlockXYParameter& parameter) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlock2PtParameter(section, parameter);
    writer.Write(100, "AcDbBlockXYParameter");
    // Y comes before X throughout this part, both in the order of writing and, for labels,
    // descriptions and offsets, in the codes.
    writer.Write(305, parameter.LabelY);
    writer.Write(306, parameter.LabelX);
    writer.Write(307, parameter.DescriptionY);
    writer.Write(308, parameter.DescriptionX);
    writer.Write(140, parameter.LabelOffsetY);
    writer.Write(141, parameter.LabelOffsetX);
    // The Y set goes first although its codes are the higher ones, 146 to 149, with 97 and 176.
    // The X set follows with 142 to 145, 96 and 175, because 140 and 141 are taken by the two
    // offsets.
    writeParameterValueSet(writer, parameter.ValueSetY, 309, 97, 146, 176);
    writeParameterValueSet(writer, parameter.ValueSetX, 410, 96, 142, 175);
}

void WriteBlockArrayAction(DxfObjectsSectionWriter& section, BlockArrayAction& action) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlockAction(section, action);
    writer.Write(100, "AcDbBlockArrayAction");
    // Four connections take the ids 92 to 95 and then the names 301 to 304, in the order listed
    // here.
    writeConnectionIdsThenNames(writer,
                                {&action.BaseConnection, &action.EndConnection, &action.UpdatedBaseConnection,
                                 &action.UpdatedEndConnection},
                                92, 301);
    writer.Write(140, action.RowOffset);
    writer.Write(141, action.ColumnOffset);
}

void WriteBlockFlipAction(DxfObjectsSectionWriter& section, BlockFlipAction& action) {
    writeBlockAction(section, action);
    section.Stream().Write(100, "AcDbBlockFlipAction");
    writeConnectionIdsThenNames(section.Stream(),
                                {&action.FlipConnection, &action.UpdatedFlipConnection, &action.UpdatedBaseConnection,
                                 &action.UpdatedEndConnection},
                                92, 301);
}

void WriteBlockMoveAction(DxfObjectsSectionWriter& section, BlockMoveAction& action) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlockAction(section, action);
    writer.Write(100, "AcDbBlockMoveAction");
    // Id and name alternate here, 92, 301, 93, 302, whereas the array and flip actions write all
    // ids before the names. Using writeConnectionIdsThenNames would keep the codes but change
    // their order.
    writeEvalConnection(writer, action.XDeltaConnection, 92, 301);
    writeEvalConnection(writer, action.YDeltaConnection, 93, 302);
    writer.Write(140, action.DistanceMultiplier);
    writer.Write(141, action.AngleOffset);
    writer.Write(280, static_cast<std::int16_t>(action.UnknownFlag));
}

void WriteBlockLookupAction(DxfObjectsSectionWriter& section, BlockLookupAction& action) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlockAction(section, action);
    writer.Write(100, "AcDbBlockLookupAction");
    // The first column sets the number of rows for the whole table. Without columns it is 0 and no
    // cell is written; rows that a later column has beyond it are left out.
    const std::size_t rows = action.Columns.empty() ? 0 : action.Columns.front().Rows.size();
    writer.Write(92, dynCount(rows));
    writer.Write(93, dynCount(action.Columns.size()));
    writer.Write(301, "");
    // Cells go out row by row, all under 302. With two rows and three columns, the first three
    // groups are row 0 and the next three row 1, so a reader needs the column count in 93 to split
    // them.
    for (std::size_t r = 0; r < rows; ++r) {
        for (const auto& column : action.Columns) {
            // A later column shorter than the first (only a lookup made in memory can be) writes an
            // empty cell rather than reading past its rows.
            writer.Write(302, r < column.Rows.size() ? column.Rows[r] : std::string());
        }
    }
    for (const auto& column : action.Columns) {
        writer.Write(303, "");
        writer.Write(94, column.NodeId);
        writer.Write(95, column.ValueType);
        writer.Write(96, column.Type);
        writer.Write(282, column.IsLookupProperty);
        writer.Write(305, column.UnmatchedName);
        // The group holds the opposite of the field: a read-only column writes false. Code that
        // reads it back must negate it again.
        writer.Write(281, !column.IsReadOnly);
        writer.Write(304, column.ConnectionName);
    }
    writer.Write(280, action.UnknownFlag);
}

void WriteBlockRotationAction(DxfObjectsSectionWriter& section, BlockRotationAction& action) {
    writeBlockActionBasePt(section, action);
    section.Stream().Write(100, "AcDbBlockRotationAction");
    // Goes on after the ids 92 and 93 and the names 301 and 302 of the base-point layer.
    writeEvalConnection(section.Stream(), action.AngleDeltaConnection, 94, 303);
}

void WriteBlockScaleAction(DxfObjectsSectionWriter& section, BlockScaleAction& action) {
    writeBlockActionBasePt(section, action);
    section.Stream().Write(100, "AcDbBlockScaleAction");
    // Ids take 94 to 96 and names 303 to 305, also following on from the base-point layer.
    writeConnectionIdsThenNames(section.Stream(),
                                {&action.ScaleConnection, &action.XScaleConnection, &action.YScaleConnection}, 94, 303);
}

void WriteBlockStretchAction(DxfObjectsSectionWriter& section, BlockStretchAction& action) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlockAction(section, action);
    writer.Write(100, "AcDbBlockStretchAction");
    writeEvalConnection(writer, action.EndXDeltaConnection, 92, 301);
    writeEvalConnection(writer, action.EndYDeltaConnection, 93, 302);
    // The three lists have to stay in this order. Bindings and nodes both put their indexes under
    // 94, preceded by the count 74 for a binding and 76 for a node.
    writeBoundary(writer, action.Boundary, 72);
    writeStretchBindings(writer, action.StretchBindings, 73, 331, 74, 94);
    writeStretchNodes(writer, action.StretchNodes, 75, 95, 76, 94);
    writer.Write(140, action.DistanceMultiplier);
    writer.Write(141, action.AngleOffset);
    writer.Write(280, static_cast<std::int16_t>(action.UnknownFlag));
}

void WriteBlockPolarStretchAction(DxfObjectsSectionWriter& section, BlockPolarStretchAction& action) {
    IDxfStreamWriter& writer = section.Stream();
    writeBlockAction(section, action);
    writer.Write(100, "AcDbBlockPolarStretchAction");
    // Six connections, each with its id and name together: ids run from 92 to 97 and names from
    // 301 to 306.
    writeEvalConnection(writer, action.BaseXDeltaConnection, 92, 301);
    writeEvalConnection(writer, action.BaseYDeltaConnection, 93, 302);
    writeEvalConnection(writer, action.BaseConnection, 94, 303);
    writeEvalConnection(writer, action.EndConnection, 95, 304);
    writeEvalConnection(writer, action.UpdatedBaseConnection, 96, 305);
    writeEvalConnection(writer, action.UpdatedEndConnection, 97, 306);
    writeBoundary(writer, action.Boundary, 73);
    // The entities to rotate are counted under 72 but come after the boundary, which is counted
    // under 73, so the order does not follow the codes.
    writeCountedEntityHandles(writer, action.RotateBindings, 72, 331);
    writeStretchBindings(writer, action.StretchBindings, 74, 332, 75, 76);
    writeStretchNodes(writer, action.StretchNodes, 78, 98, 79, 76);
    // The multiplier is under 141 and the angle offset under 140, the reverse of the move and
    // stretch actions, so these lines cannot be shared with them.
    writer.Write(141, action.DistanceMultiplier);
    writer.Write(140, action.AngleOffset);
    writer.Write(77, std::int32_t{0});
}

}  // namespace Draftel::IO::DXF::Records
