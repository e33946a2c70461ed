/*
 * Serves the page's calls to its window, the clipboard, file dialogs, events, process control and
 * the updater. run_facility looks the name up in one table, checks the calling window's label,
 * bundles arguments, window, application and reply into a FacilityCall and runs the table's entry.
 * An entry either answers at once or hands a copy of the reply to a callback that answers later.
 * Arguments refused while an entry runs are thrown as ArgumentRejected and turned into a rejection
 * in one place, so the entries need no handling of their own.
 */
#include "core/facilities.h"

#include <functional>
#include <map>

#include "core/clipboard_item.h"
#include "core/dispatcher.h"
#include "core/permissions.h"
#include "tarnvale/build_config.h"

namespace tarnvale {

namespace {

// Both updater calls reject with this when the application has no updater, which is what
// HostApplication::updates gives unless it is overridden.
constexpr const char* kNoUpdates = "当前环境不支持自动更新";

// No point becomes null, so the page can tell a position that could not be read from a real one at
// 0, 0.
Json point_json(const std::optional<Point>& point) {
  if (!point) return nullptr;
  return Json{{"x", point->x}, {"y", point->y}};
}

Json size_json(const std::optional<Size>& size) {
  if (!size) return nullptr;
  return Json{{"width", size->width}, {"height", size->height}};
}

// Both halves of a Rect are present by type, so neither member comes out null here, unlike in the
// direct uses of the two helpers.
Json rect_json(const Rect& rect) {
  return Json{{"position", point_json(rect.position)}, {"size", size_json(rect.size)}};
}

// Matching is exact and case-sensitive: "ne" gives NorthEast, while "NE" or an empty text gives
// none and leaves the refusal to the caller.
std::optional<ResizeEdge> parse_edge(const std::string& text) {
  static const std::map<std::string, ResizeEdge, std::less<>> kEdges = {
      {"n", ResizeEdge::North},      {"s", ResizeEdge::South},      {"e", ResizeEdge::East},
      {"w", ResizeEdge::West},       {"ne", ResizeEdge::NorthEast}, {"nw", ResizeEdge::NorthWest},
      {"se", ResizeEdge::SouthEast}, {"sw", ResizeEdge::SouthWest}};
  auto it = kEdges.find(text);
  if (it == kEdges.end()) return std::nullopt;
  return it->second;
}

// Lives on run_facility's stack and holds only references, so it is gone once the entry returns. A
// callback that answers later must copy what it needs, above all the reply, and must not capture
// the call itself.
struct FacilityCall {
  const CallArguments& args;
  const Json& raw;
  HostWindow& window;
  HostApplication& app;
  Reply& reply;

  // For requests whose only result is success or failure: a set Failure rejects with its text, an
  // empty one resolves with null.
  void answer(const Failure& failure) {
    if (failure) {
      reply.reject(*failure);
    } else {
      reply.resolve(nullptr);
    }
  }
};

using Facility = std::function<void(FacilityCall&)>;

// Throws and so never returns; callers rely on that and go on as if their check had passed. A
// number given as title to dialog:open reads: command dialog:open: argument `title` must be a
// string, found number.
[[noreturn]] void refuse(const std::string& facility, const std::string& key, const std::string& problem) {
  throw ArgumentRejected("command " + facility + ": argument `" + key + "` " + problem);
}

// Optional arguments: absent and null mean the default.
const Json* optional_value(const FacilityCall& c, const char* key, bool (Json::*is_type)() const noexcept,
                           const char* expected) {
  // Arguments that are no object, null included, have no members to look up, so the defaults
  // apply.
  if (!c.raw.is_object()) return nullptr;
  auto it = c.raw.find(key);
  if (it == c.raw.end() || it->is_null()) return nullptr;
  // `is_type` points to one of Json's own type tests, so one function serves strings, flags,
  // arrays and integers. The pointer returned below leads into c.raw and must not be kept past the
  // call.
  if (!((*it).*is_type)()) refuse(c.args.command(), key, std::string("must be ") + expected + ", found " + it->type_name());
  return &*it;
}

// An absent text and an empty one look the same to the caller.
std::string optional_text(const FacilityCall& c, const char* key) {
  const Json* value = optional_value(c, key, &Json::is_string, "a string");
  return value ? value->get<std::string>() : std::string();
}

// Only a JSON true gives true; 1 or "true" is refused, not converted.
bool optional_flag(const FacilityCall& c, const char* key) {
  const Json* value = optional_value(c, key, &Json::is_boolean, "true or false");
  return value && value->get<bool>();
}

// [{"name": "工艺规程文件 (*.tv)", "extensions": ["tv"]}, ...]
std::vector<FileFilter> optional_filters(const FacilityCall& c) {
  std::vector<FileFilter> filters;
  const Json* value = optional_value(c, "filters", &Json::is_array, "an array of filters");
  if (!value) return filters;
  for (const Json& item : *value) {
    auto name = item.is_object() ? item.find("name") : item.end();
    auto extensions = item.is_object() ? item.find("extensions") : item.end();
    // The order of the tests matters: each iterator is compared with end() before it is
    // dereferenced. One malformed filter refuses the whole call before a dialog opens.
    if (!item.is_object() || name == item.end() || !name->is_string() || extensions == item.end() ||
        !extensions->is_array()) {
      refuse(c.args.command(), "filters", "holds a filter without a `name` text and an `extensions` array");
    }
    FileFilter filter{name->get<std::string>(), {}};
    for (const Json& extension : *extensions) {
      if (!extension.is_string()) refuse(c.args.command(), "filters", "holds an extension that is not text");
      filter.extensions.push_back(extension.get<std::string>());
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

void file_dialog(FacilityCall& c, bool save) {
  FileDialogOptions options;
  options.save = save;
  options.title = optional_text(c, "title");
  options.default_path = optional_text(c, "defaultPath");
  options.filters = optional_filters(c);
  // A save call does not look at these two, so `multiple` is ignored there whatever its type.
  if (!save) {
    options.multiple = optional_flag(c, "multiple");
    options.directory = optional_flag(c, "directory");
  }
  // Copied out because the callback runs after `options` is gone, and the shape of the answer
  // depends on it.
  const bool multiple = options.multiple;
  c.app.show_file_dialog(c.window, options, [reply = c.reply, multiple](FileDialogResult chosen) mutable {
    // Cancelling and an empty choice both answer null. With `multiple`, a single path still comes
    // as an array, ["/a.tv"]; without it the answer is the bare text "/a.tv".
    if (!chosen || chosen->empty()) return reply.resolve(nullptr);
    if (multiple) return reply.resolve(Json(*chosen));
    reply.resolve(chosen->front());
  });
}

// The text or the picture alone, within the caps of the typed read: null when the clipboard holds
// none (or cannot be read), the refusal's sentence when it holds one over its cap.
void read_one_clipboard_type(FacilityCall& c, std::string_view type) {
  // Asks for a list of one type, so it shares the read and its caps with clipboard:read and only
  // unwraps the answer differently.
  c.app.read_clipboard_item({std::string(type)}, [reply = c.reply, type](std::optional<ClipboardRead> read) mutable {
    if (!read) return reply.resolve(nullptr);
    Json answer = clipboard_read_answer(*read);
    // The refusal has to be tested before the item is taken, since it ends the call as a rejection
    // and not as null.
    if (answer.contains("refusal")) return reply.reject(answer["refusal"].get<std::string>());
    Json& item = answer["item"];
    const std::string key(type);
    // `answer` belongs to this callback, so the value is moved out, which spares a copy of a large
    // picture.
    reply.resolve(item.contains(key) ? std::move(item[key]) : Json(nullptr));
  });
}

// Built on the first call and shared by later ones. An entry with a new prefix also needs that
// prefix in is_facility_name, which does not consult this table.
const std::map<std::string, Facility, std::less<>>& facilities() {
  static const std::map<std::string, Facility, std::less<>> kFacilities = {
      {"app:info",
       [](FacilityCall& c) {
         c.reply.resolve(Json{{"name", build_config::kProductName},
                              {"version", build_config::kVersion},
                              {"identifier", build_config::kIdentifier}});
       }},
      {"dialog:open", [](FacilityCall& c) { file_dialog(c, false); }},
      {"dialog:save", [](FacilityCall& c) { file_dialog(c, true); }},
      {"clipboard:read_text", [](FacilityCall& c) { read_one_clipboard_type(c, kTextClipboardType); }},
      {"clipboard:write_text", [](FacilityCall& c) { c.answer(c.app.write_clipboard_text(c.args.text("text"))); }},
      {"clipboard:read_image", [](FacilityCall& c) { read_one_clipboard_type(c, kPngClipboardType); }},
      {"clipboard:write_image", [](FacilityCall& c) { c.answer(c.app.write_clipboard_png(c.args.bytes("data"))); }},
      {"clipboard:read",
       [](FacilityCall& c) {
         // The types are worked out before the read starts, while the call's references are still
         // valid; the callback keeps only the reply.
         c.app.read_clipboard_item(clipboard_types_to_read(c.args, c.raw), [reply = c.reply](std::optional<ClipboardRead> read) mutable {
           reply.resolve(read ? clipboard_read_answer(*read) : Json(nullptr));
         });
       }},
      {"clipboard:write", [](FacilityCall& c) { c.answer(c.app.write_clipboard_item(clipboard_item_to_write(c.args, c.raw))); }},
      {"process:exit",
       [](FacilityCall& c) {
         // Read before the reply is used: a `code` of the wrong type throws, and the call must not
         // have been answered by then.
         const Json* code = optional_value(c, "code", &Json::is_number_integer, "an integer");
         c.reply.resolve(nullptr);
         c.app.exit_process(code ? code->get<int>() : 0);
       }},
      {"process:restart",
       [](FacilityCall& c) {
         // The reply waits for the outcome, so a restart that is refused reaches the page as a
         // rejection; on success the process ends only after this call is answered.
         if (Failure failure = c.app.restart_process()) return c.reply.reject(*failure);
         c.reply.resolve(nullptr);
       }},
      {"updater:check",
       [](FacilityCall& c) {
         UpdateFacility* updates = c.app.updates();
         if (!updates) return c.reply.reject(kNoUpdates);
         updates->check(c.reply);
       }},
      {"updater:download_and_install",
       [](FacilityCall& c) {
         UpdateFacility* updates = c.app.updates();
         if (!updates) return c.reply.reject(kNoUpdates);
         updates->download_and_install(c.app, c.window.label(), c.reply);
       }},
      {"event:listen",
       [](FacilityCall& c) {
         // Listening is kept per window and event name, and HostWindow::emit delivers only the
         // events switched on here.
         c.window.set_listening(c.args.text("event"), true);
         c.reply.resolve(nullptr);
       }},
      {"event:unlisten",
       [](FacilityCall& c) {
         c.window.set_listening(c.args.text("event"), false);
         c.reply.resolve(nullptr);
       }},
      {"window:list",
       [](FacilityCall& c) {
         // Starts as an array so that an application without windows answers [] and not null.
         Json labels = Json::array();
         for (HostWindow* window : c.app.windows()) labels.push_back(window->label());
         c.reply.resolve(labels);
       }},
      {"window:title", [](FacilityCall& c) { c.reply.resolve(c.window.title()); }},
      {"window:outer_position", [](FacilityCall& c) { c.reply.resolve(point_json(c.window.outer_position())); }},
      {"window:outer_size", [](FacilityCall& c) { c.reply.resolve(size_json(c.window.outer_size())); }},
      {"window:inner_size", [](FacilityCall& c) { c.reply.resolve(size_json(c.window.inner_size())); }},
      {"window:scale_factor",
       [](FacilityCall& c) {
         auto scale = c.window.scale_factor();
         // Both branches are spelled as Json because the two sides of the conditional need a
         // common type.
         c.reply.resolve(scale ? Json(*scale) : Json(nullptr));
       }},
      {"window:current_monitor",
       [](FacilityCall& c) {
         auto monitor = c.window.current_monitor();
         if (!monitor) {
           c.reply.resolve(nullptr);
           return;
         }
         c.reply.resolve(Json{{"bounds", rect_json(monitor->bounds)},
                              {"workArea", rect_json(monitor->work_area)},
                              {"scaleFactor", monitor->scale_factor}});
       }},
      {"window:cursor_position", [](FacilityCall& c) { c.reply.resolve(point_json(c.app.cursor_position())); }},
      {"window:is_maximized", [](FacilityCall& c) { c.reply.resolve(c.window.is_maximized()); }},
      {"window:is_minimized", [](FacilityCall& c) { c.reply.resolve(c.window.is_minimized()); }},
      {"window:is_focused", [](FacilityCall& c) { c.reply.resolve(c.window.is_focused()); }},
      {"window:is_visible", [](FacilityCall& c) { c.reply.resolve(c.window.is_visible()); }},
      {"window:minimize", [](FacilityCall& c) { c.answer(c.window.minimize()); }},
      {"window:toggle_maximize", [](FacilityCall& c) { c.answer(c.window.toggle_maximize()); }},
      {"window:close", [](FacilityCall& c) { c.answer(c.window.close()); }},
      {"window:destroy", [](FacilityCall& c) { c.answer(c.window.destroy()); }},
      {"window:start_dragging", [](FacilityCall& c) { c.answer(c.window.start_dragging()); }},
      {"window:start_resize_dragging",
       [](FacilityCall& c) {
         const std::string direction = c.args.text("direction");
         auto edge = parse_edge(direction);
         // An unknown direction is answered here and no drag starts; the text given is quoted back
         // to the page.
         if (!edge) {
           c.reply.reject("window:start_resize_dragging: unknown direction `" + direction + "`");
           return;
         }
         c.answer(c.window.start_resize_dragging(*edge));
       }},
  };
  return kFacilities;
}

}  // namespace

// Tests the prefix alone: "window:nothing" counts as a facility name and is turned down later by
// run_facility, while "window" without the colon does not count.
bool is_facility_name(std::string_view name) {
  for (const char* prefix : {"app:", "window:", "event:", "dialog:", "clipboard:", "process:", "updater:"}) {
    if (name.starts_with(prefix)) return true;
  }
  return false;
}

std::string facility_refused_text(std::string_view name, std::string_view window_label) {
  return "window `" + std::string(window_label) + "` is not permitted to use `" + std::string(name) + "`";
}

void run_facility(const std::string& name, const Json& args, HostWindow& caller, HostApplication& app,
                  Reply reply) {
  // The name is checked before the permission, so a name missing from the table gets the
  // unknown-command text in any window, permitted or not.
  const auto& table = facilities();
  auto it = table.find(name);
  if (it == table.end()) {
    reply.reject(unknown_command_text(name));
    return;
  }
  if (!has_framework_permissions(caller.label())) {
    reply.reject(facility_refused_text(name, caller.label()));
    return;
  }
  // Null stands for no arguments and is replaced by an empty object for CallArguments. It is
  // static so that it outlives the call, and `raw` below still gets the value as it came.
  static const Json kNoArguments = Json::object();
  const CallArguments arguments(name, args.is_null() ? kNoArguments : args);
  FacilityCall call{arguments, args, caller, app, reply};
  // Covers only what is thrown before the entry returns. Callbacks run later from the main loop,
  // outside this block, so arguments have to be checked before one is handed over.
  try {
    it->second(call);
  } catch (const ArgumentRejected& rejected) {
    reply.reject(rejected.what());
  }
}

}  // namespace tarnvale
