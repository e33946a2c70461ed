/*
 * Checks clipboard contents passing between the system clipboard and the page, driven by one table
 * that gives each type its byte cap and says whether it is text. For a read, one function turns
 * the page's wish into a list of types, and another walks the table over what was read, bringing
 * text to UTF-8 and placing each type in the answer's item or its refused list. For a write, one
 * bad representation rejects the whole item with ArgumentRejected, so the caller gets a complete
 * item or none.
 */
#include "core/clipboard_item.h"

#include <algorithm>
#include <cstdint>

#include "commands/files/unicode_text.h"
#include "core/wire_bytes.h"

namespace tarnvale {

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// Does not return, so code after a check may use the pointer or optional that was just tested.
[[noreturn]] void refuse(const CallArguments& args, const std::string& problem) {
  throw ArgumentRejected("command " + args.command() + ": argument `item` " + problem);
}

// Writes a lead byte that shows the length, then six bits in each following byte: U+20AC takes the
// three-byte branch and gives E2 82 AC. Surrogates and values above 0x10FFFF are not tested here;
// from_utf16 keeps them out.
void append_utf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::optional<std::string> from_utf16(const Bytes& bytes, bool little_endian) {
  // An even length also keeps the bytes[i + 1] read in `unit` inside the buffer.
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](std::size_t i) -> std::uint32_t {
    return little_endian ? bytes[i] | (bytes[i + 1] << 8) : (bytes[i] << 8) | bytes[i + 1];
  };
  // Starts at 2 to step over the byte-order mark that clipboard_text has already matched.
  for (std::size_t i = 2; i < bytes.size(); i += 2) {
    std::uint32_t code = unit(i);
    if (code >= 0xD800 && code < 0xDC00) {
      // The low half would occupy bytes i + 2 and i + 3; a high surrogate at the very end has no
      // partner, and the whole text is refused.
      if (i + 3 >= bytes.size()) return std::nullopt;
      const std::uint32_t low = unit(i + 2);
      if (low < 0xDC00 || low >= 0xE000) return std::nullopt;
      // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // extra step of two skips the low half, which the next pass would otherwise refuse as
      // unpaired.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (code >= 0xDC00 && code < 0xE000) {
      return std::nullopt;
    }
    if (code == 0) break;  // some programs end their text with a NUL
    append_utf8(out, code);
  }
  return out;
}

}  // namespace

// The order of the rows is visible to the page: it sets the order of the refused list and decides
// which refusal sentence is kept.
const std::vector<ClipboardTypeRule>& clipboard_type_rules() {
  // Far above what a real copy holds (a block list refers to its pictures by key; a page of word-processor
  // HTML is well under a megabyte), low enough that a hostile item never reaches the page.
  static const std::vector<ClipboardTypeRule> kRules = {
      {kCellsClipboardType, 4 * kMiB, true},  {kBlocksClipboardType, 16 * kMiB, true},
      {kPngClipboardType, 32 * kMiB, false},  {kHtmlClipboardType, 8 * kMiB, true},
      {kTextClipboardType, 4 * kMiB, true},
  };
  return kRules;
}

// The pointer leads into the static table, so callers may keep it; it is null for a type outside
// the table. The match is exact, so a type with parameters such as `text/plain;charset=utf-8`
// finds nothing.
const ClipboardTypeRule* clipboard_type_rule(std::string_view type) {
  for (const ClipboardTypeRule& rule : clipboard_type_rules()) {
    if (rule.type == type) return &rule;
  }
  return nullptr;
}

std::optional<std::string> clipboard_text(const Bytes& bytes) {
  // UTF-16 is recognised only by its mark. Unmarked bytes are judged as UTF-8: 41 00 42 00 loses
  // its last zero below and is then refused for the inner one.
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return from_utf16(bytes, true);
  if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return from_utf16(bytes, false);
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // A terminating NUL is part of some programs' text targets, never of the text.
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  if (text.find('\0') != std::string_view::npos || !is_valid_utf8(text)) return std::nullopt;
  return std::string(text);
}

std::string clipboard_too_large_text(std::string_view type) {
  const ClipboardTypeRule* rule = clipboard_type_rule(type);
  const std::string cap = std::to_string((rule ? rule->max_bytes : 0) / kMiB) + " MB";
  if (type == kPngClipboardType) return "剪贴板里的图片过大（超过 " + cap + " 或 8192 × 8192 像素），已拒绝读取。";
  const char* what = type == kTextClipboardType    ? "文字"
                     : type == kHtmlClipboardType  ? "带格式的文字（HTML）"
                     : type == kCellsClipboardType ? "单元格"
                                                   : "内容块";
  return std::string("剪贴板里的") + what + "超过 " + cap + "，已拒绝读取。";
}

Json clipboard_read_answer(const ClipboardRead& read) {
  Json item = Json::object();
  Json refused = Json::array();
  std::optional<std::string> refusal;
  for (const ClipboardTypeRule& rule : clipboard_type_rules()) {
    const bool too_large =
        std::find(read.too_large.begin(), read.too_large.end(), rule.type) != read.too_large.end();
    auto found = read.item.find(rule.type);
    if (!too_large && found == read.item.end()) continue;
    // The too_large test must come first: such a type may have no entry in the item, and `found`
    // is then end().
    if (too_large || found->second.size() > rule.max_bytes) {
      refused.push_back(rule.type);
      if (!refusal) refusal = clipboard_too_large_text(rule.type);
      continue;
    }
    const Bytes& bytes = found->second;
    if (!rule.text) {
      item[std::string(rule.type)] = bytes_value(bytes);
      continue;
    }
    auto text = clipboard_text(bytes);
    // Checked again because UTF-8 can be longer than the UTF-16 it came from: 3 MiB of UTF-16
    // Chinese text is about 1.5 million characters of three bytes each, 4.5 MiB, over the 4 MiB
    // cap for plain text.
    if (!text || text->size() > rule.max_bytes) {
      refused.push_back(rule.type);
      // Unreadable text is listed as refused without a sentence, since the sentence speaks only of
      // size.
      if (text && !refusal) refusal = clipboard_too_large_text(rule.type);
      continue;
    }
    item[std::string(rule.type)] = std::move(*text);
  }
  Json answer{{"item", std::move(item)}, {"refused", std::move(refused)}};
  if (refusal) answer["refusal"] = *refusal;
  return answer;
}

std::vector<std::string> clipboard_types_to_read(const CallArguments& args, const Json& raw) {
  std::vector<std::string> out;
  const Json* types = nullptr;
  if (raw.is_object()) {
    auto it = raw.find("types");
    // A null counts as absent and so asks for all types, while an empty list is refused below.
    if (it != raw.end() && !it->is_null()) types = &*it;
  }
  if (types == nullptr) {
    for (const ClipboardTypeRule& rule : clipboard_type_rules()) out.emplace_back(rule.type);
    return out;
  }
  auto refuse_types = [&](const std::string& problem) -> void {
    throw ArgumentRejected("command " + args.command() + ": argument `types` " + problem);
  };
  if (!types->is_array() || types->empty()) refuse_types("must be a list of at least one type");
  for (const Json& type : *types) {
    // The string test guards get_ref, which would throw the JSON library's own error instead of
    // ArgumentRejected.
    if (!type.is_string() || clipboard_type_rule(type.get_ref<const std::string&>()) == nullptr) {
      refuse_types("holds " + type.dump() + ", which the clipboard does not carry");
    }
    out.push_back(type.get<std::string>());
  }
  return out;
}

ClipboardItem clipboard_item_to_write(const CallArguments& args, const Json& raw) {
  const Json* item = nullptr;
  if (raw.is_object()) {
    auto it = raw.find("item");
    if (it != raw.end()) item = &*it;
  }
  if (item == nullptr) refuse(args, "is missing");
  if (!item->is_object() || item->empty()) refuse(args, "must be an object of at least one type");
  ClipboardItem out;
  for (auto it = item->begin(); it != item->end(); ++it) {
    const ClipboardTypeRule* rule = clipboard_type_rule(it.key());
    if (rule == nullptr) refuse(args, "holds the type `" + it.key() + "`, which the clipboard does not carry");
    Bytes bytes;
    if (rule->text) {
      if (!it->is_string()) refuse(args, "holds `" + it.key() + "` that is not text");
      const std::string& text = it->get_ref<const std::string&>();
      bytes.assign(text.begin(), text.end());
    } else {
      // The bridge's Base64 form (judged by its length before decoding) or binary bytes.
      if (it->is_binary()) {
        bytes = it->get_binary();
      } else {
        const auto length = is_wire_bytes(*it) ? wire_bytes_length(*it) : std::nullopt;
        if (!length) refuse(args, "holds `" + it.key() + "` that is not bytes");
        if (*length > rule->max_bytes) refuse(args, "holds `" + it.key() + "` over its size limit");
        auto decoded = decode_wire_bytes(*it);
        if (!decoded) refuse(args, "holds `" + it.key() + "` that is not bytes");
        bytes = std::move(*decoded);
      }
      static const Bytes kSignature = {137, 80, 78, 71, 13, 10, 26, 10};
      // The size test refuses values shorter than the signature and keeps std::equal from reading
      // past their end.
      if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
        refuse(args, "holds `" + it.key() + "` that is no PNG picture");
      }
    }
    // Covers text and binary values, which have not met a cap yet. Text is counted in UTF-8 bytes,
    // so 4 MiB holds about 1.4 million three-byte characters.
    if (bytes.size() > rule->max_bytes) refuse(args, "holds `" + it.key() + "` over its size limit");
    out.emplace(it.key(), std::move(bytes));
  }
  return out;
}

}  // namespace tarnvale
