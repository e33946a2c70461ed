// The pages of a print job wait in a private temporary file while the page renders the rest, and the
// print reads them back one at a time, so the memory of a print does not grow with its page count.
// The file is made without a name (or unlinked at once where the file system cannot do that), so it
// goes with its descriptor on every path: printed, cancelled, failed or the host killed. The pictures
// the pages share are kept once each, by the digest of their bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/files/outcome.h"
#include "commands/files/unique_fd.h"
#include "core/host_application.h"

namespace tarnvale {

struct PrintLimits {
  std::size_t call_bytes = std::size_t{64} << 20;   // the pages' SVG text in one call
  std::size_t job_bytes = std::size_t{2} << 30;     // all pages of a job, as spooled
  std::size_t pages = 10000;
  std::size_t layers_per_page = 10000;
  std::size_t call_layers = 100000;  // the layers of all pages in one call
  std::size_t picture_bytes = std::size_t{256} << 20;
  std::size_t job_picture_bytes = std::size_t{1} << 30;
};

std::string print_call_too_large_text(const PrintLimits& limits);
std::string print_too_many_pages_text(const PrintLimits& limits);
std::string print_call_too_many_layers_text(const PrintLimits& limits);
// Page `number` holds more layers than a page may.
std::string print_page_too_many_layers_text(const PrintLimits& limits, std::size_t number);
std::string print_picture_too_large_text(const PrintLimits& limits);

// The largest side of a page, in millimetres.
inline constexpr double kLargestPrintPageMm = 10000;

// A page as the page sends it and the spool keeps it: {"width_mm", "height_mm", "width", "height",
// "layers": [{"svg", "picture"?, "matrix"?}]}. None with `error` set to the whole sentence naming page
// `number` when a field is missing, of the wrong type or out of bounds, or a layer is not SVG.
std::optional<PrintPage> print_page_from_json(const Json& value, std::size_t number, std::string& error);

class PrintSpool : public PrintSource {
 public:
  // A spool in `folder` (made 0700 when missing); the failure text is a whole sentence.
  static Outcome<std::shared_ptr<PrintSpool>> open(const std::filesystem::path& folder, PrintLimits limits = {});

  // Appends a page; refused (and not kept) over the job's limits or when a picture it draws was
  // never added.
  Status add_page(const PrintPage& page);
  // Appends the pages, or none of them: the whole batch is checked against the job's limits and its
  // pictures before the first is kept, and a failed write takes back what the batch had written.
  Status add_pages(const std::vector<PrintPage>& pages);
  // Keeps the bytes once; gives their digest, by which the pages name the picture.
  Outcome<std::string> add_picture(Bytes bytes);
  // The descriptor of the spool file (for checks of its mode).
  int descriptor() const { return fd_.get(); }

  std::size_t page_count() const override { return index_.size(); }
  std::pair<double, double> page_size_mm(std::size_t index) const override;
  std::optional<PrintPage> page(std::size_t index, std::string& error) const override;
  const Bytes* picture(const std::string& digest) const override;

 private:
  struct Entry {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    double width_mm = 0;
    double height_mm = 0;
  };
  PrintSpool(int fd, PrintLimits limits) : fd_(fd), limits_(limits) {}

  UniqueFd fd_;
  PrintLimits limits_;
  std::vector<Entry> index_;
  std::uint64_t written_ = 0;
  std::map<std::string, Bytes, std::less<>> pictures_;
  std::size_t picture_total_ = 0;
};

}  // namespace tarnvale
