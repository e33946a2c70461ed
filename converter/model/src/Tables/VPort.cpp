/*
 * Gives a cloned viewport its own copies of the coordinate systems it refers to, leaving absent
 * ones null.
 */
#include "draftel/Tables/VPort.h"

#include "draftel/CadObjectExtensions.h"

namespace Draftel::Tables {

void VPort::afterClone(const CadObject& source) {
    TableEntry::afterClone(source);
    if (NamedUcs) NamedUcs = CloneTyped(*NamedUcs);
    if (BaseUcs) BaseUcs = CloneTyped(*BaseUcs);
}

}  // namespace Draftel::Tables
