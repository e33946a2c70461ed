#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "draftel/CadValue.h"
#include "draftel/DateTime.h"
#include "draftel/dwg/templates/CadValueTemplate.h"
#include "draftel/io/dwg/streams/IDwgStreamReader.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"

namespace Draftel::IO::DWG {

// Reads the typed values that table cells, custom data, fields and other records carry: a number, a
// text, a date, a point or a reference, with units and formats from R2007 on. Numbers and texts come
// from `reader` (the record's merged reader); a reference is read through `readHandle`, which the
// object reader queues.
class DwgCadValueReader {
public:
    DwgCadValueReader(IDwgStreamReader& reader, bool r2007Plus, std::function<std::uint64_t()> readHandle)
        : reader_(reader), r2007Plus_(r2007Plus), readHandle_(std::move(readHandle)) {}

    // Fills `value`; the template keeps the handle of a value that names an object. A kind without a
    // reading (buffers, result buffers, unknown numbers), a missing point, a text too short for its
    // terminator or a date the calendar cannot hold fail the reading.
    Templates::CadValueTemplate ReadCadValue(CadValue& value);
    std::string ReadStringCadValue();
    std::optional<DateTime> ReadDateCadValue();
    std::optional<Vexmath::XY> ReadValueXY();
    std::optional<Vexmath::XYZ> ReadValueXYZ();

private:
    IDwgStreamReader& reader_;
    bool r2007Plus_;
    std::function<std::uint64_t()> readHandle_;
};

}  // namespace Draftel::IO::DWG
