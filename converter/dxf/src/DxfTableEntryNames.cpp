#include "draftel/dxf/DxfTableEntryNames.h"

#include "draftel/io/Utf8.h"

namespace Draftel::IO::DXF {

namespace {

// An ASCII name, the usual one, has as many UTF-16 units as bytes.
std::size_t utf16Length(std::string_view name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) return Vexutil::Text::Utf8::Utf16Length(name);
    }
    return name.size();
}

}  // namespace

bool IsWritableTableEntryName(std::string_view name, ACadVersion version) {
    if (name.empty()) return false;
    const std::size_t length = utf16Length(name);
    if (length > 255) return false;
    if (version >= ACadVersion::AC1015) return true;
    if (length > 31) return false;
    if (name.find('*', 1) != std::string_view::npos) return false;
    return name.find_first_of("\\/:?\"<>;,=`") == std::string_view::npos;
}

}  // namespace Draftel::IO::DXF
