#include "plintor/InputFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>
#include <system_error>

#include <sys/stat.h>

#include "draftel/Exceptions.h"
#include "plintor/FileKind.h"

namespace Plintor {

void InputFile::RequireRegularFile(const std::string& path) {
    struct stat status {};
    // stat follows links, so a link to a drawing is read as the drawing.
    if (::stat(path.c_str(), &status) != 0) {
        const int code = errno;
        throw Draftel::IOException(path + ": " + std::strerror(code));
    }
    if (!S_ISREG(status.st_mode)) {
        const std::string kind = NonRegularFileKind(status.st_mode);
        throw Draftel::IOException(path + ": is " + (kind.empty() ? "" : kind + ", ") +
                                   "not a regular file; only a drawing file can be converted");
    }
}

void InputFile::ReadWhole(const std::string& path, std::ostream& out) {
    RequireRegularFile(path);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        const int code = errno;
        throw Draftel::IOException(path + ": " + (code ? std::strerror(code) : "cannot be opened"));
    }
    // An empty file copies nothing, which the stream would count as a failure.
    if (file.peek() != std::ifstream::traits_type::eof()) out << file.rdbuf();
    if (file.bad() || !out) throw Draftel::IOException(path + ": the file could not be read");
}

}  // namespace Plintor
