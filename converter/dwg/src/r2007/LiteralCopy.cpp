/*
 * Copies a run of literal bytes while undoing the fixed shuffle the format applies to it. The
 * moves for each run length from 1 to 31 are listed in a table, which is expanded at compile time
 * into a plain map from output byte to source byte. At run time CopyLiteralRun handles whole
 * 32-byte blocks directly and looks up the map for what is left. To change a shuffle, edit the
 * routine table; the map follows from it.
 */
#include "draftel/dwg/r2007/LiteralCopy.h"

#include <array>

#include "draftel/Exceptions.h"

namespace Draftel::IO::DWG::AC21 {
namespace {

// The writer of the format shuffles short literal runs with a handful of fixed moves, applied one
// after another to consecutive output bytes. Each move takes its bytes from a source offset:
enum class Move : std::uint8_t {
    Byte,      // 1 byte
    Reverse3,  // 3 bytes, reversed
    Forward4,  // 4 bytes in order
    Forward8,  // 8 bytes in order
    Swap16,    // 16 bytes: the second 8-byte half first, then the first half
};

// The offset counts from the start of the run. Since a routine covers at most 31 bytes, 0xFF can
// never be a real offset and is free to mark an unused step.
struct Step {
    Move move;
    std::uint8_t sourceOffset;
};

constexpr std::size_t width(Move move) {
    switch (move) {
        case Move::Byte: return 1;
        case Move::Reverse3: return 3;
        case Move::Forward4: return 4;
        case Move::Forward8: return 8;
        case Move::Swap16: return 16;
    }
    return 0;
}

// The longest routine, for 31 bytes, uses all six steps.
constexpr std::size_t maxSteps = 6;
using Routine = std::array<Step, maxSteps>;

constexpr Step B(std::uint8_t at) { return {Move::Byte, at}; }
constexpr Step R3(std::uint8_t at) { return {Move::Reverse3, at}; }
constexpr Step F4(std::uint8_t at) { return {Move::Forward4, at}; }
constexpr Step F8(std::uint8_t at) { return {Move::Forward8, at}; }
constexpr Step S16(std::uint8_t at) { return {Move::Swap16, at}; }

// One routine per run length 1 to 31 (index 0 unused); unused trailing steps are zero-width.
constexpr Step none{Move::Byte, 0xFF};
// Steps are listed in output order. For a run of 6, B(5), F4(1), B(0) writes source bytes 5, 1, 2,
// 3, 4, 0.
constexpr std::array<Routine, 32> routines = {{
    {none, none, none, none, none, none},
    {B(0), none, none, none, none, none},                    // 1
    {B(1), B(0), none, none, none, none},                    // 2
    {R3(0), none, none, none, none, none},                   // 3
    {F4(0), none, none, none, none, none},                   // 4
    {B(4), F4(0), none, none, none, none},                   // 5
    {B(5), F4(1), B(0), none, none, none},                   // 6
    {B(6), B(5), F4(1), B(0), none, none},                   // 7
    {F8(0), none, none, none, none, none},                   // 8
    {B(8), F8(0), none, none, none, none},                   // 9
    {B(9), F8(1), B(0), none, none, none},                   // 10
    {B(10), B(9), F8(1), B(0), none, none},                  // 11
    {F4(8), F8(0), none, none, none, none},                  // 12
    {B(12), F4(8), F8(0), none, none, none},                 // 13
    {B(13), F4(9), F8(1), B(0), none, none},                 // 14
    {B(14), B(13), F4(9), F8(1), B(0), none},                // 15
    {S16(0), none, none, none, none, none},                  // 16
    {F8(9), B(8), F8(0), none, none, none},                  // 17
    {B(17), S16(1), B(0), none, none, none},                 // 18
    {R3(16), S16(0), none, none, none, none},                // 19
    {F4(16), S16(0), none, none, none, none},                // 20
    {B(20), F4(16), S16(0), none, none, none},               // 21
    {B(21), B(20), F4(16), S16(0), none, none},              // 22
    {R3(20), F4(16), S16(0), none, none, none},              // 23
    {F8(16), S16(0), none, none, none, none},                // 24
    {F8(17), B(16), S16(0), none, none, none},               // 25
    {B(25), F8(17), B(16), S16(0), none, none},              // 26
    {B(26), B(25), F8(17), B(16), S16(0), none},             // 27
    {F4(24), F8(16), S16(0), none, none, none},              // 28
    {B(28), F4(24), F8(16), S16(0), none, none},             // 29
    {B(29), B(28), F4(24), F8(16), S16(0), none},            // 30
    {B(30), F4(26), F8(18), S16(2), B(1), B(0)},             // 31
}};

// placement[n][k] = source offset of output byte k of a run of n bytes.
using Placement = std::array<std::array<std::uint8_t, 32>, 32>;

constexpr Placement buildPlacement() {
    Placement placement{};
    for (std::size_t n = 1; n < routines.size(); ++n) {
        std::size_t out = 0;
        for (const Step& step : routines[n]) {
            // This test is what ends a short routine: an unused step is a Byte move, which would
            // otherwise count as one byte of output.
            if (step.sourceOffset == 0xFF) break;
            const std::size_t w = width(step.move);
            for (std::size_t k = 0; k < w; ++k) {
                std::size_t from = step.sourceOffset + k;
                // R3(16) takes bytes 18, 17, 16. For S16(0) below, output bytes 0 to 7 come from 8
                // to 15 and output bytes 8 to 15 from 0 to 7.
                if (step.move == Move::Reverse3) from = step.sourceOffset + (2 - k);
                if (step.move == Move::Swap16) from = step.sourceOffset + ((k + 8) % 16);
                placement[n][out + k] = static_cast<std::uint8_t>(from);
            }
            out += w;
        }
        // Reaching a throw during constant evaluation stops the build, so a row whose widths do
        // not add up to its run length cannot compile. Only the total is checked: a wrong offset
        // of the right width passes.
        if (out != n) throw "a literal routine does not cover its run length";
    }
    return placement;
}

constexpr Placement placement = buildPlacement();

bool fits(std::size_t size, std::size_t index, std::size_t count) {
    // Compares by subtraction because index + count could wrap around. With size 10 and index 4,
    // counts up to 6 fit.
    return index <= size && count <= size - index;
}

}  // namespace

// Source and destination must not overlap: bytes are read out of order, so a write could destroy
// one that is still needed.
void CopyLiteralRun(std::span<const std::uint8_t> source, std::size_t sourceIndex,
                    std::span<std::uint8_t> destination, std::size_t destinationIndex, std::size_t count) {
    // Both ranges are checked before the first write, so a refused run leaves the destination
    // untouched. A count of 0 at the very end of a span is accepted.
    if (!fits(source.size(), sourceIndex, count) || !fits(destination.size(), destinationIndex, count)) {
        throw IndexOutOfRangeException();
    }
    const std::uint8_t* from = source.data() + sourceIndex;
    std::uint8_t* to = destination.data() + destinationIndex;

    // Whole 32-byte blocks: the four 8-byte groups in reverse order, bytes inside a group kept.
    for (; count >= 32; count -= 32, from += 32, to += 32) {
        // Output bytes 0 to 7 come from source bytes 24 to 31, and the last eight from 0 to 7.
        for (std::size_t group = 0; group < 4; ++group) {
            for (std::size_t k = 0; k < 8; ++k) to[group * 8 + k] = from[(3 - group) * 8 + k];
        }
    }
    // At most 31 bytes are left, so the count is a valid row. A run of 38 is one block and then
    // row 6; a run of 64 ends with row 0 and copies nothing more.
    const auto& offsets = placement[count];
    for (std::size_t k = 0; k < count; ++k) to[k] = from[offsets[k]];
}

}  // namespace Draftel::IO::DWG::AC21
