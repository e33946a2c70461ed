#include "platform/gtk/gtk_clipboard.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/gtk/x11_selection.h"

namespace tarnvale::gtk {

namespace {

// An owner that has not given everything by then counts as unreadable; the page falls back to what it
// copied itself. Generous enough for the largest representation we take over a local display.
constexpr std::chrono::milliseconds kReadTimeout{5000};

// Pictures whose header claims more pixels than this are not decoded (as the page judges them).
constexpr std::uint64_t kMostPicturePixels = 8192ull * 8192ull;

GtkClipboard* desktop_clipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

GdkAtom atom_of(std::string_view type) { return gdk_atom_intern(std::string(type).c_str(), FALSE); }

// ---- reading ----

enum class Conversion { none, latin1_text, picture };

struct ReadPlan {
  std::string type;  // the program's type
  Conversion conversion = Conversion::none;
};

bool listed(const std::vector<std::string>& targets, std::string_view name) {
  return std::find(targets.begin(), targets.end(), name) != targets.end();
}

// The X target to read for each type asked for and offered, with how its bytes become the type's.
std::vector<std::pair<TargetRequest, ReadPlan>> plan_reads(const std::vector<std::string>& types,
                                                              const std::vector<std::string>& targets) {
  std::vector<std::pair<TargetRequest, ReadPlan>> plans;
  for (const ClipboardTypeRule& rule : clipboard_type_rules()) {
    if (!listed(types, rule.type)) continue;
    const std::string type(rule.type);
    std::optional<std::pair<std::string, Conversion>> source;
    if (rule.type == kTextClipboardType) {
      // Text offered as UTF-8 (plain "text/plain" too: its bytes are checked as UTF-8 like every text).
      for (const char* name : {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain"}) {
        if (!source && listed(targets, name)) source.emplace(name, Conversion::none);
      }
      if (!source && listed(targets, "STRING")) source.emplace("STRING", Conversion::latin1_text);
    } else if (listed(targets, rule.type)) {
      source.emplace(type, Conversion::none);
    } else if (rule.type == kPngClipboardType) {
      // A picture in another format is taken as PNG, within the same cap for its file's bytes.
      for (const std::string& target : targets) {
        if (!source && target.rfind("image/", 0) == 0 && target != "image/svg+xml") source.emplace(target, Conversion::picture);
      }
    }
    if (source) plans.push_back({TargetRequest{source->first, rule.max_bytes}, ReadPlan{type, source->second}});
  }
  return plans;
}

std::string latin1_to_utf8(const Bytes& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::uint8_t byte : bytes) {
    if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

enum class Decoded { picture, too_large, unreadable };

// A picture file of another format as PNG. Its header is judged before it is decoded: the loader is
// fed in small pieces and stopped once it knows a size of more pixels than the page takes.
Decoded picture_as_png(const Bytes& file, Bytes& png) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  bool too_large = false;
  g_signal_connect(loader, "size-prepared",
                   G_CALLBACK(+[](GdkPixbufLoader* self, gint width, gint height, gpointer flag) {
                     if (static_cast<std::uint64_t>(std::max(width, 0)) * static_cast<std::uint64_t>(std::max(height, 0)) >
                         kMostPicturePixels) {
                       *static_cast<bool*>(flag) = true;
                       gdk_pixbuf_loader_set_size(self, 1, 1);
                     }
                   }),
                   &too_large);
  constexpr std::size_t kPiece = 64 * 1024;
  bool fed = true;
  for (std::size_t at = 0; at < file.size() && fed && !too_large; at += kPiece) {
    fed = gdk_pixbuf_loader_write(loader, file.data() + at, std::min(kPiece, file.size() - at), nullptr);
  }
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
  Decoded outcome = Decoded::unreadable;
  if (too_large) {
    outcome = Decoded::too_large;
  } else if (fed && closed) {
    if (GdkPixbuf* picture = gdk_pixbuf_loader_get_pixbuf(loader)) {
      if (auto encoded = png_of(picture)) {
        png = std::move(*encoded);
        outcome = Decoded::picture;
      }
    }
  }
  g_object_unref(loader);
  return outcome;
}

// Runs on a thread of its own: the windows' main loop must stay free, also to answer this read when
// the program itself owns the clipboard.
std::optional<ClipboardRead> read_on_own_connection(const std::string& display, const std::vector<std::string>& types) {
  std::vector<ReadPlan> plans;
  SelectionRead read = read_clipboard_selection(
      display,
      [&](const std::vector<std::string>& targets) {
        std::vector<TargetRequest> requests;
        for (auto& [request, plan] : plan_reads(types, targets)) {
          requests.push_back(request);
          plans.push_back(plan);
        }
        return requests;
      },
      kReadTimeout);
  if (!read.answered) return std::nullopt;
  ClipboardRead result;
  for (std::size_t i = 0; i < read.parts.size(); ++i) {
    SelectionPart& part = read.parts[i];
    const ReadPlan& plan = plans[i];
    if (part.state == SelectionPart::State::too_large) {
      result.too_large.push_back(plan.type);
      continue;
    }
    if (part.state != SelectionPart::State::read) continue;
    if (plan.conversion == Conversion::latin1_text) {
      const std::string text = latin1_to_utf8(part.bytes);
      result.item[plan.type] = Bytes(text.begin(), text.end());
    } else if (plan.conversion == Conversion::picture) {
      Bytes png;
      const Decoded decoded = picture_as_png(part.bytes, png);
      if (decoded == Decoded::too_large) result.too_large.push_back(plan.type);
      if (decoded == Decoded::picture) result.item[plan.type] = std::move(png);
    } else {
      result.item[plan.type] = std::move(part.bytes);
    }
  }
  return result;
}

// ---- writing ----

enum : guint { kInfoText = 1, kInfoPng = 2, kInfoImage = 3, kInfoRawBase = 16 };

struct Offer {
  ClipboardItem item;
  std::vector<std::string> raw_types;  // by target info - kInfoRawBase
  GdkPixbuf* picture = nullptr;        // the PNG decoded, for programs that ask for another image format

  ~Offer() {
    if (picture != nullptr) g_object_unref(picture);
  }

  const Bytes& part(std::string_view type) const { return item.find(type)->second; }

  GdkPixbuf* decoded_picture() {
    if (picture == nullptr) picture = pixbuf_from_png(part(kPngClipboardType));
    return picture;
  }
};

void give(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer owner) {
  auto* offer = static_cast<Offer*>(owner);
  const GdkAtom target = gtk_selection_data_get_target(selection);
  auto set_raw = [&](const Bytes& bytes) {
    gtk_selection_data_set(selection, target, 8, bytes.data(), static_cast<gint>(bytes.size()));
  };
  if (info == kInfoText) {
    const Bytes& text = offer->part(kTextClipboardType);
    gtk_selection_data_set_text(selection, reinterpret_cast<const gchar*>(text.data()), static_cast<gint>(text.size()));
  } else if (info == kInfoPng) {
    set_raw(offer->part(kPngClipboardType));
  } else if (info == kInfoImage) {
    if (GdkPixbuf* picture = offer->decoded_picture()) gtk_selection_data_set_pixbuf(selection, picture);
  } else if (info >= kInfoRawBase && info - kInfoRawBase < offer->raw_types.size()) {
    set_raw(offer->part(offer->raw_types[info - kInfoRawBase]));
  }
}

void forget(GtkClipboard*, gpointer owner) { delete static_cast<Offer*>(owner); }

}  // namespace

void read_clipboard_item(std::vector<std::string> types, std::function<void(std::optional<ClipboardRead>)> done) {
  const char* name = gdk_display_get_name(gdk_display_get_default());
  std::thread([display = std::string(name ? name : ""), types = std::move(types), done = std::move(done)]() mutable {
    auto answer = std::make_unique<std::pair<std::function<void(std::optional<ClipboardRead>)>, std::optional<ClipboardRead>>>(
        std::move(done), read_on_own_connection(display, types));
    // Answered from the main loop, as every reply is.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer held) -> gboolean {
          auto* pair = static_cast<decltype(answer.get())>(held);
          pair->first(std::move(pair->second));
          return G_SOURCE_REMOVE;
        },
        answer.release(), [](gpointer held) { delete static_cast<decltype(answer.get())>(held); });
  }).detach();
}

Failure write_clipboard_item(ClipboardItem item) {
  auto offer = std::make_unique<Offer>();
  offer->item = std::move(item);
  GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
  std::vector<std::string> storable;
  for (const auto& [type, bytes] : offer->item) {
    if (type == kTextClipboardType) {
      gtk_target_list_add_text_targets(targets, kInfoText);
      for (const char* name : {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING"}) storable.emplace_back(name);
    } else if (type == kPngClipboardType) {
      gtk_target_list_add(targets, atom_of(type), 0, kInfoPng);
      gtk_target_list_add_image_targets(targets, kInfoImage, TRUE);
      storable.push_back(type);
    } else {
      gtk_target_list_add(targets, atom_of(type), 0, kInfoRawBase + static_cast<guint>(offer->raw_types.size()));
      offer->raw_types.push_back(type);
      storable.push_back(type);
    }
  }
  gint count = 0;
  GtkTargetEntry* entries = gtk_target_table_new_from_list(targets, &count);
  gtk_target_list_unref(targets);
  GtkClipboard* clipboard = desktop_clipboard();
  Offer* owner = offer.release();
  const gboolean taken = gtk_clipboard_set_with_data(clipboard, entries, static_cast<guint>(count), give, forget, owner);
  gtk_target_table_free(entries, count);
  if (!taken) {
    delete owner;
    return std::string("写入剪贴板失败");
  }
  // Only what we offer ourselves is handed over; the further image formats are made from the PNG.
  std::vector<GtkTargetEntry> kept;
  for (const std::string& name : storable) kept.push_back({const_cast<gchar*>(name.c_str()), 0, 0});
  gtk_clipboard_set_can_store(clipboard, kept.data(), static_cast<gint>(kept.size()));
  return std::nullopt;
}

unsigned long watch_clipboard(std::function<void()> changed) {
  // Owned by the signal connection, freed when it is disconnected.
  auto* held = new std::function<void()>(std::move(changed));
  return g_signal_connect_data(
      desktop_clipboard(), "owner-change",
      G_CALLBACK(+[](GtkClipboard*, GdkEvent*, gpointer data) { (*static_cast<std::function<void()>*>(data))(); }), held,
      [](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); }, GConnectFlags(0));
}

void unwatch_clipboard(unsigned long watch) {
  if (watch != 0) g_signal_handler_disconnect(desktop_clipboard(), watch);
}

GdkPixbuf* pixbuf_from_png(const Bytes& png) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (loader == nullptr) return nullptr;
  const bool read = gdk_pixbuf_loader_write(loader, png.data(), png.size(), nullptr);
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
  GdkPixbuf* picture = read && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (picture != nullptr) g_object_ref(picture);
  g_object_unref(loader);
  return picture;
}

std::optional<Bytes> png_of(GdkPixbuf* picture) {
  gchar* buffer = nullptr;
  gsize size = 0;
  if (!gdk_pixbuf_save_to_buffer(picture, &buffer, &size, "png", nullptr, nullptr) || buffer == nullptr) {
    g_free(buffer);
    return std::nullopt;
  }
  Bytes out(reinterpret_cast<const std::uint8_t*>(buffer), reinterpret_cast<const std::uint8_t*>(buffer) + size);
  g_free(buffer);
  return out;
}

}  // namespace tarnvale::gtk
