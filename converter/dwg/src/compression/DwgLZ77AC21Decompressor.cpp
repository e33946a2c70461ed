/*
 * Expands one range of AC21 LZ77 data into a buffer provided by the caller and returns how many
 * bytes were written. The run alternates between literal bytes taken from the source and matches
 * copied from earlier output. opCode_ and length_ carry the state between the methods: the last
 * byte of a match instruction stays in opCode_, and its low three bits give the length of the next
 * literal run. The run stops when the source range is used up, not at an end code, so the result
 * may be smaller than the output buffer.
 */
#include "draftel/dwg/compression/DwgLZ77AC21Decompressor.h"

#include <string>

#include "draftel/Exceptions/DwgException.h"
#include "draftel/dwg/r2007/LiteralCopy.h"

namespace Draftel::IO::DWG {
namespace {

using Exceptions::DwgException;

// One decompression run over the compressed range of the source.
class Run {
public:
    Run(std::span<const std::uint8_t> source, std::span<std::uint8_t> output) : source_(source), output_(output) {}

    std::size_t Execute() {
        opCode_ = next();
        // A range of one byte holds an opcode with nothing to apply it to, so it yields no output.
        if (index_ >= source_.size()) return 0;
        if ((opCode_ >> 4) == 2) {
            skip(3);
            length_ = source_[index_ - 1] & 0x07;
        }
        while (index_ < source_.size()) {
            // With no short count left by the previous instruction, opCode_ itself encodes the run
            // length.
            if (length_ == 0) readLiteralLength();
            copyLiterals();
            if (index_ >= source_.size()) break;
            copyDecompressedChunks();
        }
        return written_;
    }

private:
    std::uint32_t next() {
        if (index_ >= source_.size()) {
            throw DwgException("Compressed data ends inside an instruction");
        }
        return source_[index_++];
    }

    void skip(std::size_t count) {
        // index_ never passes source_.size(), so this subtraction cannot wrap.
        if (count > source_.size() - index_) {
            throw DwgException("Compressed data ends inside an instruction");
        }
        index_ += count;
    }

    // Every extension step consumes source bytes, so the length stays within 64 bits.
    void readLiteralLength() {
        length_ = std::uint64_t{opCode_} + 8;
        // 0x17 is opcode 0x0F plus 8, the one value that announces extension bytes. Opcode 0x0F
        // followed by 0x05 gives 23 + 5 = 28 literals; followed by 0xFF 0x10 0x00 it gives 23 +
        // 255 + 16 = 294.
        if (length_ != 0x17) return;
        const std::uint32_t b = next();
        length_ += b;
        if (b != 0xFF) return;
        std::uint32_t word;
        do {
            // Low byte first. The two reads stand in separate statements because a single
            // expression would leave their order unspecified.
            word = next();
            word |= next() << 8;
            length_ += word;
        } while (word == 0xFFFF);
    }

    void copyLiterals() {
        if (length_ > source_.size() - index_) {
            throw DwgException("Compressed data ends inside a literal run of " + std::to_string(length_) + " bytes");
        }
        reserveOutput(length_);
        AC21::CopyLiteralRun(source_, index_, output_, written_, length_);
        index_ += length_;
        written_ += length_;
    }

    void reserveOutput(std::uint64_t count) const {
        if (count > output_.size() - written_) {
            throw DwgException("Compressed data expands beyond its declared size of " +
                               std::to_string(output_.size()) + " bytes");
        }
    }

    // Copies back-references until a literal run is due (its length in length_, or 0 when the next
    // opcode gives it) or the data ends.
    void copyDecompressedChunks() {
        length_ = 0;
        // Directly after a literal run an opcode with high nibble 0 is a match, so it goes to
        // readInstructions without the test made in the loop below.
        opCode_ = next();
        readInstructions();
        while (true) {
            copyMatch();
            length_ = opCode_ & 0x07;
            if (length_ != 0) return;
            if (index_ >= source_.size()) return;
            opCode_ = next();
            // After a match, high nibble 0 starts a literal run instead. The match form that
            // normally has this nibble is therefore written with 0xF here, and clearing the nibble
            // leads it to case 0.
            if ((opCode_ >> 4) == 0) return;
            if ((opCode_ >> 4) == 0x0F) opCode_ &= 0x0F;
            readInstructions();
        }
    }

    void readInstructions() {
        const std::uint32_t op = opCode_;
        switch (op >> 4) {
            case 0: {
                const std::uint32_t b1 = next();
                const std::uint32_t b2 = next();
                length_ = (op & 0x0F) + 0x13 + ((b2 >> 3) & 0x10);
                sourceOffset_ = ((b2 & 0x78) << 5) + b1 + 1;
                opCode_ = b2;
                break;
            }
            case 1: {
                const std::uint32_t b1 = next();
                const std::uint32_t b2 = next();
                // Example: 0x12 0x05 0x0B gives length 2 + 3 = 5, distance 256 + 5 + 1 = 262, and
                // 3 literals to follow.
                length_ = (op & 0x0F) + 3;
                sourceOffset_ = ((b2 & 0xF8) << 5) + b1 + 1;
                opCode_ = b2;
                break;
            }
            case 2: {
                const std::uint32_t b1 = next();
                const std::uint32_t b2 = next();
                const std::uint32_t b3 = next();
                if ((op & 0x08) == 0) {
                    length_ = (op & 0x07) + (b3 & 0xF8);
                    sourceOffset_ = b1 + (b2 << 8);
                    opCode_ = b3;
                } else {
                    const std::uint32_t b4 = next();
                    length_ = (op & 0x07) + (b3 << 3) + ((b4 & 0xF8) << 8) + 0x100;
                    sourceOffset_ = b1 + (b2 << 8) + 1;
                    opCode_ = b4;
                }
                break;
            }
            default: {
                const std::uint32_t b1 = next();
                // Example: 0x52 0x0A gives length 5, distance 16 + 2 + 1 = 19, and 2 literals to
                // follow.
                length_ = op >> 4;
                sourceOffset_ = ((b1 & 0xF8) << 1) + (op & 0x0F) + 1;
                opCode_ = b1;
                break;
            }
        }
    }

    // Byte after byte in rising order, so a match longer than its distance repeats its first bytes.
    void copyMatch() {
        // Keeps `from` inside the output that this run has already written.
        if (sourceOffset_ > written_) {
            throw DwgException("Compressed data refers " + std::to_string(sourceOffset_) + " bytes back with only " +
                               std::to_string(written_) + " bytes written");
        }
        reserveOutput(length_);
        std::uint8_t* to = output_.data() + written_;
        const std::uint8_t* from = to - sourceOffset_;
        for (std::uint64_t k = 0; k < length_; ++k) to[k] = from[k];
        written_ += length_;
    }

    std::span<const std::uint8_t> source_;
    std::span<std::uint8_t> output_;
    std::size_t index_ = 0;
    std::size_t written_ = 0;
    std::uint32_t opCode_ = 0;
    std::uint64_t length_ = 0;
    std::uint64_t sourceOffset_ = 0;
};

}  // namespace

std::size_t DwgLZ77AC21Decompressor::Decompress(std::span<const std::uint8_t> source, std::size_t startIndex,
                                                std::size_t length, std::span<std::uint8_t> output) {
    // Compares by subtraction because startIndex + length could overflow.
    if (startIndex > source.size() || length > source.size() - startIndex) {
        throw DwgException("Compressed range of " + std::to_string(length) + " bytes at " +
                           std::to_string(startIndex) + " lies outside its buffer of " +
                           std::to_string(source.size()) + " bytes");
    }
    // An empty range has no first opcode, and Execute would throw on it.
    if (length == 0) return 0;
    return Run(source.subspan(startIndex, length), output).Execute();
}

}  // namespace Draftel::IO::DWG
