/*
 * Connects evaluation graphs, visibility parameters and block actions to the entities and
 * expressions they list by handle. Each build runs its base build first, so a polar stretch action
 * gets its plain entities, then its stretch bindings, then its rotate bindings. A handle that
 * can't be resolved is reported to the builder and skipped, and the rest of the list goes on. Two
 * cases are stricter and throw: a lookup table with too few values or columns, and a handle bound
 * twice in a stretch action.
 */
#include "draftel/dwg/templates/CadEvaluationTemplates.h"

#include "draftel/Exceptions.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

using namespace Objects::Evaluations;

namespace {
// Gives empty text for an absent handle, so the warning can still be put together.
std::string evaluationHandleText(std::optional<std::uint64_t> handle) {
    return handle ? std::to_string(*handle) : std::string();
}
}  // namespace

void CadEvaluationGraphTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    const auto graph = Object();
    for (const GraphNodeTemplate& node : NodeTemplates) {
        std::shared_ptr<EvaluationExpression> expression;
        if (builder.TryGetCadObject(node.ExpressionHandle, expression)) {
            // NodeIndex addresses the graph's own nodes, so these must be in place before this
            // build runs. A node whose expression is missing stays in the graph without a new one.
            graph->NodeAt(node.NodeIndex).SetExpression(expression);
        } else {
            builder.Notify("Evaluation graph couldn't find the EvaluationExpression with handle " +
                               evaluationHandleText(node.ExpressionHandle),
                           NotificationType::Warning);
        }
    }
}

// Fills the parameter's own entity list first, then each state's entities and expressions, and
// adds a state only after its lists are filled.
void CadBlockVisibilityParameterTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    const auto parameter = Object();
    for (const std::uint64_t handle : EntityHandles) {
        std::shared_ptr<Entities::Entity> entity;
        if (builder.TryGetCadObject(handle, entity)) {
            parameter->Entities.push_back(entity);
        } else {
            builder.Notify("[" + parameter->ToString() + "] entity with handle " + std::to_string(handle) +
                               " not found.",
                           NotificationType::None);
        }
    }
    // The set holds the handles as listed, whether or not they resolved, so the parent check below
    // is about the listing and not about what was found.
    HandleSet parentHandles;
    for (const std::uint64_t handle : EntityHandles) parentHandles.Add(handle);
    const std::string stateType = "BlockVisibilityParameter.State";
    for (StateTemplate& stateTemplate : StateTemplates) {
        auto& state = stateTemplate.State;
        for (const std::uint64_t handle : stateTemplate.EntityHandles) {
            // A handle the parent does not list is only reported; the entity is still looked up
            // and added to the state.
            if (!parentHandles.Contains(handle)) {
                builder.Notify("[" + stateType + "] parent does not contain handle " + std::to_string(handle) + ".",
                               NotificationType::None);
            }
            std::shared_ptr<Entities::Entity> entity;
            if (builder.TryGetCadObject(handle, entity)) {
                state.Entities.push_back(entity);
            } else {
                builder.Notify("[" + stateType + "] Entity with handle " + std::to_string(handle) + " not found.",
                               NotificationType::None);
            }
        }
        for (const std::uint64_t handle : stateTemplate.ExpressionHandles) {
            std::shared_ptr<EvaluationExpression> expression;
            if (builder.TryGetCadObject(handle, expression)) {
                state.Expressions.push_back(expression);
            } else {
                builder.Notify("[" + stateType + "] EvaluationExpression with handle " + std::to_string(handle) +
                                   " not found.",
                               NotificationType::None);
            }
        }
        // A second state of the same name would end the whole parameter; it alone is left out.
        if (parameter->States().Find(state.Name)) {
            builder.Notify("[" + parameter->ToString() + "] visibility state " + state.Name +
                               " is listed twice; the second is left out.",
                           NotificationType::Warning);
            // The duplicate check comes after the handle loops, so notices about the left-out
            // state's handles have already been sent.
            continue;
        }
        parameter->MutableStates().Add(state);
    }
}

// Shared lookup for the action templates: returns null after reporting a miss, so callers only
// have to skip null.
std::shared_ptr<Entities::Entity> CadBlockActionTemplate::actionEntity(CadDocumentBuilder& builder,
                                                                       std::uint64_t handle) const {
    std::shared_ptr<Entities::Entity> entity;
    if (builder.TryGetCadObject(handle, entity)) return entity;
    builder.Notify("[" + Object()->ToString() + "] entity with handle " + std::to_string(handle) + " not found.",
                   NotificationType::None);
    return nullptr;
}

void CadBlockActionTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    const auto action = Object();
    for (const std::uint64_t handle : EntityHandles) {
        if (auto entity = actionEntity(builder, handle)) action->Entities.push_back(entity);
    }
}

// Spreads the flat, row-by-row value list over the columns of the lookup action. With no row count
// or no column count the table is left as it is.
void CadBlockLookupActionTemplate::build(CadDocumentBuilder& builder) {
    CadBlockActionTemplate::build(builder);
    if (!NumberOfRows || !NumberOfColumns) return;
    auto& action = static_cast<BlockLookupAction&>(*Object());
    const std::int64_t rows = *NumberOfRows;
    const std::int64_t columns = *NumberOfColumns;
    // Without columns there is no cell to place: the rows are not walked at all.
    if (rows <= 0 || columns <= 0) return;
    // The counts come from the file: they are checked against what was read before any cell is
    // placed, as a checked index would.
    if (columns > static_cast<std::int64_t>(action.Columns.size()) ||
        rows * columns > static_cast<std::int64_t>(RowValues.size())) {
        // Thrown before the first cell is placed, so the columns are still unchanged, though the
        // base build has already added the action's entities.
        throw ArgumentOutOfRangeException("index", "The lookup table lists " + std::to_string(rows) + " x " +
                                                       std::to_string(columns) + " cells but holds " +
                                                       std::to_string(RowValues.size()) + " in " +
                                                       std::to_string(action.Columns.size()) + " columns");
    }
    for (std::int64_t i = 0; i < rows; ++i) {
        for (std::int64_t j = 0; j < columns; ++j) {
            // With 2 rows and 3 columns, row 1 and column 2 read RowValues[2 + 1 * 3], the sixth
            // value, and append it to the third column. Values beyond rows times columns are not
            // used.
            action.Columns[static_cast<std::size_t>(j)].Rows.push_back(RowValues[static_cast<std::size_t>(j + i * columns)]);
        }
    }
}

// Each handle may be bound once. The set is asked first, so a repeated handle throws and leaves
// the bindings collected so far unchanged.
void CadStretchActionBaseTemplate::AddBinding(std::uint64_t handle, std::vector<std::int32_t> pointIndexes) {
    if (!boundHandles_.Add(handle)) throw DuplicateKeyException(std::to_string(handle));
    bindings_.emplace_back(handle, std::move(pointIndexes));
}

void CadStretchActionBaseTemplate::build(CadDocumentBuilder& builder) {
    CadBlockActionTemplate::build(builder);
    auto& action = static_cast<StretchActionBase&>(*Object());
    // Bindings are resolved in the order they were added, and each keeps its point indexes next to
    // its entity; if the entity is missing, its indexes are dropped with it.
    for (const auto& [handle, indexes] : bindings_) {
        if (auto entity = actionEntity(builder, handle)) action.StretchBindings.push_back({entity, indexes});
    }
}

void CadPolarStretchActionTemplate::build(CadDocumentBuilder& builder) {
    CadStretchActionBaseTemplate::build(builder);
    auto& action = static_cast<BlockPolarStretchAction&>(*Object());
    // Rotate bindings hold the entity alone, without point indexes, unlike the stretch bindings
    // made by the base build.
    for (const std::uint64_t handle : SelectionHandles) {
        if (auto entity = actionEntity(builder, handle)) action.RotateBindings.push_back(entity);
    }
}

}  // namespace Draftel::IO::Templates
