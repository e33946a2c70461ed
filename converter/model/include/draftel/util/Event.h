#pragma once

#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace Vexutil {

// A synchronous event: subscribe with a key, unsubscribe by key, raise over a copy of the handler
// list (so handlers may subscribe or unsubscribe while it runs). Copying an event copies no handlers,
// so a cloned object starts without listeners.
//
// The list is shared and never changed in place: a change makes a new list, and a raise holds the
// list it started with. Events are raised far more often than their handlers change (a collection
// raises one for every item added), so a raise copies one pointer instead of the handlers.
template <typename Args>
class Event {
public:
    using Handler = std::function<void(Args&)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) = delete;
    Event& operator=(Event&&) = delete;

    void Subscribe(const void* key, Handler handler) {
        auto changed = handlers_ ? std::make_shared<Handlers>(*handlers_) : std::make_shared<Handlers>();
        changed->emplace_back(key, std::move(handler));
        handlers_ = std::move(changed);
    }

    // Removes the most recent subscription of that key.
    void Unsubscribe(const void* key) {
        if (!handlers_) return;
        for (auto it = handlers_->rbegin(); it != handlers_->rend(); ++it) {
            if (it->first == key) {
                auto changed = std::make_shared<Handlers>(*handlers_);
                changed->erase(changed->begin() + (std::distance(it, handlers_->rend()) - 1));
                handlers_ = std::move(changed);
                return;
            }
        }
    }

    bool HasHandlers() const { return handlers_ && !handlers_->empty(); }

    void Raise(Args& args) const {
        const std::shared_ptr<const Handlers> snapshot = handlers_;
        if (!snapshot) return;
        for (const auto& entry : *snapshot) entry.second(args);
    }

private:
    using Handlers = std::vector<std::pair<const void*, Handler>>;
    std::shared_ptr<const Handlers> handlers_;
};

}  // namespace Vexutil
