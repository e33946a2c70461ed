#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "draftel/dwg/templates/TemplatePool.h"

// Templates made through the pool: aligned, apart from each other, whole however large, and
// intact while the blocks around them fill and empty.
namespace {

using Draftel::IO::Templates::NewTemplate;
using Draftel::IO::Templates::TemplatePool;

struct Filled {
    explicit Filled(std::uint8_t mark) { std::memset(bytes, mark, sizeof bytes); }
    bool Intact(std::uint8_t mark) const {
        for (const std::uint8_t byte : bytes) {
            if (byte != mark) return false;
        }
        return true;
    }
    std::uint8_t bytes[200];
};

struct Large {
    std::uint8_t bytes[100 * 1024];
};

TEST(TemplatePool, KeepsEveryTemplateWholeWhileOthersComeAndGo) {
    std::vector<std::shared_ptr<Filled>> kept;
    std::vector<std::shared_ptr<Filled>> dropped;
    // Enough for several blocks; every other template goes early, the way built entities do.
    for (int i = 0; i < 2000; ++i) {
        auto made = NewTemplate<Filled>(static_cast<std::uint8_t>(i));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(made.get()) % alignof(std::max_align_t), 0u);
        (i % 2 ? dropped : kept).push_back(std::move(made));
        if (dropped.size() > 3) dropped.erase(dropped.begin());
    }
    auto large = NewTemplate<Large>();
    std::memset(large->bytes, 0xAB, sizeof large->bytes);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ASSERT_TRUE(kept[i]->Intact(static_cast<std::uint8_t>(2 * i))) << i;
    }
    EXPECT_EQ(large->bytes[sizeof large->bytes - 1], 0xAB);
    // Blocks emptied by the drops are reused without touching the survivors.
    kept.erase(kept.begin(), kept.begin() + 500);
    for (int i = 0; i < 1000; ++i) dropped.push_back(NewTemplate<Filled>(0xEE));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ASSERT_TRUE(kept[i]->Intact(static_cast<std::uint8_t>(2 * (i + 500)))) << i;
    }
}

TEST(TemplatePool, AllocatorFreesWhatItGave) {
    void* small = TemplatePool::Allocate(24);
    void* zero = TemplatePool::Allocate(0);
    EXPECT_NE(small, zero);
    TemplatePool::Deallocate(small);
    TemplatePool::Deallocate(zero);
    TemplatePool::Deallocate(nullptr);
}

}  // namespace
