// Process entry of tarnvale.
#include <gtk/gtk.h>

#include <cstdio>

#include <string>
#include <vector>

#include "app/run.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  // Window geometry and the cursor position on the desktop need X11 (XWayland on Wayland desktops).
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "tarnvale: no X11 display to open the windows on\n");
    return 1;
  }
  return tarnvale::run(arguments);
}
