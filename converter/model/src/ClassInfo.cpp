/*
 * Answers questions about a class from its ClassInfo by following the Base pointers until null; a
 * class counts as deriving from itself, and classes are compared by address.
 */
#include "draftel/ClassInfo.h"

#include <cstring>

namespace Draftel {

std::string ClassInfo::ShortName() const {
    const char* dot = std::strrchr(FullName, '.');
    return dot ? std::string(dot + 1) : std::string(FullName);
}

const char* ClassInfo::ResolvedDxfName() const {
    for (const ClassInfo* info = this; info; info = info->Base) {
        if (info->DxfName) return info->DxfName;
    }
    return nullptr;
}

bool ClassInfo::DerivesFrom(const ClassInfo& other) const {
    for (const ClassInfo* info = this; info; info = info->Base) {
        if (info == &other) return true;
    }
    return false;
}

}  // namespace Draftel
