/*
 * Connects the page's asset and secret commands to the store functions: each handler takes its
 * arguments from the call and passes the outcome on as the reply. The handlers share one folder
 * provider, held by shared pointer because they outlive this function.
 */
#include "commands/assets/asset_commands.h"

#include <memory>

#include "commands/assets/asset_store.h"
#include "commands/assets/local_secret.h"
#include "commands/files/answer.h"

namespace tarnvale {

void add_asset_commands(CommandTable& table, FolderProvider app_data) {
  // The default argument covers only an omitted provider; an empty one passed explicitly is
  // replaced here.
  if (!app_data) app_data = default_application_data_folder();
  auto folder = std::make_shared<const FolderProvider>(std::move(app_data));
  table.add("asset_read", [folder](CommandCall& call) {
    const std::string md5 = call.args.text("md5");
    // A missing asset becomes null, while a stored asset of zero bytes still goes through
    // bytes_value.
    answer(call.reply, asset_read(*folder, md5), [](std::optional<Bytes> bytes) {
      return bytes ? bytes_value(std::move(*bytes)) : Json(nullptr);
    });
  });
  table.add("asset_write", [folder](CommandCall& call) {
    const Bytes data = call.args.bytes("data");
    answer(call.reply, asset_write(*folder, data), text_json);
  });
  table.add("asset_write_bytes", [folder](CommandCall& call) {
    const std::string md5 = call.args.text("md5");
    const Bytes data = call.args.bytes("data");
    answer(call.reply, asset_write_bytes(*folder, md5, data));
  });
  table.add("local_secret", [folder](CommandCall& call) { answer(call.reply, local_secret(*folder), text_json); });
}

}  // namespace tarnvale
