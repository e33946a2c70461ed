/*
 * Declares functions that append one command's body to a ProxyByteWriter. By the time they run,
 * the writer already holds the command's type, and the caller adds the size in front afterwards,
 * so a body carries neither. The code-page text forms take an encoding, while the Unicode ones
 * need none.
 */
#pragma once

#include "ProxyByteWriter.h"
#include "draftel/ACadVersion.h"
#include "draftel/dxf/ProxyGraphics/ProxyPrimitives.h"
#include "draftel/io/TextEncoding.h"

// The body encoders of the proxy-graphics writer, the counterparts of the reader's decoders.
namespace Draftel::IO::ProxyGraphics {

void WritePaddedString(ProxyByteWriter& out, const std::string& text, const Vexutil::Text::EncodingPtr& encoding);
void WritePaddedUnicodeString(ProxyByteWriter& out, const std::string& text);

void WriteText(ProxyByteWriter& out, const Entities::ProxyGraphics::ProxyText& text, const Vexutil::Text::EncodingPtr& encoding);
void WriteText2(ProxyByteWriter& out, const Entities::ProxyGraphics::ProxyText2& text, const Vexutil::Text::EncodingPtr& encoding);
void WriteUnicodeText(ProxyByteWriter& out, const Entities::ProxyGraphics::ProxyUnicodeText& text);
void WriteUnicodeText2(ProxyByteWriter& out, const Entities::ProxyGraphics::ProxyUnicodeText2& text);

void WriteMesh(ProxyByteWriter& out, const Entities::ProxyGraphics::ProxyMesh& mesh);
void WriteShell(ProxyByteWriter& out, const Entities::ProxyGraphics::ProxyShell& shell);

// The version is needed because the polyline is bit-coded and its points are laid out differently
// from one drawing version to another.
void WriteLwPolyline(ProxyByteWriter& out, const Entities::ProxyGraphics::ProxyLwPolyine& record, ACadVersion version,
                     const Vexutil::Text::EncodingPtr& encoding);

}  // namespace Draftel::IO::ProxyGraphics
