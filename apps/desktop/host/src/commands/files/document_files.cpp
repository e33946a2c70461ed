/*
 * Wraps the whole-file reader and the atomic writer, putting the failed operation in front of
 * their error text.
 */
#include "commands/files/document_files.h"

#include <string>

#include "commands/files/file_io.h"

namespace tarnvale {

Outcome<Bytes> read_file_bytes(const std::string& path, std::size_t limit, const std::string& too_large) {
  // Whole mebibytes, rounded down: a limit of 1 << 30 reads as 1024.
  const std::string size_text = "文件过大（超过 " + std::to_string(limit >> 20) + " MB）";
  auto content = read_whole_file(path, limit, size_text);
  if (!content.ok()) {
    // A failure carries only text, so the size refusal is recognised by the very sentence handed
    // to the reader.
    if (!too_large.empty() && content.error() == size_text) return Outcome<Bytes>::failure(too_large);
    return Outcome<Bytes>::failure("读取文件失败：" + content.error());
  }
  return content;
}

Status write_file_bytes(const std::string& path, const Bytes& data) {
  auto written = write_file_atomically(path, data);
  if (!written.ok()) return Status::failure("写入文件失败：" + written.error());
  return {};
}

}  // namespace tarnvale
