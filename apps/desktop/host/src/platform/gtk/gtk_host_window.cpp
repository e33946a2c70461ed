/*
 * Joins one web view and one GTK window to the rest of the host. Page calls arrive as strings at
 * the `host` handler, are checked for origin, parsed, and passed to a facility or the dispatcher;
 * the answer returns on the main thread. Events go the other way through emit(), which runs a
 * script in the page for event names it listens to, and the same listening set decides whether a
 * close request is put to the page or carried out. Signals carry this object as their data, so the
 * destructor disconnects them before the widgets go.
 */
#include "platform/gtk/gtk_host_window.h"

#include <gdk/gdkx.h>

#include <cstdio>

#include "core/bridge_wire.h"
#include "core/facilities.h"
#include "platform/gtk/app_origin.h"
#include "platform/gtk/gtk_host_application.h"
#include "platform/gtk/memory_release_message.h"

namespace tarnvale::gtk {

namespace {

// Has to match the detail of the "script-message-with-reply-received::host" signal connected in
// the constructor, or page calls reach no handler.
constexpr const char* kBridgeHandler = "host";
constexpr const char* kCloseRequested = "window:close-requested";
constexpr const char* kResized = "window:resized";

// Runs before any page script: the page learns its window label from the host, never from itself.
std::string window_identity_script(const std::string& label) {
  // Dumping the label as JSON makes it a quoted and escaped script literal, so a quotation mark in
  // a label cannot end the string early.
  const std::string quoted = Json(label).dump();
  // Freezing the object protects the label inside it; the property flags keep a script from
  // replacing or redefining the object as a whole.
  return "Object.defineProperty(window, '__TARNVALE__', {value: Object.freeze({label: " + quoted +
         "}), writable: false, configurable: false, enumerable: false});";
}

GdkWindowEdge gdk_edge(ResizeEdge edge) {
  switch (edge) {
    case ResizeEdge::North: return GDK_WINDOW_EDGE_NORTH;
    case ResizeEdge::South: return GDK_WINDOW_EDGE_SOUTH;
    case ResizeEdge::East: return GDK_WINDOW_EDGE_EAST;
    case ResizeEdge::West: return GDK_WINDOW_EDGE_WEST;
    case ResizeEdge::NorthEast: return GDK_WINDOW_EDGE_NORTH_EAST;
    case ResizeEdge::NorthWest: return GDK_WINDOW_EDGE_NORTH_WEST;
    case ResizeEdge::SouthEast: return GDK_WINDOW_EDGE_SOUTH_EAST;
    case ResizeEdge::SouthWest: return GDK_WINDOW_EDGE_SOUTH_WEST;
  }
  // For a value that matches no case. Without a default label, compilers can warn about an
  // enumerator that has no case.
  return GDK_WINDOW_EDGE_SOUTH_EAST;
}

}  // namespace

// The order follows the dependencies: the view takes the content manager, and the window contains
// the view. Identity script and message handler are in place before open() loads the page, which
// would otherwise start without its label or its way to call the host. Nothing is loaded or shown
// yet.
GtkHostWindow::GtkHostWindow(GtkHostApplication& app, const WindowOptions& options)
    : app_(app), label_(options.label), options_(options) {
  content_ = webkit_user_content_manager_new();
  // Only the top frame gets the script, so an embedded frame has no `__TARNVALE__`.
  WebKitUserScript* identity = webkit_user_script_new(
      window_identity_script(label_).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content_, identity);
  webkit_user_script_unref(identity);
  // The null world name means the default script world, the one page scripts run in, so they can
  // reach the handler.
  webkit_user_content_manager_register_script_message_handler_with_reply(content_, kBridgeHandler, nullptr);
  g_signal_connect(content_, "script-message-with-reply-received::host", G_CALLBACK(on_script_message), this);

  WebKitSettings* settings = webkit_settings_new_with_settings(
      "enable-developer-extras", FALSE, "javascript-can-open-windows-automatically", FALSE,
      "allow-file-access-from-file-urls", FALSE, "allow-universal-access-from-file-urls", FALSE,
      "enable-back-forward-navigation-gestures", FALSE, "javascript-can-access-clipboard", FALSE, nullptr);
  // Context, content manager and the automation flag can be given only at construction, hence
  // g_object_new. WebKit requires the automation flag on views handed to a WebDriver session, as
  // on_automation_create_view does.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app_.web_context(), "user-content-manager",
                                       content_, "settings", settings, "is-controlled-by-automation",
                                       app_.automation() ? TRUE : FALSE, nullptr));
  // Held until this object goes: the window's destruction would otherwise free the view while its
  // handlers, connected with this object as their data, are still to be disconnected.
  g_object_ref_sink(view_);
  g_object_unref(settings);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
  // A driver closing its browsing context, or the page's own window.close().
  g_signal_connect_swapped(view_, "close", G_CALLBACK(+[](GtkHostWindow* self) { self->destroy(); }), this);
  if (!options_.browser_accelerators) g_signal_connect(view_, "context-menu", G_CALLBACK(on_context_menu), this);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // GTK drops its own hold on a top-level window when it is destroyed; this reference keeps
  // `window_` a valid pointer until the destructor runs.
  g_object_ref_sink(window_);
  gtk_window_set_title(GTK_WINDOW(window_), options_.title.c_str());
  gtk_window_set_role(GTK_WINDOW(window_), label_.c_str());
  // GTK takes logical pixels here, while inner_size() answers in physical ones: a width of 900 at
  // scale factor 2 is read back as 1800. Fractions are cut off.
  gtk_window_set_default_size(GTK_WINDOW(window_), static_cast<int>(options_.size.width),
                              static_cast<int>(options_.size.height));
  if (options_.minimum_size) {
    GdkGeometry hints{};
    hints.min_width = static_cast<int>(options_.minimum_size->width);
    hints.min_height = static_cast<int>(options_.minimum_size->height);
    gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  if (options_.position) {
    gtk_window_move(GTK_WINDOW(window_), static_cast<int>(options_.position->x),
                    static_cast<int>(options_.position->y));
  }
  gtk_window_set_decorated(GTK_WINDOW(window_), options_.decorations ? TRUE : FALSE);
  gtk_window_set_resizable(GTK_WINDOW(window_), options_.resizable ? TRUE : FALSE);
  gtk_window_set_deletable(GTK_WINDOW(window_), options_.closable ? TRUE : FALSE);
  gtk_window_set_focus_on_map(GTK_WINDOW(window_), options_.focused ? TRUE : FALSE);
  if (options_.maximized) gtk_window_maximize(GTK_WINDOW(window_));
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(on_state), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
}

// Disconnecting comes before gtk_widget_destroy, so that on_destroy does not call forget_window()
// for an object already being freed.
GtkHostWindow::~GtkHostWindow() {
  if (content_) {
    g_signal_handlers_disconnect_by_data(content_, this);
    webkit_user_content_manager_unregister_script_message_handler(content_, kBridgeHandler);
  }
  if (window_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    if (view_) g_signal_handlers_disconnect_by_data(view_, this);
    // Usually GTK has destroyed the window already and `destroyed_` is true; it is still false
    // when the application frees its open windows at the end.
    if (!destroyed_) gtk_widget_destroy(window_);
    g_object_unref(window_);
  }
  if (view_) g_object_unref(view_);
  if (content_) g_object_unref(content_);
}

void GtkHostWindow::open() {
  webkit_web_view_load_uri(view_, app_page_uri(options_.page).c_str());
  // The view is shown even when the window stays hidden, so showing the window later is enough to
  // bring up the page.
  gtk_widget_show(GTK_WIDGET(view_));
  if (options_.visible) {
    if (options_.focused) {
      // Presenting also raises the window and asks for the focus; a plain show, together with
      // focus-on-map being off, does neither.
      gtk_window_present(GTK_WINDOW(window_));
    } else {
      gtk_widget_show(window_);
    }
  }
  // Makes the view the window's focus widget, so that key presses go to the page as soon as the
  // window is active.
  if (options_.focused) gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void GtkHostWindow::on_script_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                      gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  JSCContext* js = jsc_value_get_context(message);
  std::string text;
  // A message that is not a string leaves `text` empty and still goes on to handle_call(), where
  // it is treated like any other text.
  if (jsc_value_is_string(message)) {
    char* raw = jsc_value_to_string(message);
    text = raw;
    g_free(raw);
  }
  window->handle_call(text, reply, js);
}

// Each way through hands `answer` on: the refusals reject it at once, while a facility or the
// dispatcher receives it and may answer later.
void GtkHostWindow::handle_call(const std::string& text, WebKitScriptMessageReply* reply, JSCContext* js) {
  // These two references keep the script context and the reply alive until the answer. The posted
  // function drops both after handing over the value, so they balance for one answer.
  g_object_ref(js);
  webkit_script_message_reply_ref(reply);
  // The answer may come from the task runtime; WebKit is only ever touched on the main thread.
  GtkHostApplication* app = &app_;  // outlives every window
  Reply answer([app, reply, js](bool ok, Json value) {
    // Encoding runs on the answering thread and leaves the main thread only the hand-over. The
    // shared pointer lets the posted function be copied, as std::function requires, without
    // copying the text.
    auto encoded = std::make_shared<std::string>(encode_bridge_answer(ok, std::move(value)));
    app->post_to_main([reply, js, encoded]() mutable {
      JSCValue* result = jsc_value_new_string(js, encoded->c_str());
      encoded.reset();  // the script value has its own copy; a large answer is not held twice while it goes out
      webkit_script_message_reply_return_value(reply, result);
      g_object_unref(result);
      webkit_script_message_reply_unref(reply);
      g_object_unref(js);
    });
  });

  // Only the app's own page may call: a page of another origin never gets this far (navigation is
  // refused), and this guards against one that somehow did.
  const char* current = webkit_web_view_get_uri(view_);
  // Checked on each call against the page loaded at that moment; a view without an address is
  // refused too.
  if (current == nullptr || !is_app_uri(current)) {
    answer.reject("calls are accepted only from the application's own page");
    return;
  }
  std::string refusal;
  auto call = parse_bridge_call(text, refusal);
  if (!call) {
    answer.reject(refusal);
    return;
  }
  // Facility names are tried first, so a dispatcher command with the same name would not be
  // reached. The dispatcher gets the label to know which window is calling.
  if (is_facility_name(call->command)) {
    run_facility(call->command, call->args, *this, app_, answer);
    return;
  }
  app_.dispatcher().dispatch(call->command, call->args, label_, &app_, &app_.state(), answer);
}

gboolean GtkHostWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                         gpointer) {
  // FALSE leaves responses to WebKit's default handling; TRUE, in the other cases, says that the
  // decision has been made here.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  // A link or script asking for a new window gets none; windows are created through the host
  // application.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = webkit_uri_request_get_uri(request);
  // A std::string must not be built from null, so a missing address becomes an empty one.
  const std::string target = uri ? uri : "";
  if (is_app_uri(target) || target == "about:blank") {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

gboolean GtkHostWindow::on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                                        gpointer) {
  return TRUE;  // the page shows its own menus; the browser's (reload, back, inspect) stays hidden
}

// Committed is the moment the new document replaces the old one. Clearing at the start of a load
// would lose the listeners of a page that stays when the load fails; clearing at the end would
// drop those the new page has already registered. Until it registers, a close request closes the
// window without asking.
void GtkHostWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // A new document starts with no listeners.
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<GtkHostWindow*>(self)->listening_.clear();
}

void GtkHostWindow::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                              gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  std::fprintf(stderr, "tarnvale: the web process of window %s ended (%d)\n", window->label_.c_str(),
               static_cast<int>(reason));
}

gboolean GtkHostWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  // The same rule as in close(). FALSE at the end lets GTK destroy the window, which leads to
  // on_destroy.
  if (window->listening_.count(kCloseRequested)) {
    window->emit(kCloseRequested, Json::object());
    return TRUE;  // the page decides, and destroys the window when it agrees
  }
  return FALSE;
}

void GtkHostWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  // Set before the window is forgotten, so that emit(), destroy() and release_memory() refuse from
  // here on. forget_window() only moves the ownership, so this object is still valid when it
  // returns.
  window->destroyed_ = true;
  window->app_.forget_window(window);
}

gboolean GtkHostWindow::on_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  // Kept for is_minimized(), since GTK 3 has no query of its own for that state.
  window->state_ = event->new_window_state;
  // Other changes, such as gaining the focus, are not reported. The event carries no size; the
  // page has to ask for it.
  if (event->changed_mask & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)) {
    window->emit(kResized, Json::object());
  }
  return FALSE;
}

// GTK sends this event for moves as well as for size changes, so a page may hear "window:resized"
// when only the position is new.
gboolean GtkHostWindow::on_configure(GtkWidget*, GdkEventConfigure*, gpointer self) {
  static_cast<GtkHostWindow*>(self)->emit(kResized, Json::object());
  return FALSE;
}

// The frame includes the window manager's decorations. There is no answer until the widget has a
// GDK window. Logical values are multiplied by the scale: x = 100 at scale factor 2 gives 200.
std::optional<Point> GtkHostWindow::outer_position() const {
  GdkWindow* gdk = gtk_widget_get_window(window_);
  if (gdk == nullptr) return std::nullopt;
  GdkRectangle frame;
  gdk_window_get_frame_extents(gdk, &frame);
  const double scale = gdk_window_get_scale_factor(gdk);
  return Point{frame.x * scale, frame.y * scale};
}

std::optional<Size> GtkHostWindow::outer_size() const {
  GdkWindow* gdk = gtk_widget_get_window(window_);
  if (gdk == nullptr) return std::nullopt;
  GdkRectangle frame;
  gdk_window_get_frame_extents(gdk, &frame);
  const double scale = gdk_window_get_scale_factor(gdk);
  return Size{frame.width * scale, frame.height * scale};
}

// The size without the window manager's frame, again in physical pixels: 900 × 600 at scale factor
// 2 gives 1800 × 1200.
std::optional<Size> GtkHostWindow::inner_size() const {
  GdkWindow* gdk = gtk_widget_get_window(window_);
  if (gdk == nullptr) return std::nullopt;
  int width = 0;
  int height = 0;
  gtk_window_get_size(GTK_WINDOW(window_), &width, &height);
  const double scale = gdk_window_get_scale_factor(gdk);
  return Size{width * scale, height * scale};
}

// Needs no GDK window, unlike the sizes above, so it also answers before the window is shown.
std::optional<double> GtkHostWindow::scale_factor() const {
  return static_cast<double>(gtk_widget_get_scale_factor(window_));
}

std::optional<MonitorInfo> GtkHostWindow::current_monitor() const {
  GdkWindow* gdk = gtk_widget_get_window(window_);
  if (gdk == nullptr) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(gdk), gdk);
  if (monitor == nullptr) return std::nullopt;
  GdkRectangle bounds;
  GdkRectangle work;
  gdk_monitor_get_geometry(monitor, &bounds);
  // The work area is the monitor without the space that panels and docks reserve.
  gdk_monitor_get_workarea(monitor, &work);
  const double scale = gdk_monitor_get_scale_factor(monitor);
  auto physical = [scale](const GdkRectangle& r) {
    return Rect{{r.x * scale, r.y * scale}, {r.width * scale, r.height * scale}};
  };
  return MonitorInfo{physical(bounds), physical(work), scale};
}

std::string GtkHostWindow::title() const {
  const char* title = gtk_window_get_title(GTK_WINDOW(window_));
  return title ? title : "";
}

bool GtkHostWindow::is_maximized() const { return gtk_window_is_maximized(GTK_WINDOW(window_)); }
bool GtkHostWindow::is_minimized() const { return (state_ & GDK_WINDOW_STATE_ICONIFIED) != 0; }
bool GtkHostWindow::is_focused() const { return gtk_window_is_active(GTK_WINDOW(window_)); }
// This is the widget's own shown flag, so a minimized window still counts as visible.
bool GtkHostWindow::is_visible() const { return gtk_widget_get_visible(window_); }

// Only asks the window manager: success means the request was made, and the new state arrives
// later through on_state. The same goes for unminimizing and maximizing.
Failure GtkHostWindow::minimize() {
  gtk_window_iconify(GTK_WINDOW(window_));
  return std::nullopt;
}

Failure GtkHostWindow::unminimize() {
  gtk_window_deiconify(GTK_WINDOW(window_));
  return std::nullopt;
}

Failure GtkHostWindow::toggle_maximize() {
  if (is_maximized()) {
    gtk_window_unmaximize(GTK_WINDOW(window_));
  } else {
    gtk_window_maximize(GTK_WINDOW(window_));
  }
  return std::nullopt;
}

Failure GtkHostWindow::focus() {
  GdkWindow* gdk = gtk_widget_get_window(window_);
  if (gdk == nullptr) return std::string("the window is not shown");
  // Window managers may refuse the focus to a request with an old time stamp or none, so the
  // current time is fetched from the X server. This call needs a GDK window of the X11 backend.
  gtk_window_present_with_time(GTK_WINDOW(window_), gdk_x11_get_server_time(gdk));
  return std::nullopt;
}

Failure GtkHostWindow::close() {
  if (listening_.count(kCloseRequested)) return emit(kCloseRequested, Json::object());
  return destroy();
}

// Unlike close(), this does not ask the page: gtk_widget_destroy raises no delete-event, so
// on_delete is not consulted.
Failure GtkHostWindow::destroy() {
  if (destroyed_) return std::string("the window is closed");
  // Never inside the call that asked for it: the answer is still on its way to the page.
  g_object_ref(window_);
  g_idle_add(
      [](gpointer widget) -> gboolean {
        gtk_widget_destroy(GTK_WIDGET(widget));
        g_object_unref(widget);
        return G_SOURCE_REMOVE;
      },
      window_);
  return std::nullopt;
}

// Gives logical desktop coordinates, as GTK's drag calls expect them; `x` and `y` are left
// unchanged when the answer is false.
bool GtkHostWindow::pointer_on_desktop(int& x, int& y) const {
  GdkDisplay* display = gtk_widget_get_display(window_);
  GdkSeat* seat = gdk_display_get_default_seat(display);
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return false;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  return true;
}

Failure GtkHostWindow::start_dragging() {
  int x = 0;
  int y = 0;
  if (!pointer_on_desktop(x, y)) return std::string("the pointer position cannot be read");
  // The page's own press event does not come with the call, so the drag is started for button 1,
  // the left one, from where the pointer is now. The window manager then moves the window.
  gtk_window_begin_move_drag(GTK_WINDOW(window_), 1, x, y, GDK_CURRENT_TIME);
  return std::nullopt;
}

Failure GtkHostWindow::start_resize_dragging(ResizeEdge edge) {
  int x = 0;
  int y = 0;
  if (!pointer_on_desktop(x, y)) return std::string("the pointer position cannot be read");
  gtk_window_begin_resize_drag(GTK_WINDOW(window_), gdk_edge(edge), 1, x, y, GDK_CURRENT_TIME);
  return std::nullopt;
}

// Works by name and keeps no count: one call with `false` ends the event for this page, however
// many calls with `true` came before.
void GtkHostWindow::set_listening(const std::string& event, bool listening) {
  if (listening) {
    listening_.insert(event);
  } else {
    listening_.erase(event);
  }
}

Failure GtkHostWindow::emit(const std::string& event, const Json& payload) {
  if (destroyed_) return std::string("the window is closed");
  // An event nobody listens to counts as delivered, so callers can emit to all windows without
  // checking first.
  if (!listening_.count(event)) return std::nullopt;
  // The message is dumped twice: first to JSON text, then that text to a script string literal, so
  // the page has to parse `detail` itself. Bytes that are not valid UTF-8 are replaced, where the
  // default handling would throw.
  const Json message = Json{{"event", event}, {"payload", to_wire(payload)}};
  // The detail is JSON text, so nothing but a string crosses into the page.
  const std::string detail = Json(message.dump(-1, ' ', false, Json::error_handler_t::replace)).dump();
  const std::string script = "window.dispatchEvent(new CustomEvent('tarnvale:event', {detail: " + detail + "}));";
  // The length -1 means the script ends at its null character. Without a callback the result is
  // not awaited, so an error inside the page is not reported to the caller.
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  return std::nullopt;
}

Failure GtkHostWindow::release_memory() {
  if (destroyed_) return std::string("the window is closed");
  // Handled by our web process extension; no answer is asked for.
  WebKitUserMessage* message = webkit_user_message_new(kReleaseMemoryMessage, nullptr);
  // The message starts with a floating reference that the view takes over, so it is not released
  // here.
  webkit_web_view_send_message_to_page(view_, message, nullptr, nullptr, nullptr);
  return std::nullopt;
}

}  // namespace tarnvale::gtk
