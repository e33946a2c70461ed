/*
 * Assembles proxy-graphics streams in memory, byte by byte, so that tests control exactly what a
 * reader gets. ProxyBytes appends values to a growing buffer, and ProxyStream uses one such buffer
 * for its framed commands. The header is only put in front when the bytes are requested, so
 * commands can still be added afterwards. The adding methods return the object itself, which lets
 * calls be chained in stream order.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "draftel/Entities/LwPolyline.h"
#include "draftel/math/Matrix4.h"
#include "draftel/math/XYZ.h"

// Builds proxy-graphics bytes by hand, little-endian, for the reader tests.
class ProxyBytes {
public:
    ProxyBytes& Int(std::int32_t value) {
        // The low byte goes first: 258 becomes 02 01 00 00, and -1 becomes four FF bytes.
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
        return *this;
    }
    ProxyBytes& Double(double value) {
        // The bit pattern is kept exactly, so 1.0 becomes six zero bytes followed by F0 3F.
        const auto bits = std::bit_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        return *this;
    }
    ProxyBytes& Point(double x, double y, double z) { return Double(x).Double(y).Double(z); }
    ProxyBytes& Byte(std::uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }
    ProxyBytes& Bytes(const std::vector<std::uint8_t>& values) {
        bytes_.insert(bytes_.end(), values.begin(), values.end());
        return *this;
    }
    // Raw bytes of a text, no terminator.
    ProxyBytes& Raw(const std::string& text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    ProxyBytes& Matrix(const Vexmath::Matrix4& matrix) {
        for (int i = 0; i < 16; ++i) Double(matrix[i]);
        return *this;
    }
    // The reference points into this builder, so it must not outlive it or be held across further
    // additions.
    const std::vector<std::uint8_t>& Data() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

// A lightweight polyline vertex with the given values.
inline Draftel::Entities::LwPolyline::Vertex LwVertex(double x, double y, double bulge = 0, double startWidth = 0,
                                                      double endWidth = 0, std::int32_t id = 0) {
    Draftel::Entities::LwPolyline::Vertex vertex(Vexmath::XY(x, y));
    vertex.Bulge = bulge;
    vertex.StartWidth = startWidth;
    vertex.EndWidth = endWidth;
    vertex.Id = id;
    return vertex;
}

// A whole stream: header, then each command framed with its exact size.
class ProxyStream {
public:
    ProxyStream& Command(std::int32_t type, const ProxyBytes& body = {}) {
        // The size counts its own four bytes and the four of the type, hence the 8: a body of one
        // point, 24 bytes, is framed as 32.
        commands_.Int(static_cast<std::int32_t>(body.Size() + 8)).Int(type).Bytes(body.Data());
        ++count_;
        return *this;
    }
    // A command with a size of the caller's choosing.
    ProxyStream& CommandWithSize(std::int32_t size, std::int32_t type, const ProxyBytes& body = {}) {
        // The size is not checked against the body, so a frame can claim more or less than it
        // holds. It still counts as one command.
        commands_.Int(size).Int(type).Bytes(body.Data());
        ++count_;
        return *this;
    }
    std::vector<std::uint8_t> Bytes() const { return BytesWithCount(count_); }
    std::vector<std::uint8_t> BytesWithCount(std::int32_t count) const {
        ProxyBytes all;
        // Only the count can be made to differ; the total is the real one, including the 8 header
        // bytes. Two commands of 32 bytes give 72.
        all.Int(static_cast<std::int32_t>(commands_.Size() + 8)).Int(count).Bytes(commands_.Data());
        return all.Data();
    }

private:
    ProxyBytes commands_;
    std::int32_t count_ = 0;
};
