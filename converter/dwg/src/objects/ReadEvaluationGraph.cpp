// The evaluation graph of a dynamic block, the expression part every node's record starts with, and
// the small connection and value-set parts that parameters and actions embed.
#include "draftel/Exceptions.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;
using namespace Objects::Evaluations;

namespace {
// Minimum bits of one item of each list: a bit-long, bit-short or bit-double of value 0 takes two
// bits, an empty text two.
constexpr std::int64_t evalMinimumBits = 2;
// A node holds seven bit-longs in the main stream (and a handle in the handle stream); an edge ten
// bit-longs.
constexpr std::int64_t evalNodeBits = 7 * evalMinimumBits;
// Twenty bits an edge at the least, so a record that claims 1000 edges must still hold 20000 bits.
// The figure is a floor: real edges with nonzero values take more, and a true count is never
// refused for being too tight.
constexpr std::int64_t evalEdgeBits = 10 * evalMinimumBits;

// Names the value types that readEvaluationExpression cannot read, for the text of its exception.
// The types it does read are missing here on purpose of use: they leave the switch before the
// throw. When a type gains a case there, its entry here is no longer reached.
const char* evalValueTypeName(GroupCodeValueType type) {
    switch (type) {
        case GroupCodeValueType::None: return "None";
        case GroupCodeValueType::Byte: return "Byte";
        case GroupCodeValueType::Handle: return "Handle";
        case GroupCodeValueType::ObjectId: return "ObjectId";
        case GroupCodeValueType::Bool: return "Bool";
        case GroupCodeValueType::Chunk: return "Chunk";
        case GroupCodeValueType::Comment: return "Comment";
        case GroupCodeValueType::ExtendedDataChunk: return "ExtendedDataChunk";
        case GroupCodeValueType::ExtendedDataHandle: return "ExtendedDataHandle";
        default: return "Unknown";
    }
}
}  // namespace

// Picks the reader by DXF name. The two names handled here are compared first; the parameter, grip
// and action readers are then tried in turn, and a null from one of the first two means the name
// is not theirs. The result of the action reader goes back as it is, so a null from it reaches the
// caller.
DwgObjectReader::TemplatePtr DwgObjectReader::readDynamicBlockObject(const std::string& dxfName) {
    if (dxfName == "ACAD_EVALUATION_GRAPH") return readEvaluationGraph();
    if (dxfName == "BLOCKGRIPLOCATIONCOMPONENT") {
        auto component = std::make_shared<BlockGripLocationComponent>();
        // The template is made before anything is read because readEvaluationExpression needs
        // both: the common data goes into the template, the expression fields into the component.
        auto cadTemplate = NewTemplate<CadEvaluationExpressionTemplate>(component);
        readEvaluationExpression(*cadTemplate, *component);
        // The connection is stored straight after the expression part, so it can only be read once
        // that part has been used up to its last field.
        component->Connection = readEvalConnection();
        return cadTemplate;
    }
    if (auto parameter = readBlockParameterKind(dxfName)) return parameter;
    if (auto grip = readBlockGripKind(dxfName)) return grip;
    return readBlockActionKind(dxfName);
}

// Reads the common object data as well as the expression fields, so a caller must not read the
// common data itself and must call this before reading its own fields. The expression passed in
// should be the object that the template was made for.
void DwgObjectReader::readEvaluationExpression(CadTemplate& cadTemplate, EvaluationExpression& expression) {
    readCommonNonEntityData(cadTemplate);
    expression.Unknown = _objectReader->ReadBitLong();
    expression.Value98 = _objectReader->ReadBitLong();
    expression.Value99 = _objectReader->ReadBitLong();
    const std::int16_t code = _objectReader->ReadBitShort();
    // A code of 0 or below means that no value is stored: with -1, for example, the next bits are
    // already the Id, and EvaluatedValue stays as it was.
    if (code > 0) {
        const GroupCodeValueType type = GroupCodeValue::TransformValue(code);
        DxfValue value;
        switch (type) {
            case GroupCodeValueType::String:
            case GroupCodeValueType::ExtendedDataString:
                // Text is taken through the merged readers, while the numeric cases read the main
                // stream directly.
                value = _mergedReaders->ReadVariableText();
                break;
            case GroupCodeValueType::Point3D:
                value = _objectReader->Read3BitDouble();
                break;
            case GroupCodeValueType::Double:
            case GroupCodeValueType::ExtendedDataDouble:
                value = _objectReader->ReadBitDouble();
                break;
            case GroupCodeValueType::Int16:
            case GroupCodeValueType::ExtendedDataInt16:
                value = _objectReader->ReadBitShort();
                break;
            case GroupCodeValueType::Int32:
            // The Int64 case shares the bit-long of the 32-bit types, so all three use up the same
            // kind of stored value.
            case GroupCodeValueType::Int64:
            case GroupCodeValueType::ExtendedDataInt32:
                value = _objectReader->ReadBitLong();
                break;
            default:
                // An unhandled type cannot be skipped, as the number of bits its value takes is
                // not known here. Reading on would take the Id, and whatever the caller reads
                // next, from the wrong position.
                throw NotImplementedException(std::string("[EvaluationExpression] Code not implemented ") +
                                              evalValueTypeName(type));
        }
        // The group code is kept beside the value, so the type that was chosen for it can be found
        // again later.
        expression.EvaluatedValue.emplace(code, std::move(value));
    }
    expression.Id = _objectReader->ReadBitLong();
}

// One connection is a bit-long followed by a text. readEvalParameterProperty relies on this layout
// for its minimum size, so a field added here changes that figure too.
EvalConnection DwgObjectReader::readEvalConnection() {
    EvalConnection connection;
    connection.Id = _objectReader->ReadBitLong();
    connection.Name = _mergedReaders->ReadVariableText();
    return connection;
}

EvalParameterProperty DwgObjectReader::readEvalParameterProperty() {
    EvalParameterProperty property;
    const std::int16_t count = _objectReader->ReadBitShort();
    // A connection takes at least 2 bits for its id and 2 for an empty name, 4 in all: a count of
    // 3 needs 12 bits or more. A count of 0 leaves the list empty.
    checkCount(count, 2 * evalMinimumBits, *_objectReader, "parameter connections");
    for (std::int16_t i = 0; i < count; ++i) property.Connections.push_back(readEvalConnection());
    return property;
}

// The minimum, maximum and increment are read whatever the type is, and so is the count of the
// list. The type is only stored and does not change the layout.
ParameterValueSet DwgObjectReader::readParameterValueSet() {
    ParameterValueSet set;
    set.Type = static_cast<ParameterValueSetType>(_objectReader->ReadBitLong());
    set.Minimum = _objectReader->ReadBitDouble();
    set.Maximum = _objectReader->ReadBitDouble();
    set.Increment = _objectReader->ReadBitDouble();
    const std::int16_t count = _objectReader->ReadBitShort();
    // Each allowed value is a lone bit-double, which takes 2 bits when it is 0, so 10 values need
    // at least 20 bits.
    checkCount(count, evalMinimumBits, *_objectReader, "allowed values");
    for (std::int16_t i = 0; i < count; ++i) set.AllowedValues.push_back(_objectReader->ReadBitDouble());
    return set;
}

// Reads two header values, then the counted nodes, then the counted edges. Edges keep their node
// indices as plain numbers, and the expression of a node is kept as a handle in the template;
// neither is resolved to an object here.
DwgObjectReader::TemplatePtr DwgObjectReader::readEvaluationGraph() {
    auto graph = std::make_shared<EvaluationGraph>();
    auto cadTemplate = NewTemplate<CadEvaluationGraphTemplate>(graph);
    readCommonNonEntityData(*cadTemplate);
    graph->Value96 = _objectReader->ReadBitLong();
    graph->Value97 = _objectReader->ReadBitLong();

    const std::int32_t nodes = _objectReader->ReadBitLong();
    // Seven bit-longs make 14 bits a node, so 10 nodes need at least 140. The handle is left out
    // because it does not use up the main stream that is checked.
    checkCount(nodes, evalNodeBits, *_objectReader, "graph nodes");
    for (std::int32_t i = 0; i < nodes; ++i) {
        EvaluationGraph::Node& node = graph->AddNode();
        CadEvaluationGraphTemplate::GraphNodeTemplate nodeTemplate;
        // Ties the template to its node by position, which must be taken after AddNode: for the
        // first node the size is 1 and the position 0. It is not the same as node.Index, which is
        // the number stored in the record.
        nodeTemplate.NodeIndex = graph->Nodes().size() - 1;
        node.Index = _objectReader->ReadBitLong();
        node.Flags = static_cast<NodeFlags>(_objectReader->ReadBitLong());
        node.Id = _objectReader->ReadBitLong();
        // Handles come from their own stream, so they must be taken in the order of the nodes, one
        // a turn.
        nodeTemplate.ExpressionHandle = handleReference();
        node.Data1 = _objectReader->ReadBitLong();
        node.Data2 = _objectReader->ReadBitLong();
        node.Data3 = _objectReader->ReadBitLong();
        node.Data4 = _objectReader->ReadBitLong();
        cadTemplate->NodeTemplates.push_back(nodeTemplate);
    }

    const std::int32_t edges = _objectReader->ReadBitLong();
    checkCount(edges, evalEdgeBits, *_objectReader, "graph edges");
    for (std::int32_t i = 0; i < edges; ++i) {
        EvaluationGraph::Edge edge;
        edge.Index = _objectReader->ReadBitLong();
        edge.Flags = _objectReader->ReadBitLong();
        edge.TrackedCount = _objectReader->ReadBitLong();
        edge.FromNodeIndex = _objectReader->ReadBitLong();
        edge.ToNodeIndex = _objectReader->ReadBitLong();
        edge.Data1 = _objectReader->ReadBitLong();
        edge.Data2 = _objectReader->ReadBitLong();
        edge.Data3 = _objectReader->ReadBitLong();
        edge.Data4 = _objectReader->ReadBitLong();
        edge.Data5 = _objectReader->ReadBitLong();
        graph->Edges.push_back(edge);
    }
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
