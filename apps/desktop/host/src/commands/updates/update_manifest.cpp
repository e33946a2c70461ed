/*
 * Reads the JSON that announces an update and accepts it only when its required texts, version
 * number and package address are all valid. parse_update_manifest fills the fields from a table,
 * then applies the version and address checks, and returns the first problem as text. The address
 * test looks only at the form of the text and contacts no server.
 */
#include "commands/updates/update_manifest.h"

#include <tuple>

#include <nlohmann/json.hpp>

#include "commands/updates/release_version.h"

namespace tarnvale {

namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool ascii_iequals_prefix(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool is_https_address(std::string_view address) {
  if (!ascii_iequals_prefix(address, "https://")) return false;
  const std::string_view rest = address.substr(8);
  const std::size_t host_end = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, host_end);
  // The host must not be empty, even before a port, and no user part is allowed; an "@" later in
  // the path is accepted.
  if (authority.empty() || authority.front() == ':' || authority.find('@') != std::string_view::npos) return false;
  for (char c : address) {
    // Without the cast, bytes above 0x7F could be negative where char is signed and be refused as
    // control characters.
    if (static_cast<unsigned char>(c) <= 0x20 || c == '\\') return false;
  }
  return true;
}

Outcome<UpdateManifest> parse_update_manifest(std::string_view text) {
  // The false turns exceptions off; bad JSON comes back as a discarded value.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return Outcome<UpdateManifest>::failure("内容不是 JSON 对象");
  // Returns the problem, or empty text when the field is fine. Null counts as missing, and a
  // missing optional field leaves `out` untouched.
  auto text_field = [&json](const char* key, bool required, std::string& out) -> std::string {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return required ? std::string("缺少“") + key + "”" : std::string();
    if (!it->is_string()) return std::string("“") + key + "”不是文本";
    out = it->get<std::string>();
    if (required && out.empty()) return std::string("“") + key + "”为空";
    return {};
  };
  UpdateManifest manifest;
  for (auto [key, required, out] : {std::tuple{"version", true, &manifest.version},
                                    std::tuple{"url", true, &manifest.url},
                                    std::tuple{"signature", true, &manifest.signature},
                                    std::tuple{"notes", false, &manifest.notes},
                                    std::tuple{"pub_date", false, &manifest.date}}) {
    if (std::string problem = text_field(key, required, *out); !problem.empty()) {
      return Outcome<UpdateManifest>::failure(problem);
    }
  }
  if (!parse_release_version(manifest.version)) {
    return Outcome<UpdateManifest>::failure("版本号“" + manifest.version + "”无效");
  }
  if (!is_https_address(manifest.url)) {
    return Outcome<UpdateManifest>::failure("更新包地址“" + manifest.url + "”不是 HTTPS 地址");
  }
  return manifest;
}

}  // namespace tarnvale
