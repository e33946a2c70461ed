/*
 * Picks the text encoding for a drawing's DXF output from its header, falling back to Windows-1252
 * with a warning when the platform has no encoding for the named code page.
 */
#include "draftel/dxf/DxfOutputEncoding.h"

#include "draftel/CadUtils.h"
#include "draftel/Exceptions.h"

namespace Draftel::IO {

using Vexutil::Text::EncodingPtr;
using Vexutil::Text::TextEncoding;

EncodingPtr DxfOutputEncoding::GetListedEncoding(std::string_view codePageName, const Notify& notify) {
    const auto number = static_cast<std::int32_t>(CadUtils::GetCodePage(codePageName));
    // Number 0 stands for the system's default ANSI code page; drawings come from systems whose
    // default is Windows-1252, whatever this machine's locale says.
    if (number == 0) return TextEncoding::Windows1252();
    if (EncodingPtr encoding = TextEncoding::GetPlatformEncoding(number)) return encoding;
    const std::string message =
        "Encoding with code " + std::to_string(number) + " not found, using Windows-1252 as default";
    // The callback may be empty; Windows-1252 is returned with or without a listener.
    if (notify) {
        notify(NotificationEventArgs(message, NotificationType::Warning,
                                     std::make_exception_ptr(NotSupportedException(
                                         "No encoding is available for code page " + std::to_string(number) + "."))));
    }
    return TextEncoding::Windows1252();
}

EncodingPtr DxfOutputEncoding::ForHeader(const CadHeader& header, const Notify& notify) {
    // From AC1021 on, text is UTF-8 (65001), so the header's code page is not consulted and no
    // warning can arise here.
    if (header.Version >= ACadVersion::AC1021) return TextEncoding::GetPlatformEncoding(65001);
    return GetListedEncoding(header.CodePage, notify);
}

}  // namespace Draftel::IO
