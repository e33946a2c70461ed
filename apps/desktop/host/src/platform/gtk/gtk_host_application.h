// The GTK 3 + WebKitGTK desktop layer: the web context shared by all windows, the window registry and
// the window event loop.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/files/handed_out_paths.h"
#include "core/app_context.h"
#include "core/dialog_presets.h"
#include "core/dispatcher.h"
#include "core/host_application.h"
#include "core/shared_state.h"
#include "platform/gtk/gtk_host_window.h"

namespace tarnvale::gtk {

struct GtkHostOptions {
  // Lets a WebDriver session drive the windows; off unless the program is started with the flag.
  bool automation = false;
  // Web processes run confined; off only when the program is started with the flag that says so.
  bool web_sandbox = true;
  // The updater the "updater:*" facilities use; none: the program does not update itself.
  UpdateFacility* updates = nullptr;
  // The command line that starts this program again after an update (argv[0]: the program file).
  std::vector<std::string> restart_command;
  // Every path a file dialog answers joins these (the file commands accept only them).
  std::shared_ptr<HandedOutPaths> handed_out;
  // Shown once over the first window when it opens (files put back after an interrupted save).
  std::string startup_notice;
  // The folder of our web process extension (beside the program file); empty: none is loaded.
  std::string web_extensions;
};

// Runs `work` from the default main loop; called from any thread.
void post_to_main_loop(std::function<void()> work);

class GtkHostApplication : public HostApplication {
 public:
  GtkHostApplication(const AppContext& context, const Dispatcher& dispatcher, SharedState& state,
                     GtkHostOptions options);
  ~GtkHostApplication() override;

  // Opens the window "main" and runs the event loop until the last window has closed (or the page
  // ends the process); gives the exit status.
  int run();

  std::vector<HostWindow*> windows() override;
  HostWindow* window(std::string_view label) override;
  Failure create_window(const WindowOptions& options) override;
  std::optional<Point> cursor_position() override;
  void post_to_main(std::function<void()> work) override;
  void show_file_dialog(HostWindow& parent, const FileDialogOptions& options,
                        std::function<void(FileDialogResult)> done) override;
  void print_pages(HostWindow& parent, PrintJob job, std::function<void(PrintOutcome)> done) override;
  Failure write_clipboard_text(const std::string& text) override;
  Failure write_clipboard_png(const std::vector<std::uint8_t>& png) override;
  void read_clipboard_item(std::vector<std::string> types,
                           std::function<void(std::optional<ClipboardRead>)> done) override;
  Failure write_clipboard_item(ClipboardItem item) override;
  void exit_process(int code) override;
  UpdateFacility* updates() override { return options_.updates; }
  Failure restart_process() override;

  WebKitWebContext* web_context() const { return web_context_; }
  bool automation() const { return options_.automation; }
  const Dispatcher& dispatcher() const { return dispatcher_; }
  SharedState& state() { return state_; }
  const AppContext& context() const { return context_; }

  // Called by a window whose GTK window has been destroyed.
  void forget_window(GtkHostWindow* window);

 private:
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer self);
  GtkHostWindow* open_window(const WindowOptions& options);

  const AppContext& context_;
  const Dispatcher& dispatcher_;
  SharedState& state_;
  GtkHostOptions options_;
  WebKitWebContext* web_context_ = nullptr;
  std::vector<std::unique_ptr<GtkHostWindow>> windows_;
  std::vector<std::unique_ptr<GtkHostWindow>> closed_;  // freed from the loop, never inside their own calls
  DialogPresets dialog_presets_;
  DialogPresets print_presets_;  // where prints go without the dialog, for the real-app tests
  unsigned long clipboard_watch_ = 0;  // the pages' clipboard:changed event
  int exit_code_ = 0;
  bool main_handed_to_automation_ = false;
  int automation_windows_ = 0;
};

}  // namespace tarnvale::gtk
