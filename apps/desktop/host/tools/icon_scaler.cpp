// Build-time tool: writes the program's icon at the smaller sizes of the desktop's icon theme.
// Usage: icon_scaler <icon.png> <out folder> <size>...  writes <out folder>/<size>x<size>.png per size.
// Only sizes up to the source's own are asked for: a larger icon made from it would only be blurred.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: icon_scaler <icon.png> <out folder> <size>...\n");
    return 2;
  }
  GError* error = nullptr;
  GdkPixbuf* source = gdk_pixbuf_new_from_file(argv[1], &error);
  if (!source) {
    std::fprintf(stderr, "icon_scaler: cannot read %s: %s\n", argv[1], error->message);
    return 1;
  }
  const int source_size = gdk_pixbuf_get_width(source);
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0 || size > source_size) {
      std::fprintf(stderr, "icon_scaler: size %s is not between 1 and %d\n", argv[i], source_size);
      return 1;
    }
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(source, size, size, GDK_INTERP_HYPER);
    const std::string out = std::string(argv[2]) + "/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
    const bool saved = scaled && gdk_pixbuf_save(scaled, out.c_str(), "png", &error, nullptr);
    if (scaled) g_object_unref(scaled);
    if (!saved) {
      std::fprintf(stderr, "icon_scaler: cannot write %s: %s\n", out.c_str(), error ? error->message : "no memory");
      return 1;
    }
  }
  g_object_unref(source);
  return 0;
}
