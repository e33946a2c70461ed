/*
 * Checks print pages and pictures, writes the pages as JSON records to a spool file and gives them
 * back by index. JSON becomes a PrintPage through print_page_from_json, add_pages turns it into a
 * record, and page() puts that record through the same parser when it is read. index_ and written_
 * describe the part of the file that counts and move only after a whole batch is written. Pictures
 * stay in memory under their SHA-256 digest and must be added before a page that names them.
 */
#include "commands/print/print_spool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cmath>

#include "commands/assets/application_data_folder.h"
#include "commands/assets/digest.h"
#include "commands/converter/leftover_files.h"
#include "commands/files/file_io.h"
#include "commands/files/system_error_text.h"

namespace tarnvale {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Whole mebibytes, rounded down, so a limit of 64 << 20 reads "64" and one below 1 MiB reads "0".
std::string megabytes(std::size_t bytes) { return std::to_string(bytes / kMiB); }

// An unnamed file where the file system can make one; otherwise a named one, unlinked at once (its
// name is one the next start removes, should the host end in between).
Outcome<int> private_unnamed_file(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // These three codes are how a file system or kernel without O_TMPFILE answers; another error,
  // such as a full disk or a missing permission, would hit the named file as well and is reported
  // at once.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Outcome<int>::failure(last_system_error_text());
  const fs::path named = folder / ("print-" + std::to_string(::getpid()) + "-" + temporary_file_stamp() + ".spool");
  // O_EXCL makes the open fail if the name already exists, so the spool never shares a file with
  // another writer.
  const int named_fd = ::open(named.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (named_fd < 0) return Outcome<int>::failure(last_system_error_text());
  ::unlink(named.c_str());
  return named_fd;
}

// Fills the whole of `out`, whose size is the number of bytes wanted. pread may give fewer bytes
// than asked, so it repeats from where it stopped; reaching the end of the file early counts as
// failure. It leaves the descriptor's position alone.
bool read_at(int fd, std::uint64_t offset, std::string& out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The picture keys are left out for a layer without one, because page_problem refuses a "picture"
// that is present but empty.
Json layer_json(const PrintLayer& layer) {
  Json out{{"svg", layer.svg}};
  if (!layer.picture.empty()) {
    out["picture"] = layer.picture;
    out["matrix"] = layer.matrix;
  }
  return out;
}

// Ten is the length of "<svg" plus "</svg>", so the opening and closing text cannot overlap. Only
// the two ends are looked at, not the markup between them.
bool is_svg(const std::string& text) {
  return text.rfind("<svg", 0) == 0 && text.size() >= 10 && text.compare(text.size() - 6, 6, "</svg>") == 0;
}

std::optional<double> number_at(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return std::nullopt;
  const double value = it->get<double>();
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// What is wrong with the page, or empty.
std::string page_problem(const Json& value, PrintPage& page) {
  if (!value.is_object()) return "的数据不完整";
  const auto w = number_at(value, "width_mm");
  const auto h = number_at(value, "height_mm");
  const auto pw = number_at(value, "width");
  const auto ph = number_at(value, "height");
  if (!w || !h || !pw || !ph) return "的数据不完整";
  // Zero is refused and exactly 10000 mm is accepted; number_at has already turned away infinities
  // and NaN.
  const auto in_bounds = [](double mm) { return mm > 0 && mm <= kLargestPrintPageMm; };
  // A pixel size of 0 passes here, since only a layer with a picture needs one above 0.
  if (!in_bounds(*w) || !in_bounds(*h) || *pw < 0 || *ph < 0) return "的尺寸不可用";
  page.width_mm = *w;
  page.height_mm = *h;
  page.width_px = *pw;
  page.height_px = *ph;
  auto layers = value.find("layers");
  if (layers == value.end() || !layers->is_array() || layers->empty()) return "没有内容";
  for (const Json& item : *layers) {
    PrintLayer layer;
    auto svg = item.is_object() ? item.find("svg") : item.end();
    if (!item.is_object() || svg == item.end() || !svg->is_string() || !is_svg(svg->get_ref<const std::string&>())) {
      return "不是矢量图";
    }
    layer.svg = svg->get<std::string>();
    auto picture = item.find("picture");
    // A "matrix" without a "picture" is ignored. With a picture, the matrix must hold six finite
    // numbers and the page must have a pixel size.
    if (picture != item.end()) {
      auto matrix = item.find("matrix");
      if (!picture->is_string() || picture->get_ref<const std::string&>().empty() || matrix == item.end() ||
          !matrix->is_array() || matrix->size() != 6 || !(page.width_px > 0) || !(page.height_px > 0)) {
        return "的图片位置不可用";
      }
      for (std::size_t i = 0; i < 6; ++i) {
        const Json& entry = (*matrix)[i];
        if (!entry.is_number() || !std::isfinite(entry.get<double>())) return "的图片位置不可用";
        layer.matrix[i] = entry.get<double>();
      }
      layer.picture = picture->get<std::string>();
    }
    page.layers.push_back(std::move(layer));
  }
  return {};
}

}  // namespace

// page_problem gives only the tail of the sentence, which is joined here to the page number. A
// half-filled page is dropped on failure, and `error` is not touched on success.
std::optional<PrintPage> print_page_from_json(const Json& value, std::size_t number, std::string& error) {
  PrintPage page;
  const std::string problem = page_problem(value, page);
  if (problem.empty()) return page;
  error = "打印内容无效：第 " + std::to_string(number) + " 页" + problem;
  return std::nullopt;
}

std::string print_call_too_large_text(const PrintLimits& limits) {
  return "打印内容过大：一次交来的页面超过 " + megabytes(limits.call_bytes) + " MB，已拒绝。";
}

std::string print_picture_too_large_text(const PrintLimits& limits) {
  return "打印图片过大（超过 " + megabytes(limits.picture_bytes) + " MB），已拒绝。";
}

Outcome<std::shared_ptr<PrintSpool>> PrintSpool::open(const fs::path& folder, PrintLimits limits) {
  using Result = Outcome<std::shared_ptr<PrintSpool>>;
  Status made = create_private_folders(folder);
  if (!made.ok()) return Result::failure("创建临时目录失败：" + made.error());
  auto fd = private_unnamed_file(folder);
  if (!fd.ok()) return Result::failure("创建打印临时文件失败：" + fd.error());
  // The constructor is private, so make_shared cannot reach it. From here the spool's UniqueFd
  // owns the descriptor.
  return std::shared_ptr<PrintSpool>(new PrintSpool(fd.value(), limits));
}

std::string print_too_many_pages_text(const PrintLimits& limits) {
  return "打印页数过多（超过 " + std::to_string(limits.pages) + " 页），已拒绝。";
}

std::string print_call_too_many_layers_text(const PrintLimits& limits) {
  return "打印内容过大：一次交来的图层超过 " + std::to_string(limits.call_layers) + " 层，已拒绝。";
}

std::string print_page_too_many_layers_text(const PrintLimits& limits, std::size_t number) {
  return "打印内容过大：第 " + std::to_string(number) + " 页的图层超过 " + std::to_string(limits.layers_per_page) +
         " 层，已拒绝。";
}

Status PrintSpool::add_page(const PrintPage& page) { return add_pages({page}); }

Status PrintSpool::add_pages(const std::vector<PrintPage>& pages) {
  // The subtraction is on unsigned values; std::min keeps it from wrapping if the index ever
  // exceeded the limit. With a limit of 10000 and 9998 pages held, 2 may still come, so a batch of
  // 3 is refused.
  if (pages.size() > limits_.pages - std::min(index_.size(), limits_.pages)) {
    return Status::failure(print_too_many_pages_text(limits_));
  }
  // Every record is made and checked before the first is written.
  std::vector<std::string> records;
  records.reserve(pages.size());
  std::uint64_t batch_bytes = 0;
  for (const PrintPage& page : pages) {
    // Counts from 1 across the whole job: with 5 pages held and 2 records built, the next is page
    // 8.
    const std::size_t number = index_.size() + records.size() + 1;
    if (page.layers.size() > limits_.layers_per_page) {
      return Status::failure(print_page_too_many_layers_text(limits_, number));
    }
    Json record{{"width_mm", page.width_mm}, {"height_mm", page.height_mm}, {"width", page.width_px},
                {"height", page.height_px}, {"layers", Json::array()}};
    for (const PrintLayer& layer : page.layers) {
      // Checked now, while the caller can still be told, rather than when the page is drawn.
      if (!layer.picture.empty() && !pictures_.count(layer.picture)) {
        return Status::failure("打印内容无效：第 " + std::to_string(number) + " 页的图片没有交来");
      }
      record["layers"].push_back(layer_json(layer));
    }
    records.push_back(record.dump());
    batch_bytes += records.back().size();
    // Tested after each record, so a batch that is too large stops being built soon after it
    // passes the limit.
    if (written_ + batch_bytes > limits_.job_bytes) {
      return Status::failure("打印内容过大（超过 " + megabytes(limits_.job_bytes) + " MB），已拒绝。");
    }
  }
  // Pages past the index are never read, so a failed write leaves the job as it was.
  std::uint64_t at = written_;
  for (const std::string& text : records) {
    // Seeks for every record instead of trusting the descriptor's position, which a failed batch
    // leaves past written_. The next batch starts at written_ again and overwrites those bytes.
    if (::lseek(fd_.get(), static_cast<off_t>(at), SEEK_SET) < 0 ||
        !write_all(fd_.get(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) {
      return Status::failure("写入打印临时文件失败：" + last_system_error_text());
    }
    at += text.size();
  }
  // Reached only when every record is written. The entry must take written_ before it advances:
  // with written_ at 1000, records of 300 and 200 bytes get offsets 1000 and 1300, and written_
  // ends at 1500.
  for (std::size_t i = 0; i < pages.size(); ++i) {
    index_.push_back(Entry{written_, records[i].size(), pages[i].width_mm, pages[i].height_mm});
    written_ += records[i].size();
  }
  return {};
}

Outcome<std::string> PrintSpool::add_picture(Bytes bytes) {
  if (bytes.size() > limits_.picture_bytes) {
    return Outcome<std::string>::failure(print_picture_too_large_text(limits_));
  }
  Sha256 sha;
  sha.update(bytes.data(), bytes.size());
  std::string digest = sha.hex();
  // Comes before the total is tested, so a picture sent again costs nothing and is accepted even
  // when the job's picture space is full.
  if (pictures_.count(digest)) return digest;
  if (picture_total_ + bytes.size() > limits_.job_picture_bytes) {
    return Outcome<std::string>::failure("打印图片总量过大（超过 " + megabytes(limits_.job_picture_bytes) + " MB），已拒绝。");
  }
  // The size has to be added before the bytes are moved into the map.
  picture_total_ += bytes.size();
  pictures_.emplace(digest, std::move(bytes));
  return digest;
}

// Answered from the index without reading the file; at() throws for an index out of range.
std::pair<double, double> PrintSpool::page_size_mm(std::size_t index) const {
  return {index_.at(index).width_mm, index_.at(index).height_mm};
}

std::optional<PrintPage> PrintSpool::page(std::size_t index, std::string& error) const {
  const Entry& entry = index_.at(index);
  std::string text(entry.length, '\0');
  if (!read_at(fd_.get(), entry.offset, text)) {
    error = "读取打印临时文件失败：" + last_system_error_text();
    return std::nullopt;
  }
  // Parsing without exceptions gives a discarded value for broken JSON, which is not an object and
  // so fails the page checks. The detailed reason is then replaced, because a bad record here
  // means a damaged file and not bad input.
  auto page = print_page_from_json(Json::parse(text, nullptr, false), index + 1, error);
  if (!page) error = "打印临时文件已损坏（第 " + std::to_string(index + 1) + " 页）";
  return page;
}

// The pointer stays good while the spool lives: map entries do not move when others are added, and
// no method here erases one.
const Bytes* PrintSpool::picture(const std::string& digest) const {
  auto it = pictures_.find(digest);
  return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace tarnvale
