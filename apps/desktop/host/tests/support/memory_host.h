// An in-memory window system for the command layer's tests: windows with settable geometry and state,
// a record of every event sent and every request made, and failures that a test can switch on.
#pragma once

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/host_application.h"

namespace tarnvale::testing {

// One event that a window accepted; `window` is the label of the window it was sent to.
struct SentEvent {
  std::string window;
  std::string event;
  Json payload;
};

// Windows and host refer to each other, so the window methods that use the host's members are
// defined after both classes.
class MemoryHost;

// A window whose queries answer straight from public fields. A test sets these fields to arrange a
// situation and reads them, together with `requests`, to see what a command did.
class MemoryWindow : public HostWindow {
 public:
  MemoryWindow(MemoryHost& host, WindowOptions options) : host_(host), options_(std::move(options)) {}

  const std::string& label() const override { return options_.label; }
  std::optional<Point> outer_position() const override { return position; }
  // Outer and inner size share one field, so this window behaves as if it had no frame.
  std::optional<Size> outer_size() const override { return size; }
  std::optional<Size> inner_size() const override { return size; }
  std::optional<double> scale_factor() const override { return scale; }
  std::optional<MonitorInfo> current_monitor() const override { return monitor; }
  std::string title() const override { return options_.title; }
  bool is_maximized() const override { return maximized; }
  bool is_minimized() const override { return minimized; }
  bool is_focused() const override { return focused; }
  // Fixed: neither the options a window was created with nor any request changes it.
  bool is_visible() const override { return true; }

  Failure minimize() override { return record("minimize", [&] { minimized = true; }); }
  Failure unminimize() override { return record("unminimize", [&] { minimized = false; }); }
  Failure toggle_maximize() override { return record("toggle_maximize", [&] { maximized = !maximized; }); }
  // Marks only this window; the others keep their `focused` value, so a test that needs a single
  // focused window must clear them itself.
  Failure focus() override { return record("focus", [&] { focused = true; }); }
  Failure close() override;
  Failure destroy() override;
  Failure start_dragging() override { return record("start_dragging", [] {}); }
  Failure start_resize_dragging(ResizeEdge edge) override {
    return record("start_resize_dragging", [&] { last_resize_edge = edge; });
  }
  // A set, so listening twice to an event still needs only one removal. Only close() consults it;
  // emit() records events whether or not anyone listens.
  void set_listening(const std::string& event, bool on) override {
    if (on) {
      listening.insert(event);
    } else {
      listening.erase(event);
    }
  }
  Failure emit(const std::string& event, const Json& payload) override;
  Failure release_memory() override { return record("release_memory", [] {}); }

  const WindowOptions& options() const { return options_; }

  // The geometry fields are optional so that a test can empty one and see how a command copes when
  // the window system gives no answer.
  std::optional<Point> position = Point{0, 0};
  std::optional<Size> size = Size{800, 600};
  std::optional<double> scale = 1.0;
  std::optional<MonitorInfo> monitor;
  bool maximized = false;
  bool minimized = false;
  bool focused = false;
  std::optional<ResizeEdge> last_resize_edge;
  std::set<std::string> listening;
  std::vector<std::string> requests;  // names of the requests made, in order
  Failure fail_requests;               // when set, every state request fails with this text
  Failure fail_emit;                   // when set, sending an event fails with this text

 private:
  // Logs the name before it looks at fail_requests, so a refused request still appears in
  // `requests` while the window's state stays as it was.
  Failure record(const char* name, const std::function<void()>& apply) {
    requests.push_back(name);
    if (fail_requests) return fail_requests;
    apply();
    return std::nullopt;
  }

  // The host owns its windows, so this reference holds for the window's whole life.
  MemoryHost& host_;
  WindowOptions options_;
};

class MemoryHost : public HostApplication {
 public:
  MemoryHost() = default;

  // Sets up a window directly, without an entry in `created` and without a check for a duplicate
  // label. The returned reference survives later additions, because the vector holds pointers, and
  // ends when the window is removed.
  MemoryWindow& add_window(const std::string& label) {
    WindowOptions options;
    options.label = label;
    windows_.push_back(std::make_unique<MemoryWindow>(*this, options));
    return *windows_.back();
  }

  std::vector<HostWindow*> windows() override {
    std::vector<HostWindow*> out;
    for (auto& window : windows_) out.push_back(window.get());
    return out;
  }

  HostWindow* window(std::string_view label) override { return find(label); }

  // Gives the first window with the label as its concrete type, so tests can reach the fields that
  // HostWindow lacks.
  MemoryWindow* find(std::string_view label) {
    for (auto& window : windows_) {
      if (window->label() == label) return window.get();
    }
    return nullptr;
  }

  Failure create_window(const WindowOptions& options) override {
    // The order matters: the request is recorded and shown to on_create before either refusal, so
    // `created` also lists requests that failed. A window that on_create adds under the same label
    // makes this request fail as a duplicate.
    created.push_back(options);
    if (on_create) on_create(options);
    if (fail_create) return fail_create;
    if (find(options.label)) return "a window labelled `" + options.label + "` already exists";
    windows_.push_back(std::make_unique<MemoryWindow>(*this, options));
    return std::nullopt;
  }

  // Destroys the window at once, so pointers and references to it end here; an unknown label
  // changes nothing.
  void remove_window(const std::string& label) {
    std::erase_if(windows_, [&](const auto& window) { return window->label() == label; });
  }

  std::optional<Point> cursor_position() override { return cursor; }

  // Only queues the work. Callbacks for dialogs, prints and clipboard reads, and the removal of
  // destroyed windows, wait until the test calls run_posted().
  void post_to_main(std::function<void()> work) override { posted.push_back(std::move(work)); }

  void show_file_dialog(HostWindow& parent, const FileDialogOptions& options,
                        std::function<void(FileDialogResult)> done) override {
    dialogs.push_back({parent.label(), options});
    // The answer is copied when the dialog is requested, so changing dialog_answer afterwards
    // affects only later dialogs.
    post_to_main([done = std::move(done), answer = dialog_answer] { done(answer); });
  }
  void print_pages(HostWindow& parent, PrintJob job, std::function<void(PrintOutcome)> done) override {
    prints.push_back({parent.label(), std::move(job)});
    post_to_main([done = std::move(done), outcome = print_outcome] { done(outcome); });
  }
  // Like the desktop's clipboard, text and a picture written alone replace what was there and are read
  // back as "text/plain" and "image/png".
  Failure write_clipboard_text(const std::string& text) override {
    // `clipboard` and `clipboard_png` each keep the last value written through their own method,
    // while clipboard_item holds what a read would find now.
    clipboard = text;
    clipboard_item = ClipboardItem{{"text/plain", Bytes(text.begin(), text.end())}};
    return std::nullopt;
  }
  Failure write_clipboard_png(const std::vector<std::uint8_t>& png) override {
    // Like the desktop's clipboard: only what reads as a PNG becomes a picture.
    static const std::vector<std::uint8_t> kSignature = {137, 80, 78, 71, 13, 10, 26, 10};
    // The length is compared first because std::equal reads as many bytes from `png` as the
    // signature has.
    if (png.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), png.begin()))
      return std::string("写入剪贴板失败：不是有效的 PNG 图片");
    clipboard_png = png;
    clipboard_item = ClipboardItem{{"image/png", png}};
    return std::nullopt;
  }
  // Types in `clipboard_too_large` are offered but over their caps, as a desktop read reports them.
  void read_clipboard_item(std::vector<std::string> types, std::function<void(std::optional<ClipboardRead>)> done) override {
    // Stays empty when the clipboard cannot be read, which differs from a read that finds none of
    // the types. Asking for text and a picture while only text is held gives an item with
    // "text/plain" alone.
    std::optional<ClipboardRead> read;
    if (clipboard_item) {
      read.emplace();
      for (const std::string& type : types) {
        if (auto found = clipboard_item->find(type); found != clipboard_item->end()) read->item.insert(*found);
        // Checked apart from the lookup above, so a test can report a type as too large without
        // putting any data for it in clipboard_item.
        if (std::find(clipboard_too_large.begin(), clipboard_too_large.end(), type) != clipboard_too_large.end()) {
          read->too_large.push_back(type);
        }
      }
    }
    post_to_main([done = std::move(done), read = std::move(read)] { done(read); });
  }
  Failure write_clipboard_item(ClipboardItem item) override {
    clipboard_item = std::move(item);
    return std::nullopt;
  }
  // Only notes the code and returns, so the caller's code runs on and the test can inspect
  // exit_code, which stays empty if no exit was asked for.
  void exit_process(int code) override { exit_code = code; }

  // Runs what was posted to the main loop, including work posted while running.
  void run_posted() {
    while (!posted.empty()) {
      // Taken off the queue before it runs, since the work may post more. Work that always posts
      // itself again would keep this loop from ending.
      auto work = std::move(posted.front());
      posted.pop_front();
      work();
    }
  }

  std::vector<SentEvent> events;
  std::vector<WindowOptions> created;
  std::optional<Point> cursor;
  Failure fail_create;
  std::function<void(const WindowOptions&)> on_create;  // sees each request before it is answered
  std::deque<std::function<void()>> posted;
  std::vector<std::pair<std::string, FileDialogOptions>> dialogs;  // parent label and options
  FileDialogResult dialog_answer;                                   // what every dialog answers
  std::vector<std::pair<std::string, PrintJob>> prints;             // parent label and job
  PrintOutcome print_outcome;                                       // how every print ends
  std::optional<std::string> clipboard;
  std::optional<std::vector<std::uint8_t>> clipboard_png;
  std::optional<ClipboardItem> clipboard_item = ClipboardItem{};  // none: the clipboard cannot be read
  std::vector<std::string> clipboard_too_large;
  std::optional<int> exit_code;

 private:
  std::vector<std::unique_ptr<MemoryWindow>> windows_;
};

// With a listener the window only reports the wish to close and stays open until destroy() is
// called. Without one, `requests` gains "close" and then "destroy". Neither method goes through
// record(), so fail_requests does not stop them.
inline Failure MemoryWindow::close() {
  requests.push_back("close");
  if (listening.count("window:close-requested")) return emit("window:close-requested", Json::object());
  return destroy();
}

inline Failure MemoryWindow::destroy() {
  requests.push_back("destroy");
  const std::string label = options_.label;
  // Removal is posted because it deletes this very object, which must not happen while its method
  // runs. The work captures the host and a copy of the label rather than `this`, so a second
  // destroy() finds nothing left to remove and does no harm.
  host_.post_to_main([&host = host_, label] { host.remove_window(label); });
  return std::nullopt;
}

inline Failure MemoryWindow::emit(const std::string& event, const Json& payload) {
  // Checked before recording, so `events` holds only what was sent successfully.
  if (fail_emit) return fail_emit;
  host_.events.push_back({options_.label, event, payload});
  return std::nullopt;
}

}  // namespace tarnvale::testing
