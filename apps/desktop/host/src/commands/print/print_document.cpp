#include "commands/print/print_document.h"

#include <charconv>
#include <utility>

namespace tarnvale {

namespace {

constexpr std::string_view kPageOpen = "<div class=\"pg ";
constexpr std::string_view kPageClose = "</div>";
constexpr double kLargestPageMm = 10000;

// "{number}mm" at the start of `text`; none when it is not a positive size within bounds.
std::optional<double> millimetres(std::string_view text, std::size_t& used) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc()) return std::nullopt;
  const std::size_t length = static_cast<std::size_t>(end - text.data());
  if (text.substr(length, 2) != "mm" || !(value > 0) || value > kLargestPageMm) return std::nullopt;
  used = length + 2;
  return value;
}

// The size written in a page division's style: "width:{w}mm;height:{h}mm".
bool read_size(std::string_view style, PrintPage& page) {
  constexpr std::string_view width = "width:";
  constexpr std::string_view height = ";height:";
  if (style.substr(0, width.size()) != width) return false;
  style.remove_prefix(width.size());
  std::size_t used = 0;
  const auto w = millimetres(style, used);
  if (!w) return false;
  style.remove_prefix(used);
  if (style.substr(0, height.size()) != height) return false;
  style.remove_prefix(height.size());
  const auto h = millimetres(style, used);
  if (!h || used != style.size()) return false;
  page.width_mm = *w;
  page.height_mm = *h;
  return true;
}

bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

Outcome<std::vector<PrintPage>> print_pages_of(std::string_view html) {
  using Pages = Outcome<std::vector<PrintPage>>;
  std::vector<PrintPage> pages;
  std::size_t at = html.find(kPageOpen);
  while (at != std::string_view::npos) {
    const std::size_t style_at = html.find("style=\"", at);
    const std::size_t style_end = style_at == std::string_view::npos ? style_at : html.find('"', style_at + 7);
    const std::size_t tag_end = html.find('>', at);
    if (style_end == std::string_view::npos || tag_end == std::string_view::npos || style_end > tag_end) {
      return Pages::failure("打印内容无效：第 " + std::to_string(pages.size() + 1) + " 页没有页面尺寸");
    }
    PrintPage page;
    if (!read_size(html.substr(style_at + 7, style_end - style_at - 7), page)) {
      return Pages::failure("打印内容无效：第 " + std::to_string(pages.size() + 1) + " 页的尺寸不可用");
    }
    const std::size_t close = html.find(kPageClose, tag_end);
    if (close == std::string_view::npos) {
      return Pages::failure("打印内容无效：第 " + std::to_string(pages.size() + 1) + " 页没有结束");
    }
    const std::string_view content = html.substr(tag_end + 1, close - tag_end - 1);
    if (content.substr(0, 4) != "<svg" || !ends_with(content, "</svg>")) {
      return Pages::failure("打印内容无效：第 " + std::to_string(pages.size() + 1) + " 页不是矢量图");
    }
    page.svg.assign(content);
    pages.push_back(std::move(page));
    at = html.find(kPageOpen, close);
  }
  if (pages.empty()) return Pages::failure("没有可打印的页面。");
  return pages;
}

void add_print_commands(CommandTable& table) {
  table.add("print_document", [](CommandCall& call) {
    const std::string html = call.args.text("html");
    std::string title = call.args.text("title");
    auto pages = print_pages_of(html);
    if (!pages.ok()) return call.reply.reject(pages.error());
    HostWindow* window = call.app ? call.app->window(call.caller_label) : nullptr;
    if (!window) return call.reply.reject("找不到窗口");
    PrintJob job{std::move(title), std::move(pages.value())};
    call.app->print_pages(*window, std::move(job), [reply = call.reply](PrintOutcome outcome) mutable {
      if (outcome.failure) return reply.reject(*outcome.failure);
      reply.resolve(Json{{"printed", !outcome.cancelled}});
    });
  });
}

}  // namespace tarnvale
