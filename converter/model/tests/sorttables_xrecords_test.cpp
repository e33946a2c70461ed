/*
 * Checks the draw-order table, the block record that draws by it, a new spatial filter and the
 * typed entries of an XRecord. Sorters enter the table in call order, and enumerating it sorts
 * them in place by key, so a lookup that takes the first match can answer differently before and
 * after an enumeration. A block record reaches its table through its extended dictionary and uses
 * the handle of an entity that has no sorter. Record entries keep their insertion order, refer to
 * objects weakly and print as code, colon and value.
 */
#include <gtest/gtest.h>

#include <limits>

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/Line.h"
#include "draftel/Objects/SortEntitiesTable.h"
#include "draftel/Objects/SpatialFilter.h"
#include "draftel/Objects/XRecord.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"

using namespace Draftel;
using Entities::Line;
using Objects::SortEntitiesTable;
using Objects::XRecord;

namespace {

// Takes the table by non-const reference because iterating over it reorders it. One test calls
// this for that effect alone and ignores the result.
std::vector<std::uint64_t> sortHandles(SortEntitiesTable& table) {
    std::vector<std::uint64_t> keys;
    for (const auto& sorter : table) keys.push_back(sorter.SortHandle);
    return keys;
}

// Sets the handle by hand, with no document involved, so that expected keys and texts can be
// written as literals.
std::shared_ptr<Line> lineWithHandle(std::uint64_t handle) {
    auto line = std::make_shared<Line>();
    line->SetHandle(handle);
    return line;
}

TEST(SortEntitiesTableTest, EnumeratesInUnsignedKeyOrderAndKeepsIt) {
    // This key has its top bit set: read as signed it would be -1 and come before 1. Its place at
    // the end shows that keys compare as unsigned.
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    SortEntitiesTable table;
    for (std::uint64_t key : {std::uint64_t{0x30}, top, std::uint64_t{0x10}, std::uint64_t{1}, std::uint64_t{0x20}}) {
        table.Add(std::make_shared<Line>(), key);
    }
    const std::vector<std::uint64_t> expected{1, 0x10, 0x20, 0x30, top};
    EXPECT_EQ(sortHandles(table), expected);
    // Enumerating sorted the table itself; a second pass finds the same order.
    EXPECT_EQ(sortHandles(table), expected);
}

TEST(SortEntitiesTableTest, EqualKeysKeepTheirOrder) {
    SortEntitiesTable table;
    std::vector<std::shared_ptr<Line>> lines;
    // i % 3 == 0 holds for 14 of the 40 lines (0, 3, up to 39), which get key 5; the other 26 get
    // key 9. Forty elements is past the short ranges that common std::sort implementations handle
    // by insertion sort, where an unstable sort could keep the order by luck.
    for (int i = 0; i < 40; ++i) {
        lines.push_back(std::make_shared<Line>());
        // Two runs of equal keys, interleaved with a lower key.
        table.Add(lines.back(), i % 3 == 0 ? 5 : 9);
    }
    std::vector<const Line*> fives;
    std::vector<const Line*> nines;
    for (int i = 0; i < 40; ++i) (i % 3 == 0 ? fives : nines).push_back(lines[i].get());
    std::vector<const CadObject*> seen;
    for (const auto& sorter : table) seen.push_back(sorter.Entity.get());
    std::vector<const CadObject*> expected(fives.begin(), fives.end());
    expected.insert(expected.end(), nines.begin(), nines.end());
    EXPECT_EQ(seen, expected);
}

TEST(SortEntitiesTableTest, SorterHandleOfAnEntity) {
    SortEntitiesTable table;
    const auto keyed = lineWithHandle(0x2A);
    // Has the same handle as the keyed line but no sorter. The lookup must match the entity
    // itself: matching by handle would return 0x99 here, not the line's own 0x2A.
    const auto unkeyed = lineWithHandle(0x2A);
    table.Add(nullptr, 0x01);  // a sorter without an entity matches nothing
    table.Add(keyed, 0x99);
    table.Add(keyed, 0x05);
    EXPECT_EQ(table.GetSorterHandle(*unkeyed), 0x2Au);
    // The first sorter of the entity in the table's current order.
    EXPECT_EQ(table.GetSorterHandle(*keyed), 0x99u);
    // Enumerating leaves the sorters as 0x01, 0x05, 0x99, so the first match for the keyed line
    // changes from 0x99 to 0x05.
    sortHandles(table);
    EXPECT_EQ(table.GetSorterHandle(*keyed), 0x05u);
}

TEST(SortEntitiesTableTest, SorterComparisonAndText) {
    using Sorter = SortEntitiesTable::Sorter;
    const Sorter low(nullptr, 1);
    const Sorter high(nullptr, std::numeric_limits<std::uint64_t>::max());
    // Comparing by subtraction would fail here: 1 minus the maximum wraps round to 2, which makes
    // the low key look higher.
    EXPECT_EQ(low.CompareTo(high), -1);
    EXPECT_EQ(high.CompareTo(low), 1);
    // Equal keys compare as 0 even though just one of the sorters has an entity.
    EXPECT_EQ(low.CompareTo(Sorter(lineWithHandle(7), 1)), 0);
    // The key prints in decimal, and without an entity the text still ends with the separator and
    // its trailing space.
    EXPECT_EQ(Sorter(nullptr, 16).ToString(), "16 | ");
    EXPECT_EQ(Sorter(lineWithHandle(7), 16).ToString(), "16 | LINE:7");
}

TEST(SortEntitiesTableTest, NewTableCloneAndClassRecord) {
    auto record = std::make_shared<Tables::BlockRecord>("B");
    SortEntitiesTable table(record);
    EXPECT_EQ(table.Name(), "ACAD_SORTENTS");
    EXPECT_EQ(table.BlockOwner(), record);
    EXPECT_EQ(SortEntitiesTable().BlockOwner(), nullptr);
    table.Add(std::make_shared<Line>(), 3);
    const auto copy = CloneTyped(table);
    // Sorters are not carried over: they refer to the source's entities, and the source keeps its
    // own.
    EXPECT_EQ(copy->Count(), 0);
    EXPECT_EQ(table.Count(), 1);

    const auto r = table.GetDxfClass();
    EXPECT_EQ(r->DxfName, "SORTENTSTABLE");
    EXPECT_EQ(r->CppClassName, "AcDbSortentsTable");
    EXPECT_EQ(r->DwgVersion, ACadVersion::AC1014);
    EXPECT_EQ(r->ItemClassId(), 499);
    EXPECT_EQ(static_cast<int>(r->ProxyFlags), 0);
}

TEST(BlockRecordDrawOrderTest, SortTableOrdersTheEntities) {
    CadDocument document;
    auto record = std::make_shared<Tables::BlockRecord>("Parts");
    document.BlockRecords()->Add(record);
    auto a = std::make_shared<Line>();
    auto b = std::make_shared<Line>();
    auto c = std::make_shared<Line>();
    // Added out of handle order: without a table the record draws by handle.
    record->Entities().Add(c);
    record->Entities().Add(a);
    record->Entities().Add(b);
    // The expected orders below rest on handles that rise in the order of adding: c, a, b.
    ASSERT_LT(c->Handle(), a->Handle());
    ASSERT_LT(a->Handle(), b->Handle());
    EXPECT_EQ(record->GetSortedEntities(), (std::vector<std::shared_ptr<Entities::Entity>>{c, a, b}));
    EXPECT_EQ(record->SortEntitiesTable(), nullptr);

    // B sorts below A's own handle; A and C keep sorting by their handles.
    auto table = std::make_shared<SortEntitiesTable>(record);
    // The record hands back this same table object, not a copy, so the sorter added after filing
    // it still counts.
    record->CreateExtendedDictionary()->Add(table);
    // If the handles run without a gap, this key equals c's handle, and the expected order then
    // needs the tie to leave c ahead of b.
    table->Add(b, a->Handle() - 1);
    EXPECT_EQ(record->SortEntitiesTable(), table);
    EXPECT_EQ(record->GetSortedEntities(), (std::vector<std::shared_ptr<Entities::Entity>>{c, b, a}));

    // The clone's entities are in drawing order already: it has no sort table.
    const auto copy = CloneTyped(*record);
    EXPECT_EQ(copy->SortEntitiesTable(), nullptr);
    // The copy does get an extended dictionary, so it is the table's entry that must be left out
    // of it.
    ASSERT_NE(copy->XDictionary(), nullptr);
    EXPECT_FALSE(copy->XDictionary()->ContainsKey("ACAD_SORTENTS"));
    ASSERT_EQ(copy->Entities().Count(), 3);
    EXPECT_EQ(record->SortEntitiesTable(), table);
}

TEST(SpatialFilterTest, NewFilter) {
    const Objects::SpatialFilter filter;
    EXPECT_EQ(filter.Name(), "");
    // The two transforms start as each other's inverse, since the identity is its own.
    EXPECT_EQ(filter.InsertTransform, Vexmath::Matrix4::Identity);
    EXPECT_EQ(filter.InverseInsertTransform, Vexmath::Matrix4::Identity);
    EXPECT_EQ(filter.Normal, Vexmath::XYZ(0, 0, 1));
    EXPECT_EQ(filter.Origin, Vexmath::XYZ(0, 0, 1));
    EXPECT_TRUE(filter.BoundaryPoints.empty());
    EXPECT_FALSE(filter.ClipFrontPlane);
    EXPECT_FALSE(filter.ClipBackPlane);
    const auto r = filter.GetDxfClass();
    EXPECT_EQ(r->DxfName, "SPATIAL_FILTER");
    EXPECT_EQ(r->CppClassName, "AcDbSpatialFilter");
    EXPECT_EQ(static_cast<int>(r->DwgVersion), 20);
    EXPECT_EQ(r->ItemClassId(), 499);
}

TEST(XRecordTest, EntriesKeepOrderAndText) {
    XRecord record;
    EXPECT_EQ(record.Name(), "");
    EXPECT_TRUE(record.Entries().empty());
    EXPECT_EQ(record.CloningFlags, Objects::DictionaryCloningFlags::NotApplicable);
    // Kept in a local for the whole test: the record refers to it weakly, and a temporary would be
    // gone before the text is read.
    const auto line = lineWithHandle(12);
    // The integer rows name their type so that the variant takes the intended alternative. The
    // uint8_t 7 must print as a number, not as a character; bytes print as two hex digits each, so
    // 0x0A keeps its leading zero; the handle 0x1F prints in decimal as 31.
    const struct {
        std::int32_t code;
        Objects::XRecordValue value;
        const char* text;
    } cases[] = {
        {1, std::string("abc"), "1:abc"},
        {40, 2.5, "40:2.5"},
        {10, Vexmath::XYZ(1, 2, 3), "10:1,2,3"},
        {70, std::int16_t{-3}, "70:-3"},
        {90, std::int32_t{70000}, "90:70000"},
        {160, std::int64_t{-5000000000}, "160:-5000000000"},
        {280, std::uint8_t{7}, "280:7"},
        {290, true, "290:True"},
        {310, std::vector<std::uint8_t>{0x0A, 0xFF}, "310:0AFF"},
        {340, std::uint64_t{0x1F}, "340:31"},
        {340, std::weak_ptr<CadObject>(line), "340:LINE:12"},
    };
    for (const auto& c : cases) {
        auto& entry = record.CreateEntry(c.code, c.value);
        EXPECT_EQ(entry.Code(), c.code);
        EXPECT_EQ(entry.ToString(), c.text);
    }
    ASSERT_EQ(record.Entries().size(), std::size(cases));
    EXPECT_EQ(record.Entries().front()->Code(), 1);
    EXPECT_EQ(record.Entries().back()->Object()->Handle(), 12u);
    // Row 9 has code 340 like the last row but holds a bare handle: the value's type, not the
    // code, decides whether there is an object.
    EXPECT_EQ(record.Entries()[9]->Object(), nullptr);
}

// A record that names its owner, or anything above it, must not keep the drawing alive.
TEST(XRecordTest, AReferenceDoesNotKeepItsObjectAlive) {
    XRecord record;
    auto line = lineWithHandle(3);
    record.CreateEntry(330, std::weak_ptr<CadObject>(line));
    EXPECT_EQ(record.Entries()[0]->Object(), line);
    // The local was the last owner, so the line is destroyed here. The entry stays in the record,
    // with its code and no value text.
    line.reset();
    EXPECT_EQ(record.Entries()[0]->Object(), nullptr);
    EXPECT_EQ(record.Entries()[0]->ToString(), "330:");
}

TEST(XRecordTest, CloneSharesTheValues) {
    XRecord record("DATA");
    record.CloningFlags = Objects::DictionaryCloningFlags::KeepExisting;
    const auto line = lineWithHandle(5);
    record.CreateEntry(1, std::string("label"));
    record.CreateEntry(330, std::weak_ptr<CadObject>(line));
    const auto copy = CloneTyped(record);
    EXPECT_EQ(copy->Name(), "DATA");
    EXPECT_EQ(copy->CloningFlags, Objects::DictionaryCloningFlags::KeepExisting);
    ASSERT_EQ(copy->Entries().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The entries must be separate objects, while their codes and texts agree.
        EXPECT_NE(copy->Entries()[i], record.Entries()[i]);
        EXPECT_EQ(copy->Entries()[i]->Code(), record.Entries()[i]->Code());
        EXPECT_EQ(copy->Entries()[i]->ToString(), record.Entries()[i]->ToString());
    }
    // The copied reference leads to the same line, not to a clone of it.
    EXPECT_EQ(copy->Entries()[1]->Object(), line);
    // The copy's entries are its own: replacing a value leaves the source as it was.
    copy->Entries()[0]->Value = std::string("changed");
    EXPECT_EQ(std::get<std::string>(record.Entries()[0]->Value), "label");
}

}  // namespace
