/*
 * Maps section names to the record numbers and the byte sentinels that frame a section. The two
 * sentinel getters share one lookup over a constant table, while record numbers come from a
 * separate list, so a name can be known to one and not the other: Handles has a number but no
 * sentinels, Preview has sentinels but no number. A name that is not listed gives an empty
 * optional, not an error.
 */
#include "draftel/dwg/readers/DwgSectionDefinition.h"

namespace Draftel::IO::DWG {

namespace {

struct SentinelPair {
    std::string_view name;
    Sentinel start;
    Sentinel end;
};

// Each end value is the bitwise complement of its start, byte by byte: 0xCF pairs with 0x30, 0x7B
// with 0x84.
constexpr std::array<SentinelPair, 3> sentinels{{
    {DwgSectionDefinition::Header,
     {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9, 0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F},
     {0x30, 0x84, 0xE0, 0xDC, 0x02, 0x21, 0xC7, 0x56, 0xA0, 0x83, 0x97, 0x47, 0xB1, 0x92, 0xCC, 0xA0}},
    {DwgSectionDefinition::Classes,
     {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5, 0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A},
     {0x72, 0x5E, 0x3B, 0x47, 0x3B, 0x56, 0x07, 0x3A, 0x3F, 0x23, 0x0B, 0xA0, 0x18, 0x30, 0x49, 0x75}},
    {DwgSectionDefinition::Preview,
     {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28, 0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B},
     {0xE0, 0xDA, 0x92, 0xF8, 0x2B, 0xC9, 0xD7, 0xD7, 0x62, 0xA8, 0x35, 0xC0, 0x62, 0xBB, 0xEF, 0xD4}},
}};

const SentinelPair* findSentinels(std::string_view name) {
    for (const auto& pair : sentinels) {
        if (pair.name == name) return &pair;
    }
    return nullptr;
}

}  // namespace

std::optional<int> DwgSectionDefinition::GetSectionLocatorByName(std::string_view name) {
    // The position in this list is the number returned, so Template gives 4; reordering the names
    // would change the result.
    constexpr std::array<std::string_view, 6> byNumber{Header, Classes, Handles, ObjFreeSpace, Template, AuxHeader};
    for (std::size_t number = 0; number < byNumber.size(); ++number) {
        if (byNumber[number] == name) return static_cast<int>(number);
    }
    return std::nullopt;
}

std::optional<Sentinel> DwgSectionDefinition::StartSentinel(std::string_view name) {
    const SentinelPair* pair = findSentinels(name);
    return pair != nullptr ? std::optional<Sentinel>(pair->start) : std::nullopt;
}

std::optional<Sentinel> DwgSectionDefinition::EndSentinel(std::string_view name) {
    const SentinelPair* pair = findSentinels(name);
    return pair != nullptr ? std::optional<Sentinel>(pair->end) : std::nullopt;
}

}  // namespace Draftel::IO::DWG
