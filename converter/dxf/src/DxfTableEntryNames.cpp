#include "draftel/dxf/DxfTableEntryNames.h"

#include "draftel/io/Utf8.h"

namespace Draftel::IO::DXF {

bool IsWritableTableEntryName(std::string_view name, ACadVersion version) {
    if (name.empty()) return false;
    const std::size_t length = Vexutil::Text::Utf8::Utf16Length(name);
    if (length > 255) return false;
    if (version >= ACadVersion::AC1015) return true;
    if (length > 31) return false;
    if (name.find('*', 1) != std::string_view::npos) return false;
    return name.find_first_of("\\/:?\"<>;,=`") == std::string_view::npos;
}

}  // namespace Draftel::IO::DXF
