#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Objects/Evaluations/EvaluationExpression.h"
#include "draftel/Objects/NonGraphicalObject.h"
#include "draftel/util/Flags.h"

namespace Draftel::Objects::Evaluations {

enum class NodeFlags : std::int32_t {
    None = 0,
    Visited = 1,
    OutsideRefed = 2,
    Selected = 4,
    InList = 8,
    ListAll = 14,
    FirstLevel = 16,
    UnresTree = 32,
    All = 47,
};

// The network of a dynamic block ("ACAD_ENHANCEDBLOCK" in its block record's extension dictionary):
// nodes that each own one expression, and edges that record how values flow between them. The
// model keeps it as read; it does not evaluate it.
class EvaluationGraph : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(EvaluationGraph)

public:
    static constexpr const char* DictionaryEntryName = "ACAD_ENHANCEDBLOCK";

    class Node {
    public:
        std::int32_t Index = 0;
        NodeFlags Flags = NodeFlags::None;
        std::int32_t Id = 0;
        std::int32_t Data1 = 0;
        std::int32_t Data2 = 0;
        std::int32_t Data3 = 0;
        std::int32_t Data4 = 0;

        const std::shared_ptr<EvaluationExpression>& Expression() const { return expression_; }
        // Registers the new expression with the graph's document and releases the old one, then makes
        // the graph the new expression's owner.
        void SetExpression(const std::shared_ptr<EvaluationExpression>& value);
        EvaluationGraph* Graph() const { return graph_; }

        // A copy of the values with a clone of the expression, outside any graph. The clone is stored
        // directly: the setter would release the original's expression from its document.
        Node Clone() const;

    private:
        friend class EvaluationGraph;
        std::shared_ptr<EvaluationExpression> expression_;
        EvaluationGraph* graph_ = nullptr;
    };

    struct Edge {
        std::int32_t Index = 0;
        std::int32_t Flags = 0;
        std::int32_t TrackedCount = 0;
        std::int32_t FromNodeIndex = 0;
        std::int32_t ToNodeIndex = 0;
        std::int32_t Data1 = 0;
        std::int32_t Data2 = 0;
        std::int32_t Data3 = 0;
        std::int32_t Data4 = 0;
        std::int32_t Data5 = 0;
    };

    EvaluationGraph() = default;
    EvaluationGraph(const EvaluationGraph&) = default;

    std::int32_t Value96 = 0;
    std::int32_t Value97 = 0;
    std::vector<Edge> Edges;

    const std::vector<Node>& Nodes() const { return nodes_; }
    Node& NodeAt(std::size_t index) { return nodes_.at(index); }
    // Appends a node of this graph without an expression.
    Node& AddNode();

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    void afterClone(const CadObject& source) override;

private:
    std::vector<Node> nodes_;
};

}  // namespace Draftel::Objects::Evaluations

template <>
struct Vexutil::EnableFlags<Draftel::Objects::Evaluations::NodeFlags> : std::true_type {};
