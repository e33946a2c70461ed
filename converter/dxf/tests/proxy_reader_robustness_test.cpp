/*
 * Damages a valid proxy graphics block systematically and checks that decoding it ends either
 * normally or in a Draftel::Exception. richBlock builds the block through the writer, so the tests
 * follow the format without a stored sample. One test cuts the block at each shorter length, the
 * other overwrites one byte at a time, and both pass the result to readOrFailCleanly. What the
 * reader returns for damaged input is not compared with anything.
 */
#include <gtest/gtest.h>

#include "ProxyStreamBuilder.h"
#include "draftel/dxf/ProxyGraphics/ProxyGeometryReader.h"
#include "draftel/dxf/ProxyGraphics/ProxyGeometryWriter.h"

using namespace Draftel::Entities::ProxyGraphics;
using Draftel::ACadVersion;
using Draftel::IO::ProxyGraphics::ProxyGeometryList;
using Draftel::IO::ProxyGraphics::ProxyGeometryReader;
using Draftel::IO::ProxyGraphics::ProxyGeometryWriter;

namespace {

std::shared_ptr<Draftel::Entities::LwPolyline> lightweightPolyline() {
    auto polyline = std::make_shared<Draftel::Entities::LwPolyline>();
    // The first vertex carries values beyond its location and the other two do not, so the
    // bit-coded entity mixes set and default values.
    polyline->Vertices = {LwVertex(0, 0, 0.5, 1, 1, 7), LwVertex(3, 4), LwVertex(5, 6)};
    return polyline;
}

// A block with every kind that has counts, strings or bit-coded parts.
std::vector<std::uint8_t> richBlock() {
    ProxyGeometryList list;
    auto polyline = std::make_unique<ProxyPolyline>();
    polyline->Points = {{0, 0, 0}, {1, 2, 3}};
    list.push_back(std::move(polyline));
    auto mesh = std::make_unique<ProxyMesh>();
    mesh->RowCount = 2;
    mesh->ColumnCount = 2;
    // A 2 x 2 mesh has four edges, one face and four vertices, so these three lists have just the
    // length their kind needs.
    mesh->EdgeTraits.emplace().Colors() = {1, 2, 3, 4};
    mesh->FaceTraits.emplace().Normals() = {{0, 0, 1}};
    mesh->VertexTraits.emplace().Normals = std::vector<Vexmath::XYZ>(4);
    list.push_back(std::move(mesh));
    auto shell = std::make_unique<ProxyShell>();
    shell->Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    shell->Faces = {{0, 1, 2}, {2, 1}};
    shell->EdgeTraits.emplace().LayerHandles() = {5};
    list.push_back(std::move(shell));
    auto text2 = std::make_unique<ProxyText2>();
    text2->Text = "abcde";
    text2->FontFilename = std::string("f");  // assigned from a string: GCC 12 at -O3 warns falsely on a one-letter literal
    list.push_back(std::move(text2));
    auto unicode2 = std::make_unique<ProxyUnicodeText2>();
    unicode2->Text = "xyz";
    unicode2->FontDescriptor.emplace().Typeface = std::string("T");
    list.push_back(std::move(unicode2));
    auto clip = std::make_unique<ProxyPushClip>();
    clip->ClipBoundary = {{0, 0}, {1, 0}, {1, 1}};
    list.push_back(std::move(clip));
    auto lw = std::make_unique<ProxyLwPolyine>();
    lw->Entity = lightweightPolyline();
    list.push_back(std::move(lw));
    list.push_back(std::make_unique<ProxyPopModelTransform>());
    return ProxyGeometryWriter::WriteGeometries(ACadVersion::AC1018, nullptr, list);
}

// Reading may fail only with the converter's own errors, and never outside the buffer (the
// sanitizer build watches for that).
void readOrFailCleanly(const std::vector<std::uint8_t>& bytes) {
    // An exact-size copy so that a read one past the end is caught.
    const auto exact = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), exact.get());
    // The handler drops notifications, since damaged input may raise them. An exception that is
    // not a Draftel::Exception leaves this function and fails the running test.
    const ProxyGeometryReader reader(ACadVersion::AC1018, nullptr, [](const void*, const Draftel::NotificationEventArgs&) {});
    try {
        reader.ReadGeometries(std::span<const std::uint8_t>(exact.get(), bytes.size()));
    } catch (const Draftel::Exception&) {
    }
}

TEST(ProxyReaderRobustness, EveryTruncationFailsCleanly) {
    const auto block = richBlock();
    // The untouched block must first decode to its eight records, or the cut ones would prove
    // little. A record added to richBlock needs this count raised too.
    ASSERT_EQ(ProxyGeometryReader(ACadVersion::AC1018, nullptr).ReadGeometries(block).size(), 8u);
    for (std::size_t length = 0; length < block.size(); ++length) {
        SCOPED_TRACE(length);
        readOrFailCleanly(std::vector<std::uint8_t>(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(length)));
    }
}

TEST(ProxyReaderRobustness, EveryCorruptedByteFailsCleanly) {
    const auto block = richBlock();
    for (std::size_t offset = 0; offset < block.size(); ++offset) {
        // In the top byte of a little-endian 32-bit count of 2, 0x80 makes the number negative and
        // 0x7F makes it 2130706434. The small values change types and short counts instead.
        for (std::uint8_t value : {0x00, 0x01, 0x07, 0x7F, 0x80, 0xFF}) {
            SCOPED_TRACE(offset);
            auto corrupted = block;
            corrupted[offset] = value;
            readOrFailCleanly(corrupted);
        }
    }
}

}  // namespace
