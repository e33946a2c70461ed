#pragma once

#include <string>

#include "draftel/Exceptions.h"

namespace Draftel::IO::ProxyGraphics {

// Proxy-graphics bytes that hold an impossible value: a command size below its own header or past
// the end of the data, a negative mesh size, a face of -2^31 vertices.
class ProxyGraphicsFormatException : public Exception {
public:
    explicit ProxyGraphicsFormatException(std::string message) : Exception(std::move(message)) {}
};

}  // namespace Draftel::IO::ProxyGraphics
