#pragma once

#include <string>
#include <string_view>

namespace Draftel {

// Culture-invariant number text shared by the whole converter.
// FormatNumber gives the shortest decimal text that reads back to the same double, laid out like the
// round-trip text of the drawing tools: plain digits for decimal exponents -4 to 14, otherwise
// "d.dddE+XX" (at least two exponent digits); "-0" keeps its sign; "NaN", "∞" and "-∞".
std::string FormatNumber(double value);

// Parses an invariant decimal number ("1.5", "-2E+03"); false when the whole text is not one.
bool TryParseNumber(std::string_view text, double& value);

}  // namespace Draftel
