/*
 * Puts a file mode into words for error messages; a regular file or an unlisted kind gives an
 * empty string.
 */
#include "plintor/FileKind.h"

#include <sys/stat.h>

namespace Plintor {

std::string NonRegularFileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "";
}

}  // namespace Plintor
