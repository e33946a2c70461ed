#pragma once

#include <mutex>
#include <utility>
#include <vector>

#include "draftel/Notification.h"

namespace Draftel::IO {

// The OnNotification event of readers and section readers: handlers receive (sender, arguments)
// synchronously, in subscription order; a handler subscribed twice is called twice. Subscribing and
// unsubscribing are safe against concurrent callers; raising calls a snapshot of the handlers, so a
// handler may subscribe or unsubscribe while it runs. Copying an event copies no handlers.
template <typename Args>
class SenderEvent {
public:
    using Handler = std::function<void(const void* sender, const Args& args)>;

    SenderEvent() = default;
    SenderEvent(const SenderEvent&) {}
    SenderEvent& operator=(const SenderEvent&) { return *this; }

    // Adds a handler under a key of the subscriber's choosing; an empty handler is ignored.
    void Subscribe(const void* key, Handler handler) {
        if (!handler) return;
        std::lock_guard lock(mutex_);
        handlers_.emplace_back(key, std::move(handler));
    }

    // Removes the most recent subscription made under the key.
    void Unsubscribe(const void* key) {
        std::lock_guard lock(mutex_);
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (it->first == key) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }

    bool HasHandlers() const {
        std::lock_guard lock(mutex_);
        return !handlers_.empty();
    }

    // Calls every handler; with none subscribed nothing happens.
    void Raise(const void* sender, const Args& args) const {
        std::vector<std::pair<const void*, Handler>> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = handlers_;
        }
        for (const auto& entry : snapshot) entry.second(sender, args);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<const void*, Handler>> handlers_;
};

using NotificationEvent = SenderEvent<NotificationEventArgs>;

}  // namespace Draftel::IO
