#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "draftel/CadDocument.h"
#include "draftel/Notification.h"

namespace Plintor {

// Receives the message of each Warning or Error notification of a conversion.
using WarningCallback = std::function<void(const std::string& message)>;

// Decides the input kind and reads DWG drawings, routing notifications to a warning callback.
class DrawingCadReader {
public:
    // True when the extension, trimmed of white space and then of leading dots, is "dxf" in any case.
    static bool IsDxf(std::string_view extension);

    // Reads the DWG file at the path with unknown entities and their proxy graphics kept. Opening and
    // reading failures are thrown.
    static std::shared_ptr<Draftel::CadDocument> ReadDwg(const std::string& path, const WarningCallback& onWarning);
    // The same over a drawing already open for reading.
    static std::shared_ptr<Draftel::CadDocument> ReadDwg(std::shared_ptr<std::iostream> stream,
                                                         const WarningCallback& onWarning);

    // Passes the messages of Warning and Error notifications to the callback; others are dropped.
    static Draftel::NotificationEventHandler Handler(WarningCallback onWarning);
};

}  // namespace Plintor
