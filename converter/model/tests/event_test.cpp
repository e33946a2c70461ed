/*
 * Subscribes handlers to an Event under address keys and reads their order from the log they
 * write, covering changes made during a raise and copying.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draftel/util/Event.h"

using Vexutil::Event;

namespace {

// The event's argument: each handler appends its label, so the list shows who ran and in which
// order.
struct Log {
    std::vector<std::string> Calls;
};

TEST(Event, RaisesOverTheHandlersItStartedWithAndUnsubscribesTheLatestOfAKey) {
    Event<Log> event;
    Log log;
    EXPECT_FALSE(event.HasHandlers());
    event.Raise(log);
    EXPECT_TRUE(log.Calls.empty());

    // Only the addresses serve as keys; the equal values do not matter.
    const int first = 0;
    const int second = 0;
    event.Subscribe(&first, [](Log& l) { l.Calls.push_back("first, older"); });
    // While it runs, this handler takes itself out and adds another: neither change reaches this raise.
    event.Subscribe(&second, [&](Log& l) {
        l.Calls.push_back("second");
        event.Unsubscribe(&second);
        event.Subscribe(&second, [](Log& inner) { inner.Calls.push_back("second, added while raising"); });
    });
    event.Subscribe(&first, [](Log& l) { l.Calls.push_back("first, latest"); });
    event.Raise(log);
    EXPECT_EQ(log.Calls, (std::vector<std::string>{"first, older", "second", "first, latest"}));

    log.Calls.clear();
    // One call removes one handler, the latest under this key, so the older one still runs.
    event.Unsubscribe(&first);
    event.Raise(log);
    EXPECT_EQ(log.Calls, (std::vector<std::string>{"first, older", "second, added while raising"}));

    // A copy starts without handlers; the original keeps its own.
    Event<Log> copy(event);
    EXPECT_FALSE(copy.HasHandlers());
    log.Calls.clear();
    copy.Raise(log);
    EXPECT_TRUE(log.Calls.empty());
    event.Unsubscribe(&first);
    event.Unsubscribe(&second);
    // Nothing is left under this key, and unsubscribing once more has no effect.
    event.Unsubscribe(&second);
    EXPECT_FALSE(event.HasHandlers());
}

}  // namespace
