// The application context fixed when the program is built: product identity, the window "main",
// the updater settings and the served asset table.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/host_application.h"
#include "core/served_assets.h"

namespace tarnvale {

struct UpdaterSettings {
  std::vector<std::string> endpoints;
  std::string public_key;
  std::string install_mode = "quiet";
};

struct AppContext {
  std::string product_name;
  std::string package_name;
  std::string version;
  std::string description;
  std::string identifier;
  WindowOptions main_window;
  UpdaterSettings updater;
  std::span<const EmbeddedAsset> assets;
};

AppContext make_app_context(std::span<const EmbeddedAsset> assets);

// The context with the table embedded in this program.
AppContext generate_context();

}  // namespace tarnvale
