#include "commands/assets/local_secret.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <sys/stat.h>
#include <unistd.h>

#include "commands/files/file_io.h"
#include "core/private_entry.h"
#include "commands/files/unicode_text.h"

namespace tarnvale {

namespace {

constexpr const char* kKeyFileName = "quon-package.key";
constexpr std::size_t kMinimumKeyBytes = 32;

std::string stored_key(const std::filesystem::path& path) {
  // An unreadable file, or one that is not UTF-8 text, counts as empty. A key file is small; more than
  // a mebibyte is no key.
  auto content = read_whole_file(path, 1 << 20);
  if (!content.ok()) return {};
  std::string text(content.value().begin(), content.value().end());
  if (!is_valid_utf8(text)) return {};
  return trim_unicode_whitespace(text);
}

Outcome<std::string> new_key() {
  unsigned char raw[32];
  if (RAND_bytes(raw, sizeof raw) != 1) return Outcome<std::string>::failure("无法取得随机数");
  unsigned char encoded[45];
  const int length = EVP_EncodeBlock(encoded, raw, sizeof raw);
  OPENSSL_cleanse(raw, sizeof raw);
  return std::string(reinterpret_cast<char*>(encoded), static_cast<std::size_t>(length));
}

}  // namespace

Outcome<std::string> local_secret(const FolderProvider& app_data) {
  auto folder = app_data();
  if (!folder.ok()) return Outcome<std::string>::failure(folder.error());
  const auto path = folder.value() / kKeyFileName;
  // A key file left readable to others is closed again; another user's is never used nor replaced.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (st.st_uid != ::getuid()) return Outcome<std::string>::failure(owned_by_another_user_text(path));
    make_private(path, 0600, ::getuid());
  }
  std::string key = stored_key(path);
  if (key.size() >= kMinimumKeyBytes) return key;

  auto made = new_key();
  if (!made.ok()) return made;
  AtomicWriteOptions options;
  options.new_file_mode = 0600;
  options.exact_mode = true;
  Status written = write_file_atomically(path, reinterpret_cast<const std::uint8_t*>(made.value().data()),
                                         made.value().size(), options);
  if (!written.ok()) return Outcome<std::string>::failure(written.error());
  return made;
}

}  // namespace tarnvale
