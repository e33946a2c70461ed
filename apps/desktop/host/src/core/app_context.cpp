/*
 * Copies the build-time constants into the context that the rest of the program reads, and
 * describes the main window there.
 */
#include "core/app_context.h"

#include "tarnvale/build_config.h"

namespace tarnvale {

AppContext make_app_context(std::span<const EmbeddedAsset> assets) {
  AppContext context;
  context.product_name = build_config::kProductName;
  context.package_name = build_config::kPackageName;
  context.version = build_config::kVersion;
  context.description = build_config::kDescription;
  context.identifier = build_config::kIdentifier;

  WindowOptions& main = context.main_window;
  main.label = "main";
  main.page = "index.html";
  main.title = build_config::kProductName;
  main.size = {1440, 900};
  main.minimum_size = Size{1024, 700};
  main.maximized = true;
  main.decorations = false;  // the page draws its own title bar
  main.file_drop = false;
  main.browser_accelerators = false;

  // The list gets exactly one entry, the one updater_config_for picks.
  context.updater.endpoints = {build_config::kUpdateManifestUrl};
  context.updater.public_key = build_config::kUpdatePublicKey;
  // A span does not own its elements, so the asset table must outlive the context and its copies.
  context.assets = assets;
  return context;
}

}  // namespace tarnvale
