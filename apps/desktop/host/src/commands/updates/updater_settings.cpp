/*
 * Builds the updater's configuration from the application context, the running program's path and,
 * in automation runs, two environment overrides.
 */
#include "commands/updates/updater_settings.h"

#include <cstdlib>

namespace tarnvale {

UpdaterTestSettings updater_test_settings_from_environment() {
  return {std::getenv("TARNVALE_TEST_UPDATE_MANIFEST_URL"), std::getenv("TARNVALE_TEST_UPDATE_CA_FILE")};
}

UpdaterConfig updater_config_for(const AppContext& context, const std::optional<std::filesystem::path>& program_file,
                                 bool automation, const UpdaterTestSettings& test) {
  UpdaterConfig config;
  // Only the first endpoint is used; with none the address stays empty and check_for_update
  // refuses.
  if (!context.updater.endpoints.empty()) config.manifest_url = context.updater.endpoints.front();
  config.public_key = context.updater.public_key;
  config.current_version = context.version;
  if (program_file) {
    config.layout.installation = program_file->parent_path();
    config.layout.program_name = program_file->filename().string();
  }
  if (automation) {
    // An unset variable gives null; both null and empty text keep the configured value.
    if (test.manifest_url && *test.manifest_url) config.manifest_url = test.manifest_url;
    if (test.ca_file && *test.ca_file) config.fetch.ca_file = test.ca_file;
  }
  return config;
}

}  // namespace tarnvale
