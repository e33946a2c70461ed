// Loaded by every web process of the program. It does one thing: on the host's release-memory message it
// has the page's JavaScript collector run a full collection. Other messages are left unhandled, and no
// other code runs in the web process.
#include <dlfcn.h>

#include <JavaScriptCore/JavaScript.h>
#include <webkit2/webkit-web-extension.h>

#include "platform/gtk/memory_release_message.h"

namespace {

using CollectNow = void (*)(JSContextRef);

// The public call only counts the page's garbage as abandoned and leaves the collection to the
// collector's timer, which in practice waits until the heap grows again. The engine also exports
// a call that collects in full at once; it is not in the public headers, so it is looked up and the
// public call stands in where a later engine no longer has it.
CollectNow collect_now = nullptr;

gboolean on_user_message(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
  if (g_strcmp0(webkit_user_message_get_name(message), tarnvale::gtk::kReleaseMemoryMessage) != 0) return FALSE;
  // The GLib API has no collection call; the C API has, on the main frame's context (both reached
  // through calls marked old, the only ones this web view offers for it).
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  WebKitFrame* frame = webkit_web_page_get_main_frame(page);
  JSGlobalContextRef context = frame ? webkit_frame_get_javascript_global_context(frame) : nullptr;
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (context == nullptr) return TRUE;
  if (collect_now != nullptr) {
    collect_now(context);
  } else {
    JSGarbageCollect(context);
  }
  return TRUE;
}

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  g_signal_connect(page, "user-message-received", G_CALLBACK(on_user_message), nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
  collect_now = reinterpret_cast<CollectNow>(dlsym(RTLD_DEFAULT, "JSSynchronousGarbageCollectForDebugging"));
  g_signal_connect(extension, "page-created", G_CALLBACK(on_page_created), nullptr);
}
