// One top-level GTK window holding one web view on the app's page, with its bridge and its policies.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <set>
#include <string>

#include "core/host_application.h"

namespace tarnvale::gtk {

class GtkHostApplication;

// Copying is deleted, which also leaves no implicit move, so the address the callbacks receive as
// `self` stays this object's for its whole life.
class GtkHostWindow : public HostWindow {
 public:
  GtkHostWindow(GtkHostApplication& app, const WindowOptions& options);
  ~GtkHostWindow() override;
  GtkHostWindow(const GtkHostWindow&) = delete;
  GtkHostWindow& operator=(const GtkHostWindow&) = delete;

  // Loads the page and shows the window as its options say.
  void open();
  // Both accessors lend a pointer without adding a reference; a caller that keeps one beyond the
  // window needs its own.
  WebKitWebView* view() const { return view_; }
  GtkWindow* gtk_window() const { return GTK_WINDOW(window_); }

  const std::string& label() const override { return label_; }
  std::optional<Point> outer_position() const override;
  std::optional<Size> outer_size() const override;
  std::optional<Size> inner_size() const override;
  std::optional<double> scale_factor() const override;
  std::optional<MonitorInfo> current_monitor() const override;
  std::string title() const override;
  bool is_maximized() const override;
  bool is_minimized() const override;
  bool is_focused() const override;
  bool is_visible() const override;
  Failure minimize() override;
  Failure unminimize() override;
  Failure toggle_maximize() override;
  Failure focus() override;
  Failure close() override;
  Failure destroy() override;
  Failure start_dragging() override;
  Failure start_resize_dragging(ResizeEdge edge) override;
  void set_listening(const std::string& event, bool listening) override;
  Failure emit(const std::string& event, const Json& payload) override;
  Failure release_memory() override;

 private:
  static void on_script_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                gpointer self);
  // GLib calls plain functions, so the handlers are static and get the object back through the
  // last argument. TRUE here means the decision was handled; FALSE leaves it to WebKit's default.
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
  static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  // TRUE keeps the window; FALSE lets GTK go on to destroy it, which raises the destroy signal.
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_state(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);

  void handle_call(const std::string& text, WebKitScriptMessageReply* reply, JSCContext* js);
  bool pointer_on_desktop(int& x, int& y) const;

  // Held by reference, so the application must outlive this window.
  GtkHostApplication& app_;
  std::string label_;
  // Held by value, so the options outlast the constructor's argument and open() needs no
  // parameter.
  WindowOptions options_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  std::set<std::string> listening_;
  // GDK states are bit flags that can be on together, so test one with &. Zero means no flag is
  // set, and C++ needs the cast to make an enum from an integer.
  GdkWindowState state_ = static_cast<GdkWindowState>(0);
  bool destroyed_ = false;
};

}  // namespace tarnvale::gtk
