// The paths the host itself handed to the page: answers of its open and save dialogs, the document
// named on the command line or by a second start, the new path of a renamed document and, for the
// real-app tests under --automation, their preset dialog answers. The file commands take only these,
// so a script in the page cannot name a file the user never chose (a key, a shell start-up file).
//
// Lasting paths are kept in a file of their own in the per-user application-data folder, which no
// page command writes, so that recent files open again after a restart; the newest kLastingLimit are
// kept. The store file itself is never accepted.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tarnvale {

class HandedOutPaths {
 public:
  static constexpr std::size_t kLastingLimit = 1000;
  static constexpr const char* kStoreName = "handed-out-paths.json";

  // `store`: where lasting paths are kept across starts (read now); empty: for this run only. `limit`:
  // how many lasting paths are kept, the newest.
  explicit HandedOutPaths(std::filesystem::path store = {}, std::size_t limit = kLastingLimit);

  // `lasting`: also after a restart; otherwise for this run only.
  void add(std::string_view path, bool lasting = true);
  // The handed-out path that `path` names, in the form it was handed out (absolute, lexically normal),
  // or none. Commands work on that form, so that "a/link/../x.tv" cannot reach another "x.tv".
  std::optional<std::string> find(std::string_view path) const;
  bool contains(std::string_view path) const { return find(path).has_value(); }

 private:
  void save() const;

  std::filesystem::path store_;
  std::size_t limit_;
  mutable std::mutex mutex_;
  std::deque<std::string> lasting_;  // oldest first
  std::set<std::string, std::less<>> session_;
};

// A path as the set compares it: absolute and lexically normal; none for the empty text or a NUL.
std::optional<std::string> handed_out_key(std::string_view path);

// The sentence a file command answers for a path the host never handed out.
extern const char* const kNotHandedOutMessage;

}  // namespace tarnvale
