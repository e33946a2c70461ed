#include "core/document_path.h"

#include <filesystem>
#include <system_error>

namespace tarnvale {

namespace {

// No character outside ASCII lower-cases to an ASCII letter used in the extensions, so comparing the
// tail with ASCII case folding gives the same answer as lower-casing the whole text.
bool ends_with_ignoring_ascii_case(std::string_view text, std::string_view lower_suffix) {
  if (text.size() < lower_suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - lower_suffix.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower_suffix[i]) return false;
  }
  return true;
}

}  // namespace

bool is_document_path(std::string_view argument) {
  if (!ends_with_ignoring_ascii_case(argument, ".tv") && !ends_with_ignoring_ascii_case(argument, ".tvx")) {
    return false;
  }
  std::error_code error;
  const bool regular = std::filesystem::is_regular_file(std::filesystem::path(std::string(argument)), error);
  return !error && regular;
}

std::optional<std::string> pick_document_argument(const std::vector<std::string>& arguments) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (is_document_path(arguments[i])) return arguments[i];
  }
  return std::nullopt;
}

}  // namespace tarnvale
