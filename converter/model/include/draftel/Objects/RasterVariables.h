/*
 * Keeps two separate sets of drawing-wide display settings, one for raster images and one for
 * wipeouts. Both are plain data with defaults and share no state, so changing the frame setting of
 * one leaves the other alone.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Objects/NonGraphicalObject.h"

namespace Draftel::Objects {

// The numbers are given explicitly because they are the stored form; keep them when adding names.
enum class ImageDisplayQuality : std::int32_t { Draft = 0, High = 1 };

enum class ImageUnits : std::int16_t {
    Unitless = 0,
    Millimeters = 1,
    Centimeters = 2,
    Meters = 3,
    Kilometers = 4,
    Inches = 5,
    Feet = 6,
    Yards = 7,
    Miles = 8,
};

// How the drawing displays its raster images.
class RasterVariables : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(RasterVariables)

public:
    RasterVariables() = default;
    RasterVariables(const RasterVariables&) = default;

    std::int32_t ClassVersion = 0;
    bool IsDisplayFrameShown = false;
    ImageDisplayQuality DisplayQuality = ImageDisplayQuality::High;
    // Unitless by default, so no real-world length is implied until a unit is chosen.
    ImageUnits Units = ImageUnits::Unitless;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
};

// Whether the drawing shows the frames of its wipeouts.
class WipeoutVariables : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(WipeoutVariables)

public:
    WipeoutVariables() = default;
    WipeoutVariables(const WipeoutVariables&) = default;

    bool DisplayImageFrame = false;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
};

}  // namespace Draftel::Objects
