#pragma once

#include "draftel/ACadVersion.h"
#include "draftel/Exceptions.h"

namespace Draftel::Exceptions {

// Raised for a drawing version the converter does not read.
class CadNotSupportedException : public NotSupportedException {
public:
    CadNotSupportedException() : NotSupportedException("File version not recognized") {}
    explicit CadNotSupportedException(ACadVersion version)
        : NotSupportedException("File version not supported: " + ToString(version)) {}
};

}  // namespace Draftel::Exceptions
