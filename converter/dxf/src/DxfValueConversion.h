#pragma once

#include <cstdint>
#include <string>

#include "draftel/dxf/DxfStreamValue.h"

namespace Draftel::IO {

// How a value becomes the number, handle, bytes or text that its group code carries. A value the code
// cannot carry is a DxfException naming the code, the wanted form and the value.
class DxfValueConversion {
public:
    static std::int16_t ToInt16(int code, const DxfStreamValue& value);
    static std::int32_t ToInt32(int code, const DxfStreamValue& value);
    static std::int64_t ToInt64(int code, const DxfStreamValue& value);
    static double ToDouble(int code, const DxfStreamValue& value);
    static std::uint64_t ToHandle(int code, const DxfStreamValue& value);
    static const DxfStreamValue::Bytes& ToBytes(int code, const DxfStreamValue& value);
    // The value's text form: texts unchanged, numbers invariant, booleans "True" and "False".
    static std::string ToText(int code, const DxfStreamValue& value);
    // Upper-case hexadecimal without leading zeros ("0", "1F").
    static std::string HandleText(std::uint64_t handle);
    // A short description of the value for messages.
    static std::string Describe(const DxfStreamValue& value);
};

}  // namespace Draftel::IO
