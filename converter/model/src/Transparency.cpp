/*
 * Checks transparency percentages and converts them to and from a packed integer whose low byte is
 * an alpha value, 255 being opaque.
 */
#include "draftel/Transparency.h"

#include <string>

#include "draftel/Exceptions.h"

namespace Draftel {

namespace {
void checkTransparency(std::int16_t value) {
    // The two special values lie outside the 0 to 90 range and are let through first.
    if (value == -1 || value == 100) return;
    if (value < 0 || value > 90) {
        throw ArgumentOutOfRangeException("value", "Transparency must be in range from 0 to 90.", std::to_string(value));
    }
}
}  // namespace

Transparency::Transparency(std::int16_t value) {
    checkTransparency(value);
    value_ = value;
}

void Transparency::SetValue(std::int16_t value) {
    checkTransparency(value);
    value_ = value;
}

Transparency Transparency::FromAlphaValue(std::int32_t value) {
    const int alpha = value & 0xFF;
    // The fraction is cut off: alpha 127 gives 50.196 and so 50. Alpha 0 gives 100, which means
    // ByBlock, and alpha 10 gives 96, which is limited to 90.
    const auto t = static_cast<int>(100.0 - static_cast<double>(alpha) / 255.0 * 100.0);
    if (t == -1) return ByLayer;
    if (t == 100) return ByBlock;
    if (t < 0) return Transparency(0, Raw{});
    if (t > 90) return Transparency(90, Raw{});
    return Transparency(static_cast<std::int16_t>(t), Raw{});
}

std::int32_t Transparency::ToAlphaValue(Transparency transparency) {
    if (transparency.IsByBlock()) return 0x01000000;
    // 50 percent gives 127.5, cut to 127, and so 0x0200007F.
    const auto alpha = static_cast<std::int32_t>((100.0 - transparency.value_) * 255.0 / 100.0);
    return 0x02000000 + (alpha & 0xFF);
}

}  // namespace Draftel
