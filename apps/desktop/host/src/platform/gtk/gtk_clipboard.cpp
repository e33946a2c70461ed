#include "platform/gtk/gtk_clipboard.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tarnvale::gtk {

namespace {

// An owner that has not given everything by then counts as unreadable; the page falls back to what it
// copied itself. Generous enough for the largest representation we take over a local display.
constexpr guint kReadTimeoutMs = 5000;

GtkClipboard* desktop_clipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

GdkAtom atom_of(std::string_view type) { return gdk_atom_intern(std::string(type).c_str(), FALSE); }

// ---- reading ----

struct ReadStep {
  enum class Kind { Raw, Text, Image } kind;
  std::string type;
};

struct PendingRead {
  std::function<void(std::optional<ClipboardItem>)> done;
  std::vector<std::string> types;  // what the page asked for
  ClipboardItem item;
  std::vector<ReadStep> steps;
  std::size_t next = 0;
  guint timer = 0;
  bool answered = false;

  void answer(std::optional<ClipboardItem> result) {
    if (answered) return;
    answered = true;
    if (timer != 0) {
      const guint source = timer;
      timer = 0;
      g_source_remove(source);
    }
    done(std::move(result));
  }
};

using Read = std::shared_ptr<PendingRead>;

// Each GTK request carries its own reference, released when its answer has arrived.
Read take(gpointer holder) {
  std::unique_ptr<Read> owned(static_cast<Read*>(holder));
  return *owned;
}

void run_next(const Read& read);

void keep(const Read& read, const std::string& type, const guchar* data, gint length) {
  if (read->answered || data == nullptr || length < 0) return;
  read->item[type] = Bytes(data, data + length);
}

void on_contents(GtkClipboard*, GtkSelectionData* selection, gpointer holder) {
  Read read = take(holder);
  if (selection != nullptr) {
    keep(read, read->steps[read->next].type, gtk_selection_data_get_data(selection),
         gtk_selection_data_get_length(selection));
  }
  ++read->next;
  run_next(read);
}

void on_text(GtkClipboard*, const gchar* text, gpointer holder) {
  Read read = take(holder);
  if (text != nullptr) {
    keep(read, read->steps[read->next].type, reinterpret_cast<const guchar*>(text),
         static_cast<gint>(std::char_traits<char>::length(text)));
  }
  ++read->next;
  run_next(read);
}

void on_image(GtkClipboard*, GdkPixbuf* picture, gpointer holder) {
  Read read = take(holder);
  if (picture != nullptr && !read->answered) {
    if (auto png = png_of(picture)) keep(read, read->steps[read->next].type, png->data(), static_cast<gint>(png->size()));
  }
  ++read->next;
  run_next(read);
}

void run_next(const Read& read) {
  if (read->answered) return;
  if (read->next >= read->steps.size()) return read->answer(std::move(read->item));
  const ReadStep& step = read->steps[read->next];
  switch (step.kind) {
    case ReadStep::Kind::Raw:
      gtk_clipboard_request_contents(desktop_clipboard(), atom_of(step.type), on_contents, new Read(read));
      break;
    case ReadStep::Kind::Text:
      gtk_clipboard_request_text(desktop_clipboard(), on_text, new Read(read));
      break;
    case ReadStep::Kind::Image:
      gtk_clipboard_request_image(desktop_clipboard(), on_image, new Read(read));
      break;
  }
}

bool offers(GdkAtom* atoms, gint count, std::string_view type) {
  const GdkAtom wanted = atom_of(type);
  for (gint i = 0; i < count; ++i) {
    if (atoms[i] == wanted) return true;
  }
  return false;
}

void on_targets(GtkClipboard*, GdkAtom* atoms, gint count, gpointer holder) {
  Read read = take(holder);
  if (read->answered) return;
  if (atoms == nullptr) count = 0;
  for (const ClipboardTypeRule& rule : clipboard_type_rules()) {
    if (std::find(read->types.begin(), read->types.end(), rule.type) == read->types.end()) continue;
    if (rule.type == kTextClipboardType) {
      // Whatever text target the owner offers, converted to UTF-8.
      if (count > 0 && gtk_targets_include_text(atoms, count)) read->steps.push_back({ReadStep::Kind::Text, std::string(rule.type)});
    } else if (offers(atoms, count, rule.type)) {
      read->steps.push_back({ReadStep::Kind::Raw, std::string(rule.type)});
    } else if (rule.type == kPngClipboardType && count > 0 && gtk_targets_include_image(atoms, count, FALSE)) {
      // A picture in another format is taken as PNG.
      read->steps.push_back({ReadStep::Kind::Image, std::string(rule.type)});
    }
  }
  run_next(read);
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

void read_clipboard_item(std::vector<std::string> types, std::function<void(std::optional<ClipboardItem>)> done) {
  auto read = std::make_shared<PendingRead>();
  read->done = std::move(done);
  read->types = std::move(types);
  read->timer = g_timeout_add_full(
      G_PRIORITY_DEFAULT, kReadTimeoutMs,
      [](gpointer holder) -> gboolean {
        const Read& read = *static_cast<Read*>(holder);
        read->timer = 0;
        read->answer(std::nullopt);
        return G_SOURCE_REMOVE;
      },
      new Read(read), [](gpointer holder) { delete static_cast<Read*>(holder); });
  gtk_clipboard_request_targets(desktop_clipboard(), on_targets, new Read(read));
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
