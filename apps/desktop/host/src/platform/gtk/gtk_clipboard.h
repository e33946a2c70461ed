// The desktop's CLIPBOARD selection for the program's own types, HTML, text and PNG. Reading asks the
// owner for its targets and then for each representation we take, on a connection and a thread of its
// own and with a time limit, so that an owner that never answers cannot stop the windows; each
// representation is given up on as soon as its bytes pass its cap, and a picture of another format
// whose header claims more than 8192 × 8192 pixels is not decoded. Writing offers the
// representations under their own targets (text and picture also under the usual text and image
// targets) and marks them storable, so that a clipboard manager takes them over when the program ends.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <functional>
#include <optional>

#include "core/clipboard_item.h"
#include "core/host_application.h"

namespace tarnvale::gtk {

void read_clipboard_item(std::vector<std::string> types, std::function<void(std::optional<ClipboardRead>)> done);
Failure write_clipboard_item(ClipboardItem item);

// Calls `changed` from the main loop whenever the clipboard has a new owner (another program, or this
// one copying), until `unwatch_clipboard` with the answer.
unsigned long watch_clipboard(std::function<void()> changed);
void unwatch_clipboard(unsigned long watch);

// A PNG decoded as a pixbuf (the caller's reference), or null when it is not a PNG.
GdkPixbuf* pixbuf_from_png(const Bytes& png);
// A pixbuf encoded as PNG, or nothing when it cannot be.
std::optional<Bytes> png_of(GdkPixbuf* picture);

}  // namespace tarnvale::gtk
