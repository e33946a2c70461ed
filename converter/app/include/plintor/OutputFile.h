#pragma once

#include <string>

#include "plintor/ChunkedOutput.h"

namespace Plintor {

// The output path is the caller's, and whatever is there is not ours: only a regular file (or a
// link to one) is replaced, never the drawing being converted, and a write that fails leaves the
// path as it was.
class OutputFile {
public:
    // Fails with Draftel::IOException naming the path when it exists and is not a regular file (a
    // folder, pipe, device or socket, or a link to one), when it is a link that leads nowhere, or
    // when it is the same file as the input (by identity, not by spelling).
    static void RequireReplaceable(const std::string& path, const std::string& input);

    // Checks the path as RequireReplaceable does, then writes the bytes to a new file beside the path (beside a link's target when the path is a
    // link) and renames it into place, so that the path holds either its old content or all of the
    // new. A replaced file keeps its permissions; a new one gets those the process creates files
    // with. On failure the new file is removed and the path is left alone.
    static void Replace(const std::string& path, const std::string& input, ChunkedOutput& bytes);
};

}  // namespace Plintor
