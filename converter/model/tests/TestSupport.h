#pragma once

#include <gtest/gtest.h>

#include <string>

// Runs action and checks that it raises exactly the kind E (or a kind derived from it) with that message.
template <typename E, typename Action>
::testing::AssertionResult RaisesWithMessage(Action&& action, const std::string& message) {
    try {
        action();
    } catch (const E& error) {
        if (std::string(error.what()) == message) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "message was \"" << error.what() << "\", expected \"" << message << "\"";
    } catch (const std::exception& other) {
        return ::testing::AssertionFailure() << "wrong kind of error: " << other.what();
    }
    return ::testing::AssertionFailure() << "nothing was raised";
}

#define EXPECT_RAISES(Kind, statement, message) EXPECT_TRUE(RaisesWithMessage<Kind>([&] { statement; }, message))
