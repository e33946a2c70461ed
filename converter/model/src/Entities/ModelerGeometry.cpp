/*
 * Reads the ACIS data of solids and surfaces as binary or text, prints their identifiers, and
 * describes the surface kinds as DXF classes. GetAcisText relies on IsBinaryAcisData, so the
 * signature decides alone which form the data has.
 */
#include "draftel/Entities/ModelerGeometry.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "draftel/Entities/Surface.h"

namespace Draftel::Entities {

namespace {
constexpr std::string_view binarySignature = "ACIS BinaryFile";
}  // namespace

// The first three groups are stored with the lowest byte first and are printed reversed, the rest
// in order: bytes 00 to 0f give 03020100-0504-0706-0809-0a0b0c0d0e0f. The buffer holds 32 digits,
// 4 hyphens and the closing zero.
std::string Guid::ToString() const {
    const auto& b = Bytes;
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[3], b[2],
                  b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

bool ModelerGeometry::IsBinaryAcisData() const {
    // The size test keeps the comparison from reading past the end of data shorter than the 15
    // characters of the signature.
    if (!AcisData || AcisData->size() < binarySignature.size()) return false;
    return std::equal(binarySignature.begin(), binarySignature.end(), AcisData->begin(),
                      [](char expected, std::uint8_t actual) { return static_cast<std::uint8_t>(expected) == actual; });
}

std::optional<std::string> ModelerGeometry::GetAcisText() const {
    if (!AcisData || AcisData->empty() || IsBinaryAcisData()) return std::nullopt;
    // ASCII: a byte above 127 is no character of the text.
    std::string text;
    text.reserve(AcisData->size());
    // One character per byte keeps the text as long as the data; a byte 0xE9 becomes a question
    // mark.
    for (std::uint8_t byte : *AcisData) text.push_back(byte < 0x80 ? static_cast<char>(byte) : '?');
    return text;
}

namespace {
// The surface kinds differ in their two names and the proxy flags, which are 0 or 0xFFF; the other
// values are the same for all.
std::shared_ptr<Classes::DxfClass> surfaceClass(const char* dxfName, const char* cppName, std::uint16_t proxyFlags) {
    // DwgVersion 26 names no drawing version; it is kept as the number.
    return Classes::MakeDxfClass(dxfName, cppName, nullptr, proxyFlags, true, 26, 0);
}
}  // namespace

std::shared_ptr<Classes::DxfClass> Surface::GetDxfClass() const {
    return surfaceClass("SURFACE", "AcDbSurface", 0xFFF);
}
std::shared_ptr<Classes::DxfClass> ExtrudedSurface::GetDxfClass() const {
    return surfaceClass("EXTRUDEDSURFACE", "AcDbExtrudedSurface", 0);
}
std::shared_ptr<Classes::DxfClass> LoftedSurface::GetDxfClass() const {
    return surfaceClass("LOFTEDSURFACE", "AcDbLoftedSurface", 0);
}
std::shared_ptr<Classes::DxfClass> NurbSurface::GetDxfClass() const {
    return surfaceClass("NURBSURFACE", "AcDbNurbSurface", 0xFFF);
}
std::shared_ptr<Classes::DxfClass> PlaneSurface::GetDxfClass() const {
    return surfaceClass("PLANESURFACE", "AcDbPlaneSurface", 0xFFF);
}
std::shared_ptr<Classes::DxfClass> RevolvedSurface::GetDxfClass() const {
    return surfaceClass("REVOLVEDSURFACE", "AcDbRevolvedSurface", 0);
}
std::shared_ptr<Classes::DxfClass> SweptSurface::GetDxfClass() const {
    return surfaceClass("SWEPTSURFACE", "AcDbSweptSurface", 0);
}

}  // namespace Draftel::Entities
