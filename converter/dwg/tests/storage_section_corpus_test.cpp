/*
 * Runs both data-storage readers over the sections of real drawings, first whole and then damaged.
 * `parse` is the common path: it gives one section to each reader and gathers their results and
 * notices in one Parsed. With whole sections, the body sizes from the records are compared with
 * the handles the segment walk lists and, where a reference DXF exists, with its sizes. With
 * damaged ones only the number and kind of the notices and the count of failures matter. Both
 * tests are skipped when no drawing has such a section.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "DataStorageSections.h"
#include "DxfGroupReader.h"
#include "draftel/CadDocument.h"
#include "draftel/dwg/builders/DwgDocumentBuilder.h"
#include "draftel/dwg/datastorage/DwgPrototype1bReader.h"
#include "draftel/dwg/datastorage/DwgPrototype1bReader_obsolete.h"
#include "draftel/io/TextEncoding.h"

namespace acdscorpus {

using namespace Draftel;
using namespace Draftel::IO;
using namespace Draftel::IO::DWG;
using namespace Draftel::IO::DWG::DwgStreamReaders;

// The corpus drawings that hold a data-storage section.
std::vector<std::filesystem::path> withDataStorage() {
    std::vector<std::filesystem::path> found;
    for (const auto& path : corpus::drawings({"AC1018", "AC1021", "AC1024", "AC1027", "AC1032"})) {
        if (datastorage::sectionOf(path)) found.push_back(path);
    }
    return found;
}

// Storage is null when the record reader gave up, which is how the damage test counts failures.
// Walk is whatever the segment walk returned. Notices holds those of both readers, the record
// reader's first.
struct Parsed {
    std::shared_ptr<DataStorage::CadFileDataStorage> Storage;
    std::shared_ptr<Prototype1b::DataStorage> Walk;
    std::vector<std::pair<NotificationType, std::string>> Notices;
};

// The version is AC1032 whatever drawing the section came from. Document and builder end with this
// function; the results outlive them through shared pointers.
Parsed parse(const std::vector<std::uint8_t>& section) {
    CadDocument document(false);
    document.Header = std::make_shared<CadHeader>(ACadVersion::AC1032);
    DwgDocumentBuilder builder(ACadVersion::AC1032, document, DwgReaderConfiguration{});
    Parsed parsed;
    const auto collect = [&parsed](const void*, const NotificationEventArgs& args) {
        std::string cause;
        if (args.Exception()) {
            // An exception_ptr shows its content only when thrown again. The cause is added to the
            // message, so a failing test prints why and not just that the reading failed.
            try {
                std::rethrow_exception(args.Exception());
            } catch (const std::exception& failure) {
                cause = std::string(": ") + failure.what();
            }
        }
        parsed.Notices.emplace_back(args.NotificationType(), args.Message() + cause);
    };
    DwgPrototype1bReader reader(ACadVersion::AC1032, section, Vexutil::Text::TextEncoding::Windows1252(), builder);
    reader.OnNotification.Subscribe(&parsed, collect);
    reader.Read();
    DwgPrototype1bReader_obsolete walker(ACadVersion::AC1032, section, true, std::make_shared<Prototype1b::DataStorage>());
    walker.OnNotification.Subscribe(&parsed, collect);
    parsed.Walk = walker.Read();
    // The record reader returns nothing itself: it leaves its result in the builder, so this must
    // come after Read().
    parsed.Storage = builder.DataStorage;
    return parsed;
}

// The modeler bodies of a reference DXF's ACDSDATA section: handle to byte count.
std::map<std::uint64_t, std::uint64_t> referenceBodies(const std::filesystem::path& reference) {
    std::map<std::uint64_t, std::uint64_t> bodies;
    std::uint64_t handle = 0;
    std::string column;
    for (const auto& group : dxf::section(dxf::readGroups(reference), "ACDSDATA")) {
        // Handle and column name stay in force until the next group of their kind. Group 320 "2A",
        // group 2 "ASM_Data" and group 94 "1024" give bodies[42] = 1024, as the handle is
        // hexadecimal and the size decimal. A 94 under another column is passed over.
        if (group.code == 320) handle = std::stoull(group.value, nullptr, 16);
        if (group.code == 2) column = group.value;
        if (group.code == 94 && column == "ASM_Data") bodies[handle] = std::stoull(group.value);
    }
    return bodies;
}

TEST(DataStorageCorpus, BothReadersReadEverySectionAndFindTheReferenceBodies) {
    const auto drawings = withDataStorage();
    if (drawings.empty()) GTEST_SKIP() << "no drawing with a data storage under " << corpus::root();
    for (const auto& drawing : drawings) {
        SCOPED_TRACE(drawing.string());
        const Parsed parsed = parse(*datastorage::sectionOf(drawing));
        // A whole section must be read without a single notice, a warning included.
        for (const auto& [type, message] : parsed.Notices) ADD_FAILURE() << message;
        ASSERT_TRUE(parsed.Storage);
        EXPECT_FALSE(parsed.Storage->Schemes.empty());
        EXPECT_FALSE(parsed.Walk->SchemaFields.empty());

        std::map<std::uint64_t, std::uint64_t> bodies;
        for (const auto& record : parsed.Storage->Records) {
            const auto* id = record.FindColumn("AcDbDs::ID");
            const auto* data = record.FindColumn("ASM_Data");
            // A record counts as a body only if it has both an ID and modeler data, so thumbnail
            // records drop out here.
            if (id && data) bodies[id->Handle] = data->Data->size();
        }
        // The walk's search segment lists the same bodies under the modeler-data schema.
        std::map<std::uint64_t, std::uint64_t> searched;
        ASSERT_TRUE(parsed.Walk->SchemaSearch);
        for (const auto& entry : parsed.Walk->SchemaSearch->Entries) {
            if (entry.SchemaName != "AcDb3DSolid_ASM_Data") continue;
            for (const auto& group : entry.IdEntryObjects) {
                // count() comes first because bodies[...] alone would insert a missing handle into
                // the very map that is compared below. A handle without a record gets 0 and makes
                // the maps differ.
                for (const auto& object : group) searched[object.Handle] = bodies.count(object.Handle) ? bodies[object.Handle] : 0;
            }
        }
        EXPECT_EQ(searched, bodies);
        const auto reference = corpus::referenceOf(drawing);
        if (std::filesystem::exists(reference)) {
            EXPECT_EQ(bodies, referenceBodies(reference));
        }
    }
}

// Real sections cut short or with bytes flipped: each reader stays inside the bytes and fails, if at
// all, with one notification of its own.
TEST(DataStorageCorpus, CutAndFlippedSectionsFailOnlyThemselves) {
    const auto drawings = withDataStorage();
    if (drawings.empty()) GTEST_SKIP() << "no drawing with a data storage under " << corpus::root();
    const auto section = *datastorage::sectionOf(drawings.front());
    // A fixed seed, used with plain remainders and no distribution, gives the same damage on each
    // run and platform.
    std::mt19937 random(51);
    std::vector<std::vector<std::uint8_t>> damaged;
    for (const std::size_t eighths : {0, 1, 2, 3, 4, 7}) {
        // Cuts from nothing to one byte short of the whole.
        const std::size_t length = eighths == 7 ? section.size() - 1 : std::max<std::size_t>(section.size() * eighths / 8, 60 * eighths);
        damaged.emplace_back(section);
        // The lower bound of 60 bytes per step could pass the end of a tiny section; min() keeps
        // resize from adding zeros there.
        damaged.back().resize(std::min(length, section.size()));
    }
    for (int round = 0; round < 200; ++round) {
        auto bytes = section;
        for (int flip = 0; flip < 4; ++flip) {
            // Mostly in the headers and indexes at the front, where sizes and counts live.
            const std::size_t at = random() % (round % 2 == 0 ? std::min<std::size_t>(bytes.size(), 0x1000) : bytes.size());
            // Flips one bit. Two of the four flips may hit the same bit and undo each other, so a
            // copy can carry less damage than four bits.
            bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        }
        damaged.push_back(std::move(bytes));
    }
    int failed = 0;
    for (const auto& bytes : damaged) {
        const Parsed parsed = parse(bytes);
        // Two readers ran, and each may report once.
        EXPECT_LE(parsed.Notices.size(), 2u);
        for (const auto& [type, message] : parsed.Notices) {
            EXPECT_TRUE(type == NotificationType::Error || type == NotificationType::Warning) << message;
        }
        if (!parsed.Storage) ++failed;
    }
    // Every cut one fails; the flips are there for the bounds, not for a count.
    EXPECT_GE(failed, 6);
}

}  // namespace acdscorpus
