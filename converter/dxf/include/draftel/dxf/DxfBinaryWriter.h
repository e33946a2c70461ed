#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "draftel/dxf/DxfStreamWriterBase.h"
#include "draftel/io/TextEncoding.h"

namespace Draftel::IO {

// The binary form of the stream: the sentinel, then per pair a 16-bit little-endian code and the value
// in its binary form. Chunks go out in pieces of at most 127 bytes, each after its own code, because
// one length byte cannot announce more than 255.
class DxfBinaryWriter : public DxfStreamWriterBase {
public:
    // "AutoCAD Binary DXF" CR LF 0x1A 0x00, written at once.
    static constexpr char Sentinel[] = "AutoCAD Binary DXF\r\n\x1A";
    static constexpr std::size_t SentinelLength = 22;

    DxfBinaryWriter(std::shared_ptr<std::ostream> stream, Vexutil::Text::EncodingPtr encoding);
    ~DxfBinaryWriter() override;

    void Close() override;
    void Flush() override;
    void Dispose() override;
    void BeginRecord() override;
    void EndRecord(bool keep) override;

protected:
    void writeDxfCode(int code) override;
    void writeValue(int code, const DxfStreamValue& value) override;

private:
    void writeBytes(const void* data, std::size_t size);
    void writeOut(const void* data, std::size_t size);
    template <typename T>
    void writeLittleEndian(T value);
    void writeText(const std::string& text);

    std::shared_ptr<std::ostream> stream_;
    Vexutil::Text::EncodingPtr encoding_;
    bool closed_ = false;
    // The bytes of the open record, held back until it ends.
    // The output of the open records, and where each of them starts in it, innermost last.
    std::string held_;
    std::vector<std::size_t> recordStarts_;
};

}  // namespace Draftel::IO
