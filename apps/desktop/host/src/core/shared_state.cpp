/*
 * Hands values over once between callers on different threads. Each method takes its object's own
 * mutex for its whole body, and no method calls another, so the locks never nest.
 */
#include "core/shared_state.h"

namespace tarnvale {

std::optional<std::string> PendingOpen::take() {
  std::lock_guard lock(mutex_);
  std::optional<std::string> out;
  // The swap leaves path_ without a value; a plain move would leave it holding a moved-from
  // string, which the next caller would receive.
  out.swap(path_);
  return out;
}

void Handoffs::insert(const std::string& token, std::string payload) {
  std::lock_guard lock(mutex_);
  payloads_[token] = std::move(payload);
}

void Handoffs::remove(const std::string& token) {
  std::lock_guard lock(mutex_);
  payloads_.erase(token);
}

std::optional<std::string> Handoffs::take(const std::string& token) {
  std::lock_guard lock(mutex_);
  auto it = payloads_.find(token);
  if (it == payloads_.end()) return std::nullopt;
  std::string payload = std::move(it->second);
  // Found and erased under one lock, so two callers cannot both get the payload.
  payloads_.erase(it);
  return payload;
}

bool Handoffs::contains(const std::string& token) {
  std::lock_guard lock(mutex_);
  return payloads_.count(token) != 0;
}

bool is_valid_handoff_token(std::string_view token) {
  if (token.empty()) return false;
  for (char c : token) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace tarnvale
