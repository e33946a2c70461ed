#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DxfStructureCheck.h"
#include "draftel/CadDocument.h"
#include "draftel/CadHeader.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Objects/XRecord.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/dxf/DxfWriter.h"

using namespace Draftel;

namespace {

struct Pair {
    int code;
    std::string value;
};

std::vector<Pair> pairsOf(const std::string& dxf) {
    std::vector<Pair> pairs;
    std::istringstream lines(dxf);
    std::string code;
    std::string value;
    while (std::getline(lines, code) && std::getline(lines, value)) {
        if (!value.empty() && value.back() == '\r') value.pop_back();
        pairs.push_back({std::stoi(code), value});
    }
    return pairs;
}

// Writes the document as the converter does, with handles repaired by writing again.
std::string write(CadDocument& document, std::vector<std::string>& warnings, int& streams) {
    auto stream = std::make_shared<std::ostringstream>();
    streams = 1;
    IO::DxfWriter::Write(
        stream, document, false, nullptr,
        [&warnings](const void*, const NotificationEventArgs& args) { warnings.push_back(args.Message()); },
        [&stream, &streams] {
            ++streams;
            stream = std::make_shared<std::ostringstream>();
            return stream;
        });
    return stream->str();
}

}  // namespace

// The first write checks the handles with a bit each up to a bound set by the object count and a
// hash entry each above it: a seed far above the objects lets handles take the second road.
const std::uint64_t FarAboveTheObjects = std::uint64_t{1} << 40;

TEST(DxfRecordHandles, ADamagedDrawingsHandlesAreMadeUniqueAndEveryReferenceFollows) {
    // 0 keeps the document's own seed, above every handle.
    for (const std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{2}, FarAboveTheObjects}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CadDocument document;
        // One block end named by two block records, an object with handle 0, an object with the handle
        // of a layer, and a seed below the handles (or far above them): what damaged drawings bring.
        auto first = std::make_shared<Tables::BlockRecord>("FIRST");
        auto second = std::make_shared<Tables::BlockRecord>("SECOND");
        document.BlockRecords()->Add(first);
        document.BlockRecords()->Add(second);
        second->SetBlockEnd(first->BlockEnd());
        auto zero = std::make_shared<Objects::XRecord>("ZERO");
        auto clashing = std::make_shared<Objects::XRecord>("CLASHING");
        document.RootDictionary()->Add(zero);
        document.RootDictionary()->Add(clashing);
        zero->SetHandle(0);
        const std::uint64_t layerHandle = document.Layers()->Entries().front()->Handle();
        clashing->SetHandle(layerHandle);
        if (seed != 0) document.Header->HandleSeed = seed;

        std::vector<std::string> warnings;
        int streams = 0;
        const std::string dxf = write(document, warnings, streams);
        const auto fault = PlintorTesting::FirstStructureFault(dxf);
        EXPECT_FALSE(fault) << "line " << fault->line << ": " << fault->what;
        EXPECT_GT(streams, 1) << "the damaged write is thrown away";

        // The layer keeps its handle (the document files it under it); the records the root dictionary
        // names are the XRECORDs with the handles it gives them.
        const std::vector<Pair> pairs = pairsOf(dxf);
        std::map<std::string, std::string> recordOfHandle;
        std::map<std::string, std::string> entryHandles;
        bool inRoot = false;
        std::string entry;
        for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
            if (pairs[i].code == 0 && (pairs[i + 1].code == 5 || pairs[i + 1].code == 105)) {
                recordOfHandle[pairs[i + 1].value] = pairs[i].value;
            }
            if (pairs[i].code == 0) inRoot = pairs[i].value == "DICTIONARY" && entryHandles.empty() && !inRoot;
            if (inRoot && pairs[i].code == 3) entry = pairs[i].value;
            if (inRoot && (pairs[i].code == 350 || pairs[i].code == 360)) entryHandles[entry] = pairs[i].value;
        }
        char layerText[20];
        std::snprintf(layerText, sizeof layerText, "%llX", static_cast<unsigned long long>(layerHandle));
        EXPECT_EQ(recordOfHandle[layerText], "LAYER");
        ASSERT_TRUE(entryHandles.count("ZERO") && entryHandles.count("CLASHING"));
        EXPECT_EQ(recordOfHandle[entryHandles["ZERO"]], "XRECORD");
        EXPECT_EQ(recordOfHandle[entryHandles["CLASHING"]], "XRECORD");
        EXPECT_NE(entryHandles["ZERO"], "0");
        EXPECT_NE(entryHandles["CLASHING"], layerText);
    }
}

// One fault alone, where only a repeated handle tells it: the seed stays above every handle.
TEST(DxfRecordHandles, ARepeatedHandleAloneIsFoundAndMadeUnique) {
    struct Case {
        const char* name;
        void (*damage)(CadDocument&);
    };
    const Case cases[] = {
        {"an object under a layer's handle",
         [](CadDocument& document) {
             auto clashing = std::make_shared<Objects::XRecord>("CLASHING");
             document.RootDictionary()->Add(clashing);
             clashing->SetHandle(document.Layers()->Entries().front()->Handle());
         }},
        {"one block end under two block records",
         [](CadDocument& document) {
             auto first = std::make_shared<Tables::BlockRecord>("FIRST");
             auto second = std::make_shared<Tables::BlockRecord>("SECOND");
             document.BlockRecords()->Add(first);
             document.BlockRecords()->Add(second);
             second->SetBlockEnd(first->BlockEnd());
         }},
        {"two objects under one handle far above the others",
         [](CadDocument& document) {
             document.Header->HandleSeed = FarAboveTheObjects;
             for (const char* name : {"ONE", "OTHER"}) {
                 auto record = std::make_shared<Objects::XRecord>(name);
                 document.RootDictionary()->Add(record);
                 record->SetHandle(FarAboveTheObjects - 1);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CadDocument document;
        c.damage(document);
        std::vector<std::string> warnings;
        int streams = 0;
        const std::string dxf = write(document, warnings, streams);
        EXPECT_GT(streams, 1) << "the damaged write is thrown away";
        // Every record's handle its own, not zero and below $HANDSEED.
        const auto fault = PlintorTesting::FirstStructureFault(dxf);
        EXPECT_FALSE(fault) << "line " << fault->line << ": " << fault->what;
    }
}

// Written once, with no handle changed: the check costs no second write.
TEST(DxfRecordHandles, ASoundDrawingIsWrittenOnceWithItsOwnHandles) {
    for (const bool farSeed : {false, true}) {
        SCOPED_TRACE(farSeed ? "seed far above the objects" : "the document's own seed");
        CadDocument document;
        auto record = std::make_shared<Objects::XRecord>("NOTE");
        document.RootDictionary()->Add(record);
        if (farSeed) {
            document.Header->HandleSeed = FarAboveTheObjects;
            record->SetHandle(FarAboveTheObjects - 1);
        }
        const std::uint64_t handle = record->Handle();
        const std::uint64_t seed = document.Header->HandleSeed;
        std::vector<std::string> warnings;
        int streams = 0;
        const std::string dxf = write(document, warnings, streams);
        EXPECT_EQ(streams, 1);
        EXPECT_EQ(record->Handle(), handle);
        EXPECT_EQ(document.Header->HandleSeed, seed);
        const auto fault = PlintorTesting::FirstStructureFault(dxf);
        EXPECT_FALSE(fault) << "line " << fault->line << ": " << fault->what;
    }
}
