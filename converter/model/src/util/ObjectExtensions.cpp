/*
 * Range checks that return quietly for an accepted value and throw ArgumentOutOfRangeException
 * otherwise. The integer and double forms share one comparison and differ in how they print the
 * value. The form without a message composes one and passes it on.
 */
#include "draftel/util/ObjectExtensions.h"

#include "draftel/Exceptions.h"
#include "draftel/NumberFormat.h"

namespace Vexutil::Extensions {

namespace {
template <typename T>
bool outOfRange(T value, T minimum, T maximum, bool inclusive) {
    // With inclusive false the bounds themselves are refused: for 0 to 1, both 0 and 1 fail while
    // 0.5 passes.
    return value > maximum || value < minimum || (!inclusive && (value == minimum || value == maximum));
}
}  // namespace

void InRange(std::int32_t value, std::int32_t minimum, std::int32_t maximum, const std::string& message,
             bool inclusive, const std::string& argumentName) {
    if (outOfRange(value, minimum, maximum, inclusive)) {
        throw Draftel::ArgumentOutOfRangeException(argumentName, message, std::to_string(value));
    }
}

void InRange(double value, double minimum, double maximum, const std::string& message, bool inclusive,
             const std::string& argumentName) {
    if (outOfRange(value, minimum, maximum, inclusive)) {
        throw Draftel::ArgumentOutOfRangeException(argumentName, message, Draftel::FormatNumber(value));
    }
}

// The text is built before the check, even when the value passes, and does not say whether the
// bounds are included.
void InRange(double value, double minimum, double maximum, bool inclusive, const std::string& argumentName) {
    InRange(value, minimum, maximum,
            argumentName + " valid values are from " + Draftel::FormatNumber(minimum) + " to " +
                Draftel::FormatNumber(maximum) + ".",
            inclusive, argumentName);
}

}  // namespace Vexutil::Extensions
