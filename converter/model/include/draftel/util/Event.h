#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Vexutil {

// A synchronous event: subscribe with a key, unsubscribe by key, raise over a copy of the handler
// list (so handlers may subscribe or unsubscribe while it runs). Copying an event copies no handlers,
// so a cloned object starts without listeners.
template <typename Args>
class Event {
public:
    using Handler = std::function<void(Args&)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) = delete;
    Event& operator=(Event&&) = delete;

    void Subscribe(const void* key, Handler handler) { handlers_.emplace_back(key, std::move(handler)); }

    // Removes the most recent subscription of that key.
    void Unsubscribe(const void* key) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (it->first == key) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }

    bool HasHandlers() const { return !handlers_.empty(); }

    void Raise(Args& args) const {
        const auto snapshot = handlers_;
        for (const auto& entry : snapshot) entry.second(args);
    }

private:
    std::vector<std::pair<const void*, Handler>> handlers_;
};

}  // namespace Vexutil
