/*
 * Checks the DWG reader against reference data for each corpus drawing: the entities of the block
 * records, the symbol tables, the root dictionary, unknown and proxy entities, the counts of
 * unimplemented objects, and surfaces. The fixture tests take their file list from SetUp, pass
 * each path through readDrawing, and set the resulting document beside records parsed from the
 * reference DXF, mostly in maps and sets keyed by handle. The not-implemented test uses
 * readDrawing too but compares with a table written into the code, and the surface test runs a
 * reader of its own on later versions. Where no suitable drawing is found, the tests skip instead
 * of failing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "ByteStream.h"
#include "CorpusFiles.h"
#include "DxfGroupReader.h"
#include "ReferenceRecords.h"
#include "draftel/Entities/ProxyEntity.h"
#include "draftel/Entities/Surface.h"
#include "draftel/Entities/UnknownEntity.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Tables/Collections/AppIdsTable.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/dwg/readers/DwgReader.h"
#include "draftel/dwg/readers/ListedClassNames.h"

// The objects of the R13 to R2000 corpus drawings, read end to end and compared by handle with the
// DXF that a CAD program wrote of the same drawing.
namespace {

using namespace Draftel;
using Handle = std::uint64_t;

// The entity types the object reader reads so far, by their DXF name.
const std::set<std::string> readTypes{"POINT", "LINE",  "CIRCLE", "ARC",   "ELLIPSE", "RAY",      "XLINE",
                                      "SOLID", "TRACE", "3DFACE", "SHAPE", "TOLERANCE", "BLOCK", "ENDBLK"};

// Everything one read leaves behind: the document plus what the reader's callbacks reported on the
// way. The tests look at the side channels as well as the document, because an error or a skipped
// object type does not show in the document itself.
struct ReadDrawing {
    std::shared_ptr<CadDocument> document;
    std::vector<std::string> errors;
    // Keyed by the complete message text, not by the bare type name, so parseCounts has to build
    // the same text to compare equal.
    std::map<std::string, int> notImplemented;
    // Proxy-graphics bytes handed to the decoder, by the entity's text.
    std::map<std::string, std::size_t> proxyGraphics;
};

// Reads a drawing with callbacks that write into the local result by reference. That holds because
// the reader is a local too and is used only while result is alive; moving the reader out of this
// function would leave the callbacks dangling.
ReadDrawing readDrawing(const corpus::fs::path& path) {
    ReadDrawing result;
    IO::DwgReader reader(streamOf(corpus::readFile(path)), [&](const void*, const NotificationEventArgs& args) {
        if (args.NotificationType() == NotificationType::Error) result.errors.push_back(args.Message());
        if (args.NotificationType() == NotificationType::NotImplemented) ++result.notImplemented[args.Message()];
    });
    // As the converter reads: unknown entities stay in their blocks with their graphics.
    reader.Configuration.KeepUnknownEntities = true;
    reader.Configuration.IgnoreProxyGraphics = false;
    // The decoder here decodes nothing: it notes how many bytes came in and returns an empty
    // geometry list. The key is the owner text the reader passes, which the tests look up again
    // through the entity's ToString(). A second call with the same text replaces the earlier size.
    reader.DecodeProxyGraphics = [&](std::span<const std::uint8_t> data, const std::string& owner) {
        result.proxyGraphics[owner] = data.size();
        return Entities::Entity::ProxyGeometryList{};
    };
    // The configuration and the decoder have to be set before this call, since it does the reading
    // that uses them.
    result.document = reader.Read();
    return result;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test:
// "synth_a.dwg" passes, "a_synth_.dwg" does not.
bool isSynthetic(const corpus::fs::path& path) { return path.filename().string().rfind("synth_", 0) == 0; }

// Keeps the drawings that have a reference DXF on disk and are not synthetic; the rest of the
// corpus is dropped silently, so an absent reference never fails a test.
std::vector<corpus::fs::path> referencedDrawings() {
    std::vector<corpus::fs::path> files;
    for (const auto& path : corpus::drawings({"AC1012", "AC1014", "AC1015"})) {
        if (!isSynthetic(path) && corpus::fs::exists(corpus::referenceOf(path))) files.push_back(path);
    }
    return files;
}

using EntityKeys = std::set<std::pair<std::string, Handle>>;

// Shares the file list among the tests that need a reference DXF. GoogleTest builds a new fixture
// object for each test, so the list is gathered again every time and no test sees changes made by
// another.
class CorpusObjects : public ::testing::Test {
protected:
    void SetUp() override {
        files = referencedDrawings();
        // A skip in SetUp also keeps the test body from running, so the bodies may take it that
        // files is not empty.
        if (files.empty()) GTEST_SKIP() << "no R13 to R2000 drawings with a reference DXF under " << corpus::root();
    }
    std::vector<corpus::fs::path> files;
};

// Builds two maps from block record handle to a set of (type, handle) pairs, one from the
// reference and one from the document, and compares them owner by owner. Sets make the order of
// entities irrelevant, while a missing entity, an extra one or one under the wrong owner shows as
// a difference.
TEST_F(CorpusObjects, EveryBlockRecordHoldsTheReferenceEntitiesOfTheTypesRead) {
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        const ReadDrawing drawing = readDrawing(path);
        EXPECT_EQ(drawing.errors, std::vector<std::string>{});

        const auto groups = dxf::readGroups(corpus::referenceOf(path));
        std::map<Handle, EntityKeys> expected;
        for (const char* section : {"BLOCKS", "ENTITIES"}) {
            for (const auto& record : dxfref::records(dxf::section(groups, section))) {
                if (readTypes.count(record.type) == 0) continue;
                // A trace is read as a solid.
                const std::string type = record.type == "TRACE" ? "SOLID" : record.type;
                // The owner handle decides the group, not the section the record stands in, so
                // entities from BLOCKS and ENTITIES with the same owner end up in one set.
                expected[record.ownerHandle()].emplace(type, record.handle());
            }
        }

        std::map<Handle, EntityKeys> actual;
        for (const auto& blockRecord : drawing.document->BlockRecords()->Entries()) {
            EntityKeys& keys = actual[blockRecord->Handle()];
            for (const auto& entity : blockRecord->Entities().Items()) {
                // The same type filter as on the reference side; without it, entities of types
                // outside readTypes would count as extras.
                if (readTypes.count(entity->ObjectName()) != 0) keys.emplace(entity->ObjectName(), entity->Handle());
            }
            // The begin and end entities come from their own accessors of the block record, so
            // they are added by hand to match the BLOCK and ENDBLK records that the reference
            // lists among the entities.
            keys.emplace("BLOCK", blockRecord->BlockEntity()->Handle());
            keys.emplace("ENDBLK", blockRecord->BlockEnd()->Handle());
        }
        // The writer of the reference regenerated the anonymous hatch blocks under new handles: a
        // reference record "*X..." whose handle the drawing does not hold is a known difference.
        std::map<Handle, std::string> recordNames;
        for (const auto& entry : dxfref::tableEntries(dxf::section(groups, "TABLES"), "BLOCK_RECORD")) {
            recordNames[entry.handle()] = entry.first(2);
        }
        // The walk follows the owners found in the reference. An owner that the document lacks
        // gets an empty set from actual[owner], so it is reported as a difference instead of
        // throwing.
        for (const auto& [owner, keys] : expected) {
            SCOPED_TRACE("block record " + std::to_string(owner));
            // Both conditions are needed: a "*X" record whose handle the drawing does hold is
            // still compared in full.
            if (recordNames[owner].rfind("*X", 0) == 0 && !drawing.document->GetCadObject(owner)) continue;
            EXPECT_EQ(actual[owner], keys);
        }
    }
}

// Compares layers by whole-map equality, line types and text styles entry by entry with a tolerant
// name match, and application ids by name alone, because the reference is less exact for each of
// these in turn.
TEST_F(CorpusObjects, SymbolTablesEqualTheReferenceTables) {
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        const ReadDrawing drawing = readDrawing(path);
        const auto tables = dxf::section(dxf::readGroups(corpus::referenceOf(path)), "TABLES");
        const CadDocument& document = *drawing.document;

        // Layers: name, colour index, on/off (a negative colour) and frozen, thawed and locked bits.
        std::map<Handle, std::tuple<std::string, int, bool, int>> expectedLayers;
        for (const auto& entry : dxfref::tableEntries(tables, "LAYER")) {
            const int color = std::stoi(entry.first(62));
            // The sign of the colour carries the on/off state: 62 = -7 gives index 7 and off, 62 =
            // 7 gives index 7 and on. The mask drops the higher flag bits, so a flag word of 68
            // (64 + 4) compares as 4.
            expectedLayers[entry.handle()] = {entry.first(2), std::abs(color), color >= 0, std::stoi(entry.first(70)) & 7};
        }
        std::map<Handle, std::tuple<std::string, int, bool, int>> layers;
        for (const auto& layer : document.Layers()->Entries()) {
            layers[layer->Handle()] = {layer->Name(), layer->Color().Index(), layer->IsOn,
                                       static_cast<int>(layer->Flags()) & 7};
        }
        // Map equality covers both directions: a layer missing from either side fails, as does any
        // differing field.
        EXPECT_EQ(layers, expectedLayers);

        // Line types, text styles and application ids: name and flag word. Known differences of the
        // reference: it never writes the referenced bit (64); an R13 or R14 reference writes names in
        // capitals and cuts application ids short; a shape file without a name is "" there and gets
        // a generated name in the table.
        const bool oldReference = drawing.document->Header->Version <= ACadVersion::AC1014;
        // The order of the tests matters. An empty reference has to be dealt with first, because
        // an empty string is a prefix of every name and would pass the last test with anything.
        // For an old reference our name is put in capitals and the reference needs only to be its
        // beginning: "Standard" matches "STANDARD" and also a shortened "STAND". For an R2000
        // reference the names must be identical.
        auto sameName = [&](const std::string& ours, const std::string& reference) {
            if (reference.empty()) return ours.rfind("unnamed", 0) == 0;
            if (!oldReference) return ours == reference;
            std::string upper = ours;
            // The cast to unsigned char is required: std::toupper has undefined behaviour for
            // negative values, which a plain char above 0x7F can give.
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return upper.rfind(reference, 0) == 0;
        };
        // Generic over the table type, so that one body serves line types and text styles. An
        // ASSERT inside returns from this lambda only, so a failure in LTYPE still lets STYLE be
        // compared.
        auto compareTable = [&](const auto& table, const std::string& name) {
            SCOPED_TRACE(name);
            std::map<Handle, std::pair<std::string, int>> ours;
            for (const auto& entry : table->Entries()) {
                // The qualified call picks the flag word of the TableEntry base class even if a
                // derived entry declares Flags of its own. Clearing bit 64 here and on the
                // reference side makes 65 and 1 compare equal.
                ours[entry->Handle()] = {entry->Name(), static_cast<int>(entry->Tables::TableEntry::Flags()) & ~64};
            }
            std::set<Handle> seen;
            for (const auto& entry : dxfref::tableEntries(tables, name)) {
                seen.insert(entry.handle());
                // Has to stop here on a missing entry, since the lookup with at() below would
                // throw.
                ASSERT_EQ(ours.count(entry.handle()), 1u) << "missing entry " << entry.first(2);
                const auto& [ourName, ourFlags] = ours.at(entry.handle());
                EXPECT_TRUE(sameName(ourName, entry.first(2))) << ourName << " / " << entry.first(2);
                EXPECT_EQ(ourFlags, std::stoi(entry.first(70)) & ~64) << ourName;
            }
            // The reverse direction: whatever the loop above did not mark as seen exists only in
            // the drawing.
            for (const auto& [handle, entry] : ours) EXPECT_EQ(seen.count(handle), 1u) << "extra entry " << entry.first;
        };
        compareTable(document.LineTypes(), "LTYPE");
        compareTable(document.TextStyles(), "STYLE");

        // Application ids by name: the writer of the reference adds the ids it uses itself and gives
        // some ids new handles.
        const std::set<std::string> addedByTheWriter{"ACAD_NAV_VCDISPLAY", "ACAD_MLEADERVER"};
        // Plain lists searched with sameName, not sets, because a shortened reference name can be
        // equal to none of ours and still match one, or match several.
        std::vector<std::string> ourAppIds;
        for (const auto& appId : document.AppIds()->Entries()) ourAppIds.push_back(appId->Name());
        std::vector<std::string> referenceAppIds;
        for (const auto& entry : dxfref::tableEntries(tables, "APPID")) referenceAppIds.push_back(entry.first(2));
        for (const auto& reference : referenceAppIds) {
            const bool found = std::any_of(ourAppIds.begin(), ourAppIds.end(),
                                           [&](const std::string& ours) { return sameName(ours, reference); });
            // The exemption applies to this direction only: an id the writer added may be absent
            // from the drawing, but an id of the drawing must have a match in the reference.
            EXPECT_TRUE(found || addedByTheWriter.count(reference) != 0) << "missing application id " << reference;
        }
        for (const auto& ours : ourAppIds) {
            const bool found = std::any_of(referenceAppIds.begin(), referenceAppIds.end(),
                                           [&](const std::string& reference) { return sameName(ours, reference); });
            EXPECT_TRUE(found) << "extra application id " << ours;
        }

        EXPECT_TRUE(document.BlockRecords()->Contains(Tables::BlockRecord::ModelSpaceName));
        EXPECT_TRUE(document.BlockRecords()->Contains(Tables::BlockRecord::PaperSpaceName));
    }
}

// Checks that the document's root dictionary has the handle of the reference's root and that the
// standard sub-dictionaries are found by name, as dictionaries, under the handles listed there.
TEST_F(CorpusObjects, RootDictionaryListsTheNamedDictionaries) {
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        const ReadDrawing drawing = readDrawing(path);
        const auto objects = dxfref::records(dxf::section(dxf::readGroups(corpus::referenceOf(path)), "OBJECTS"));
        // Guards the call to front() below, which is undefined on an empty list.
        ASSERT_FALSE(objects.empty());

        // The first object is the root; its entries alternate name (3) and handle (350).
        std::set<Handle> dictionaries;
        for (const auto& record : objects) {
            if (record.type == "DICTIONARY") dictionaries.insert(record.handle());
        }
        std::map<std::string, Handle> listed;
        const dxfref::Record& root = objects.front();
        // The nth name belongs to the nth handle, so the pairing relies on groups with equal codes
        // keeping their order from the file.
        auto name = root.groups.equal_range(3);
        auto handle = root.groups.equal_range(350);
        // Stops at the shorter of the two ranges, so a name without a handle is left out. Handles
        // are hexadecimal text: "1A" becomes 26.
        for (auto n = name.first, h = handle.first; n != name.second && h != handle.second; ++n, ++h) {
            listed[n->second] = std::stoull(h->second, nullptr, 16);
        }

        const auto& actualRoot = drawing.document->RootDictionary();
        ASSERT_TRUE(actualRoot);
        EXPECT_EQ(actualRoot->Handle(), root.handle());
        // The dictionaries every drawing of these versions has, under the handles the file gives them.
        for (const char* standard : {"ACAD_GROUP", "ACAD_MLINESTYLE", "ACAD_LAYOUT", "ACAD_PLOTSETTINGS"}) {
            SCOPED_TRACE(standard);
            const auto entry = actualRoot->GetEntry<Objects::CadDictionary>(standard);
            ASSERT_TRUE(entry);
            // at() throws when the reference root does not list the name, and GoogleTest reports
            // that exception as a failure of the test.
            EXPECT_EQ(entry->Handle(), listed.at(standard));
        }
    }
}

// Picks out of the reference the proxies and the entities of classes the reader does not list,
// then checks for each the type of the object read, its class name, its owner and the size of its
// graphics. The two entities in writtenAsProxy take a separate, shorter path.
TEST_F(CorpusObjects, UnknownEntitiesKeepTheirClassAndProxyGraphics) {
    // Entities of classes that the reader lists but cannot read yet, which the writer of the
    // reference saved as proxies (the multileaders of the leader drawings). They are read as unknown
    // entities of their class, with their proxy graphics, so that the graphics can stand in for them.
    const std::set<std::pair<std::string, Handle>> writtenAsProxy{{"AC1014/lrd__Leader.dwg", 1842},
                                                                  {"AC1014/lrd__example_r14.dwg", 1600}};
    // Counts what was really checked, so that a corpus without such entities ends in a skip and
    // not in an empty pass. The writtenAsProxy entities do not add to it.
    std::size_t unknownSeen = 0;
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        const ReadDrawing drawing = readDrawing(path);
        const auto groups = dxf::readGroups(corpus::referenceOf(path));
        std::set<std::string> unlistedEntityClasses;
        for (const auto& record : dxf::classes(dxf::section(groups, "CLASSES"))) {
            // Takes a class only if the drawing also defines it and marks it as an entity. Listed
            // classes are still in the set at this point; the record loop below filters them out.
            if (record.count(1) != 0 && drawing.document->Classes().Find(record.at(1)) &&
                drawing.document->Classes().Find(record.at(1))->IsAnEntity) {
                unlistedEntityClasses.insert(record.at(1));
            }
        }
        for (const char* section : {"BLOCKS", "ENTITIES"}) {
            for (const auto& record : dxfref::records(dxf::section(groups, section))) {
                const bool proxy = record.type == "ACAD_PROXY_ENTITY";
                // A proxy record always goes on. Any other record needs a type that is one of the
                // collected entity classes and is not a listed class name, which leaves out
                // ordinary entities such as LINE.
                if (!proxy && (unlistedEntityClasses.count(record.type) == 0 || IO::DWG::isListedClassName(record.type))) continue;
                SCOPED_TRACE(record.type + " " + std::to_string(record.handle()));
                const auto entity = drawing.document->GetCadObject<Entities::Entity>(record.handle());
                // Folder and file name, as in "AC1014/lrd__Leader.dwg". The exceptions are written
                // in this form, so renaming a corpus folder would stop them from matching.
                const std::string drawingName = path.parent_path().filename().string() + "/" + path.filename().string();
                if (writtenAsProxy.count({drawingName, record.handle()}) != 0) {
                    // The reference calls this a proxy, yet the drawing holds it under a listed
                    // class, so it must come back as an UnknownEntity and not as a ProxyEntity.
                    // Its graphics are checked only for having reached the decoder, not for their
                    // size.
                    const auto bridged = std::dynamic_pointer_cast<Entities::UnknownEntity>(entity);
                    ASSERT_TRUE(bridged);
                    ASSERT_TRUE(bridged->DxfClass());
                    EXPECT_TRUE(IO::DWG::isListedClassName(bridged->DxfClass()->DxfName)) << bridged->DxfClass()->DxfName;
                    EXPECT_EQ(drawing.proxyGraphics.count(entity->ToString()), 1u);
                    continue;
                }
                // A failed ASSERT leaves the whole test, so the remaining records and drawings are
                // not checked after it.
                ASSERT_TRUE(entity);
                ++unknownSeen;
                if (proxy) {
                    EXPECT_TRUE(std::dynamic_pointer_cast<Entities::ProxyEntity>(entity));
                } else {
                    const auto unknown = std::dynamic_pointer_cast<Entities::UnknownEntity>(entity);
                    ASSERT_TRUE(unknown);
                    ASSERT_TRUE(unknown->DxfClass());
                    EXPECT_EQ(unknown->DxfClass()->DxfName, record.type);
                }
                // An entity without an owner counts as handle 0, so a null owner gives a readable
                // mismatch and not a crash.
                EXPECT_EQ(entity->Owner() ? entity->Owner()->Handle() : 0, record.ownerHandle());
                // The graphics reach the decoder with the size the reference gives them.
                if (!record.first(92).empty()) {
                    // Ensures the key exists before at() is used. The sizes are compared as
                    // decimal text, so 512 bytes match only the string "512".
                    ASSERT_EQ(drawing.proxyGraphics.count(entity->ToString()), 1u);
                    EXPECT_EQ(std::to_string(drawing.proxyGraphics.at(entity->ToString())), record.first(92));
                }
            }
        }
    }
    if (unknownSeen == 0) GTEST_SKIP() << "no drawing holds an unknown or proxy entity";
}

// Objects whose readers are not built yet, by the message of their NotImplemented notification and how
// often it comes, per drawing. A new reader changes these lists.
const std::map<std::string, std::string> notImplementedByDrawing{
    {"AC1012/lrd__example_r13.dwg",
     "ACAD_TABLE:1 ACDBPLACEHOLDER:1 ARC_DIMENSION:1 ATTDEF:3 DIMASSOC:8 DIMENSION_ALIGNED:1 DIMENSION_ANG_2_Ln:1 DIMENSION_LINEAR:4 DIMENSION_ORDINATE:3 DIMSTYLE:1 FIELDLIST:1 GROUP:1 INSERT:12 LAYOUT:3 MATERIAL:4 MLEADERSTYLE:1 MLINE:1 MLINESTYLE:1 MTEXT:19 POLYLINE_2D:11 POLYLINE_3D:1 POLYLINE_PFACE:1 REGION:2 SCALE:17 SOLID3D:1 SPLINE:2 TABLESTYLE:1 TEXT:2 VIEWPORT:2 VISUALSTYLE:24 VPORT:1 VP_ENT_HDR:2 WIPEOUT:2 WIPEOUTVARIABLES:1 XRECORD:83"},
    {"AC1014/lrd__Leader.dwg",
     "ACDBPLACEHOLDER:1 DIMSTYLE:2 GROUP:1 IMAGE:5 IMAGEDEF:1 LAYOUT:3 LEADER:1 LWPOLYLINE:1 MATERIAL:3 MLEADERSTYLE:2 MLINESTYLE:1 MTEXT:1 MULTILEADER:1 RASTERVARIABLES:1 SCALE:33 TABLESTYLE:1 VISUALSTYLE:24 VPORT:1 XRECORD:69"},
    {"AC1014/lrd__example_r14.dwg",
     "ACAD_TABLE:1 ACDBPLACEHOLDER:1 ARC_DIMENSION:1 ATTDEF:3 DIMASSOC:8 DIMENSION_ALIGNED:1 DIMENSION_ANG_2_Ln:1 DIMENSION_LINEAR:4 DIMENSION_ORDINATE:3 DIMSTYLE:1 GROUP:1 INSERT:10 LAYOUT:3 LWPOLYLINE:11 MATERIAL:4 MLEADERSTYLE:1 MLINE:1 MLINESTYLE:1 MTEXT:18 MULTILEADER:1 POLYLINE_3D:1 POLYLINE_PFACE:1 REGION:2 SCALE:17 SOLID3D:1 SPLINE:2 TABLESTYLE:1 TEXT:2 VIEWPORT:2 VISUALSTYLE:24 VPORT:1 VP_ENT_HDR:2 WIPEOUT:2 WIPEOUTVARIABLES:1 XRECORD:79"},
    {"AC1014/lrd__v.dwg",
     "DIMSTYLE:1 MLINESTYLE:1 TEXT:1 VPORT:1"},
    {"AC1014/ngs__ellipse_R14.dwg",
     "ACDBPLACEHOLDER:1 DIMSTYLE:2 LAYOUT:3 MATERIAL:3 MLEADERSTYLE:1 MLINESTYLE:1 SCALE:17 TABLESTYLE:1 VISUALSTYLE:24 VPORT:1 XRECORD:67"},
    {"AC1015/lrd__Leader.dwg",
     "ACDBPLACEHOLDER:1 DIMSTYLE:2 GROUP:1 IMAGE:5 IMAGEDEF:1 LAYOUT:3 LEADER:1 LWPOLYLINE:1 MATERIAL:3 MLEADERSTYLE:2 MLINESTYLE:1 MTEXT:1 RASTERVARIABLES:1 SCALE:33 TABLESTYLE:1 VISUALSTYLE:24 VPORT:1 XRECORD:11"},
    {"AC1015/lrd__TS1.dwg",
     "ACDBPLACEHOLDER:1 ATTDEF:2 DIMASSOC:2 DIMENSION_ALIGNED:1 DIMENSION_ANG_2_Ln:1 DIMENSION_ANG_3_Pt:1 DIMENSION_DIAMETER:1 DIMENSION_ORDINATE:1 DIMENSION_RADIUS:1 DIMSTYLE:3 FIELD:2 FIELDLIST:1 GROUP:1 INSERT:1 LAYOUT:3 LEADER:1 LWPOLYLINE:3 MATERIAL:3 MLEADERSTYLE:2 MLINE:1 MLINESTYLE:1 MTEXT:9 OLE2FRAME:1 POLYLINE_MESH:1 REGION:1 SCALE:33 SOLID3D:1 SORTENTSTABLE:1 SPLINE:1 TABLESTYLE:1 TEXT:1 VISUALSTYLE:16 VPORT:1 XRECORD:11"},
    {"AC1015/lrd__entities-2d.dwg",
     "ACDBPLACEHOLDER:1 ATTDEF:2 DIMENSION_ALIGNED:1 DIMSTYLE:1 INSERT:2 LAYOUT:3 LWPOLYLINE:1 MLINESTYLE:1 TEXT:1 VPORT:1"},
    {"AC1015/lrd__entities-3d.dwg",
     "ACDBPLACEHOLDER:1 ATTDEF:2 DIMENSION_ALIGNED:1 DIMSTYLE:1 INSERT:2 LAYOUT:3 LWPOLYLINE:1 MLINESTYLE:1 TEXT:1 VPORT:1"},
    {"AC1015/lrd__example_2000.dwg",
     "ACDBPLACEHOLDER:1 ARC_DIMENSION:1 ATTDEF:3 DIMASSOC:8 DIMENSION_ALIGNED:1 DIMENSION_ANG_2_Ln:1 DIMENSION_LINEAR:4 DIMENSION_ORDINATE:3 DIMSTYLE:1 GROUP:1 INSERT:10 LAYOUT:3 LWPOLYLINE:11 MATERIAL:4 MLEADERSTYLE:1 MLINE:1 MLINESTYLE:1 MTEXT:18 POLYLINE_3D:1 POLYLINE_PFACE:1 REGION:2 SCALE:17 SOLID3D:1 SPLINE:2 TABLESTYLE:1 TEXT:2 VIEW:1 VIEWPORT:2 VISUALSTYLE:24 VPORT:1 VP_ENT_HDR:2 WIPEOUT:2 WIPEOUTVARIABLES:1 XRECORD:20"},
    {"AC1015/lrd__sample_2000.dwg",
     "ACDBPLACEHOLDER:1 DIMSTYLE:2 LAYOUT:3 LWPOLYLINE:1 MLINESTYLE:1 TEXT:1 VPORT:1 XRECORD:2"},
    {"AC1015/ngs__ellipse_2000.dwg",
     "ACDBPLACEHOLDER:1 DIMSTYLE:2 LAYOUT:3 MATERIAL:3 MLEADERSTYLE:1 MLINESTYLE:1 SCALE:17 TABLESTYLE:1 VISUALSTYLE:24 VPORT:1 XRECORD:12"},
    {"AC1015/ocad__4solids.dwg",
     "ACDBPLACEHOLDER:1 DIMSTYLE:2 LAYOUT:3 MATERIAL:3 MLEADERSTYLE:2 MLINESTYLE:1 SCALE:33 TABLESTYLE:1 VISUALSTYLE:24 VPORT:1 XRECORD:11"},
};

// Types whose readers came after the table above was taken: they are no longer reported. The
// multileaders of the R2000 drawings are taken out of their lists: R13 and R14 files keep theirs as
// proxies, which stay unread.
const std::set<std::string> readSinceTheTable{
    "TEXT", "ATTRIB", "ATTDEF", "MTEXT", "INSERT", "MINSERT", "POLYLINE_2D", "POLYLINE_3D", "POLYLINE_PFACE",
    "POLYLINE_MESH", "VERTEX_2D", "VERTEX_3D", "VERTEX_MESH", "VERTEX_PFACE", "VERTEX_PFACE_FACE", "SEQEND",
    "LWPOLYLINE", "DIMSTYLE", "VIEW", "VPORT", "UCS", "VP_ENT_HDR", "XRECORD", "GROUP", "MLINESTYLE", "SORTENTSTABLE",
    "LAYOUT", "PLOTSETTINGS", "LEADER",
    "DIMENSION_ORDINATE", "DIMENSION_LINEAR", "DIMENSION_ALIGNED", "DIMENSION_ANG_3_Pt", "DIMENSION_ANG_2_Ln",
    "DIMENSION_RADIUS", "DIMENSION_DIAMETER", "ARC_DIMENSION", "DIMASSOC",
    "IMAGE", "WIPEOUT", "IMAGEDEF", "IMAGEDEF_REACTOR", "PDFUNDERLAY", "PDFDEFINITION", "RASTERVARIABLES",
    "WIPEOUTVARIABLES",
    "SPLINE", "MLINE", "MESH", "REGION", "SOLID3D", "BODY", "OLE2FRAME", "VIEWPORT", "SCALE", "VISUALSTYLE",
    "BINRECORD", "MLEADERSTYLE", "SPATIAL_FILTER",
    "MATERIAL", "GEODATA", "DBCOLOR", "ACDBPLACEHOLDER",
    "TABLESTYLE", "FIELD", "FIELDLIST", "ACAD_TABLE"};

// Turns a line of the table into the map that readDrawing produces. For "MULTILEADER:1 TEXT:2" the
// first item gives "Object type not implemented: MULTILEADER" with count 1, and TEXT is dropped
// because readSinceTheTable holds it. A line whose types are all in that set gives an empty map.
std::map<std::string, int> parseCounts(const std::string& text) {
    std::map<std::string, int> counts;
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        // Splits at the last colon. Each item needs one followed by a number, or std::stoi throws.
        const auto colon = item.rfind(':');
        if (readSinceTheTable.count(item.substr(0, colon))) continue;
        counts["Object type not implemented: " + item.substr(0, colon)] = std::stoi(item.substr(colon + 1));
    }
    return counts;
}

// Needs no reference DXF, only a drawing named in the table; other drawings are passed over. The
// maps must be equal, so an unexpected message, a missing one and a changed count all fail. When a
// type gets a reader, its name belongs in readSinceTheTable.
TEST(CorpusNotImplemented, EachDrawingReportsTheObjectsWithoutAReader) {
    std::size_t checked = 0;
    for (const auto& path : corpus::drawings({"AC1012", "AC1014", "AC1015"})) {
        const std::string name = path.parent_path().filename().string() + "/" + path.filename().string();
        const auto expected = notImplementedByDrawing.find(name);
        if (expected == notImplementedByDrawing.end()) continue;
        SCOPED_TRACE(name);
        EXPECT_EQ(readDrawing(path).notImplemented, parseCounts(expected->second));
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "no R13 to R2000 drawings under " << corpus::root();
}

// The surfaces of the later drawings, read into the drawing and compared by handle with the reference.
const std::set<std::string> surfaceTypes{"SURFACE",         "EXTRUDEDSURFACE", "LOFTEDSURFACE",  "NURBSURFACE",
                                         "PLANESURFACE",    "REVOLVEDSURFACE", "SWEPTSURFACE"};

// Builds a map from handle to type name on each side. Comparing whole maps catches a surface that
// is missing, has the wrong kind, or sits under another handle.
TEST(CorpusSurfaces, EverySurfaceOfTheReferenceIsReadAsItsKindUnderItsHandle) {
    std::size_t seen = 0;
    for (const auto& path : corpus::drawings({"AC1018", "AC1021", "AC1024", "AC1027", "AC1032"})) {
        const auto reference = corpus::referenceOf(path);
        if (!corpus::fs::exists(reference)) continue;
        SCOPED_TRACE(path.string());
        std::map<std::uint64_t, std::string> expected;
        const auto groups = dxf::readGroups(reference);
        for (const char* section : {"BLOCKS", "ENTITIES"}) {
            for (const auto& record : dxfref::records(dxf::section(groups, section))) {
                if (surfaceTypes.count(record.type) != 0) expected[record.handle()] = record.type;
            }
        }
        IO::DwgReader reader(streamOf(corpus::readFile(path)), nullptr);
        const auto document = reader.Read();
        std::map<std::uint64_t, std::string> found;
        for (const auto& object : document->Objects()) {
            // Selects by C++ class and not by the names in surfaceTypes, so a surface object with
            // an unexpected name still enters the map and shows as a difference.
            if (dynamic_cast<const Entities::Surface*>(object.get())) found[object->Handle()] = object->ObjectName();
        }
        // Runs for drawings without surfaces too: there the expected map is empty, and any surface
        // read is a failure.
        EXPECT_EQ(found, expected);
        seen += expected.size();
    }
    if (seen == 0) GTEST_SKIP() << "no corpus drawing with a reference holds a surface";
}

}  // namespace
