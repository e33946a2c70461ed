// The operating system's wording of an error, for the {} part of the Chinese sentences.
#pragma once

#include <string>

namespace tarnvale {

std::string system_error_text(int error_number);
// The text for the current errno.
std::string last_system_error_text();

}  // namespace tarnvale
