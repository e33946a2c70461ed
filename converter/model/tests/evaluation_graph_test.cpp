/*
 * Builds evaluation graphs from nodes and grip expressions and follows each expression's document,
 * owner and handle as its graph is filled, registered, removed and cloned. An expression enters
 * the document either when its graph is added or at once when it is set on a node of a registered
 * graph, and replacing it or removing the graph releases it. Clones get expressions of their own
 * and belong to no document. The remaining tests cover defaults, visibility states and the class
 * records.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/Line.h"
#include "draftel/Objects/Evaluations/BlockActions.h"
#include "draftel/Objects/Evaluations/BlockGrips.h"
#include "draftel/Objects/Evaluations/EvaluationGraph.h"

// The evaluation graph of a dynamic block in the model: who owns a node's expression, what a clone
// shares with its original, and the records of the class-defined kinds.
namespace evaluationgraph {

using namespace Draftel;
using namespace Draftel::Objects::Evaluations;

// The id lets a test tell a clone from its original: the two share the id but are different
// objects.
std::shared_ptr<BlockXYGrip> gripWithId(std::int32_t id) {
    auto grip = std::make_shared<BlockXYGrip>();
    grip->Id = id;
    return grip;
}

TEST(EvaluationGraphTest, NewParametersCarryTheirDefaults) {
    // Built without a document, so the values checked here come from construction alone.
    const BlockRotationParameter rotation;
    EXPECT_TRUE(rotation.ShowProperties);
    EXPECT_FALSE(rotation.ChainActions);
    EXPECT_EQ(rotation.Unknown, -1);
    EXPECT_FALSE(rotation.EvaluatedValue.has_value());
    EXPECT_TRUE(rotation.FirstPointDisplacementX.Connections.empty());
    EXPECT_TRUE(rotation.SecondPointDisplacementY.Connections.empty());
    EXPECT_TRUE(rotation.GripIds.empty());
    EXPECT_EQ(rotation.Name(), "");
    EXPECT_TRUE(BlockLinearGrip().Cycling);
    EXPECT_EQ(BlockMoveAction().Unknown, -1);
}

TEST(EvaluationGraphTest, SettingAnExpressionInADocumentRegistersTheNewAndReleasesTheOld) {
    CadDocument document;
    auto graph = std::make_shared<EvaluationGraph>();
    // The graph has to be registered before the expressions are set; that makes SetExpression
    // itself responsible for registering them.
    document.AddCadObject(graph);
    auto first = gripWithId(1);
    auto second = gripWithId(2);

    EvaluationGraph::Node& node = graph->AddNode();
    node.SetExpression(first);
    // Handle 0 means that no document has registered the object, so the lookups further down would
    // prove nothing.
    ASSERT_NE(first->Handle(), 0u);
    EXPECT_EQ(first->Document(), &document);
    EXPECT_EQ(first->Owner(), graph.get());

    // Kept before the replacement, so that the lookup afterwards uses the number under which the
    // grip was registered, whatever happens to the grip's own handle.
    const std::uint64_t firstHandle = first->Handle();
    // Replacing has two halves: the old expression leaves the document and can no longer be found
    // by handle, and the new one joins with the graph as its owner.
    graph->NodeAt(0).SetExpression(second);
    EXPECT_EQ(first->Document(), nullptr);
    EXPECT_EQ(document.GetCadObject(firstHandle), nullptr);
    EXPECT_EQ(second->Document(), &document);
    EXPECT_EQ(second->Owner(), graph.get());
    EXPECT_EQ(document.GetCadObject(second->Handle()), second);
}

TEST(EvaluationGraphTest, DocumentAssignmentCarriesTheNodesExpressions) {
    auto graph = std::make_shared<EvaluationGraph>();
    auto grip = gripWithId(4);
    // The graph has no document yet, so setting the expression registers nothing; AddCadObject
    // must later go through the nodes and bring the grip in.
    graph->AddNode().SetExpression(grip);
    graph->AddNode();  // a node without an expression is passed over
    {
        CadDocument document;
        document.AddCadObject(graph);
        EXPECT_EQ(grip->Document(), &document);
        // Removal takes the same path backwards. The graph still holds the grip, but the document
        // neither is its document nor finds it by handle.
        document.RemoveCadObject(graph);
        EXPECT_EQ(grip->Document(), nullptr);
        EXPECT_EQ(document.GetCadObject(grip->Handle()), nullptr);
    }
}

TEST(EvaluationGraphTest, CloneCopiesNodesWithClonedExpressionsAndEdgesByValue) {
    CadDocument document;
    auto graph = std::make_shared<EvaluationGraph>();
    document.AddCadObject(graph);
    for (std::int32_t i = 0; i < 3; ++i) {
        EvaluationGraph::Node& node = graph->AddNode();
        // The indexes 10, 11 and 12 differ from the positions 0, 1 and 2, so a clone that
        // renumbered its nodes would be noticed.
        node.Index = 10 + i;
        node.SetExpression(gripWithId(i));
    }
    // The last number of an edge is its ToNodeIndex: 1 for the first edge and 2 for the second.
    // Edges refer to nodes by number, not by pointer, so copying them by value is enough.
    graph->Edges.push_back({0, 0, 0, 0, 1});
    graph->Edges.push_back({1, 0, 0, 1, 2});

    const auto copy = CloneTyped(*graph);
    ASSERT_EQ(copy->Nodes().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& original = graph->Nodes()[i];
        const auto& cloned = copy->Nodes()[i];
        EXPECT_EQ(cloned.Index, original.Index);
        // The back pointer of a copied node must be set anew; copied as it stands, it would still
        // lead to the original graph.
        EXPECT_EQ(cloned.Graph(), copy.get());
        ASSERT_NE(cloned.Expression(), nullptr);
        EXPECT_NE(cloned.Expression(), original.Expression());
        EXPECT_EQ(cloned.Expression()->Id, original.Expression()->Id);
        // The cloned expression already has the new graph as owner but no document, because the
        // copy has not been added to one.
        EXPECT_EQ(cloned.Expression()->Owner(), copy.get());
        EXPECT_EQ(cloned.Expression()->Document(), nullptr);
        // The original's expressions stay in their document.
        EXPECT_EQ(original.Expression()->Document(), &document);
        EXPECT_EQ(original.Expression()->Owner(), graph.get());
    }
    ASSERT_EQ(copy->Edges.size(), 2u);
    // Writing 99 into the copy leaves the 2 in the original, so the two graphs do not share their
    // edge list.
    copy->Edges[1].ToNodeIndex = 99;
    EXPECT_EQ(graph->Edges[1].ToNodeIndex, 2);
}

TEST(EvaluationGraphTest, CloningANodeLeavesTheOriginalExpressionInItsDocument) {
    CadDocument document;
    auto graph = std::make_shared<EvaluationGraph>();
    document.AddCadObject(graph);
    auto grip = gripWithId(7);
    graph->AddNode().SetExpression(grip);

    // A node cloned by itself belongs to no graph, yet its expression is still a clone. Sharing
    // the pointer instead would tie a loose node to an object that the document owns.
    const EvaluationGraph::Node copy = graph->Nodes()[0].Clone();
    EXPECT_EQ(grip->Document(), &document);
    EXPECT_EQ(document.GetCadObject(grip->Handle()), grip);
    EXPECT_EQ(graph->Nodes()[0].Expression(), grip);
    ASSERT_NE(copy.Expression(), nullptr);
    EXPECT_NE(copy.Expression(), grip);
    EXPECT_EQ(copy.Graph(), nullptr);
    // A node without an expression can be cloned too; the missing expression stays missing.
    EXPECT_EQ(EvaluationGraph::Node().Clone().Expression(), nullptr);
}

TEST(EvaluationGraphTest, VisibilityStatesAreKeyedWithoutLetterCaseAndCloneTheirItems) {
    BlockVisibilityParameter parameter;
    BlockVisibilityParameter::State open;
    open.Name = "Open";
    open.Entities.push_back(std::make_shared<Entities::Line>());
    open.Expressions.push_back(gripWithId(3));
    parameter.MutableStates().Add(open);
    BlockVisibilityParameter::State shouting;
    shouting.Name = "OPEN";
    // The key ignores letter case, so OPEN collides with Open and is refused with an exception,
    // not stored in its place. The count of 1 in the clone below confirms that nothing was added.
    EXPECT_THROW(parameter.MutableStates().Add(shouting), ArgumentException);
    ASSERT_NE(parameter.States().Find("oPeN"), nullptr);
    // The same line is listed in the state and in the parameter itself, so cloning is checked for
    // both lists.
    parameter.Entities.push_back(open.Entities[0]);

    const auto copy = CloneTyped(parameter);
    ASSERT_EQ(copy->States().Count(), 1);
    const auto& state = copy->States().Values()[0];
    // The spelling given at first is kept, even though lookups ignore case.
    EXPECT_EQ(state.Name, "Open");
    ASSERT_EQ(state.Entities.size(), 1u);
    EXPECT_NE(state.Entities[0], open.Entities[0]);
    ASSERT_EQ(state.Expressions.size(), 1u);
    EXPECT_NE(state.Expressions[0], open.Expressions[0]);
    EXPECT_EQ(state.Expressions[0]->Id, 3);
    ASSERT_EQ(copy->Entities.size(), 1u);
    EXPECT_NE(copy->Entities[0], parameter.Entities[0]);
}

TEST(EvaluationGraphTest, ConnectionTextIsIdColonName) {
    EXPECT_EQ((EvalConnection{7, EvalConnection::Scale}.ToString()), "7:Scale");
}

TEST(EvaluationGraphTest, ClassRecordsShareOneApplicationAndDifferInMaintenance) {
    // The records come from temporary objects that are gone once the table is built; the shared
    // pointers keep them alive for the loop.
    struct Case {
        std::shared_ptr<Classes::DxfClass> record;
        const char* dxfName;
        // Neither name can be derived from the other: BLOCKROTATEACTION goes with
        // AcDbBlockRotationAction, and the lookup parameter is spelled LookUp only in its C++
        // name.
        const char* cppName;
        std::int16_t maintenance;
    };
    const Case cases[] = {
        {BlockGripLocationComponent().GetDxfClass(), "BLOCKGRIPLOCATIONCOMPONENT", "AcDbBlockGripExpr", 20},
        {BlockXYGrip().GetDxfClass(), "BLOCKXYGRIP", "AcDbBlockXYGrip", 55},
        {EvaluationGraph().GetDxfClass(), "ACAD_EVALUATION_GRAPH", "AcDbEvalGraph", 55},
        {BlockRotationAction().GetDxfClass(), "BLOCKROTATEACTION", "AcDbBlockRotationAction", 55},
        {BlockLookupParameter().GetDxfClass(), "BLOCKLOOKUPPARAMETER", "AcDbBlockLookUpParameter", 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dxfName);
        EXPECT_EQ(c.record->DxfName, c.dxfName);
        EXPECT_EQ(c.record->CppClassName, c.cppName);
        EXPECT_EQ(c.record->ApplicationName, "ObjectDBX Classes");
        EXPECT_EQ(c.record->MaintenanceVersion, c.maintenance);
        EXPECT_EQ(static_cast<int>(c.record->ProxyFlags), 0x481);
        // 499 goes together with IsAnEntity being false; the record of an entity such as Mesh
        // carries 498 and true.
        EXPECT_EQ(c.record->ItemClassId(), 499);
        EXPECT_FALSE(c.record->IsAnEntity);
        EXPECT_EQ(c.record->DwgVersion, ACadVersion::AC1018);
    }
    // The static type information is linked from class to base class, so two steps up from the
    // rotation action reach the class with the general action marker.
    EXPECT_EQ(std::string(BlockRotationAction::StaticTypeInfo().Base->Base->SubclassMarker), "AcDbBlockAction");
}

}  // namespace evaluationgraph
