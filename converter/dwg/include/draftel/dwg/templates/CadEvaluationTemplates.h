#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "draftel/Objects/Evaluations/BlockActions.h"
#include "draftel/Objects/Evaluations/BlockGrips.h"
#include "draftel/Objects/Evaluations/EvaluationGraph.h"
#include "draftel/dwg/templates/CadTemplate.h"
#include "draftel/dwg/templates/HandleSet.h"

namespace Draftel::IO::Templates {

// Every expression of a graph whose record names nothing to resolve: grip location components,
// parameters and grips.
using CadEvaluationExpressionTemplate = CadTemplateT<Objects::Evaluations::EvaluationExpression>;

// A graph with the handle of each node's expression.
class CadEvaluationGraphTemplate : public CadTemplateT<Objects::Evaluations::EvaluationGraph> {
public:
    using CadTemplateT::CadTemplateT;

    struct GraphNodeTemplate {
        std::size_t NodeIndex = 0;
        std::optional<std::uint64_t> ExpressionHandle;
    };
    std::vector<GraphNodeTemplate> NodeTemplates;

protected:
    void build(CadDocumentBuilder& builder) override;
};

// A visibility parameter with the handles of its entities and of each state's entities and
// expressions.
class CadBlockVisibilityParameterTemplate : public CadTemplateT<Objects::Evaluations::BlockVisibilityParameter> {
public:
    using CadTemplateT::CadTemplateT;

    struct StateTemplate {
        Objects::Evaluations::BlockVisibilityParameter::State State;
        HandleSet EntityHandles;
        HandleSet ExpressionHandles;
    };
    std::vector<std::uint64_t> EntityHandles;
    std::vector<StateTemplate> StateTemplates;

protected:
    void build(CadDocumentBuilder& builder) override;
};

// An action with the handles of the entities it acts on.
class CadBlockActionTemplate : public CadTemplateT<Objects::Evaluations::BlockAction> {
public:
    using CadTemplateT::CadTemplateT;

    HandleSet EntityHandles;

protected:
    void build(CadDocumentBuilder& builder) override;
    // The entity under the handle, or null after the notification of an unresolved one.
    std::shared_ptr<Entities::Entity> actionEntity(CadDocumentBuilder& builder, std::uint64_t handle) const;
};

// A lookup action with its table of cell texts, row by row, still to be split into columns.
class CadBlockLookupActionTemplate : public CadBlockActionTemplate {
public:
    using CadBlockActionTemplate::CadBlockActionTemplate;

    std::optional<std::int32_t> NumberOfRows;
    std::optional<std::int32_t> NumberOfColumns;
    std::vector<std::string> RowValues;

protected:
    void build(CadDocumentBuilder& builder) override;
};

// A stretch action with the handle of each bound entity and its point indexes, in record order.
class CadStretchActionBaseTemplate : public CadBlockActionTemplate {
public:
    using CadBlockActionTemplate::CadBlockActionTemplate;

    // A handle that is already bound is refused with the duplicate-key error.
    void AddBinding(std::uint64_t handle, std::vector<std::int32_t> pointIndexes);
    const std::vector<std::pair<std::uint64_t, std::vector<std::int32_t>>>& Bindings() const { return bindings_; }

protected:
    void build(CadDocumentBuilder& builder) override;

private:
    HandleSet boundHandles_;
    std::vector<std::pair<std::uint64_t, std::vector<std::int32_t>>> bindings_;
};

class CadPolarStretchActionTemplate : public CadStretchActionBaseTemplate {
public:
    using CadStretchActionBaseTemplate::CadStretchActionBaseTemplate;

    std::vector<std::uint64_t> SelectionHandles;

protected:
    void build(CadDocumentBuilder& builder) override;
};

}  // namespace Draftel::IO::Templates
