/*
 * Finds the encoding for a code page and falls back to Windows-1252 when the platform has none.
 * The exception is built for the notification but not thrown, so reading goes on; notify must hold
 * a callable.
 */
#include <string>

#include "draftel/Exceptions.h"
#include "draftel/dwg/readers/CadReaderBase.h"

namespace Draftel::IO {

Vexutil::Text::EncodingPtr ListedEncodingOrWindows1252(
    int codePage, const std::function<void(const std::string&, std::exception_ptr)>& notify) {
    if (auto encoding = Vexutil::Text::TextEncoding::GetPlatformEncoding(codePage)) return encoding;
    const std::string number = std::to_string(codePage);
    notify("Encoding with codee " + number + " not found, using Windows-1252 as default",
           std::make_exception_ptr(NotSupportedException("No data is available for encoding " + number + ".")));
    return Vexutil::Text::TextEncoding::Windows1252();
}

}  // namespace Draftel::IO
