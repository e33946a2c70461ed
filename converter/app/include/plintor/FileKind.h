#pragma once

#include <string>

#include <sys/types.h>

namespace Plintor {

// What a file that is not a regular file is, as the messages name it ("a folder", "a pipe", "a
// device", "a socket"); empty for a regular file or a kind without a name.
std::string NonRegularFileKind(mode_t mode);

}  // namespace Plintor
