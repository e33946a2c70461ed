/*
 * Defines the bit flags a block's begin marker holds and the numbered units of a block record.
 */
#pragma once

#include <cstdint>

#include "draftel/util/Flags.h"

namespace Draftel::Tables {

// One bit each, so values combine: XRef with XRefResolved is 4 + 32 = 36.
enum class BlockTypeFlags : std::int32_t {
    None = 0,
    Anonymous = 1,
    NonConstantAttributeDefinitions = 2,
    XRef = 4,
    XRefOverlay = 8,
    XRefDependent = 16,
    XRefResolved = 32,
    Referenced = 64,
};

enum class UnitsType : std::int16_t {
    Unitless = 0,
    Inches = 1,
    Feet = 2,
    Miles = 3,
    Millimeters = 4,
    Centimeters = 5,
    Meters = 6,
    Kilometers = 7,
    Microinches = 8,
    Mils = 9,
    Yards = 10,
    Angstroms = 11,
    Nanometers = 12,
    Microns = 13,
    Decimeters = 14,
    Decameters = 15,
    Hectometers = 16,
    Gigameters = 17,
    AstronomicalUnits = 18,
    LightYears = 19,
    Parsecs = 20,
    USSurveyFeet = 21,
    USSurveyInches = 22,
    USSurveyYards = 23,
    USSurveyMiles = 24,
};

}  // namespace Draftel::Tables

// Stands outside Draftel::Tables because a template can only be specialized in a namespace that
// encloses it.
template <>
struct Vexutil::EnableFlags<Draftel::Tables::BlockTypeFlags> : std::true_type {};
