#include "commands/package/document_file_commands.h"

#include <string>
#include <vector>

#include "commands/files/answer.h"
#include "commands/files/save_leftovers.h"
#include "commands/package/document_file.h"
#include "commands/package/envelope.h"

namespace tarnvale {

namespace {

// Filled in place and sized first, so no password is ever copied into a buffer that is let go unwiped.
void take_texts(const CallArguments& args, std::string_view key, std::vector<std::string>& texts) {
  const Json& items = args.array(key);
  texts.reserve(items.size());
  for (const Json& item : items) {
    if (!item.is_string()) throw ArgumentRejected(args.command() + ": argument " + std::string(key) + " is not a list of texts");
    texts.push_back(item.get<std::string>());
  }
}

// The passwords live in these copies alone on the host's side; each is overwritten when the call ends,
// whichever way it ends.
struct WipedTexts {
  std::vector<std::string> texts;
  ~WipedTexts() {
    for (std::string& text : texts) wipe_secret(text);
  }
};

struct WipedDocument {
  DocumentToSave document;
  ~WipedDocument() { wipe_secret(document.password); }
};

}  // namespace

void add_document_file_commands(CommandTable& table, DocumentFileCommandOptions options) {
  if (!options.handed_out) options.handed_out = std::make_shared<HandedOutPaths>();
  if (!options.asset_folder) {
    options.asset_folder = [] { return Outcome<std::filesystem::path>::failure("找不到素材目录"); };
  }
  auto shared = std::make_shared<const DocumentFileCommandOptions>(std::move(options));

  table.add("save_document_file", [shared](CommandCall& call) {
    const std::string path = call.args.text("path");
    WipedDocument save;
    DocumentToSave& document = save.document;
    document.document = call.args.bytes("document");
    document.kind = call.args.text("kind");
    document.snapshot = call.args.bytes_or_null("snapshot");
    take_texts(call.args, "assets", document.asset_keys);
    document.password = call.args.text("password");
    document.file_id = call.args.text_or_null("fileId").value_or("");
    document.label = call.args.text_or_null("label").value_or("");
    const auto handed = shared->handed_out->find(path);
    if (!handed) return call.reply.reject(std::string("写入文件失败：") + kNotHandedOutMessage);
    // Before the write makes its own temporary file, so only earlier saves' leftovers are removed.
    remove_save_leftovers(*handed);
    answer(call.reply, save_document_file(*handed, document, shared->asset_folder), [](SavedDocument saved) {
      Json out = Json::object();
      out["missingAssets"] = std::move(saved.missing_assets);
      return out;
    });
  });

  table.add("open_document_file", [shared](CommandCall& call) {
    const std::string path = call.args.text("path");
    WipedTexts passwords;
    take_texts(call.args, "passwords", passwords.texts);
    // Without storing, the answer names the package's assets and the store is left as it was.
    const bool store_assets = call.args.flag_or_null("storeAssets").value_or(true);
    const auto handed = shared->handed_out->find(path);
    if (!handed) return call.reply.reject(std::string("读取文件失败：") + kNotHandedOutMessage);
    // Opening a document clears what an earlier save of it, killed half-way, left beside it.
    remove_save_leftovers(*handed);
    answer(call.reply, open_document_file(*handed, passwords.texts, store_assets, shared->asset_folder),
           opened_document_json);
  });

  // What a pass code for the file is bound to: the header alone is read, however large the file.
  table.add("document_file_id", [shared](CommandCall& call) {
    const std::string path = call.args.text("path");
    const auto handed = shared->handed_out->find(path);
    if (!handed) return call.reply.reject(std::string("读取文件失败：") + kNotHandedOutMessage);
    answer(call.reply, document_file_id(*handed), [](std::optional<std::string> id) {
      Json out = Json::object();
      out["fileId"] = id ? Json(*id) : Json(nullptr);
      return out;
    });
  });
}

}  // namespace tarnvale
