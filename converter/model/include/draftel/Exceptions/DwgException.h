#pragma once

#include <string>

#include "draftel/Exceptions.h"

namespace Draftel::Exceptions {

// A DWG file that cannot be read as it stands: a malformed value, a size or position the file cannot
// back, a section that does not decode.
class DwgException : public Draftel::Exception {
public:
    explicit DwgException(std::string message) : Draftel::Exception(std::move(message)) {}
};

}  // namespace Draftel::Exceptions
