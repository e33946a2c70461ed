// The two pieces of state that outlive a single call: the document named on the command line, and tab
// payloads waiting for the window that is to take them. Each has its own lock, held for one map
// operation only, so the task runtime and the main thread never wait on each other for long.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tarnvale {

class PendingOpen {
 public:
  explicit PendingOpen(std::optional<std::string> path = std::nullopt) : path_(std::move(path)) {}
  // Gives the path to the first caller; every later call gets nothing.
  std::optional<std::string> take();

 private:
  std::mutex mutex_;
  std::optional<std::string> path_;
};

class Handoffs {
 public:
  // Replaces an earlier payload of the same token.
  void insert(const std::string& token, std::string payload);
  void remove(const std::string& token);
  std::optional<std::string> take(const std::string& token);
  bool contains(const std::string& token);

 private:
  std::mutex mutex_;
  std::map<std::string, std::string, std::less<>> payloads_;
};

struct SharedState {
  PendingOpen pending_open;
  Handoffs handoffs;

  explicit SharedState(std::optional<std::string> initial_file = std::nullopt)
      : pending_open(std::move(initial_file)) {}
};

// A hand-off token: non-empty, only ASCII letters, digits, "-" and "_".
bool is_valid_handoff_token(std::string_view token);

}  // namespace tarnvale
