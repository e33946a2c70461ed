/*
 * One test reads real drawings through DwgReader and sets the node and edge counts of each
 * evaluation graph against the counts a check script lists from the reference DXF. The other
 * builds a drawing in memory, writes it twice with DxfWriter, with the dynamic-block option on and
 * off, and inspects both files through the same script and a plain scan for class counts. Handles
 * tie the two sides together: hexadecimal text on the script's side, integers on the model's. The
 * in-memory drawing keeps its graph and representation data as members so that their handles can
 * still be asked for after writing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "DxfCheck.h"
#include "draftel/CadDocument.h"
#include "draftel/Entities/Insert.h"
#include "draftel/Entities/Line.h"
#include "draftel/Objects/BlockRepresentationData.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Objects/DynamicBlockPurgePreventer.h"
#include "draftel/Objects/Evaluations/BlockActions.h"
#include "draftel/Objects/Evaluations/BlockGrips.h"
#include "draftel/Objects/Evaluations/EvaluationGraph.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/dwg/readers/DwgReader.h"
#include "draftel/dxf/DxfWriter.h"

// Dynamic-block data end to end. The corpus drawings whose reference DXFs hold evaluation graphs are
// read with the graphs (check_dynblocks.py lists them by handle in the reference): no Error, and
// every graph has the reference's nodes and edges. A drawing made here with one node of every
// expression kind, a reference to the block carrying its representation data and the block's purge
// preventer is written with the dynamic-block option on and read back by ezdxf: it audits clean and
// holds every record; with the writer's default none of them is written or counted.
namespace fs = std::filesystem;

namespace {

using namespace Draftel;
using namespace Draftel::Objects::Evaluations;

// Parses the script's hexadecimal key, so "1F" gives 31. Text that doesn't start with a
// hexadecimal number makes std::stoull throw, which fails the test.
std::uint64_t dynBlockHandleOf(const std::string& hex) { return std::stoull(hex, nullptr, 16); }

// The reference decides which handles are requested and which counts are expected. An ASSERT
// failure leaves the whole test, so later drawings are then not looked at, while an EXPECT failure
// lets the remaining graphs be compared.
TEST(PlintorDynamicBlocksCorpus, GraphsReadWithTheReferenceNodesAndEdges) {
    const fs::path folder = PlintorTesting::corpusFolder();
    if (!fs::exists(folder / "MANIFEST.tsv")) GTEST_SKIP() << "no drawing corpus at " << folder;
    if (!PlintorTesting::dxfCheckerAvailable()) GTEST_SKIP() << "the independent DXF reader (python3-ezdxf) is not installed";

    // The drawings whose references hold ACAD_EVALUATION_GRAPH objects; those of the earlier examples
    // list the class only.
    const std::vector<std::string> drawings{"AC1021/lrd__example_2007.dwg", "AC1024/lrd__example_2010.dwg",
                                            "AC1027/lrd__example_2013.dwg", "AC1032/lrd__example_2018.dwg"};
    // Counts the graphs found and compared, so that a corpus without these drawings ends as a skip
    // and not as a pass that checked nothing.
    int graphs = 0;
    for (const std::string& drawing : drawings) {
        SCOPED_TRACE(drawing);
        const fs::path input = folder / drawing;
        const fs::path reference = PlintorTesting::referenceDxfOf(input);
        if (!fs::exists(input) || !fs::exists(reference)) continue;
        // The script's answer is keyed by the path it was given, so the same string must be used
        // for the call and for the lookup.
        const auto listed = PlintorTesting::runCheckScript("check_dynblocks.py", {reference.string()});
        ASSERT_TRUE(listed.contains(reference.string())) << listed.dump();
        const auto& expected = listed[reference.string()]["graphs"];
        // Without this check a reference listing no graphs would make the loops below run zero
        // times and pass.
        ASSERT_FALSE(expected.empty());

        std::ifstream file(input, std::ios::binary);
        auto stream = std::make_shared<std::stringstream>();
        *stream << file.rdbuf();
        // Declared before the reader because the notification callback holds a reference to it and
        // fills it while reading.
        std::vector<std::string> errors;
        IO::DwgReader reader(stream, [&](const void*, const NotificationEventArgs& args) {
            if (args.NotificationType() == NotificationType::Error) errors.push_back(args.Message());
        });
        // The configuration and the handle list have to be complete before Read() is called, since
        // they steer what it loads.
        reader.Configuration.KeepUnknownEntities = true;
        // These graphs belong to solid histories, whose records are kept unread: the graphs are read
        // by their handles.
        for (const auto& [handle, counts] : expected.items()) reader.AdditionalObjectHandles.push_back(dynBlockHandleOf(handle));
        const auto document = reader.Read();
        // The message after << is evaluated only when the expectation fails, so front() is never
        // called on an empty vector.
        EXPECT_TRUE(errors.empty()) << errors.front();

        for (const auto& [handle, counts] : expected.items()) {
            SCOPED_TRACE(handle);
            const auto graph = document->GetCadObject<EvaluationGraph>(dynBlockHandleOf(handle));
            // Fatal, because the lines below dereference the graph.
            ASSERT_NE(graph, nullptr);
            EXPECT_EQ(static_cast<int>(graph->Nodes().size()), counts["nodes"].get<int>());
            EXPECT_EQ(static_cast<int>(graph->Edges.size()), counts["edges"].get<int>());
            ++graphs;
        }
    }
    if (graphs == 0) GTEST_SKIP() << "none of the drawings with evaluation graphs is in the corpus";
}

// Makes an expression with the given id. Those derived from BlockElement also get a name such as
// "Element 4"; for other types if constexpr drops the assignment, so they need no ElementName
// member.
template <typename T>
std::shared_ptr<T> dynBlockElement(std::int32_t id) {
    auto expression = std::make_shared<T>();
    expression->Id = id;
    if constexpr (std::is_base_of_v<BlockElement, T>) expression->ElementName = "Element " + std::to_string(id);
    return expression;
}

// A block "DOOR" with one line whose evaluation graph has a node of every expression kind, two
// edges, a visibility state, an action over the line and a lookup table of two columns; the block
// has a purge preventer, and a reference to it in model space carries its representation data.
struct DynamicBlockDrawing {
    CadDocument document;
    std::shared_ptr<EvaluationGraph> graph = std::make_shared<EvaluationGraph>();
    std::shared_ptr<Objects::BlockRepresentationData> representation = std::make_shared<Objects::BlockRepresentationData>();

    // The order matters: the record joins the document first, the reference is made before the
    // record has dictionary entries, and the expressions are collected in one list before nodes
    // are made from them.
    DynamicBlockDrawing() {
        auto record = std::make_shared<Tables::BlockRecord>("DOOR");
        document.BlockRecords()->Add(record);
        auto line = std::make_shared<Entities::Line>();
        line->EndPoint = Vexmath::XYZ(1, 0, 0);
        record->Entities().Add(line);
        // Made while the block's extension dictionary is still empty: a reference outside the drawing
        // binds to a copy of its block.
        auto door = std::make_shared<Entities::Insert>(record);
        record->CreateExtendedDictionary()->Add(EvaluationGraph::DictionaryEntryName, graph);
        auto preventer = std::make_shared<Objects::DynamicBlockPurgePreventer>();
        preventer->SetBlock(record);
        // Goes into the extension dictionary that the graph's entry created just above, so that
        // line has to run first.
        record->XDictionary()->Add("PurgePreventer", preventer);

        auto representations = std::make_shared<Objects::CadDictionary>();
        representation->Version = 1;
        representation->SetBlock(record);
        representations->Add("AcDbRepData", representation);
        // The representation data sits two levels down: the reference's extension dictionary holds
        // a dictionary under "AcDbBlockRepresentation", which holds the data under "AcDbRepData".
        door->CreateExtendedDictionary()->Add("AcDbBlockRepresentation", representations);
        document.ModelSpace()->Entities().Add(door);

        // These 24 expressions need only an id. Ids 13, 22 and 26 are left out here because those
        // three get contents of their own below, which brings the total to 27.
        std::vector<std::shared_ptr<EvaluationExpression>> expressions{
            dynBlockElement<BlockGripLocationComponent>(1), dynBlockElement<BlockAlignmentGrip>(2), dynBlockElement<BlockFlipGrip>(3),
            dynBlockElement<BlockLinearGrip>(4), dynBlockElement<BlockLookupGrip>(5), dynBlockElement<BlockPolarGrip>(6),
            dynBlockElement<BlockRotationGrip>(7), dynBlockElement<BlockVisibilityGrip>(8), dynBlockElement<BlockXYGrip>(9),
            dynBlockElement<BlockBasePointParameter>(10), dynBlockElement<BlockLookupParameter>(11), dynBlockElement<BlockPointParameter>(12),
            dynBlockElement<BlockAlignmentParameter>(14), dynBlockElement<BlockFlipParameter>(15), dynBlockElement<BlockLinearParameter>(16),
            dynBlockElement<BlockPolarParameter>(17), dynBlockElement<BlockRotationParameter>(18), dynBlockElement<BlockXYParameter>(19),
            dynBlockElement<BlockArrayAction>(20), dynBlockElement<BlockFlipAction>(21), dynBlockElement<BlockMoveAction>(23),
            dynBlockElement<BlockRotationAction>(24), dynBlockElement<BlockScaleAction>(25), dynBlockElement<BlockPolarStretchAction>(27)};

        auto visibility = dynBlockElement<BlockVisibilityParameter>(13);
        visibility->Entities.push_back(line);
        BlockVisibilityParameter::State open;
        open.Name = "Open";
        open.Entities.push_back(line);
        // Index 1 is the alignment grip with id 2. The state shares the object that also becomes a
        // graph node, so it refers to an expression inside the same graph.
        open.Expressions.push_back(expressions[1]);
        visibility->MutableStates().Add(open);
        expressions.push_back(visibility);

        auto lookup = dynBlockElement<BlockLookupAction>(22);
        lookup->Entities.push_back(line);
        for (const char* name : {"Width", "Height"}) {
            BlockLookupAction::ColumnData column;
            column.ConnectionName = name;
            // Gives "Width 1" and "Width 2" in the first column, "Height 1" and "Height 2" in the
            // second.
            column.Rows = {std::string(name) + " 1", std::string(name) + " 2"};
            lookup->Columns.push_back(column);
        }
        expressions.push_back(lookup);

        auto stretch = dynBlockElement<BlockStretchAction>(26);
        stretch->Boundary = {Vexmath::XY(0, 0), Vexmath::XY(2, 1)};
        stretch->StretchBindings.push_back({line, {0, 1}});
        stretch->StretchNodes.push_back({5, {1}});
        // The only expression here that is given an evaluated value, so the writing of a set value
        // is exercised too.
        stretch->EvaluatedValue.emplace(40, 2.5);
        expressions.push_back(stretch);

        // Nodes follow list order, not id order: the node at index 12 holds id 14, because id 13
        // was appended later.
        for (const auto& expression : expressions) graph->AddNode().SetExpression(expression);
        graph->Edges.push_back({0, 0, 0, 0, 1});
        graph->Edges.push_back({1, 0, 0, 1, 2});
    }

    std::string write(bool withDynamicBlockData, const std::string& name) {
        IO::DxfWriterConfiguration configuration;
        configuration.WriteDynamicBlockData = withDynamicBlockData;
        auto stream = std::make_shared<std::ostringstream>();
        IO::DxfWriter::Write(stream, document, false, &configuration, nullptr);
        // The process id keeps parallel runs apart, and the name keeps the two files of one run
        // apart.
        const fs::path path = fs::temp_directory_path() / ("plintor-dynblocks-" + std::to_string(getpid()) + "-" + name + ".dxf");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is handed to a reader.
        std::ofstream(path, std::ios::binary) << stream->str();
        return path.string();
    }
};

// The instance count the CLASSES section gives a class (-1 when the class is not listed).
int dynBlockClassInstanceCount(const std::string& path, const std::string& dxfName) {
    // Finds the first line equal to the class name, then the next " 91" group code, and returns
    // the number on the line after it. The match is exact, including the leading blank that pads
    // the code to three characters.
    std::ifstream file(path);
    std::string line;
    bool inClass = false;
    bool countNext = false;
    while (std::getline(file, line)) {
        // A file with CRLF line ends leaves the '\r' on each line, which would defeat the exact
        // comparisons below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == dxfName) inClass = true;
        if (inClass && line == " 91") {
            countNext = true;
        } else if (countNext) {
            return std::stoi(line);
        }
    }
    return -1;
}

// Both files come from the same document, so any difference between them stems from the option
// alone.
TEST(PlintorDynamicBlocksCorpus, EveryExpressionKindIsWrittenOnlyWithTheDynamicBlockOption) {
    if (!PlintorTesting::dxfCheckerAvailable()) GTEST_SKIP() << "the independent DXF reader (python3-ezdxf) is not installed";
    DynamicBlockDrawing drawing;
    const std::string withData = drawing.write(true, "on");
    const std::string byDefault = drawing.write(false, "off");
    const auto result = PlintorTesting::runCheckScript("check_dynblocks.py", {withData, byDefault});
    ASSERT_TRUE(result.contains(withData)) << result.dump();

    const auto& on = result[withData];
    EXPECT_EQ(on["audit_errors"], 0);
    const std::string graphHandle = [&] {
        char text[32];
        // Upper-case hexadecimal without leading zeros, the form of the script's keys: 255 becomes
        // "FF".
        std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(drawing.graph->Handle()));
        return std::string(text);
    }();
    ASSERT_TRUE(on["graphs"].contains(graphHandle)) << on.dump();
    // The 24 plain expressions plus the visibility parameter, the lookup action and the stretch
    // action.
    EXPECT_EQ(on["graphs"][graphHandle]["nodes"], 27);
    EXPECT_EQ(on["graphs"][graphHandle]["edges"], 2);
    EXPECT_EQ(on["graphs"][graphHandle]["expressions"].size(), 27u);
    for (const auto& node : drawing.graph->Nodes()) {
        const std::string kind = node.Expression()->TypeInfo().DxfName;
        // A kind the script did not find counts as 0, so the failure names the kind. Exactly 1
        // also catches an expression written twice.
        EXPECT_EQ(on["objects"].value(kind, 0), 1) << kind;
    }
    EXPECT_EQ(dynBlockClassInstanceCount(withData, "ACAD_EVALUATION_GRAPH"), 1);
    for (const char* kind : {"ACDB_BLOCKREPRESENTATION_DATA", "ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION"}) {
        EXPECT_EQ(on["objects"].value(kind, 0), 1) << kind;
        EXPECT_EQ(dynBlockClassInstanceCount(withData, kind), 1) << kind;
    }
    char representationHandle[32];
    std::snprintf(representationHandle, sizeof representationHandle, "%llX",
                  static_cast<unsigned long long>(drawing.representation->Handle()));
    // An absent handle yields an empty string, which fails the comparison with the full dump
    // shown.
    EXPECT_EQ(on["represented_blocks"].value(representationHandle, std::string()), "DOOR") << on.dump();

    const auto& off = result[byDefault];
    EXPECT_EQ(off["audit_errors"], 0);
    EXPECT_TRUE(off["objects"].empty()) << off.dump();
    // The expected 0 differs from the -1 of an unlisted class: the class stays in the CLASSES
    // section, with no instances counted.
    EXPECT_EQ(dynBlockClassInstanceCount(byDefault, "ACAD_EVALUATION_GRAPH"), 0);
    EXPECT_EQ(dynBlockClassInstanceCount(byDefault, "BLOCKVISIBILITYPARAMETER"), 0);
    EXPECT_EQ(dynBlockClassInstanceCount(byDefault, "ACDB_BLOCKREPRESENTATION_DATA"), 0);
    EXPECT_EQ(dynBlockClassInstanceCount(byDefault, "ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION"), 0);
    fs::remove(withData);
    fs::remove(byDefault);
}

}  // namespace
