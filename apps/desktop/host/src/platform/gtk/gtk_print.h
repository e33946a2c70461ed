// Printing on GTK: a GTK print operation whose every page asks for its own paper size and
// orientation, each page's SVG drawn onto the print surface as vectors by the SVG renderer, so
// text stays text in a PDF. The native print dialog offers the printers and printing to a file.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "core/host_application.h"

namespace tarnvale::gtk {

// Where a print goes without the dialog (the real-app tests' preset answers): a PDF file, or none
// for a print the user cancelled.
struct PresetPrintTarget {
  std::optional<std::string> pdf_path;
};

// Runs the print; `done` is called once, from the main loop. With a preset target no dialog shows.
void run_print(GtkWindow* parent, PrintJob job, std::optional<PresetPrintTarget> preset,
               std::function<void(PrintOutcome)> done);

}  // namespace tarnvale::gtk
