#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "draftel/ACadVersion.h"
#include "draftel/Notification.h"
#include "draftel/dxf/ProxyGraphics/ProxyGraphicsFormatException.h"
#include "draftel/dxf/ProxyGraphics/ProxyPrimitives.h"
#include "draftel/io/TextEncoding.h"

namespace Draftel::IO::ProxyGraphics {

using ProxyGeometryList = std::vector<std::unique_ptr<Entities::ProxyGraphics::IProxyGeometry>>;

// Decodes a proxy-graphics byte block (little-endian: int32 total, int32 command count, then
// commands of int32 size, int32 type and body) into primitives, in stream order.
//
// The bytes come from the drawing, so nothing in them is trusted: each command is decoded inside
// the window its size declares, counts are checked against the bytes left before anything is
// allocated, and strings end inside their command. A command that does not fit its window or holds
// an impossible value is left out with a Warning and decoding goes on after its declared size;
// commands of kinds without a decoder are skipped silently. A block whose framing is broken (header
// or command header cut short, a size below 8 or past the end) raises EndOfStreamException or
// ProxyGraphicsFormatException and yields nothing; the caller keeps no primitives of it.
class ProxyGeometryReader {
public:
    // `version` selects the bit coding of lightweight polylines; `encoding` decodes the code-page
    // strings (Windows-1252 when null); `onNotification` receives the Warnings of skipped commands.
    ProxyGeometryReader(ACadVersion version, Vexutil::Text::EncodingPtr encoding,
                        NotificationEventHandler onNotification = {});

    ProxyGeometryList ReadGeometries(std::span<const std::uint8_t> data) const;

    // ReadGeometries for one entity's block, contained: a block that fails yields no primitives and
    // a Warning naming `owner` (for example the entity's handle), and never ends the conversion.
    ProxyGeometryList TryReadGeometries(std::span<const std::uint8_t> data, const std::string& owner) const;

private:
    void notifySkipped(std::int64_t index, std::int32_t type, std::int64_t offset, const std::exception& error) const;

    ACadVersion version_;
    Vexutil::Text::EncodingPtr encoding_;
    NotificationEventHandler onNotification_;
};

}  // namespace Draftel::IO::ProxyGraphics
