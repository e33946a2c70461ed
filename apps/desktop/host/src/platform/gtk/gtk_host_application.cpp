#include "platform/gtk/gtk_host_application.h"

#include <algorithm>
#include <filesystem>

#include "platform/gtk/asset_scheme.h"

namespace tarnvale::gtk {

GtkHostApplication::GtkHostApplication(const AppContext& context, const Dispatcher& dispatcher, SharedState& state,
                                       GtkHostOptions options)
    : context_(context), dispatcher_(dispatcher), state_(state), options_(options) {
  // Local storage and caches live with the program's other per-user files, not under a name WebKit
  // derives from the process.
  auto data = tarnvale::app_data_dir();
  const std::string base = data ? (*data.folder / "webview").string() : std::string();
  WebKitWebsiteDataManager* manager =
      base.empty() ? webkit_website_data_manager_new(nullptr)
                   : webkit_website_data_manager_new("base-data-directory", base.c_str(), "base-cache-directory",
                                                     (base + "/cache").c_str(), nullptr);
  web_context_ = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  webkit_web_context_set_sandbox_enabled(web_context_, TRUE);
  webkit_web_context_set_cache_model(web_context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_asset_scheme(web_context_, context_.assets);
  if (options_.automation) {
    webkit_web_context_set_automation_allowed(web_context_, TRUE);
    g_signal_connect(web_context_, "automation-started", G_CALLBACK(on_automation_started), this);
  }
}

GtkHostApplication::~GtkHostApplication() {
  windows_.clear();
  closed_.clear();
  if (web_context_) g_object_unref(web_context_);
}

void GtkHostApplication::run() {
  open_window(context_.main_window);
  gtk_main();
}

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

HostWindow* GtkHostApplication::window(std::string_view label) {
  for (auto& window : windows_) {
    if (window->label() == label) return window.get();
  }
  return nullptr;
}

Failure GtkHostApplication::create_window(const WindowOptions& options) {
  if (options.label.empty()) return std::string("a window needs a label");
  if (window(options.label) != nullptr) return "a window labelled `" + options.label + "` already exists";
  open_window(options);
  return std::nullopt;
}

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
  GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y);
  const int scale = monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
  return Point{static_cast<double>(x) * scale, static_cast<double>(y) * scale};
}

FolderResult GtkHostApplication::program_data_dir() { return tarnvale::program_data_dir(); }

FolderResult GtkHostApplication::app_data_dir() { return tarnvale::app_data_dir(); }

void GtkHostApplication::post_to_main(std::function<void()> work) {
  auto* task = new std::function<void()>(std::move(work));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer p) -> gboolean {
        (*static_cast<std::function<void()>*>(p))();
        return G_SOURCE_REMOVE;
      },
      task, [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
}

void GtkHostApplication::forget_window(GtkHostWindow* window) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.get() == window; });
  if (it == windows_.end()) return;
  closed_.push_back(std::move(*it));
  windows_.erase(it);
  g_idle_add(
      [](gpointer self) -> gboolean {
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
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), self);
}

WebKitWebView* GtkHostApplication::on_automation_create_view(WebKitAutomationSession*, gpointer self) {
  auto* app = static_cast<GtkHostApplication*>(self);
  // The session's first browsing context is the window "main"; a window the driver asks for later gets
  // a label of its own that lies outside the permission set.
  if (!app->main_handed_to_automation_) {
    app->main_handed_to_automation_ = true;
    if (auto* main = dynamic_cast<GtkHostWindow*>(app->window("main"))) return main->view();
  }
  WindowOptions options = app->context_.main_window;
  options.label = "automation-" + std::to_string(++app->automation_windows_);
  options.maximized = false;
  options.size = {900, 600};
  options.minimum_size.reset();
  return app->open_window(options)->view();
}

}  // namespace tarnvale::gtk
