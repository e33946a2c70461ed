/*
 * Splits a proxy-graphics block into commands and turns each into a primitive. Two integers open
 * the block, then each command states its size and type, and its body is decoded through a window
 * of its own. Damaged framing aborts the whole read, while a body that fails to decode costs just
 * that command and raises a warning. TryReadGeometries wraps this and turns an abort into one
 * warning and an empty list.
 */
#include "draftel/dxf/ProxyGraphics/ProxyGeometryReader.h"

#include <string>

#include "ProxyByteCursor.h"
#include "ProxyCommandDecoding.h"

namespace Draftel::IO::ProxyGraphics {

namespace {

// A command opens with two 4-byte integers, its size and its type, and the size counts both.
constexpr std::int64_t commandHeaderBytes = 8;

}  // namespace

// A null encoding falls back to Windows-1252, so the decoding context is filled on either path.
ProxyGeometryReader::ProxyGeometryReader(ACadVersion version, Vexutil::Text::EncodingPtr encoding,
                                         NotificationEventHandler onNotification)
    : version_(version),
      encoding_(encoding ? std::move(encoding) : Vexutil::Text::TextEncoding::Windows1252()),
      onNotification_(std::move(onNotification)) {}

ProxyGeometryList ProxyGeometryReader::ReadGeometries(std::span<const std::uint8_t> data) const {
    ProxyGeometryList geometries;
    ProxyByteCursor stream(data);
    stream.ReadInt();  // total size: the commands' own sizes are what frames them
    const std::int32_t commandCount = stream.ReadInt();
    const ProxyDecodingContext context{version_, encoding_};

    // Every command consumes at least its 8-byte header, so a huge count runs out of data quickly.
    for (std::int32_t index = 0; index < commandCount; ++index) {
        // Taken before the header is read, so messages point at the command's first byte.
        const std::int64_t offset = stream.Position();
        const std::int64_t size = stream.ReadInt();
        const std::int32_t type = stream.ReadInt();
        const std::int64_t bodyLength = size - commandHeaderBytes;
        // A size of 12 leaves a 4-byte body and a size of 8 an empty one; 7 or less cannot be
        // framed, and the next command could not be found.
        if (bodyLength < 0) {
            throw ProxyGraphicsFormatException("Proxy graphics command " + std::to_string(index) + " at offset " +
                                               std::to_string(offset) + " declares " + std::to_string(size) +
                                               " bytes, fewer than its own header.");
        }
        if (bodyLength > stream.Remaining()) {
            throw ProxyGraphicsFormatException("Proxy graphics command " + std::to_string(index) + " at offset " +
                                               std::to_string(offset) + " declares " + std::to_string(size) +
                                               " bytes, more than the " + std::to_string(stream.Remaining() + 8) +
                                               " left.");
        }
        // The window is taken before decoding, so the stream already stands at the next command
        // even if this body fails or is not read to its end.
        ProxyByteCursor body = stream.TakeWindow(bodyLength);
        try {
            if (auto geometry = DecodeCommand(type, body, context)) geometries.push_back(std::move(geometry));
        } catch (const NotSupportedException&) {
            throw;  // a drawing version without a bit reader fails every polyline alike
        } catch (const Exception& error) {
            // Must be called from inside a handler, since notifySkipped attaches
            // std::current_exception to the warning.
            notifySkipped(index, type, offset, error);
        }
    }
    return geometries;
}

ProxyGeometryList ProxyGeometryReader::TryReadGeometries(std::span<const std::uint8_t> data,
                                                         const std::string& owner) const {
    try {
        return ReadGeometries(data);
    } catch (const Exception& error) {
        if (onNotification_) {
            onNotification_(this, NotificationEventArgs("The proxy graphics of " + owner +
                                                            " could not be read and were left out: " + error.what(),
                                                        NotificationType::Warning, std::current_exception()));
        }
        // Commands decoded before the failure are lost too, because the list is local to
        // ReadGeometries.
        return {};
    }
}

void ProxyGeometryReader::notifySkipped(std::int64_t index, std::int32_t type, std::int64_t offset,
                                        const std::exception& error) const {
    if (!onNotification_) return;
    onNotification_(this, NotificationEventArgs("Proxy graphics command " + std::to_string(index) + " of type " +
                                                    std::to_string(type) + " at offset " + std::to_string(offset) +
                                                    " could not be decoded and was skipped: " + error.what(),
                                                NotificationType::Warning, std::current_exception()));
}

}  // namespace Draftel::IO::ProxyGraphics
