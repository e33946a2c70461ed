/*
 * Words errno values as the system's message followed by the number, such as "(os error 2)".
 */
#include "commands/files/system_error_text.h"

#include <cerrno>
#include <system_error>

namespace tarnvale {

std::string system_error_text(int error_number) {
  return std::generic_category().message(error_number) + " (os error " + std::to_string(error_number) + ")";
}

// Call straight after the failure, before another call changes errno.
std::string last_system_error_text() { return system_error_text(errno); }

}  // namespace tarnvale
