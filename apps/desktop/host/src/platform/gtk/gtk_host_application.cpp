/*
 * Holds the process-wide side of the desktop: one WebKit web context, the list of windows created
 * in it, the GTK main loop, and the dialogs, prints, clipboard writes and exit that pages ask for.
 * run() opens the first window and blocks until the window list becomes empty or exit_process()
 * stops the loop, then returns the stored exit code. A window whose GTK window is destroyed moves
 * from windows_ to closed_, and an idle callback frees it from there. Under automation, prepared
 * answers take the place of file and print dialogs, and a WebDriver session gets its views here.
 */
#include "platform/gtk/gtk_host_application.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "commands/assets/application_data_folder.h"
#include "commands/updates/relaunch.h"
#include "platform/gtk/asset_scheme.h"
#include "platform/gtk/gtk_clipboard.h"
#include "platform/gtk/gtk_print.h"

namespace tarnvale::gtk {

namespace {

// Every window shows the served logo as its icon.
void set_window_icon_from(std::span<const EmbeddedAsset> assets) {
  auto logo = serve_asset(assets, "/logo.png");
  if (!logo) return;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  // The whole image goes in with one write; closing tells the loader that no more bytes follow, so
  // the picture is complete before it is taken.
  if (gdk_pixbuf_loader_write(loader, logo->body.data(), logo->body.size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    // The pixbuf belongs to the loader and GTK takes its own reference, so only the loader is
    // released below.
    if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader)) gtk_window_set_default_icon(icon);
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
}

// A message over `parent` that does not hold the event loop: it goes when the user answers it.
void show_notice(GtkWindow* parent, const std::string& text) {
  // The text passes through "%s" so that a percent sign in it is shown as it is, not read as a
  // conversion.
  GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_WARNING,
                                             GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_role(GTK_WINDOW(dialog), "notice");
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(dialog);
}

}  // namespace

// The context, dispatcher and state are kept as references and must outlive this object; the
// options are its own copy.
GtkHostApplication::GtkHostApplication(const AppContext& context, const Dispatcher& dispatcher, SharedState& state,
                                       GtkHostOptions options)
    : context_(context), dispatcher_(dispatcher), state_(state), options_(options) {
  // Local storage and caches live with the program's other per-user files, not under a name WebKit
  // derives from the process.
  auto data = default_application_data_folder()();
  // Without a data folder `base` stays empty and WebKit's default directories are used. With a
  // folder D, storage goes to D/webview and caches to D/webview/cache.
  const std::string base = data.ok() ? (data.value() / "webview").string() : std::string();
  WebKitWebsiteDataManager* manager =
      base.empty() ? webkit_website_data_manager_new(nullptr)
                   : webkit_website_data_manager_new("base-data-directory", base.c_str(), "base-cache-directory",
                                                     (base + "/cache").c_str(), nullptr);
  web_context_ = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  // The sandbox setting and the extension folder below apply to web processes started afterwards,
  // so both are set before any view exists.
  webkit_web_context_set_sandbox_enabled(web_context_, options_.web_sandbox ? TRUE : FALSE);
  webkit_web_context_set_cache_model(web_context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  if (!options_.web_extensions.empty()) {
    webkit_web_context_set_web_extensions_directory(web_context_, options_.web_extensions.c_str());
  }
  register_asset_scheme(web_context_, context_.assets, default_application_data_folder());
  set_window_icon_from(context_.assets);
  std::string preset_error;
  // A setting that cannot be used is reported through `preset_error` and printed; the program
  // still starts.
  dialog_presets_ = DialogPresets::from_setting(std::getenv("TARNVALE_TEST_DIALOG_ANSWERS"), options_.automation,
                                                preset_error);
  if (!preset_error.empty()) std::fprintf(stderr, "tarnvale: %s\n", preset_error.c_str());
  // The real-app tests prepare the files their dialogs will answer with; under --automation (the only
  // way presets are active) those paths are handed out from the start, for this run only.
  if (options_.handed_out) {
    for (const std::string& path : dialog_presets_.paths()) options_.handed_out->add(path, false);
  }
  // The same form as the dialog answers: each print takes the next answer, a PDF path or null (cancelled).
  std::string print_error;
  print_presets_ = DialogPresets::from_setting(std::getenv("TARNVALE_TEST_PRINT_ANSWERS"), options_.automation,
                                               print_error);
  if (!print_error.empty()) std::fprintf(stderr, "tarnvale: %s\n", print_error.c_str());
  // Every page hears of new clipboard contents, from this program or another, to follow what is there.
  clipboard_watch_ = watch_clipboard([this] {
    // windows() gives a separate list, so the loop does not walk windows_ itself. A page that is
    // not listening is skipped inside emit(), so the result is not looked at.
    for (HostWindow* window : windows()) window->emit(std::string(kClipboardChangedEvent), Json::object());
  });
  if (options_.automation) {
    webkit_web_context_set_automation_allowed(web_context_, TRUE);
    g_signal_connect(web_context_, "automation-started", G_CALLBACK(on_automation_started), this);
  }
}

// The watch ends first, so that no clipboard change reaches a window being freed. Each window's
// destructor disconnects its destroy handler before destroying the widget, so forget_window() is
// not called while the lists are cleared. The context goes last, after the views that use it.
GtkHostApplication::~GtkHostApplication() {
  unwatch_clipboard(clipboard_watch_);
  windows_.clear();
  closed_.clear();
  if (web_context_) g_object_unref(web_context_);
}

int GtkHostApplication::run() {
  GtkHostWindow* main = open_window(context_.main_window);
  if (!options_.startup_notice.empty()) show_notice(main->gtk_window(), options_.startup_notice);
  gtk_main();
  return exit_code_;
}

// The window is registered before open(), so signals raised while it is being shown already find
// it in the list. The returned pointer survives growth of the vector, which holds unique_ptr, and
// ends when the window is freed after forget_window().
GtkHostWindow* GtkHostApplication::open_window(const WindowOptions& options) {
  windows_.push_back(std::make_unique<GtkHostWindow>(*this, options));
  GtkHostWindow* window = windows_.back().get();
  window->open();
  return window;
}

std::vector<HostWindow*> GtkHostApplication::windows() {
  std::vector<HostWindow*> out;
  for (auto& window : windows_) out.push_back(window.get());
  return out;
}

// Windows waiting in closed_ are not searched, so a label is free again once its GTK window has
// been destroyed.
HostWindow* GtkHostApplication::window(std::string_view label) {
  for (auto& window : windows_) {
    if (window->label() == label) return window.get();
  }
  return nullptr;
}

// Keeps labels unique among open windows: window() stops at the first match, and the dispatcher is
// told the caller by label.
Failure GtkHostApplication::create_window(const WindowOptions& options) {
  if (options.label.empty()) return std::string("a window needs a label");
  if (window(options.label) != nullptr) return "a window labelled `" + options.label + "` already exists";
  open_window(options);
  return std::nullopt;
}

// GDK gives logical coordinates and the answer is in physical pixels: (400, 300) on a monitor with
// scale factor 2 becomes (800, 600). Without a display, pointer or screen there is no answer.
std::optional<Point> GtkHostApplication::cursor_position() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return std::nullopt;
  GdkSeat* seat = gdk_display_get_default_seat(display);
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return std::nullopt;
  GdkScreen* screen = nullptr;
  int x = 0;
  int y = 0;
  gdk_device_get_position(pointer, &screen, &x, &y);
  if (screen == nullptr) return std::nullopt;
  // The lookup needs the logical coordinates, so it comes before the multiplication.
  GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y);
  const int scale = monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
  return Point{static_cast<double>(x) * scale, static_cast<double>(y) * scale};
}

void GtkHostApplication::post_to_main(std::function<void()> work) { post_to_main_loop(std::move(work)); }

void post_to_main_loop(std::function<void()> work) {
  // On the heap because `work` may run after this function has returned. The destroy notification
  // deletes it, also when the source is removed without having run.
  auto* task = new std::function<void()>(std::move(work));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer p) -> gboolean {
        (*static_cast<std::function<void()>*>(p))();
        return G_SOURCE_REMOVE;
      },
      task, [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
}

void GtkHostApplication::print_pages(HostWindow& parent, PrintJob job, std::function<void(PrintOutcome)> done) {
  std::optional<PresetPrintTarget> preset;
  if (print_presets_.active()) {
    // Each print uses up one answer, taken here so that answers follow the order of the calls.
    const FileDialogResult answer = print_presets_.next();
    // Two levels of emptiness: no preset at all leaves the choice to the user, while a preset
    // without a path stands for a cancelled print. An answer listing /tmp/a.pdf gives that path; a
    // null or empty answer gives the cancelled one.
    preset = PresetPrintTarget{answer && !answer->empty() ? std::optional<std::string>(answer->front()) : std::nullopt};
  }
  auto* gtk_parent = dynamic_cast<GtkHostWindow*>(&parent);
  GtkWindow* window = gtk_parent ? gtk_parent->gtk_window() : nullptr;
  // From the loop, so the print never runs inside the call that asked for it.
  post_to_main([window, job = std::move(job), preset, done = std::move(done)]() mutable {
    run_print(window, std::move(job), preset, std::move(done));
  });
}

void GtkHostApplication::show_file_dialog(HostWindow& parent, const FileDialogOptions& options,
                                          std::function<void(FileDialogResult)> answered) {
  // What the user chose is handed out to the page before the page hears of it.
  auto done = [handed_out = options_.handed_out, answered = std::move(answered)](FileDialogResult chosen) {
    // The callback shares ownership of the set, so the set is alive however late the answer comes.
    // A cancelled dialog has no value and adds nothing.
    if (handed_out && chosen) {
      for (const std::string& path : *chosen) handed_out->add(path);
    }
    answered(std::move(chosen));
  };
  if (dialog_presets_.active()) {
    post_to_main([done = std::move(done), answer = dialog_presets_.next()] { done(answer); });
    return;
  }
  auto* gtk_parent = dynamic_cast<GtkHostWindow*>(&parent);
  // `save` wins when both `save` and `directory` are set.
  const GtkFileChooserAction action = options.save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                      : options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                          : GTK_FILE_CHOOSER_ACTION_OPEN;
  // An empty title is passed as null, which gives GTK's default title. The native dialog is not a
  // widget that a parent owns: the reference returned here is ours, and the response handler drops
  // it.
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      options.title.empty() ? nullptr : options.title.c_str(), gtk_parent ? gtk_parent->gtk_window() : nullptr, action,
      nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_select_multiple(chooser, options.multiple ? TRUE : FALSE);
  if (options.save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  for (const FileFilter& filter : options.filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const std::string& extension : filter.extensions) {
      // Matched without regard to letter case: "*.[tT][vV]".
      std::string pattern = "*.";
      for (char c : extension) {
        // The cast to unsigned char is needed because tolower and toupper are undefined for
        // negative values other than EOF.
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // A character without letter case goes in unchanged, so "mp3" gives "*.[mM][pP]3".
        pattern += lower == upper ? std::string(1, c) : std::string("[") + lower + upper + "]";
      }
      gtk_file_filter_add_pattern(gtk_filter, pattern.c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the filter
  }
  if (!options.default_path.empty()) {
    const std::filesystem::path proposed(options.default_path);
    // /home/u/a.tv opens the dialog in /home/u and, when saving, proposes a.tv. A bare a.tv has no
    // parent path, so the folder is left to GTK.
    if (proposed.has_parent_path()) gtk_file_chooser_set_current_folder(chooser, proposed.parent_path().c_str());
    if (options.save) gtk_file_chooser_set_current_name(chooser, proposed.filename().c_str());
  }
  // The dialog answers after this method has returned, so the callback lives on the heap until the
  // response handler deletes it.
  auto* pending = new std::function<void(FileDialogResult)>(std::move(done));
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkNativeDialog* native, gint response, gpointer data) {
                     auto* finish = static_cast<std::function<void(FileDialogResult)>*>(data);
                     FileDialogResult chosen;
                     if (response == GTK_RESPONSE_ACCEPT) {
                       chosen.emplace();
                       // Both the list and the names in it are ours to free: each name is copied
                       // into a string and released, then the list cells go.
                       GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(native));
                       for (GSList* item = files; item; item = item->next) {
                         chosen->push_back(static_cast<char*>(item->data));
                         g_free(item->data);
                       }
                       g_slist_free(files);
                     }
                     (*finish)(std::move(chosen));
                     delete finish;
                     g_object_unref(native);
                   }),
                   pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

Failure GtkHostApplication::write_clipboard_text(const std::string& text) {
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  // The length is passed along and GTK copies the text, so the string need not outlive this call.
  gtk_clipboard_set_text(clipboard, text.data(), static_cast<gint>(text.size()));
  gtk_clipboard_store(clipboard);  // stays available after the program ends, where a manager keeps it
  return std::nullopt;
}

Failure GtkHostApplication::write_clipboard_png(const std::vector<std::uint8_t>& png) {
  GdkPixbuf* picture = pixbuf_from_png(png);
  // Refused before the clipboard is touched, so its present contents stay.
  if (picture == nullptr) return std::string("写入剪贴板失败：不是有效的 PNG 图片");
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  gtk_clipboard_set_image(clipboard, picture);
  gtk_clipboard_store(clipboard);
  g_object_unref(picture);
  return std::nullopt;
}

// The gtk:: prefix selects the free function; the bare name would find this method and call it
// again. The same holds for write_clipboard_item below.
void GtkHostApplication::read_clipboard_item(std::vector<std::string> types,
                                             std::function<void(std::optional<ClipboardRead>)> done) {
  gtk::read_clipboard_item(std::move(types), std::move(done));
}

Failure GtkHostApplication::write_clipboard_item(ClipboardItem item) { return gtk::write_clipboard_item(std::move(item)); }

// Returns at once; run() gives `code` back after the loop has stopped. Idle callbacks have a lower
// priority than the work post_to_main_loop() queues, so answers already queued go out first. Pages
// are not asked whether they agree, as they are in GtkHostWindow::close().
void GtkHostApplication::exit_process(int code) {
  exit_code_ = code;
  // After the answer that is on its way.
  g_idle_add(
      [](gpointer) -> gboolean {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      nullptr);
}

Failure GtkHostApplication::restart_process() {
  int hold_fd = -1;
  Status started = relaunch_after_exit(options_.restart_command, hold_fd);
  // A relaunch that cannot be prepared leaves the program running and gives the reason to the
  // caller.
  if (!started.ok()) return started.error();
  // hold_fd stays open until the process ends; its closing starts the program again.
  exit_process(0);
  return std::nullopt;
}

// Called from the window's own destroy handler, so the object must not be freed here: its method
// is still on the stack. A window that is not in the list is ignored.
void GtkHostApplication::forget_window(GtkHostWindow* window) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.get() == window; });
  if (it == windows_.end()) return;
  // Moved out before the erase, which would otherwise delete the window.
  closed_.push_back(std::move(*it));
  windows_.erase(it);
  g_idle_add(
      [](gpointer self) -> gboolean {
        // Frees all windows waiting at that moment; if two closed together, the second callback
        // finds an empty list.
        static_cast<GtkHostApplication*>(self)->closed_.clear();
        return G_SOURCE_REMOVE;
      },
      this);
  if (windows_.empty()) gtk_main_quit();
}

void GtkHostApplication::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  auto* app = static_cast<GtkHostApplication*>(self);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, app->context_.package_name.c_str());
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // The session asks for its browsing contexts through this signal, so each new session needs the
  // connection.
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), self);
}

WebKitWebView* GtkHostApplication::on_automation_create_view(WebKitAutomationSession*, gpointer self) {
  auto* app = static_cast<GtkHostApplication*>(self);
  // The session's first browsing context is the window "main"; a window the driver asks for later gets
  // a label of its own that lies outside the permission set.
  if (!app->main_handed_to_automation_) {
    // The flag is not reset, so a later session gets a new window, not "main". If "main" is no
    // longer open, the first request also falls through to a new window.
    app->main_handed_to_automation_ = true;
    if (auto* main = dynamic_cast<GtkHostWindow*>(app->window("main"))) return main->view();
  }
  WindowOptions options = app->context_.main_window;
  // Counted up before use, so the first is "automation-1". What is not changed here is taken over
  // from the main window's options.
  options.label = "automation-" + std::to_string(++app->automation_windows_);
  options.maximized = false;
  options.size = {900, 600};
  options.minimum_size.reset();
  return app->open_window(options)->view();
}

}  // namespace tarnvale::gtk
