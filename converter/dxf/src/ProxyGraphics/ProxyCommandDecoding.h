#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ProxyByteCursor.h"
#include "draftel/ACadVersion.h"
#include "draftel/dxf/ProxyGraphics/ProxyGraphicsFormatException.h"
#include "draftel/dxf/ProxyGraphics/ProxyPrimitives.h"
#include "draftel/io/TextEncoding.h"

// The body decoders of the proxy-graphics reader. Each reads one command body from a cursor bounded
// to that command and throws when the body is short or holds an impossible value.
namespace Draftel::IO::ProxyGraphics {

struct ProxyDecodingContext {
    ACadVersion Version;
    Vexutil::Text::EncodingPtr Encoding;
};

// The primitive of a command, or null for a kind that has no decoder.
std::unique_ptr<Entities::ProxyGraphics::IProxyGeometry> DecodeCommand(std::int32_t type, ProxyByteCursor& body,
                                                                       const ProxyDecodingContext& context);

// A code-page string: bytes up to a zero byte, then padding to a multiple of 4 bytes.
std::string ReadPaddedString(ProxyByteCursor& body, const Vexutil::Text::EncodingPtr& encoding);
// A UTF-16LE string: units up to a zero unit, then 2 bytes of padding when the unit count is even.
std::string ReadPaddedUnicodeString(ProxyByteCursor& body);

std::unique_ptr<Entities::ProxyGraphics::IProxyGeometry> DecodeMesh(ProxyByteCursor& body);
std::unique_ptr<Entities::ProxyGraphics::IProxyGeometry> DecodeShell(ProxyByteCursor& body);
std::unique_ptr<Entities::ProxyGraphics::IProxyGeometry> DecodeLwPolyline(ProxyByteCursor& body, ACadVersion version);

}  // namespace Draftel::IO::ProxyGraphics
