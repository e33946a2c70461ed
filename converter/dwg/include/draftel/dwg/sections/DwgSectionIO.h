#pragma once

#include <cstdint>
#include <exception>
#include <span>
#include <string>

#include "draftel/ACadVersion.h"
#include "draftel/Notification.h"
#include "draftel/io/NotificationEvent.h"
#include "draftel/io/dwg/streams/IDwgStreamReader.h"

namespace Draftel::IO::DWG {

// The base of every reader of one section of a DWG file: the drawing version with the flags that
// section layouts test, the check of the 16-byte sentinels that frame a section, and the relay of
// the reader's notifications to its subscribers.
class DwgSectionIO {
public:
    explicit DwgSectionIO(ACadVersion version);
    virtual ~DwgSectionIO() = default;

    // The section's name in the file ("AcDb:Header", "AcDb:Classes", ...).
    virtual std::string SectionName() const = 0;

    // Receives the reader's notifications with the reader as sender.
    NotificationEvent OnNotification;

    // True when both have the same length and the same bytes.
    static bool CheckSentinel(std::span<const std::uint8_t> actual, std::span<const std::uint8_t> expected);

protected:
    // Reads 16 bytes and compares them with `expected`; a mismatch is a Warning "Invalid section
    // sentinel found in " + SectionName(), and reading goes on.
    void checkSentinel(IDwgStreamReader& reader, std::span<const std::uint8_t> expected);

    // Raises a notification when anybody subscribed; otherwise does nothing.
    void notify(const std::string& message, NotificationType type, std::exception_ptr exception = nullptr);

    const ACadVersion _version;
    const bool R13_14Only;  // AC1012, AC1014
    const bool R13_15Only;  // AC1012 to AC1015
    const bool R2000Plus;   // AC1015 and later
    const bool R2004Pre;    // before AC1018
    const bool R2007Pre;    // up to and including AC1021
    const bool R2004Plus;   // AC1018 and later
    const bool R2007Plus;   // AC1021 and later
    const bool R2010Plus;   // AC1024 and later
    const bool R2013Plus;   // AC1027 and later
    const bool R2018Plus;   // AC1032 and later
};

}  // namespace Draftel::IO::DWG
