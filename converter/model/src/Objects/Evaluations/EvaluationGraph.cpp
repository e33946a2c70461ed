/*
 * Keeps a graph's nodes and their expressions tied to the graph and its document. Each node points
 * back to its graph, through which SetExpression finds the document; assigning or unassigning the
 * document adds or removes the expressions as well.
 */
#include "draftel/Objects/Evaluations/EvaluationGraph.h"

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"

namespace Draftel::Objects::Evaluations {

// A node without a graph has no document, so the expression is just stored and its owner becomes
// null.
void EvaluationGraph::Node::SetExpression(const std::shared_ptr<EvaluationExpression>& value) {
    CadDocument* document = graph_ ? graph_->Document() : nullptr;
    if (value && document && !value->Document()) document->AddCadObject(value);
    if (expression_ && document) document->RemoveCadObject(expression_);
    expression_ = value;
    if (value) value->SetOwner(graph_);
}

EvaluationGraph::Node EvaluationGraph::Node::Clone() const {
    Node copy = *this;
    // The member-wise copy still points at the source's graph and expression, so both are
    // replaced; the caller attaches the clone to a graph.
    copy.graph_ = nullptr;
    copy.expression_ = expression_ ? CloneTyped(*expression_) : nullptr;
    if (copy.expression_) copy.expression_->SetOwner(nullptr);
    return copy;
}

EvaluationGraph::Node& EvaluationGraph::AddNode() {
    Node& node = nodes_.emplace_back();
    node.graph_ = this;
    return node;
}

std::shared_ptr<Classes::DxfClass> EvaluationGraph::GetDxfClass() const {
    return MakeDynamicBlockClass("ACAD_EVALUATION_GRAPH", "AcDbEvalGraph");
}

void EvaluationGraph::AssignDocument(CadDocument& document) {
    NonGraphicalObject::AssignDocument(document);
    for (const Node& node : nodes_) {
        // Expressions that already have a document are skipped, so they are not added twice.
        if (node.expression_ && !node.expression_->Document()) document.AddCadObject(node.expression_);
    }
}

// Expressions are removed first, while Document() can still be read; the base call comes last.
void EvaluationGraph::UnassignDocument() {
    if (CadDocument* document = Document()) {
        for (const Node& node : nodes_) {
            if (node.expression_) document->RemoveCadObject(node.expression_);
        }
    }
    NonGraphicalObject::UnassignDocument();
}

void EvaluationGraph::afterClone(const CadObject& source) {
    NonGraphicalObject::afterClone(source);
    const auto& original = static_cast<const EvaluationGraph&>(source);
    nodes_.clear();
    for (const Node& node : original.nodes_) {
        Node& copy = nodes_.emplace_back(node.Clone());
        // Node::Clone leaves the graph and owner null, so both are set to this copy here.
        copy.graph_ = this;
        if (copy.expression_) copy.expression_->SetOwner(this);
    }
    Edges = original.Edges;
}

}  // namespace Draftel::Objects::Evaluations
