/*
 * Sets the style of multilines and unpacks the binary data of OLE frames. For a frame the stored
 * chunks are joined, then a bounded reader walks the header to pick out two corners and the
 * embedded object's bytes. Data that is too short or has a negative size ends in a warning, not in
 * a failed build.
 */
#include "draftel/dwg/templates/CadModelerTemplates.h"

#include <cstring>
#include <stdexcept>

#include "draftel/Objects/MLineStyle.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

void CadMLineTemplate::build(CadDocumentBuilder& builder) {
    CadEntityTemplate::build(builder);
    std::shared_ptr<Objects::MLineStyle> style;
    if (builder.TryGetCadObject(MLineStyleHandle, style)) Object()->SetStyle(style);
}

namespace {

// Little-endian reads over the frame data that refuse to run past its end.
class OleHeaderReader {
public:
    explicit OleHeaderReader(const std::vector<std::uint8_t>& data) : data_(data) {}

    void skip(std::size_t count) {
        need(count);
        position_ += count;
    }
    double real() {
        need(8);
        std::uint64_t raw = 0;
        // Byte k is shifted by 8 * k bits, so the result does not depend on the byte order of the
        // machine. Six zero bytes followed by F0 3F give 1.0.
        for (int k = 0; k < 8; ++k) raw |= static_cast<std::uint64_t>(data_[position_ + k]) << (8 * k);
        position_ += 8;
        double value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    Vexmath::XYZ read3Double() {
        const double x = real();
        const double y = real();
        const double z = real();
        return {x, y, z};
    }
    // Reads a number from the first four bytes but moves on by eight: 2C 01 00 00 and any four
    // bytes after it give 300.
    std::int32_t lowInt32() {
        need(8);
        std::uint32_t raw = 0;
        for (int k = 0; k < 4; ++k) raw |= static_cast<std::uint32_t>(data_[position_ + k]) << (8 * k);
        position_ += 8;
        return static_cast<std::int32_t>(raw);
    }
    std::vector<std::uint8_t> bytes(std::int32_t count) {
        // Checked before the cast, which would turn a negative count into a huge unsigned one.
        if (count < 0) throw std::out_of_range("negative object size");
        need(static_cast<std::size_t>(count));
        std::vector<std::uint8_t> out(data_.begin() + static_cast<std::ptrdiff_t>(position_),
                                      data_.begin() + static_cast<std::ptrdiff_t>(position_ + count));
        position_ += static_cast<std::size_t>(count);
        return out;
    }

private:
    void need(std::size_t count) const {
        // position_ moves only after this check has passed, so it stays within the size and the
        // subtraction can't wrap.
        if (count > data_.size() - position_) throw std::out_of_range("OLE frame data ends early");
    }

    // Held by reference, so the vector must outlive the reader and keep its content while it is
    // read.
    const std::vector<std::uint8_t>& data_;
    std::size_t position_ = 0;
};

}  // namespace

void CadOle2FrameTemplate::build(CadDocumentBuilder& builder) {
    CadEntityTemplate::build(builder);
    const auto frame = Object();
    if (!Chunks.empty()) {
        std::vector<std::uint8_t> joined;
        // Chunks are joined in stored order; without chunks, data already on the frame is used.
        for (const auto& chunk : Chunks) joined.insert(joined.end(), chunk.begin(), chunk.end());
        frame->BinaryData = std::move(joined);
    }
    if (!frame->BinaryData || frame->BinaryData->empty()) return;

    try {
        OleHeaderReader header(*frame->BinaryData);
        header.skip(2);
        frame->UpperLeftCorner = header.read3Double();
        // This point and the one after the lower right corner are read only to move past them.
        header.read3Double();
        frame->LowerRightCorner = header.read3Double();
        header.read3Double();
        header.skip(4 + 32 + 2 + 8);
        // The size sits at offset 144: 2 bytes, four points of 24 bytes, then 46 skipped bytes. It
        // takes 8 bytes, so the object's data starts at 152.
        const std::int32_t size = header.lowInt32();
        frame->OleData = header.bytes(size);
    } catch (const std::exception&) {
        // Corners read before the failure stay on the frame, as does the joined data.
        builder.Notify("Error reading OLE2 Frame data for handle " + std::to_string(frame->Handle()),
                       NotificationType::Warning);
    }
}

}  // namespace Draftel::IO::Templates
