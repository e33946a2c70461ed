#pragma once

#include <cstdint>
#include <string>

namespace Vexutil::Extensions {

// Raises an out-of-range error naming the argument when value > maximum, value < minimum, or,
// without inclusive, value equals a bound. NaN passes (it compares false everywhere).
void InRange(std::int32_t value, std::int32_t minimum, std::int32_t maximum, const std::string& message,
             bool inclusive, const std::string& argumentName);
void InRange(double value, double minimum, double maximum, const std::string& message, bool inclusive,
             const std::string& argumentName);
// The message reads: <argumentName> valid values are from <minimum> to <maximum>.
void InRange(double value, double minimum, double maximum, bool inclusive, const std::string& argumentName);

// Calls the action for every element in order.
template <typename Sequence, typename Action>
void ForEach(const Sequence& sequence, Action&& action) {
    for (const auto& element : sequence) action(element);
}

}  // namespace Vexutil::Extensions
