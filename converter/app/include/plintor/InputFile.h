#pragma once

#include <iosfwd>
#include <string>

namespace Plintor {

// Input paths come from the user's pick. Only a regular file (or a link to one) is read: a folder
// has no bytes, a pipe or a terminal can stall a read for ever and a device can claim any size.
class InputFile {
public:
    // Fails with Draftel::IOException naming the path when it does not exist, cannot be examined or
    // is not a regular file.
    static void RequireRegularFile(const std::string& path);

    // Writes the whole content of the regular file at the path to out.
    static void ReadWhole(const std::string& path, std::ostream& out);
};

}  // namespace Plintor
