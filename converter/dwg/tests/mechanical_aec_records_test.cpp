/*
 * Reads hand-made records of three mechanical annotations, walls and the two object kinds a wall
 * refers to, then compares what ended up in the objects with what stayed in their templates. The
 * fixture registers the class numbers and writes the part the annotations share. A record has two
 * streams, main data and handles, and their order matters within each one, since a handle is known
 * by its place alone. Links between objects come last: the wall test calls Build itself once the
 * wall, its style and its group have been read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ObjectReaderFixture.h"
#include "ObjectRecordBuilder.h"
#include "draftel/Entities/AecEntities/Wall.h"
#include "draftel/Entities/Mechanical/MechanicalEntity.h"
#include "draftel/Objects/AecObjects.h"
#include "draftel/dwg/templates/CadMechanicalAecTemplates.h"

// Mechanical annotations, walls, wall styles and cleanup groups on hand-made R2000 records: what of
// them is kept, which handles their templates hold, and what a wall's build links.
namespace mechanicalaec {

using namespace Draftel;
using namespace Draftel::IO::DWG;
using objectreading::Notice;
using objectreading::ObjectReader;
using records::Bits;

constexpr std::int16_t BalloonClass = 500;
constexpr std::int16_t PartListClass = 501;
constexpr std::int16_t PartRefClass = 502;
constexpr std::int16_t WallClass = 503;
constexpr std::int16_t WallStyleClass = 504;
constexpr std::int16_t CleanupGroupClass = 505;

class MechanicalAecRecords : public ObjectReader {
protected:
    // The last argument separates entities from objects: the annotations and the wall are
    // entities, while wall styles and cleanup groups are objects and start with a different common
    // part.
    MechanicalAecRecords() {
        addClass(BalloonClass, "ACMBALLOON", true);
        addClass(PartListClass, "ACMPARTLIST", true);
        addClass(PartRefClass, "ACMPARTREF", true);
        addClass(WallClass, "AEC_WALL", true);
        addClass(WallStyleClass, "AEC_WALL_STYLE", false);
        addClass(CleanupGroupClass, "AEC_CLEANUP_GROUP_DEF", false);
    }

    // The common entity data, then the mechanical part: version, position and the two standards.
    static void mechanicalPart(Bits& main, Bits& handles) {
        // The handles 0x70 and 0x71 land right behind those of the common entity data, so a record
        // has to call this before it adds handles of its own.
        records::entityCommon(main, handles, 0x10);
        main.bl(2);
        main.point({4, 5, 6});
        handles.h(5, 0x70);
        handles.h(5, 0x71);
    }

    // Gives null both for a handle without a template and for a template of another type, so a
    // single ASSERT_TRUE in the test covers both.
    template <typename T>
    std::shared_ptr<T> templateOf(std::uint64_t handle) const {
        std::shared_ptr<IO::Templates::CadTemplate> found;
        if (!builder->TryGetObjectTemplate(handle, found)) return nullptr;
        return std::dynamic_pointer_cast<T>(found);
    }

    std::vector<Notice> errors() const {
        std::vector<Notice> found;
        for (const auto& n : notices) {
            if (n.type == NotificationType::Error) found.push_back(n);
        }
        return found;
    }
};

TEST_F(MechanicalAecRecords, MechanicalAnnotationsKeepTheirPositionAndHandles) {
    stream.add(0x30, records::record(BalloonClass, 0x30, [](Bits& main, Bits& handles) {
        mechanicalPart(main, handles);
        // The points have different values from the position (4, 5, 6), so a reader that stored
        // one of them as the position would be noticed.
        main.point({1, 1, 1});  // two points, not kept
        main.point({2, 2, 2});
        handles.h(5, 0x72);  // BOM row
        handles.h(5, 0x73);  // block
        handles.h(5, 0x74);  // dropped
    }));
    stream.add(0x31, records::record(PartListClass, 0x31, [](Bits& main, Bits& handles) {
        mechanicalPart(main, handles);
        handles.h(5, 0x80);  // BOM
        handles.h(5, 0x81);  // item filter
        // The row list has no count: it runs until a null handle. The 0x00 ends it and is not kept
        // as a row, and 0x82 is then read as the handle after the list. Without the null, 0x82 and
        // 0x83 would be taken for rows.
        for (const std::uint64_t row : {0x90, 0x91, 0x92, 0x00}) handles.h(5, row);
        handles.h(5, 0x82);
        handles.h(5, 0x83);
    }));
    stream.add(0x32, records::record(PartRefClass, 0x32, [](Bits& main, Bits& handles) {
        mechanicalPart(main, handles);
        handles.h(5, 0xA0);
        handles.h(5, 0xA1);
        handles.h(5, 0xA2);
        // The common entity data already gave layer 0x10. This last handle replaces it, which is
        // why the template is expected to hold 0x11.
        handles.h(5, 0x11);  // the layer again
    }));
    read({0x30, 0x31, 0x32});
    EXPECT_EQ(errors(), std::vector<Notice>{});

    const auto balloon = templateOf<IO::Templates::CadAcmBalloonTemplate>(0x30);
    ASSERT_TRUE(balloon);
    EXPECT_EQ(balloon->Object()->Position, Vexmath::XYZ(4, 5, 6));
    EXPECT_EQ(balloon->StandardDINHandle, 0x70u);
    EXPECT_EQ(balloon->BOMStandardDINHandle, 0x71u);
    EXPECT_EQ(balloon->BomRowHandle, 0x72u);
    EXPECT_EQ(balloon->BlockHandle, 0x73u);

    const auto partList = templateOf<IO::Templates::CadAcmPartListTemplate>(0x31);
    ASSERT_TRUE(partList);
    EXPECT_EQ(partList->BomHandle, 0x80u);
    EXPECT_EQ(partList->RowHandles, (std::vector<std::uint64_t>{0x90, 0x91, 0x92}));
    EXPECT_EQ(partList->UnknownHandle1, 0x82u);
    EXPECT_EQ(partList->UnknownHandle2, 0x83u);

    const auto partRef = templateOf<IO::Templates::CadAcmPartRefTemplate>(0x32);
    ASSERT_TRUE(partRef);
    EXPECT_EQ(partRef->DataEntryPartHandle, 0xA2u);
    EXPECT_EQ(partRef->LayerHandle, 0x11u);
}

TEST_F(MechanicalAecRecords, AWallKeepsItsRestAsBytesAndLinksItsStyleAndCleanupGroup) {
    stream.add(0x40, records::record(WallClass, 0x40, [](Bits& main, Bits& handles) {
        records::entityCommon(main, handles, 0x10);
        main.bl(7);
        handles.h(5, 0x99);  // dropped
        handles.h(5, 0x41);  // style
        handles.h(5, 0x42);  // cleanup group
        // Whatever is left of the main data after the version is kept as raw bytes, so these two
        // have to come back unchanged and with nothing added.
        main.rc(0xDE);
        main.rc(0xAD);
    }));
    // A wall whose main data ends where its handle data begins has no raw data.
    stream.add(0x43, records::record(WallClass, 0x43, [](Bits& main, Bits& handles) {
        records::entityCommon(main, handles, 0x10);
        main.bl(7);
        // The three handles are written even though they are null, because the reader takes them
        // by position.
        handles.h(5, 0);
        handles.h(5, 0);
        handles.h(5, 0);
    }));
    stream.add(0x41, records::record(WallStyleClass, 0x41, [](Bits& main, Bits& handles) {
        records::objectCommon(main, handles, 0x0C);
        main.bl(3);
        main.tv("Brick 240");
        main.rc(0x01);
        main.rc(0x02);
    }));
    stream.add(0x42, records::record(CleanupGroupClass, 0x42, [](Bits& main, Bits& handles) {
        records::objectCommon(main, handles, 0x0C);
        main.bl(1);
        main.tv("Group A");
    }));
    // The style 0x41 and the group 0x42 are not asked for; they are reached while the walls are
    // read.
    read({0x40, 0x43});
    EXPECT_EQ(errors(), std::vector<Notice>{});

    const auto wallTemplate = templateOf<IO::Templates::CadWallTemplate>(0x40);
    ASSERT_TRUE(wallTemplate);
    ASSERT_TRUE(wallTemplate->RawData);
    EXPECT_EQ(*wallTemplate->RawData, (std::vector<std::uint8_t>{0xDE, 0xAD}));
    const auto bare = templateOf<IO::Templates::CadWallTemplate>(0x43);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->RawData);

    const auto style = object<Objects::AecWallStyle>(0x41);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->Version, 3);
    EXPECT_EQ(style->Description, "Brick 240");
    ASSERT_TRUE(style->RawData);
    EXPECT_EQ(style->RawData->at(0), 0x01);
    EXPECT_EQ(style->RawData->at(1), 0x02);

    // Before this call the style and the group are known to the template by handle alone. Build
    // looks the handles up in the builder, so both objects must have been read by then.
    wallTemplate->Build(*builder);
    const auto wall = wallTemplate->Object();
    EXPECT_EQ(wall->Version, 7);
    // This compares with the very object that was read under handle 0x41, not with its contents.
    EXPECT_EQ(wall->Style, style);
    EXPECT_EQ(wall->CleanupGroup, object<Objects::AecCleanupGroup>(0x42));
    EXPECT_EQ(wall->RawData, wallTemplate->RawData);
}

// The version is read before the text fails, so the group survives with version 1 and the failure
// is reported once. The handle in this message is hexadecimal: 42 stands for 0x42.
TEST_F(MechanicalAecRecords, ACleanupGroupThatEndsEarlyIsKeptWithAnError) {
    stream.add(0x42, records::record(CleanupGroupClass, 0x42, [](Bits& main, Bits& handles) {
        records::objectCommon(main, handles, 0x0C);
        main.bl(1);
        // This is the length that stands before a text; the record stops here, so the read of the
        // characters runs past its end.
        main.bs(40);  // a description of 40 characters that is not there
    }));
    read({0x42});
    const auto group = object<Objects::AecCleanupGroup>(0x42);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->Version, 1);
    const auto found = errors();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].message.rfind("Error reading AEC_CLEANUP_GROUP [Handle: 42]: ", 0), 0u) << found[0].message;
}

}  // namespace mechanicalaec
