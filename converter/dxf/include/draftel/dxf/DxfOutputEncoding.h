#pragma once

#include <functional>
#include <string_view>

#include "draftel/CadHeader.h"
#include "draftel/Notification.h"
#include "draftel/io/TextEncoding.h"

namespace Draftel::IO {

// Which text encoding a DXF output uses.
class DxfOutputEncoding {
public:
    using Notify = std::function<void(const NotificationEventArgs&)>;

    // The encoding of a "$DWGCODEPAGE" name. A name the code-page table does not list means the
    // system's default ANSI code page, which is Windows-1252 here. A listed page without an encoding
    // on this platform raises a Warning through notify and falls back to Windows-1252.
    static Vexutil::Text::EncodingPtr GetListedEncoding(std::string_view codePageName, const Notify& notify);

    // UTF-8 from AC1021 on, the drawing's code page before.
    static Vexutil::Text::EncodingPtr ForHeader(const CadHeader& header, const Notify& notify);
};

}  // namespace Draftel::IO
