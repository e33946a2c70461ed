#include "plintor/OutputFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "draftel/Exceptions.h"
#include "plintor/FileKind.h"

namespace Plintor {

namespace {

[[noreturn]] void failWith(const std::string& path, int code, const char* otherwise) {
    throw Draftel::IOException(path + ": " + (code ? std::strerror(code) : otherwise));
}

// The file the path names: the path itself, or for a link the file it finally leads to.
std::filesystem::path finalTarget(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::error_code error;
    std::filesystem::path target = std::filesystem::canonical(path, error);
    if (error) failWith(path, error.value(), "the link cannot be followed");
    return target;
}

mode_t creationMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void OutputFile::RequireReplaceable(const std::string& path, const std::string& input) {
    struct stat output {};
    if (::stat(path.c_str(), &output) != 0) {
        const int code = errno;
        struct stat link {};
        // A link that leads nowhere would be written through to a place nobody named.
        if (::lstat(path.c_str(), &link) == 0) failWith(path, code, "the link cannot be followed");
        return;  // nothing there yet: created when the result is written
    }
    if (!S_ISREG(output.st_mode)) {
        const std::string kind = NonRegularFileKind(output.st_mode);
        throw Draftel::IOException(path + ": is " + (kind.empty() ? "" : kind + ", ") +
                                   "not a regular file; the result is written only to a regular file");
    }
    struct stat drawing {};
    if (::stat(input.c_str(), &drawing) == 0 && drawing.st_dev == output.st_dev && drawing.st_ino == output.st_ino) {
        throw Draftel::IOException(path + ": is the drawing being converted; the result is not written over it");
    }
}

void OutputFile::Replace(const std::string& path, const std::string& input, ChunkedOutput& bytes) {
    // Once more just before writing: the conversion took a while.
    RequireReplaceable(path, input);
    const std::filesystem::path target = finalTarget(path);
    struct stat existing {};
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? existing.st_mode & 07777 : creationMode();

    // A hidden name beside the target; mkstemp fills in the Xs.
    std::string name = target.filename().string();
    name.insert(0, 1, '.');
    name.append(".XXXXXX");
    std::string temporary = (target.parent_path() / name).string();
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) failWith(path, errno, "cannot be created");
    const int modeResult = ::fchmod(descriptor, mode);
    const int modeError = errno;
    ::close(descriptor);
    const auto discard = [&temporary](int code, const char* otherwise, const std::string& path) {
        ::unlink(temporary.c_str());
        failWith(path, code, otherwise);
    };
    if (modeResult != 0) discard(modeError, "its permissions cannot be set", path);

    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) discard(errno, "cannot be created", path);
    bytes.MoveTo(file);
    file.close();
    if (file.fail()) discard(errno, "the file could not be written", path);
    if (::rename(temporary.c_str(), target.c_str()) != 0) discard(errno, "cannot be replaced", path);
}

}  // namespace Plintor
