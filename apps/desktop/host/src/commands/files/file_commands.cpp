#include "commands/files/file_commands.h"

#include <memory>

#include "commands/assets/asset_store.h"
#include "commands/converter/dwg_to_dxf.h"

#include "commands/files/answer.h"
#include "commands/files/app_settings.h"
#include "commands/files/desktop_open.h"
#include "commands/files/document_files.h"
#include "commands/files/rename_file.h"
#include "commands/files/save_leftovers.h"

namespace tarnvale {

namespace {

// Without a configured folder there is nowhere to keep settings; the commands say so.
FolderProvider program_data_of(const FileCommandOptions& options) {
  if (options.program_data) return options.program_data;
  return [] { return Outcome<std::filesystem::path>::failure("找不到程序数据目录"); };
}

FolderProvider asset_folder_of(const FileCommandOptions& options) {
  if (options.asset_folder) return options.asset_folder;
  return [] { return Outcome<std::filesystem::path>::failure("找不到素材目录"); };
}

}  // namespace

void add_file_commands(CommandTable& table, FileCommandOptions options) {
  options.program_data = program_data_of(options);
  options.asset_folder = asset_folder_of(options);
  if (!options.handed_out) options.handed_out = std::make_shared<HandedOutPaths>();
  auto shared = std::make_shared<const FileCommandOptions>(std::move(options));

  table.add("read_file_bytes", [shared](CommandCall& call) {
    const std::string path = call.args.text("path");
    const auto handed = shared->handed_out->find(path);
    if (!handed) return call.reply.reject(std::string("读取文件失败：") + kNotHandedOutMessage);
    // A picture picked for insertion is judged by its own bound, by its size before a byte is read.
    const bool picture = call.args.text_or_null("kind") == "image";
    // Opening a document clears what an earlier save of it, killed half-way, left beside it.
    remove_save_leftovers(*handed);
    answer(call.reply, read_file_bytes(*handed, picture ? kPictureReadLimit : kDocumentReadLimit), bytes_json);
  });
  // A picked file read once, stored in the asset store and answered with its key: a large drawing's
  // bytes then cross to the page once instead of coming back to be stored.
  table.add("asset_import", [shared](CommandCall& call) {
    const std::string path = call.args.text("path");
    const auto handed = shared->handed_out->find(path);
    if (!handed) return call.reply.reject(std::string("读取文件失败：") + kNotHandedOutMessage);
    // Only drawings come this way: one larger than the converter takes is refused by its size before
    // a byte is read, so the page never holds it.
    Outcome<Bytes> bytes = read_file_bytes(*handed, kDrawingSizeLimit, drawing_too_large_text(kDrawingSizeLimit));
    if (!bytes.ok()) return call.reply.reject(bytes.error());
    Outcome<std::string> md5 = asset_write(shared->asset_folder, bytes.value());
    if (!md5.ok()) return call.reply.reject(md5.error());
    Json stored = Json::object();
    stored["md5"] = md5.value();
    stored["data"] = bytes_value(std::move(bytes.value()));
    call.reply.resolve(std::move(stored));
  });
  table.add("write_file_bytes", [shared](CommandCall& call) {
    const std::string path = call.args.text("path");
    const Bytes data = call.args.bytes("data");
    const auto handed = shared->handed_out->find(path);
    if (!handed) return call.reply.reject(std::string("写入文件失败：") + kNotHandedOutMessage);
    // Before the write makes its own temporary file, so only earlier saves' leftovers are removed.
    remove_save_leftovers(*handed);
    answer(call.reply, write_file_bytes(*handed, data));
  });
  table.add("read_app_data", [shared](CommandCall& call) {
    const std::string name = call.args.text("name");
    answer(call.reply, read_app_data(shared->program_data, name), text_json);
  });
  table.add("write_app_data", [shared](CommandCall& call) {
    const std::string name = call.args.text("name");
    const std::string text = call.args.text("text");
    answer(call.reply, write_app_data(shared->program_data, name, text));
  });
  table.add("rename_file", [shared](CommandCall& call) {
    const std::string path = call.args.text("path");
    const std::string new_name = call.args.text("newName");
    answer(call.reply, rename_file(path, new_name, shared->handed_out.get()), text_json);
  });
  table.add("show_in_folder", [shared](CommandCall& call) {
    const std::string path = call.args.text("path");
    answer(call.reply, show_in_folder(path, shared->launch));
  });
  table.add("open_website", [shared](CommandCall& call) {
    const std::string url = call.args.text("url");
    answer(call.reply, open_website(url, shared->allowed_domain, shared->launch));
  });
}

}  // namespace tarnvale
