/*
 * Indexing, hashing and text for the vector with X, Y, Z and M, using the shared detail helpers.
 */
#include "draftel/math/XYZM.h"

#include "draftel/math/VectorHash.h"

namespace Vexmath {

double& XYZM::operator[](int index) {
    switch (index) {
        case 0: return X;
        case 1: return Y;
        case 2: return Z;
        case 3: return M;
        default: detail::ThrowIndexOutOfRange(Dimension);
    }
}

double XYZM::operator[](int index) const { return const_cast<XYZM&>(*this)[index]; }

// M counts like the other components; pairs of equal values cancel, so (1,1,2,2) hashes to 0.
std::int32_t XYZM::GetHashCode() const {
    return detail::ComponentHash(X) ^ detail::ComponentHash(Y) ^ detail::ComponentHash(Z) ^ detail::ComponentHash(M);
}

std::string XYZM::ToString() const {
    const double components[] = {X, Y, Z, M};
    return detail::JoinComponents(components, Dimension);
}

}  // namespace Vexmath
