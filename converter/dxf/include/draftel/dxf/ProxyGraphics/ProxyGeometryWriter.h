#pragma once

#include <cstdint>
#include <vector>

#include "draftel/ACadVersion.h"
#include "draftel/dxf/ProxyGraphics/ProxyGeometryReader.h"
#include "draftel/io/TextEncoding.h"

namespace Draftel::IO::ProxyGraphics {

// Encodes primitives into a proxy-graphics byte block that ProxyGeometryReader decodes back into
// equal primitives. Trait lists are written with exactly the count their mesh or shell implies
// (cut or padded with zeros), handles as their low 32 bits. A record of a type the writer does not
// know is left out, and out of the command count.
class ProxyGeometryWriter {
public:
    // `version` selects the bit coding of lightweight polylines (a version without a bit writer
    // fails the call when one is present); `encoding` encodes code-page strings (UTF-8 when null).
    static std::vector<std::uint8_t> WriteGeometries(ACadVersion version, const Vexutil::Text::EncodingPtr& encoding,
                                                     const ProxyGeometryList& geometries);
};

}  // namespace Draftel::IO::ProxyGraphics
