#pragma once

// Hand-made object records of an R2000 (AC1015) object stream: the bits of a record's main and handle
// streams are composed field by field, then framed with their size.

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "draftel/math/XYZ.h"

namespace records {

using Bytes = std::vector<std::uint8_t>;

class Bits {
public:
    void bit(bool value) { bits_.push_back(value); }
    void bits(std::uint64_t value, int count) {
        for (int i = count - 1; i >= 0; --i) bit(((value >> i) & 1) != 0);
    }
    void rc(std::uint8_t value) { bits(value, 8); }
    void rs(std::int16_t value) {
        rc(static_cast<std::uint8_t>(value & 0xFF));
        rc(static_cast<std::uint8_t>((static_cast<std::uint16_t>(value) >> 8) & 0xFF));
    }
    void rl(std::int32_t value) {
        for (int k = 0; k < 4; ++k) rc(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * k)));
    }
    void rd(double value) {
        std::uint64_t raw;
        std::memcpy(&raw, &value, sizeof raw);
        for (int k = 0; k < 8; ++k) rc(static_cast<std::uint8_t>(raw >> (8 * k)));
    }
    void bs(std::int16_t value) {
        if (value == 0) {
            bits(2, 2);
        } else if (value == 256) {
            bits(3, 2);
        } else if (value > 0 && value < 256) {
            bits(1, 2);
            rc(static_cast<std::uint8_t>(value));
        } else {
            bits(0, 2);
            rs(value);
        }
    }
    void bl(std::int32_t value) {
        if (value == 0) {
            bits(2, 2);
        } else if (value > 0 && value < 256) {
            bits(1, 2);
            rc(static_cast<std::uint8_t>(value));
        } else {
            bits(0, 2);
            rl(value);
        }
    }
    void bd(double value) {
        if (value == 0.0) {
            bits(2, 2);
        } else if (value == 1.0) {
            bits(1, 2);
        } else {
            bits(0, 2);
            rd(value);
        }
    }
    void point(const Vexmath::XYZ& p) {
        bd(p.X);
        bd(p.Y);
        bd(p.Z);
    }
    // DD equal to its default.
    void sameAsDefault() { bits(0, 2); }
    void tv(const std::string& text) {
        bs(static_cast<std::int16_t>(text.size()));
        for (const char c : text) rc(static_cast<std::uint8_t>(c));
    }
    // A handle reference: code and the value's bytes, most significant first.
    void h(std::uint8_t code, std::uint64_t value) {
        Bytes bytes;
        for (std::uint64_t v = value; v != 0; v >>= 8) bytes.insert(bytes.begin(), static_cast<std::uint8_t>(v & 0xFF));
        rc(static_cast<std::uint8_t>((code << 4) | bytes.size()));
        for (const auto b : bytes) rc(b);
    }

    std::size_t size() const { return bits_.size(); }
    void setRl(std::size_t at, std::int32_t value) {
        Bits patch;
        patch.rl(value);
        for (std::size_t i = 0; i < patch.size(); ++i) bits_[at + i] = patch.bits_[i];
    }
    void append(const Bits& other) { bits_.insert(bits_.end(), other.bits_.begin(), other.bits_.end()); }
    Bytes bytes() const {
        Bytes out((bits_.size() + 7) / 8, 0);
        for (std::size_t i = 0; i < bits_.size(); ++i) {
            if (bits_[i]) out[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
        }
        return out;
    }

private:
    std::vector<bool> bits_;
};

using Body = std::function<void(Bits& main, Bits& handles)>;

// One AC1015 record: MS size, then the object type, the RL of the main data's size in bits, the
// handle, no extended data, the body's main fields and then its handle fields.
inline Bytes record(std::int16_t type, std::uint64_t handle, const Body& body) {
    Bits main;
    main.bs(type);
    const std::size_t rlAt = main.size();
    main.rl(0);
    main.h(0, handle);
    main.bs(0);
    Bits handles;
    body(main, handles);
    main.setRl(rlAt, static_cast<std::int32_t>(main.size()));
    main.append(handles);
    const Bytes data = main.bytes();
    Bytes framed;
    framed.reserve(data.size() + 2);
    framed.push_back(static_cast<std::uint8_t>(data.size() & 0xFF));
    framed.push_back(static_cast<std::uint8_t>((data.size() >> 8) & 0x7F));
    for (const std::uint8_t byte : data) framed.push_back(byte);
    return framed;
}

// The common entity data of a model-space entity on layer `layer`, linked to its neighbours by handle
// (no links) or through `previous` and `next`.
inline void entityCommon(Bits& main, Bits& handles, std::uint64_t layer, bool noLinks = true,
                         std::uint64_t previous = 0, std::uint64_t next = 0) {
    main.bit(false);    // no graphics
    main.bits(2, 2);    // model space
    main.bl(0);         // reactors
    main.bit(noLinks);
    main.bs(256);       // colour by layer
    main.bd(1.0);       // line-type scale
    main.bits(0, 2);    // line type by layer
    main.bits(0, 2);    // plot style by layer
    main.bs(0);         // visible
    main.rc(29);        // line weight by layer
    handles.h(0, 0);    // no extension dictionary
    if (!noLinks) {
        handles.h(4, previous);
        handles.h(4, next);
    }
    handles.h(5, layer);
}

// The common data of a non-graphical object owned by `owner`.
inline void objectCommon(Bits& main, Bits& handles, std::uint64_t owner) {
    main.bl(0);  // reactors
    handles.h(4, owner);
    handles.h(3, 0);  // no extension dictionary
}

// An object stream of records placed after four filler bytes, with the map of their offsets.
struct ObjectStream {
    Bytes bytes{0xEE, 0xEE, 0xEE, 0xEE};
    std::map<std::uint64_t, std::int64_t> map;

    void add(std::uint64_t handle, const Bytes& framed) {
        map[handle] = static_cast<std::int64_t>(bytes.size());
        for (const std::uint8_t byte : framed) bytes.push_back(byte);
    }
};

}  // namespace records
