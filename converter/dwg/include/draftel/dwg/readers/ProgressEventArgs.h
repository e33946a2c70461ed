#pragma once

#include <string>

#include "draftel/io/NotificationEvent.h"

namespace Draftel::IO {

// How far a reader has come: the fraction done (0 to 1) within the named stage.
class ProgressEventArgs {
public:
    ProgressEventArgs(double current, std::string stage) : current_(current), stage_(std::move(stage)) {}

    double Current() const noexcept { return current_; }
    const std::string& Stage() const noexcept { return stage_; }

private:
    double current_;
    std::string stage_;
};

using ProgressEventHandler = SenderEvent<ProgressEventArgs>::Handler;
using ProgressEvent = SenderEvent<ProgressEventArgs>;

}  // namespace Draftel::IO
