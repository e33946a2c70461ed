// What the command layer needs of the desktop layer: windows by label, their geometry and state, events
// addressed to one window, the cursor position, the program's folders and the main loop. The GTK back end
// implements it for the real program; tests implement it in memory.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/clipboard_item.h"
#include "core/command.h"
#include "core/update_facility.h"

namespace tarnvale {

// Set when the request failed: the desktop layer's own text of what went wrong.
using Failure = std::optional<std::string>;

struct Point {
  double x = 0;
  double y = 0;
};

struct Size {
  double width = 0;
  double height = 0;
};

struct Rect {
  Point position;
  Size size;
};

// Sizes and the position are logical pixels.
struct WindowOptions {
  std::string label;
  std::string page = "index.html";
  std::string title;
  Size size{800, 600};
  std::optional<Size> minimum_size;
  std::optional<Point> position;  // none: the window manager places the window
  bool maximized = false;
  bool decorations = true;
  bool file_drop = true;            // the web view's own handling of dropped files
  bool browser_accelerators = true;  // the web view's own keys and context menu
  bool resizable = true;
  bool closable = true;
  bool focused = true;
  bool visible = true;
};

// A monitor's bounds and the part of it not taken by panels; physical pixels.
struct MonitorInfo {
  Rect bounds;
  Rect work_area;
  double scale_factor = 1.0;
};

// Edges and corners a resize drag can start from.
enum class ResizeEdge { North, South, East, West, NorthEast, NorthWest, SouthEast, SouthWest };

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without dots: "tv"
};

struct FileDialogOptions {
  bool save = false;
  std::string title;
  std::vector<FileFilter> filters;
  std::string default_path;  // a file name, or a path whose folder the dialog starts in
  bool multiple = false;     // open only
  bool directory = false;    // open only: choose a folder
};

// The chosen paths, or none when the user cancelled.
using FileDialogResult = std::optional<std::vector<std::string>>;

// One layer of a print page, in paint order. Without a picture the SVG is drawn as vectors. With
// one, the SVG paints (opaque) where the picture shows, its clips included, and the job's picture of
// that digest is drawn through it, placed by `matrix` (cairo order xx, yx, xy, yy, x0, y0), which maps
// the picture's unit square to page pixels: a picture on every page is then one picture, decoded once.
struct PrintLayer {
  std::string svg;
  std::string picture;
  std::array<double, 6> matrix{1, 0, 0, 1, 0, 0};
};

// One page of a print job: its paper size, the size of its SVG in pixels (the space of the picture
// matrices; 0 when it has no picture layer) and its layers.
struct PrintPage {
  double width_mm = 0;
  double height_mm = 0;
  double width_px = 0;
  double height_px = 0;
  std::vector<PrintLayer> layers;
};

// What a print draws from: its pages, read one at a time, and the pictures they share.
class PrintSource {
 public:
  virtual ~PrintSource() = default;
  virtual std::size_t page_count() const = 0;
  // Width and height in millimetres, without reading the page.
  virtual std::pair<double, double> page_size_mm(std::size_t index) const = 0;
  // None with `error` set when the page cannot be read back.
  virtual std::optional<PrintPage> page(std::size_t index, std::string& error) const = 0;
  // A picture's encoded bytes by digest; null when the job holds none of that digest.
  virtual const Bytes* picture(const std::string& digest) const = 0;
};

struct PrintJob {
  std::string title;
  std::shared_ptr<const PrintSource> source;
};

// How a print ended: printed or cancelled by the user, or refused with the desktop layer's text.
struct PrintOutcome {
  bool cancelled = false;
  Failure failure;
};

class HostWindow {
 public:
  virtual ~HostWindow() = default;
  virtual const std::string& label() const = 0;

  // Geometry in physical pixels, frame included for the outer values; none when it cannot be read.
  virtual std::optional<Point> outer_position() const = 0;
  virtual std::optional<Size> outer_size() const = 0;
  virtual std::optional<Size> inner_size() const = 0;
  virtual std::optional<double> scale_factor() const = 0;
  virtual std::optional<MonitorInfo> current_monitor() const = 0;
  virtual std::string title() const = 0;

  virtual bool is_maximized() const = 0;
  virtual bool is_minimized() const = 0;
  virtual bool is_focused() const = 0;
  virtual bool is_visible() const = 0;

  virtual Failure minimize() = 0;
  virtual Failure unminimize() = 0;
  virtual Failure toggle_maximize() = 0;
  virtual Failure focus() = 0;
  // Asks the page first when it listens for close requests; otherwise closes.
  virtual Failure close() = 0;
  // Closes without asking.
  virtual Failure destroy() = 0;
  virtual Failure start_dragging() = 0;
  virtual Failure start_resize_dragging(ResizeEdge edge) = 0;

  // Whether the page has asked for this event (see the "event:listen" facility).
  virtual void set_listening(const std::string& event, bool listening) = 0;
  // Sends an event to this window's page; only events the page listens for are delivered.
  virtual Failure emit(const std::string& event, const Json& payload) = 0;
  // Asks the page's script engine for a full collection of its garbage (what a closed tab left), without
  // waiting for it; refused when the page cannot be reached.
  virtual Failure release_memory() = 0;
};

class HostApplication {
 public:
  virtual ~HostApplication() = default;

  // The window registry; its order says nothing about creation or stacking.
  virtual std::vector<HostWindow*> windows() = 0;
  virtual HostWindow* window(std::string_view label) = 0;
  // Refused, for instance, when a window of that label exists already.
  virtual Failure create_window(const WindowOptions& options) = 0;

  // The mouse cursor on the desktop, physical pixels; none when it cannot be read.
  virtual std::optional<Point> cursor_position() = 0;

  // Runs `work` on the main thread, from the window event loop.
  virtual void post_to_main(std::function<void()> work) = 0;

  // A native open or save dialog over `parent`; `done` is called once, from the main loop.
  virtual void show_file_dialog(HostWindow& parent, const FileDialogOptions& options,
                                std::function<void(FileDialogResult)> done) = 0;

  // Prints the pages through the native print dialog over `parent`, each page on its own paper size;
  // `done` is called once, from the main loop.
  virtual void print_pages(HostWindow& parent, PrintJob job, std::function<void(PrintOutcome)> done) {
    (void)parent;
    (void)job;
    done(PrintOutcome{false, std::string("当前环境不支持打印")});
  }

  // Puts text on the clipboard (read back as "text/plain" through read_clipboard_item).
  virtual Failure write_clipboard_text(const std::string& text) = 0;
  // Puts PNG bytes on the clipboard as a picture; refuses bytes that are no picture.
  virtual Failure write_clipboard_png(const std::vector<std::uint8_t>& png) = 0;

  // The clipboard's representations in `types` (of the program's own, `clipboard_type_rules`), read
  // without blocking the windows, each given up on once its bytes pass its cap; `done` is called once,
  // from the main loop, with none when the clipboard could not be read (its owner did not answer in
  // time).
  virtual void read_clipboard_item(std::vector<std::string> types,
                                   std::function<void(std::optional<ClipboardRead>)> done) = 0;
  // Offers the representations to other programs until something else is copied; when the program ends
  // they are handed to a clipboard manager, where one runs, so that they outlive it.
  virtual Failure write_clipboard_item(ClipboardItem item) = 0;

  // Ends the process with `code` once the current call has been answered.
  virtual void exit_process(int code) = 0;

  // The updater; none where this program cannot update itself.
  virtual UpdateFacility* updates() { return nullptr; }
  // Ends the process once the current call has been answered and starts the program again.
  virtual Failure restart_process() { return std::string("当前环境不支持重新启动程序"); }
};

}  // namespace tarnvale
