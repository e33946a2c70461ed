// Printing: the page hands over its print document (HTML whose body holds one division per page,
// sized in millimetres, around that page's SVG) in one call, or a print job in parts (pictures once
// each, pages in batches as it renders them), and the host prints it through the native print dialog,
// every page on its own paper size and orientation. Only the pages' SVG and the job's own pictures
// reach the renderer: no web view runs the document, so nothing in it can run script or fetch
// anything. Pages wait in a private temporary file in the "tmp" folder of the application data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/command.h"
#include "core/host_application.h"
#include "commands/files/folder_provider.h"
#include "commands/files/outcome.h"
#include "commands/print/print_spool.h"

namespace tarnvale {

// The pages of a print document in order; refused when a page division is malformed, when a page
// size is not a positive number of millimetres up to 10 m, or when the document holds no page.
Outcome<std::vector<PrintPage>> print_pages_of(std::string_view html);

void add_print_commands(CommandTable& table, FolderProvider app_data, PrintLimits limits = {});

}  // namespace tarnvale
