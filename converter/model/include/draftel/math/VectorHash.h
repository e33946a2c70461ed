#pragma once

#include <cstdint>
#include <string>

namespace Vexmath::detail {

// Hash of one component: both zeros alike, every NaN alike, then the two 32-bit halves folded.
std::int32_t ComponentHash(double component);

// The index error of every vector type ("The index must be between 0 and <dimension>.").
[[noreturn]] void ThrowIndexOutOfRange(unsigned dimension);

// Components joined by commas in the shared invariant number text.
std::string JoinComponents(const double* components, unsigned count);

}  // namespace Vexmath::detail
