#pragma once

#include <cstdint>
#include <string_view>

namespace Draftel::IO::DWG {

// The most bytes the sections and maps of one file may decompress to, taken before each allocation.
// A damaged or hostile file cannot make the reader allocate more than this in total.
class DecompressionBudget {
public:
    // 1 GiB: many times what the largest drawings the converter accepts expand to.
    static constexpr std::uint64_t DefaultLimit = std::uint64_t{1} << 30;

    explicit DecompressionBudget(std::uint64_t limit = DefaultLimit) noexcept : limit_(limit) {}

    // Takes `bytes` for `what`; more than remains fails with Draftel::Exceptions::DwgException and
    // takes nothing.
    void Take(std::uint64_t bytes, std::string_view what);

    std::uint64_t Limit() const noexcept { return limit_; }
    std::uint64_t Used() const noexcept { return used_; }
    std::uint64_t Remaining() const noexcept { return limit_ - used_; }

private:
    std::uint64_t limit_;
    std::uint64_t used_ = 0;
};

}  // namespace Draftel::IO::DWG
