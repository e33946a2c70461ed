/*
 * Remembers path texts and answers whether a given path is among them. Adding and looking up share
 * one normalising step, so different spellings of a path meet as the same key. Lasting keys sit in
 * an ordered list, loaded at construction and written to the store, if there is one, after a
 * lasting add; session keys stay in memory. One mutex guards both collections.
 */
#include "commands/files/handed_out_paths.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "commands/files/file_io.h"

namespace tarnvale {

namespace fs = std::filesystem;

const char* const kNotHandedOutMessage = "这个路径不是在文件对话框中选择的，也不是随程序启动打开的，已拒绝访问";

// Works on the text alone and follows no links: "/docs/a/../b.tv" becomes "/docs/b.tv" even where
// "a" is a link. A relative path is taken from the current working folder.
std::optional<std::string> handed_out_key(std::string_view path) {
  if (path.empty() || holds_nul(path)) return std::nullopt;
  std::error_code error;
  const fs::path absolute = fs::absolute(fs::path(std::string(path)), error);
  if (error) return std::nullopt;
  return absolute.lexically_normal().string();
}

HandedOutPaths::HandedOutPaths(fs::path store, std::size_t limit) : store_(std::move(store)), limit_(limit) {
  if (store_.empty()) return;
  auto content = read_whole_file(store_, std::size_t{16} << 20);
  if (!content.ok()) return;
  // With exceptions turned off, broken JSON gives a discarded value, which is no array, so the
  // list starts empty.
  const auto list = nlohmann::json::parse(content.value().begin(), content.value().end(), nullptr, false);
  if (!list.is_array()) return;
  for (const auto& item : list) {
    if (!item.is_string()) continue;
    if (auto key = handed_out_key(item.get<std::string>())) lasting_.push_back(std::move(*key));
  }
  while (lasting_.size() > limit_) lasting_.pop_front();
}

void HandedOutPaths::add(std::string_view path, bool lasting) {
  auto key = handed_out_key(path);
  if (!key) return;
  std::lock_guard lock(mutex_);
  if (!lasting) {
    session_.insert(std::move(*key));
    return;
  }
  // Handed out again: it becomes the newest.
  lasting_.erase(std::remove(lasting_.begin(), lasting_.end(), *key), lasting_.end());
  lasting_.push_back(std::move(*key));
  while (lasting_.size() > limit_) lasting_.pop_front();
  // Runs with the mutex still held, since save() reads lasting_ without locking.
  save();
}

std::optional<std::string> HandedOutPaths::find(std::string_view path) const {
  auto key = handed_out_key(path);
  if (!key) return std::nullopt;
  if (!store_.empty() && *key == store_.lexically_normal().string()) return std::nullopt;
  std::lock_guard lock(mutex_);
  const bool known = session_.count(*key) != 0 || std::find(lasting_.begin(), lasting_.end(), *key) != lasting_.end();
  if (!known) return std::nullopt;
  return key;
}

// A failed write keeps the paths for this run; the next successful one stores them all.
void HandedOutPaths::save() const {
  if (store_.empty()) return;
  // Path bytes need not be UTF-8; by default dump would throw on such bytes, here they become
  // U+FFFD.
  const std::string text = nlohmann::json(lasting_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  AtomicWriteOptions options;
  options.new_file_mode = 0600;
  options.exact_mode = true;
  write_file_atomically(store_, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), options);
}

}  // namespace tarnvale
