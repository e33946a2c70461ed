// What the running program does when it is started again: bring a window forward and, when the new
// start named a document, send that window "open-file".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "commands/files/handed_out_paths.h"
#include "core/host_application.h"

namespace tarnvale {

// `arguments` are the second start's (program path first); relative ones are taken against its
// working folder, so the path sent is the document the user meant, made absolute. The document sent
// joins `handed_out`, so that the page may read it.
void handle_second_instance(HostApplication& app, const std::vector<std::string>& arguments,
                            const std::filesystem::path& working_folder, HandedOutPaths* handed_out = nullptr);

}  // namespace tarnvale
