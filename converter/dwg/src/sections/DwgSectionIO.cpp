/*
 * Gives section readers and writers their common base: version flags worked out once at
 * construction, a sentinel check and a way to raise notifications. A wrong sentinel is reported
 * through the same notification path and does not stop the work.
 */
#include "draftel/dwg/sections/DwgSectionIO.h"

#include <algorithm>

namespace Draftel::IO::DWG {
namespace {

constexpr int code(ACadVersion version) { return static_cast<int>(version); }

}  // namespace

// The ranges overlap, so the flags are not exclusive: AC1021 sets both R2007Pre and R2007Plus,
// because both bounds include it, whereas R2004Pre stops short of AC1018.
DwgSectionIO::DwgSectionIO(ACadVersion version)
    : _version(version),
      R13_14Only(version == ACadVersion::AC1012 || version == ACadVersion::AC1014),
      R13_15Only(code(version) >= code(ACadVersion::AC1012) && code(version) <= code(ACadVersion::AC1015)),
      R2000Plus(code(version) >= code(ACadVersion::AC1015)),
      R2004Pre(code(version) < code(ACadVersion::AC1018)),
      R2007Pre(code(version) <= code(ACadVersion::AC1021)),
      R2004Plus(code(version) >= code(ACadVersion::AC1018)),
      R2007Plus(code(version) >= code(ACadVersion::AC1021)),
      R2010Plus(code(version) >= code(ACadVersion::AC1024)),
      R2013Plus(code(version) >= code(ACadVersion::AC1027)),
      R2018Plus(code(version) >= code(ACadVersion::AC1032)) {}

// The four-iterator form compares lengths too, so a truncated sentinel fails instead of being read
// past its end.
bool DwgSectionIO::CheckSentinel(std::span<const std::uint8_t> actual, std::span<const std::uint8_t> expected) {
    return std::equal(actual.begin(), actual.end(), expected.begin(), expected.end());
}

void DwgSectionIO::checkSentinel(IDwgStreamReader& reader, std::span<const std::uint8_t> expected) {
    const std::vector<std::uint8_t> sentinel = reader.ReadSentinel();
    // The sentinel is already consumed here, so after a mismatch the caller continues behind it.
    if (!CheckSentinel(sentinel, expected)) {
        notify("Invalid section sentinel found in " + SectionName(), NotificationType::Warning);
    }
}

void DwgSectionIO::notify(const std::string& message, NotificationType type, std::exception_ptr exception) {
    if (!OnNotification.HasHandlers()) return;
    OnNotification.Raise(this, NotificationEventArgs(message, type, std::move(exception)));
}

}  // namespace Draftel::IO::DWG
