/*
 * Connects two commands to zip_package and unzip_package: each handler reads its arguments, runs
 * the work, and passes the outcome to answer with a converter for the result.
 */
#include "commands/package/package_commands.h"

#include "commands/files/answer.h"
#include "commands/package/package.h"

namespace tarnvale {

void add_package_commands(CommandTable& table) {
  table.add("zip_package", [](CommandCall& call) {
    const Bytes document = call.args.bytes("document");
    const std::string kind = call.args.text("kind");
    const std::optional<Bytes> snapshot = call.args.bytes_or_null("snapshot");
    const std::vector<PackageAsset> assets = call.args.package_assets("assets");
    answer(call.reply, zip_package(document, kind, snapshot, assets), bytes_json);
  });
  table.add("unzip_package", [](CommandCall& call) {
    const Bytes data = call.args.bytes("data");
    // No limits are passed, so the defaults of UnzipLimits apply.
    answer(call.reply, unzip_package(data), unpacked_package_json);
  });
}

}  // namespace tarnvale
