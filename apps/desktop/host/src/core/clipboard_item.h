// One item on the system clipboard as the page reads and writes it: its representations by type. The
// program's own block and cell types travel beside HTML, plain text and PNG, so that another window or
// another program start (through a clipboard manager) finds them. What is read comes from any program on
// the desktop: every representation is capped in size, and text arrives as UTF-8 or not at all.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/command.h"

namespace tarnvale {

inline constexpr std::string_view kBlocksClipboardType = "web application/x-rovel-quon-blocks";
inline constexpr std::string_view kCellsClipboardType = "web application/x-quon-cells+json";
inline constexpr std::string_view kHtmlClipboardType = "text/html";
inline constexpr std::string_view kTextClipboardType = "text/plain";
inline constexpr std::string_view kPngClipboardType = "image/png";

// Representations by type; text types hold UTF-8, "image/png" the PNG file's bytes.
using ClipboardItem = std::map<std::string, Bytes, std::less<>>;

struct ClipboardTypeRule {
  std::string_view type;
  std::size_t max_bytes;
  bool text;
};

// The types the program reads and writes, with the most bytes it takes of each.
const std::vector<ClipboardTypeRule>& clipboard_type_rules();
const ClipboardTypeRule* clipboard_type_rule(std::string_view type);

// What a read took off the clipboard: the representations within their caps, and the types whose
// bytes passed their cap (the read gave up on each as soon as it saw that) or, for a picture, whose
// header claimed more than 8192 × 8192 pixels.
struct ClipboardRead {
  ClipboardItem item;
  std::vector<std::string> too_large;
};

// The sentence for a representation of `type` over its cap, naming the cap.
std::string clipboard_too_large_text(std::string_view type);

// What was read from the clipboard, as the page gets it:
// {"item": {type: text | bytes, ...}, "refused": [types offered but too large or not readable as text],
//  "refusal": the sentence of the first type refused as too large (absent when none was)}.
// Text in UTF-16 with a byte-order mark (some programs offer HTML so) becomes UTF-8.
Json clipboard_read_answer(const ClipboardRead& read);

// The types a read asks for: the page's optional "types" (a list of the program's types), else all of
// them; refuses anything else with ArgumentRejected.
std::vector<std::string> clipboard_types_to_read(const CallArguments& args, const Json& raw);

// The event every window gets when something (this program or another) has put new contents on the
// clipboard, so that a page can follow what is there now.
inline constexpr std::string_view kClipboardChangedEvent = "clipboard:changed";

// The page's item for writing ({"item": {type: text | bytes}}): only known types, text as text and the
// picture as PNG bytes, each within its cap, at least one; refuses anything else with ArgumentRejected.
ClipboardItem clipboard_item_to_write(const CallArguments& args, const Json& raw);

// A text in UTF-8 from clipboard bytes: UTF-16 with a byte-order mark is converted, a UTF-8 byte-order
// mark dropped; none when the bytes are not valid text.
std::optional<std::string> clipboard_text(const Bytes& bytes);

}  // namespace tarnvale
