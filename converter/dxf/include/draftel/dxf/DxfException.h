#pragma once

#include <string>

#include "draftel/Exceptions.h"

namespace Draftel::Exceptions {

// A DXF output that cannot be written as asked: a group code without a value kind, a value the code
// cannot carry.
class DxfException : public Draftel::Exception {
public:
    explicit DxfException(std::string message) : Draftel::Exception(std::move(message)) {}
};

}  // namespace Draftel::Exceptions
