#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Objects/NonGraphicalObject.h"

namespace Draftel::Objects::AEC {

// Binary data of an architectural application, kept without interpretation.
class AecBinRecord : public NonGraphicalObject {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(AecBinRecord)

public:
    AecBinRecord() = default;
    AecBinRecord(const AecBinRecord&) = default;

    std::int32_t Version = 0;
    std::vector<std::uint8_t> BinaryData;
    // The record's own name; it stands beside the object name (NonGraphicalObject::Name()), which this
    // member hides inside the class.
    std::optional<std::string> Name;
};

}  // namespace Draftel::Objects::AEC
