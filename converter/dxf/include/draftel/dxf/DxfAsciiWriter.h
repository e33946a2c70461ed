#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "draftel/dxf/DxfStreamWriterBase.h"
#include "draftel/io/TextEncoding.h"

namespace Draftel::IO {

// The text form of the stream: every code and value on a line of its own ending in CR LF, texts in
// the output encoding. Lines are gathered in a buffer of about 1024 characters before they are
// encoded and passed on.
class DxfAsciiWriter : public DxfStreamWriterBase {
public:
    DxfAsciiWriter(std::shared_ptr<std::ostream> stream, Vexutil::Text::EncodingPtr encoding);
    ~DxfAsciiWriter() override;

    // With a value, reals are written positionally with at most that many decimals.
    std::optional<int> DecimalPrecision;

    void Close() override;
    void Flush() override;
    void Dispose() override;
    void BeginRecord() override;
    void EndRecord(bool keep) override;

    // The code line: right-aligned in three columns below 100 ("  0", " 62"), plain from 100 on.
    static std::string CodeLine(int code);
    // The text of a real number in the round-trip layout or with the given precision.
    static std::string RealText(double value, const std::optional<int>& decimalPrecision);

protected:
    void writeDxfCode(int code) override;
    void writeValue(int code, const DxfStreamValue& value) override;
    void writeReal(int code, double value) override;
    void writeText(int code, std::string_view text) override;
    void writeInteger(int code, std::int64_t value) override;
    void writeUnsigned(int code, std::uint64_t value) override;

private:
    void writeLine(std::string_view line);
    // Room for `size` more characters in the buffer: where they go.
    char* room(std::size_t size);
    char* makeRoom(std::size_t size);
    // Ends the pair whose last value character is before `end`.
    void endPair(char* end);
    void pushBuffer();

    std::shared_ptr<std::ostream> stream_;
    Vexutil::Text::EncodingPtr encoding_;
    // The lines not yet passed on: the first used_ bytes of the storage, which only grows.
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    // Where each open record starts in the buffer, innermost last; the buffer is not passed on while
    // one is open.
    std::vector<std::size_t> recordStarts_;
    bool closed_ = false;
    // Whether the encoding passes ASCII through unchanged, and whether the buffer holds only ASCII:
    // then it goes out as it is.
    bool asciiTransparent_ = false;
    bool bufferIsAscii_ = true;
};

}  // namespace Draftel::IO
