// The updater's settings for this installation: the manifest address and the signature key fixed
// when the program was built, the installation folder of the running program file. Real-app tests
// started with --automation may point the updater at a local server: TARNVALE_TEST_UPDATE_MANIFEST_URL
// replaces the address (it must still be HTTPS) and TARNVALE_TEST_UPDATE_CA_FILE names the
// certificate that server's certificate must chain to. Certificates are checked either way; without
// --automation both settings are ignored.
#pragma once

#include <filesystem>
#include <optional>

#include "commands/updates/updater.h"
#include "core/app_context.h"

namespace tarnvale {

struct UpdaterTestSettings {
  const char* manifest_url = nullptr;
  const char* ca_file = nullptr;
};

UpdaterTestSettings updater_test_settings_from_environment();

UpdaterConfig updater_config_for(const AppContext& context, const std::optional<std::filesystem::path>& program_file,
                                 bool automation, const UpdaterTestSettings& test);

}  // namespace tarnvale
