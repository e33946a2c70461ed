#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "plintor/ChunkedOutput.h"
#include "plintor/DrawingCadReader.h"

namespace Plintor {

// The conversion routine: a DXF input is passed through unchanged, a DWG input is read and written
// as ASCII DXF of its own version.
class DwgToDxf {
public:
    // The bytes to write, complete in memory. Failures are thrown to the caller.
    static std::shared_ptr<ChunkedOutput> Convert(const std::string& path, std::string_view extension, const WarningCallback& onWarning);

    // The DWG road of Convert over a drawing already open for reading: read, then BakeAndWrite.
    static std::shared_ptr<ChunkedOutput> ConvertDwg(std::shared_ptr<std::iostream> stream, const WarningCallback& onWarning);

    // The DXF text of a drawing just read, its proxy entities baked. Empty when not one block
    // record and not one layer could be read, or model space could not (with a warning): such a
    // drawing would come out as a bare skeleton that shows the user an empty drawing, and without
    // model space strict readers refuse it. The document goes as soon as the text is complete.
    static std::shared_ptr<ChunkedOutput> BakeAndWrite(std::shared_ptr<Draftel::CadDocument> document,
                                                       const WarningCallback& onWarning);

    // The part of the path's last component from its last dot on; empty without a dot or when the
    // component ends with one.
    static std::string ExtensionOf(std::string_view path);
};

}  // namespace Plintor
