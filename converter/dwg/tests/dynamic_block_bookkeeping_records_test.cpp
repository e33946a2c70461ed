/*
 * Writes small R2000 object records by hand, reads them, then builds the resulting templates and
 * checks which block each object ends up with. The fixture ties the two class numbers to their
 * names, bookkeeping() makes the record bytes, and built() runs the build step that turns a stored
 * handle into a block. Reading and building are separate, so a test reads first, files its block
 * record with the builder, and only then calls built().
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ObjectReaderFixture.h"
#include "ObjectRecordBuilder.h"
#include "draftel/Objects/BlockRepresentationData.h"
#include "draftel/Objects/DynamicBlockPurgePreventer.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/dwg/templates/CadDynamicBlockBookkeepingTemplates.h"

// The two bookkeeping objects of dynamic blocks on hand-made R2000 records: each is dispatched by
// its class name, keeps its version, and names its block record once the block is built; a handle
// that names no block leaves the object without one.
namespace dynamicblockbookkeeping {

using namespace Draftel;
using namespace Draftel::IO::DWG;
using namespace Draftel::IO::Templates;
using objectreading::Notice;
using objectreading::ObjectReader;
using records::Bits;

constexpr std::int16_t RepresentationClass = 500;
constexpr std::int16_t PreventerClass = 501;
constexpr std::uint64_t BlockHandle = 0x1F;

// The version goes into the main data and the block reference into the separate handle data.
// objectCommon() has to run first, because the reader expects the common object data ahead of the
// object's own fields.
records::Bytes bookkeeping(std::int16_t type, std::uint64_t handle, std::int16_t version, std::uint64_t block) {
    return records::record(type, handle, [=](Bits& main, Bits& handles) {
        records::objectCommon(main, handles, 0x0C);
        main.bs(version);
        handles.h(5, block);
    });
}

class DynamicBlockBookkeepingRecords : public ObjectReader {
protected:
    // A record carries only its class number, so both numbers must be tied to their class names
    // before read() runs.
    DynamicBlockBookkeepingRecords() {
        addClass(RepresentationClass, "ACDB_BLOCKREPRESENTATION_DATA", false);
        addClass(PreventerClass, "ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION", false);
    }

    // Files a block record under the handle, as the block records section would.
    std::shared_ptr<Tables::BlockRecord> fileBlock(std::uint64_t handle) {
        auto block = std::make_shared<Tables::BlockRecord>("DOOR");
        block->SetHandle(handle);
        builder->AddTemplate(std::make_shared<CadTemplateT<Tables::BlockRecord>>(block));
        return block;
    }

    template <typename T>
    std::shared_ptr<CadBlockNamingObjectTemplate<T>> built(std::uint64_t handle) {
        std::shared_ptr<CadBlockNamingObjectTemplate<T>> found;
        // Without a matching template the result is null, which the tests assert on before they
        // look inside.
        if (!builder->TryGetObjectTemplate(handle, found)) return nullptr;
        found->Build(*builder);
        return found;
    }

    std::vector<Notice> errorsAndWarnings() const {
        std::vector<Notice> found;
        // Keeps the order in which the notices were raised and drops the other types, so a test
        // can compare the whole list exactly.
        for (const auto& n : notices) {
            if (n.type == NotificationType::Error || n.type == NotificationType::Warning) found.push_back(n);
        }
        return found;
    }
};

TEST_F(DynamicBlockBookkeepingRecords, BothKindsKeepTheirVersionAndNameTheirBlock) {
    stream.add(0x40, bookkeeping(RepresentationClass, 0x40, 1, BlockHandle));
    stream.add(0x41, bookkeeping(PreventerClass, 0x41, -2, BlockHandle));
    read({0x40, 0x41});
    // The block is not filed yet here, so the empty list also shows that reading alone does not
    // complain about a handle it cannot resolve.
    EXPECT_EQ(errorsAndWarnings(), std::vector<Notice>{});
    const auto block = fileBlock(BlockHandle);

    const auto representation = built<Objects::BlockRepresentationData>(0x40);
    ASSERT_TRUE(representation);
    EXPECT_EQ(representation->BlockHandle, BlockHandle);
    EXPECT_EQ(representation->Object()->Version, 1);
    EXPECT_EQ(representation->Object()->Block(), block);
    ASSERT_TRUE(representation->DxfClass);
    EXPECT_EQ(representation->DxfClass->ClassNumber, RepresentationClass);

    const auto preventer = built<Objects::DynamicBlockPurgePreventer>(0x41);
    ASSERT_TRUE(preventer);
    // The negative version shows that the 16-bit value keeps its sign.
    EXPECT_EQ(preventer->Object()->Version, -2);
    EXPECT_EQ(preventer->Object()->Block(), block);
    EXPECT_EQ(errorsAndWarnings(), std::vector<Notice>{});
}

TEST_F(DynamicBlockBookkeepingRecords, AHandleThatNamesNoBlockLeavesTheObjectWithoutOne) {
    stream.add(0x40, bookkeeping(RepresentationClass, 0x40, 1, 0x77));
    stream.add(0x41, bookkeeping(PreventerClass, 0x41, 1, 0));
    // A handle of another kind of object is no block either.
    stream.add(0x42, bookkeeping(PreventerClass, 0x42, 1, 0x40));
    read({0x40, 0x41, 0x42});
    // A block does exist, but none of the three records names it, so an object that picked up just
    // any block would fail below.
    fileBlock(BlockHandle);

    // The warnings are compared in order, so 0x40 is built before 0x42. They print handles in
    // decimal: 0x77 is 119, 0x40 is 64 and 0x42 is 66.
    const auto missing = built<Objects::BlockRepresentationData>(0x40);
    const auto none = built<Objects::DynamicBlockPurgePreventer>(0x41);
    const auto other = built<Objects::DynamicBlockPurgePreventer>(0x42);
    ASSERT_TRUE(missing && none && other);
    EXPECT_FALSE(missing->Object()->Block());
    EXPECT_FALSE(none->Object()->Block());
    EXPECT_FALSE(other->Object()->Block());
    // The null handle is no reference at all and is passed over in silence.
    EXPECT_EQ(errorsAndWarnings(),
              (std::vector<Notice>{
                  {NotificationType::Warning,
                   "BlockRecord table reference with handle: 119 | name:  not found for BlockRepresentationData with handle 64"},
                  {NotificationType::Warning,
                   "BlockRecord table reference with handle: 64 | name:  not found for DynamicBlockPurgePreventer with handle 66"}}));
}

}  // namespace dynamicblockbookkeeping
