/*
 * Helpers shared by the vector types for hashing, index errors and text.
 */
#include <bit>
#include <cmath>

#include "draftel/Exceptions.h"
#include "draftel/NumberFormat.h"
#include "draftel/math/VectorHash.h"

namespace Vexmath::detail {

std::int32_t ComponentHash(double component) {
    auto bits = std::bit_cast<std::uint64_t>(component);
    // Keeps only the exponent bits, so 0.0 and -0.0, which compare equal, both hash to 0, and NaNs
    // hash alike whatever their payload.
    if (component == 0.0 || std::isnan(component)) bits &= 0x7ff0000000000000ULL;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
}

// Leaves only by throwing; the index operators rely on this in their default branch, which returns
// nothing.
void ThrowIndexOutOfRange(unsigned dimension) {
    throw Draftel::IndexOutOfRangeException("The index must be between 0 and " + std::to_string(dimension) + ".");
}

std::string JoinComponents(const double* components, unsigned count) {
    std::string text;
    for (unsigned i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        text += Draftel::FormatNumber(components[i]);
    }
    return text;
}

}  // namespace Vexmath::detail
