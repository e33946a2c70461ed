/*
 * Names the temporary files, recognises them again and deletes those whose process is gone. A file
 * name carries the number of the process that made it; the sweep parses it out, asks whether that
 * process still runs and leaves the file alone if so. The name of a partial output wraps a
 * complete output name, so its check reuses the parser for ordinary names. Folders are never
 * removed, and an error while listing ends the scan quietly.
 */
#include "commands/converter/leftover_files.h"

#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace tarnvale {

namespace fs = std::filesystem;

namespace {

// Takes a non-empty run of decimal digits from the front of `text`.
bool take_number(std::string_view& text, unsigned long long& value) {
  std::size_t digits = 0;
  value = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    // Refuses before the next step could overflow: up to this bound, ten times the value plus 9
    // still fits. `text` is then left uncut.
    if (value > (std::numeric_limits<unsigned long long>::max() - 9) / 10) return false;
    value = value * 10 + static_cast<unsigned>(text[digits] - '0');
    ++digits;
  }
  text.remove_prefix(digits);
  return digits > 0;
}

constexpr std::size_t kPartialOutputMarks = 6;  // what mkstemp puts in place of "XXXXXX"

bool is_letter_or_digit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// "." + `output_name` + "." + six letters or digits.
bool is_partial_output_of(std::string_view name, std::string_view output_name) {
  // The length is checked first, which keeps the fixed positions below in range. For "dxf-7-9.dxf"
  // (11 characters) a match such as ".dxf-7-9.dxf.a1B2c3" has 11 + 2 + 6 = 19.
  if (name.size() != output_name.size() + 2 + kPartialOutputMarks || name.front() != '.') return false;
  if (name.substr(1, output_name.size()) != output_name || name[output_name.size() + 1] != '.') return false;
  for (char c : name.substr(output_name.size() + 2)) {
    if (!is_letter_or_digit(c)) return false;
  }
  return true;
}

}  // namespace

// Signal 0 delivers nothing and only asks whether the process exists; EPERM means it does but may
// not be signalled by this user.
bool process_runs(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

std::string temporary_file_stamp() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  if (now.tv_sec < 0) return "0";
  // Nanoseconds since 1970: 5 s and 20 ns give 5000000020. The 128 bits keep the product from
  // overflowing for any seconds value.
  unsigned __int128 stamp = static_cast<unsigned __int128>(now.tv_sec) * 1000000000u + static_cast<unsigned>(now.tv_nsec);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(stamp % 10)));
    stamp /= 10;
  } while (stamp != 0);
  return digits;
}

// `pid` is set only on a full match: "dwg-4321-17.dwg" gives 4321, while "dwg-4321-17.dxf" is
// refused because the suffix must belong to the prefix.
bool is_conversion_file_name(std::string_view name, pid_t& pid) {
  // The files the conversions and print jobs make: prefix, process, stamp, suffix.
  static constexpr std::pair<std::string_view, std::string_view> kKinds[] = {
      {"dwg-", ".dwg"}, {"dxf-", ".dxf"}, {"print-", ".spool"}};
  std::string_view suffix;
  for (const auto& [prefix, kind_suffix] : kKinds) {
    if (name.rfind(prefix, 0) != 0) continue;
    name.remove_prefix(prefix.size());
    suffix = kind_suffix;
    break;
  }
  if (suffix.empty()) return false;
  unsigned long long process = 0;
  if (!take_number(name, process) || name.empty() || name.front() != '-') return false;
  name.remove_prefix(1);
  // The stamp is a 128-bit number; only that it is one matters here.
  std::size_t stamp_digits = 0;
  while (stamp_digits < name.size() && name[stamp_digits] >= '0' && name[stamp_digits] <= '9') ++stamp_digits;
  if (stamp_digits == 0) return false;
  name.remove_prefix(stamp_digits);
  // Zero is refused because kill would take it for the caller's own process group, and a number
  // beyond pid_t would change in the cast.
  if (name != suffix || process == 0 || process > static_cast<unsigned long long>(std::numeric_limits<pid_t>::max())) {
    return false;
  }
  pid = static_cast<pid_t>(process);
  return true;
}

bool is_converter_partial_output_name(std::string_view name, pid_t& pid) {
  if (name.size() < 2 + kPartialOutputMarks || name.front() != '.') return false;
  // Cuts out the middle: 19 characters less 8 leave the 11 of the output name. The dot and six
  // marks after it are checked last, so `pid` may be set even when the answer is false.
  const std::string_view output = name.substr(1, name.size() - 2 - kPartialOutputMarks);
  return output.rfind("dxf-", 0) == 0 && is_conversion_file_name(output, pid) && is_partial_output_of(name, output);
}

void remove_converter_partial_output(const fs::path& output) {
  const std::string output_name = output.filename().string();
  std::error_code ec;
  // With the error-code overloads a folder that cannot be opened or read ends the loop instead of
  // throwing.
  for (fs::directory_iterator it(output.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    if (!is_partial_output_of(it->path().filename().string(), output_name)) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(it->path().c_str());
  }
}

std::size_t remove_leftover_conversion_files(const fs::path& tmp, const std::function<bool(pid_t)>& is_running) {
  std::size_t removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(tmp, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    pid_t pid = 0;
    const bool ours = is_conversion_file_name(name, pid) || is_converter_partial_output_name(name, pid);
    // A running process may still be using its files; this includes the host itself.
    if (!ours || is_running(pid)) continue;
    // Only files: a folder of that name is not ours to empty. unlink never follows a link.
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    // Counts only files this call removed, not ones that vanished meanwhile.
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

std::size_t remove_leftover_conversion_files(const FolderProvider& app_data) {
  auto folder = app_data();
  if (!folder.ok()) return 0;
  return remove_leftover_conversion_files(folder.value() / "tmp", process_runs);
}

}  // namespace tarnvale
