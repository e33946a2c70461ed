#include "draftel/dwg/compression/DwgLZ77AC18Decompressor.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "draftel/Exceptions/DwgException.h"

namespace Draftel::IO::DWG {
namespace {

using Exceptions::DwgException;

constexpr std::uint8_t endCode = 0x11;

// One decompression run: a cursor over the compressed bytes and one over the output.
class Run {
public:
    Run(std::span<const std::uint8_t> source, std::span<std::uint8_t> output) : source_(source), output_(output) {}

    DwgLZ77AC18Decompressor::Result Execute() {
        std::uint32_t op = next();
        if (op > endCode) {
            op = copyLiterals(op - endCode);
        }
        if (op < 0x10) {
            op = copyLiterals(literalCount(op) + 3);
        }
        while (op != endCode) {
            op = matchAndLiterals(op);
        }
        return {read_, written_};
    }

private:
    __attribute__((always_inline)) std::uint8_t next() {
        if (read_ >= source_.size()) [[unlikely]] refuseEnd();
        return source_[read_++];
    }

    [[noreturn]] static void refuseEnd() { throw DwgException("Compressed data ends before its end code"); }

    // A length field that overflows its opcode bits: every 0x00 byte adds 255, the first other byte
    // ends it and is added too. Each 0x00 consumes a source byte, so the count stays within 64 bits.
    std::uint64_t extendedCount(std::uint64_t base) {
        std::uint64_t zeros = 0;
        std::uint8_t b;
        while ((b = next()) == 0) ++zeros;
        return base + b + 255 * zeros;
    }

    std::uint64_t literalCount(std::uint32_t op) {
        const std::uint64_t n = op & 0x0F;
        return n != 0 ? n : extendedCount(0x0F);
    }

    std::uint64_t compressedBytes(std::uint32_t op, std::uint32_t mask) {
        const std::uint64_t n = op & mask;
        return n != 0 ? n : extendedCount(mask);
    }

    // Copies `count` literal bytes and returns the byte after them, the next opcode.
    std::uint32_t copyLiterals(std::uint64_t count) {
        if (count > source_.size() - read_) {
            throw DwgException("Compressed data ends inside a literal run of " + std::to_string(count) + " bytes");
        }
        reserveOutput(count);
        std::memcpy(output_.data() + written_, source_.data() + read_, count);
        read_ += count;
        written_ += count;
        return next();
    }

    void reserveOutput(std::uint64_t count) const {
        if (count > output_.size() - written_) {
            throw DwgException("Compressed data expands beyond its declared size of " +
                               std::to_string(output_.size()) + " bytes");
        }
    }

    // Decodes the match of `op`, copies it and the literal run that follows; returns the next opcode.
    std::uint32_t matchAndLiterals(std::uint32_t op) {
        std::uint64_t length;
        std::uint64_t offset;
        std::uint32_t literalBits;
        if (op < 0x10) {
            throw DwgException("Invalid opcode 0x" + hex(op) + " in compressed data");
        } else if (op < 0x20) {
            length = compressedBytes(op, 0x07) + 2;
            const std::uint32_t b1 = next();
            const std::uint32_t b2 = next();
            offset = ((((op & 0x08) << 11) | (b1 >> 2) | (b2 << 6))) + 0x4000;
            literalBits = b1;
        } else if (op < 0x40) {
            length = compressedBytes(op, 0x1F) + 2;
            const std::uint32_t b1 = next();
            const std::uint32_t b2 = next();
            offset = ((b2 << 6) | (b1 >> 2)) + 1;
            literalBits = b1;
        } else {
            length = (op >> 4) - 1;
            const std::uint32_t b = next();
            offset = ((b << 2) | ((op >> 2) & 0x03)) + 1;
            literalBits = op;
        }
        copyMatch(length, offset);

        std::uint64_t literals = literalBits & 0x03;
        if (literals == 0) {
            op = next();
            if (op >= 0x10) return op;
            literals = literalCount(op) + 3;
        }
        return copyLiterals(literals);
    }

    // Repeats the last `offset` output bytes until `length` bytes are written; a match longer than
    // its offset thus repeats a pattern.
    void copyMatch(std::uint64_t length, std::uint64_t offset) {
        if (offset > written_) {
            throw DwgException("Compressed data refers " + std::to_string(offset) + " bytes back with only " +
                               std::to_string(written_) + " bytes written");
        }
        reserveOutput(length);
        std::uint8_t* to = output_.data() + written_;
        const std::uint8_t* from = to - offset;
        written_ += length;
        if (length <= shortMatch) {
            // Byte by byte, each copied byte may be one the match wrote itself: the same repetition as
            // the pieces below, without a call per piece.
            for (std::uint64_t k = 0; k < length; ++k) to[k] = from[k];
            return;
        }
        std::uint64_t remaining = length;
        while (remaining > 0) {
            const std::uint64_t piece = std::min(remaining, offset);
            std::memmove(to, from, piece);
            to += piece;
            remaining -= piece;
        }
    }

    // Matches up to this length are copied in a loop of their own; most are a few bytes long.
    static constexpr std::uint64_t shortMatch = 32;

    static std::string hex(std::uint32_t value) {
        static const char digits[] = "0123456789ABCDEF";
        return {digits[(value >> 4) & 0xF], digits[value & 0xF]};
    }

    std::span<const std::uint8_t> source_;
    std::span<std::uint8_t> output_;
    std::size_t read_ = 0;
    std::size_t written_ = 0;
};

}  // namespace

DwgLZ77AC18Decompressor::Result DwgLZ77AC18Decompressor::DecompressToDest(std::span<const std::uint8_t> source,
                                                                          std::span<std::uint8_t> output) {
    return Run(source, output).Execute();
}

std::vector<std::uint8_t> DwgLZ77AC18Decompressor::Decompress(std::span<const std::uint8_t> source,
                                                              std::size_t decompressedSize) {
    std::vector<std::uint8_t> output(decompressedSize);
    DecompressToDest(source, output);
    return output;
}

}  // namespace Draftel::IO::DWG
