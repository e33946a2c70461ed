#include "commands/print/print_document.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

#include "commands/print/print_spool.h"

namespace tarnvale {

namespace {

constexpr std::string_view kPageOpen = "<div class=\"pg ";
constexpr std::string_view kPageClose = "</div>";

// "{number}mm" at the start of `text`; none when it is not a positive size within bounds.
std::optional<double> millimetres(std::string_view text, std::size_t& used) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc()) return std::nullopt;
  const std::size_t length = static_cast<std::size_t>(end - text.data());
  if (text.substr(length, 2) != "mm" || !(value > 0) || value > kLargestPrintPageMm) return std::nullopt;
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
    page.layers.push_back(PrintLayer{std::string(content), {}, {1, 0, 0, 1, 0, 0}});
    pages.push_back(std::move(page));
    at = html.find(kPageOpen, close);
  }
  if (pages.empty()) return Pages::failure("没有可打印的页面。");
  return pages;
}

namespace {

// A window's open print job: pages and pictures arrive in batches, then the print runs.
struct OpenJob {
  std::shared_ptr<PrintSpool> spool;
  std::string title;
  bool running = false;
};

struct PrintJobs {
  FolderProvider app_data;
  PrintLimits limits;
  std::map<std::string, OpenJob, std::less<>> by_window;

  Outcome<std::shared_ptr<PrintSpool>> open_spool() const {
    if (!app_data) return Outcome<std::shared_ptr<PrintSpool>>::failure("没有可用的临时目录");
    auto folder = app_data();
    if (!folder.ok()) return Outcome<std::shared_ptr<PrintSpool>>::failure(folder.error());
    return PrintSpool::open(folder.value() / "tmp", limits);
  }
};

// Prints `source` over the caller's window; the answer says whether it was printed or cancelled,
// and `ended` runs once the print is over, whatever its end.
void print_source(CommandCall& call, std::string title, std::shared_ptr<const PrintSource> source,
                  std::function<void()> ended) {
  HostWindow* window = call.app ? call.app->window(call.caller_label) : nullptr;
  if (!window) {
    ended();
    return call.reply.reject("找不到窗口");
  }
  PrintJob job{std::move(title), std::move(source)};
  call.app->print_pages(*window, std::move(job), [reply = call.reply, ended = std::move(ended)](PrintOutcome outcome) mutable {
    ended();
    if (outcome.failure) return reply.reject(*outcome.failure);
    reply.resolve(Json{{"printed", !outcome.cancelled}});
  });
}

// Why a batch of pages is refused before any of it is read: the layers of one page or of the whole
// call, its SVG text, or its pages on top of those the job holds, over the limits; none when it may be read.
std::optional<std::string> batch_refusal(const Json& pages, std::size_t held, const PrintLimits& limits) {
  std::size_t text = 0;
  std::size_t layers_in_call = 0;
  std::size_t number = held;
  std::optional<std::string> too_many_on_a_page;
  for (const Json& page : pages) {
    ++number;
    const auto layers = page.is_object() ? page.find("layers") : page.end();
    if (!page.is_object() || layers == page.end() || !layers->is_array()) continue;
    layers_in_call += layers->size();
    if (layers->size() > limits.layers_per_page && !too_many_on_a_page) {
      too_many_on_a_page = print_page_too_many_layers_text(limits, number);
    }
    // Counted to the limit only: beyond it the call is refused whatever the rest holds.
    if (layers_in_call > limits.call_layers || too_many_on_a_page) continue;
    for (const Json& layer : *layers) {
      const auto svg = layer.is_object() ? layer.find("svg") : layer.end();
      if (layer.is_object() && svg != layer.end() && svg->is_string()) text += svg->get_ref<const std::string&>().size();
    }
  }
  if (too_many_on_a_page) return too_many_on_a_page;
  if (layers_in_call > limits.call_layers) return print_call_too_many_layers_text(limits);
  if (text > limits.call_bytes) return print_call_too_large_text(limits);
  if (pages.size() > limits.pages - std::min(held, limits.pages)) return print_too_many_pages_text(limits);
  return std::nullopt;
}

// The caller's open job that is still taking pages, or a rejection.
OpenJob* taking_job(PrintJobs& jobs, CommandCall& call) {
  auto it = jobs.by_window.find(call.caller_label);
  if (it == jobs.by_window.end()) {
    call.reply.reject("没有打开的打印任务");
    return nullptr;
  }
  if (it->second.running) {
    call.reply.reject("正在打印，请等待当前打印结束。");
    return nullptr;
  }
  return &it->second;
}

}  // namespace

void add_print_commands(CommandTable& table, FolderProvider app_data, PrintLimits limits) {
  auto jobs = std::make_shared<PrintJobs>();
  jobs->app_data = std::move(app_data);
  jobs->limits = limits;

  // The whole print document in one call.
  table.add("print_document", [jobs](CommandCall& call) {
    const std::string html = call.args.text("html");
    std::string title = call.args.text("title");
    auto pages = print_pages_of(html);
    if (!pages.ok()) return call.reply.reject(pages.error());
    auto spool = jobs->open_spool();
    if (!spool.ok()) return call.reply.reject(spool.error());
    Status added = spool.value()->add_pages(pages.value());
    if (!added.ok()) return call.reply.reject(added.error());
    print_source(call, std::move(title), std::move(spool.value()), [] {});
  });

  // A job in parts: opened, given its pictures and pages in batches as the page renders them, then
  // run. Opening again drops a job that has not run (a page that was reloaded while rendering).
  table.add("print_job_open", [jobs](CommandCall& call) {
    std::string title = call.args.text("title");
    auto it = jobs->by_window.find(call.caller_label);
    if (it != jobs->by_window.end() && it->second.running) return call.reply.reject("正在打印，请等待当前打印结束。");
    if (it != jobs->by_window.end()) jobs->by_window.erase(it);
    auto spool = jobs->open_spool();
    if (!spool.ok()) return call.reply.reject(spool.error());
    jobs->by_window[call.caller_label] = OpenJob{std::move(spool.value()), std::move(title), false};
    call.reply.resolve(Json::object());
  });

  table.add("print_job_picture", [jobs](CommandCall& call) {
    // Refused by its length before it is decoded.
    if (call.args.byte_length("data") > jobs->limits.picture_bytes) {
      return call.reply.reject(print_picture_too_large_text(jobs->limits));
    }
    Bytes data = call.args.bytes("data");
    OpenJob* job = taking_job(*jobs, call);
    if (!job) return;
    auto digest = job->spool->add_picture(std::move(data));
    if (!digest.ok()) return call.reply.reject(digest.error());
    call.reply.resolve(Json{{"picture", digest.value()}});
  });

  table.add("print_job_pages", [jobs](CommandCall& call) {
    const Json& pages = call.args.array("pages");
    OpenJob* job = taking_job(*jobs, call);
    if (!job) return;
    // The batch is measured whole (its SVG text, its layers) before anything of it is built.
    if (auto refusal = batch_refusal(pages, job->spool->page_count(), jobs->limits)) return call.reply.reject(*refusal);
    std::vector<PrintPage> read;
    read.reserve(pages.size());
    for (const Json& value : pages) {
      std::string error;
      auto page = print_page_from_json(value, job->spool->page_count() + read.size() + 1, error);
      if (!page) return call.reply.reject(error);
      read.push_back(std::move(*page));
    }
    // Kept whole or not at all.
    Status added = job->spool->add_pages(read);
    if (!added.ok()) return call.reply.reject(added.error());
    call.reply.resolve(Json{{"pages", job->spool->page_count()}});
  });

  table.add("print_job_run", [jobs](CommandCall& call) {
    OpenJob* job = taking_job(*jobs, call);
    if (!job) return;
    if (job->spool->page_count() == 0) {
      jobs->by_window.erase(call.caller_label);
      return call.reply.reject("没有可打印的页面。");
    }
    job->running = true;
    std::weak_ptr<PrintJobs> registry = jobs;
    const PrintSpool* running = job->spool.get();
    print_source(call, job->title, job->spool, [registry, label = call.caller_label, running] {
      auto alive = registry.lock();
      if (!alive) return;
      auto it = alive->by_window.find(label);
      if (it != alive->by_window.end() && it->second.spool.get() == running) alive->by_window.erase(it);
    });
  });

  // Drops the caller's job unless it is printing (the page gave up while rendering).
  table.add("print_job_discard", [jobs](CommandCall& call) {
    auto it = jobs->by_window.find(call.caller_label);
    if (it != jobs->by_window.end() && !it->second.running) jobs->by_window.erase(it);
    call.reply.resolve(Json::object());
  });
}

}  // namespace tarnvale
