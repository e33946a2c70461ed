#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace Draftel {

enum class NotificationType : std::int32_t {
    NotImplemented = -1,
    None = 0,
    NotSupported = 1,
    Warning = 2,
    Error = 3,
};

// One recoverable problem or remark of a reader, builder or writer; immutable once made.
class NotificationEventArgs {
public:
    NotificationEventArgs(std::string message, Draftel::NotificationType type,
                          std::exception_ptr exception = nullptr)
        : message_(std::move(message)), type_(type), exception_(std::move(exception)) {}

    const std::string& Message() const noexcept { return message_; }
    Draftel::NotificationType NotificationType() const noexcept { return type_; }
    // The error that caused the notification, or null.
    const std::exception_ptr& Exception() const noexcept { return exception_; }

private:
    std::string message_;
    Draftel::NotificationType type_;
    std::exception_ptr exception_;
};

// Receives notifications; the sender is the object that raised it.
using NotificationEventHandler = std::function<void(const void* sender, const NotificationEventArgs& args)>;

}  // namespace Draftel
