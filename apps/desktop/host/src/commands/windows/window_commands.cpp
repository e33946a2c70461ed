#include "commands/windows/window_commands.h"

#include "commands/windows/window_placement.h"
#include "core/host_application.h"
#include "core/shared_state.h"

namespace tarnvale {

namespace {

Json text_or_null(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

void take_initial_file(CommandCall& call) { call.reply.resolve(text_or_null(call.state->pending_open.take())); }

void take_handoff(CommandCall& call) {
  const std::string token = call.args.text("token");
  call.reply.resolve(text_or_null(call.state->handoffs.take(token)));
}

void cursor_window(CommandCall& call) {
  const std::string prefer = call.args.text("prefer");
  call.reply.resolve(text_or_null(window_under_cursor(*call.app, prefer)));
}

void merge_tab_into_window(CommandCall& call) {
  const std::string label = call.args.text("label");
  const std::string token = call.args.text("token");
  std::string payload = call.args.text("payload");
  if (!is_valid_handoff_token(token)) return call.reply.reject("非法的交接标识");
  HostWindow* target = call.app->window(label);
  if (target == nullptr) return call.reply.reject("目标窗口已关闭");
  // Stored before the event goes out, so the target always finds it.
  call.state->handoffs.insert(token, std::move(payload));
  if (target->is_minimized()) target->unminimize();
  target->focus();
  Json event = Json::object();
  event["target"] = label;
  event["token"] = token;
  if (Failure failure = target->emit("merge-tab", event)) {
    call.state->handoffs.remove(token);
    return call.reply.reject("移交给目标窗口失败：" + *failure);
  }
  call.reply.resolve(nullptr);
}

void open_doc_window(CommandCall& call) {
  const std::string token = call.args.text("token");
  const std::string title = call.args.text("title");
  std::string payload = call.args.text("payload");
  if (!is_valid_handoff_token(token)) return call.reply.reject("非法的窗口标识");
  // In place before the window exists: its page asks for the payload as soon as it boots.
  call.state->handoffs.insert(token, std::move(payload));
  HostApplication* app = call.app;
  SharedState* state = call.state;
  // The window work runs from the main loop; the answer follows when it is done.
  app->post_to_main([app, state, token, title, caller = call.caller_label, reply = call.reply]() mutable {
    const WindowOptions options = document_window_options(*app, caller, token, title);
    if (Failure failure = app->create_window(options)) {
      state->handoffs.remove(token);
      return reply.reject("新建窗口失败：" + *failure);
    }
    reply.resolve(nullptr);
  });
}

// Said by the page once a tab has closed and it has been quiet for a moment: what the closed editor held
// is garbage that the script engine would otherwise keep until its heap grows again. Answered at once;
// the collection runs in the web process afterwards.
void release_memory(CommandCall& call) {
  call.args.expect_none();
  HostApplication* app = call.app;
  app->post_to_main([app, caller = call.caller_label] {
    if (HostWindow* window = app->window(caller)) window->release_memory();
  });
  call.reply.resolve(nullptr);
}

}  // namespace

void add_window_commands(CommandTable& table) {
  table.add("take_initial_file", take_initial_file);
  table.add("take_handoff", take_handoff);
  table.add("cursor_window", cursor_window);
  table.add("merge_tab_into_window", merge_tab_into_window);
  table.add("open_doc_window", open_doc_window);
  table.add("release_memory", release_memory);
}

}  // namespace tarnvale
