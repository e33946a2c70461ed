// A print job in parts: the pages wait in a private unnamed file in the application data's "tmp"
// folder and are read back one at a time; each picture is kept once; every end of the job (printed,
// cancelled, failed, dropped, replaced) lets the file go; what is too large is refused with its
// sentence and adds nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "commands/print/print_document.h"
#include "commands/print/print_spool.h"
#include "core/dispatcher.h"
#include "files_test_helpers.h"
#include "support/call_recorder.h"
#include "support/memory_host.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::Answer;
using testing::MemoryHost;
using testing::TempFolder;

// The drawing holds multi-byte characters and takes 91 bytes in UTF-8, so a length counted in
// characters instead of bytes would show when a page is read back and compared.
const std::string kPageSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><text>工序 10</text></svg>";

// How many descriptors of this process name a file in `folder`, unlinked or not.
int open_files_in(const fs::path& folder) {
  int count = 0;
  std::error_code ec;
  // Each entry here is a link named after one open descriptor. For a file without a name the link
  // still reads as a path in its folder, with " (deleted)" behind it, so an unnamed spool is
  // counted too.
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
    const fs::path target = fs::read_symlink(entry.path(), ec);
    // The slash after the folder keeps a neighbour such as "tmp2" from matching "tmp". A link that
    // can't be read is passed over instead of ending the count.
    if (!ec && target.string().rfind(folder.string() + "/", 0) == 0) ++count;
  }
  return count;
}

// The pixel size stays 1123 by 794 whatever the millimetres are, so a test varies only the paper
// size and the layers.
Json page_json(double width_mm, double height_mm, Json layers) {
  return Json{{"width_mm", width_mm}, {"height_mm", height_mm}, {"width", 1123}, {"height", 794}, {"layers", std::move(layers)}};
}

Json svg_layer(const std::string& svg = kPageSvg) { return Json{{"svg", svg}}; }

// The digest is put in as given, without a look at any spool, so a test can also name a picture
// that was never added.
Json picture_layer(const std::string& digest) {
  return Json{{"svg", kPageSvg}, {"picture", digest}, {"matrix", {110, 0, 0, 80, 170, 35}}};
}

// A page that fails to parse marks the test as failed but doesn't stop it: the caller goes on with
// an empty page. The 1 is only the page number an error sentence would carry.
PrintPage page_of(const Json& value) {
  std::string error;
  auto page = print_page_from_json(value, 1, error);
  EXPECT_TRUE(page) << error;
  return page.value_or(PrintPage{});
}

TEST(PrintSpool, KeepsPagesInAnUnnamedPrivateFileAndReadsThemBackOneAtATime) {
  TempFolder root;
  const fs::path tmp = root / "tmp";
  auto spool = PrintSpool::open(tmp);
  ASSERT_TRUE(spool.ok()) << spool.error();
  EXPECT_EQ(testing::mode_of(tmp), 0700u);
  EXPECT_TRUE(testing::names_in(tmp).empty()) << "the spool file has no name to leave behind";
  struct stat st {};
  // With no path to ask about, the file's mode has to be read through its descriptor. The mask
  // 07777 takes in the set-id and sticky bits as well, so none of those may be set either.
  ASSERT_EQ(::fstat(spool.value()->descriptor(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  auto digest = spool.value()->add_picture(testing::bytes_of("picture bytes"));
  ASSERT_TRUE(digest.ok());
  EXPECT_EQ(digest.value().size(), 64u);
  // The picture goes in before the page that names it, because a page whose digest the spool
  // doesn't know is refused.
  ASSERT_TRUE(spool.value()->add_page(page_of(page_json(297, 210, {svg_layer(), picture_layer(digest.value())}))).ok());
  ASSERT_TRUE(spool.value()->add_page(page_of(page_json(297, 420.5, {svg_layer("<svg>第二页</svg>")}))).ok());

  ASSERT_EQ(spool.value()->page_count(), 2u);
  // Pages are counted from 0, so 1 is the second page; its 420.5 shows that a fraction of a
  // millimetre survives the file.
  EXPECT_EQ(spool.value()->page_size_mm(1), (std::pair<double, double>{297, 420.5}));
  std::string error;
  auto first = spool.value()->page(0, error);
  ASSERT_TRUE(first) << error;
  ASSERT_EQ(first->layers.size(), 2u);
  EXPECT_EQ(first->layers[0].svg, kPageSvg);
  EXPECT_EQ(first->layers[1].picture, digest.value());
  EXPECT_EQ(first->layers[1].matrix, (std::array<double, 6>{110, 0, 0, 80, 170, 35}));
  EXPECT_EQ(first->width_px, 1123);
  auto second = spool.value()->page(1, error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(second->layers.at(0).svg, "<svg>第二页</svg>");
  ASSERT_NE(spool.value()->picture(digest.value()), nullptr);
  EXPECT_EQ(*spool.value()->picture(digest.value()), testing::bytes_of("picture bytes"));
  // A digest that was never added gives null and not an error, so callers have to test the
  // pointer.
  EXPECT_EQ(spool.value()->picture(std::string(64, '0')), nullptr);

  // One descriptor serves the whole spool, even after pages and pictures were read back. Letting
  // the spool go closes it, and since the file has no name, closing it also frees its space.
  EXPECT_EQ(open_files_in(tmp), 1);
  spool.value().reset();
  EXPECT_EQ(open_files_in(tmp), 0);
}

TEST(PrintSpool, RefusesWhatPassesTheJobsLimitsAndKeepsNothingOfIt) {
  TempFolder root;
  PrintLimits limits;
  limits.pages = 2;
  limits.job_bytes = 600;
  // Three pictures of 9, 8 and 8 bytes try these two limits: 9 is over the 8 allowed for one
  // picture, the first 8 fits, and a different 8 would bring the job to 16, over its 12.
  limits.picture_bytes = 8;
  limits.job_picture_bytes = 12;
  auto spool = PrintSpool::open(root / "tmp", limits);
  ASSERT_TRUE(spool.ok());
  PrintSpool& s = *spool.value();

  // The sentence gives the limit in whole megabytes, so a limit of 8 bytes reads as 0 MB.
  EXPECT_EQ(s.add_picture(testing::bytes_of("123456789")).error(), "打印图片过大（超过 0 MB），已拒绝。");
  ASSERT_TRUE(s.add_picture(testing::bytes_of("12345678")).ok());
  EXPECT_TRUE(s.add_picture(testing::bytes_of("12345678")).ok()) << "the same picture again costs nothing";
  EXPECT_EQ(s.add_picture(testing::bytes_of("abcdefgh")).error(), "打印图片总量过大（超过 0 MB），已拒绝。");

  EXPECT_EQ(s.add_page(page_of(page_json(297, 210, {picture_layer(std::string(64, 'f'))}))).error(),
            "打印内容无效：第 1 页的图片没有交来");
  // The SVG alone is 5 + 600 + 6 = 611 bytes, so this page passes the job's 600 on its own, before
  // any other page is held.
  EXPECT_EQ(s.add_page(page_of(page_json(297, 210, {svg_layer("<svg>" + std::string(600, 'x') + "</svg>")}))).error(),
            "打印内容过大（超过 0 MB），已拒绝。");
  // Both pages fit only if the refused ones above left nothing behind: 611 bytes still counted
  // would use up the 600, and a counted page would use up one of the two places.
  ASSERT_TRUE(s.add_page(page_of(page_json(297, 210, {svg_layer()}))).ok());
  ASSERT_TRUE(s.add_page(page_of(page_json(297, 210, {svg_layer()}))).ok());
  EXPECT_EQ(s.add_page(page_of(page_json(297, 210, {svg_layer()}))).error(), "打印页数过多（超过 2 页），已拒绝。");
  EXPECT_EQ(s.page_count(), 2u);
  std::string error;
  EXPECT_TRUE(s.page(1, error)) << "a refused page leaves the spool readable: " << error;
}

TEST(PrintPageFromJson, RefusesPagesThatAreMalformed) {
  // The sentences show which check answers: a height given as the text "210" is incomplete data,
  // while 0 or 10001 mm is an unusable size. In the last case the matrix is sound but the pixel
  // size is 0 by 0, and that is reported as an unusable picture position.
  const std::vector<std::pair<Json, std::string>> cases = {
      {Json("page"), "的数据不完整"},
      {Json{{"width_mm", 297}, {"height_mm", 210}, {"layers", {svg_layer()}}}, "的数据不完整"},
      {page_json(0, 210, {svg_layer()}), "的尺寸不可用"},
      {page_json(297, 10001, {svg_layer()}), "的尺寸不可用"},
      {Json{{"width_mm", 297}, {"height_mm", "210"}, {"width", 1}, {"height", 1}, {"layers", {svg_layer()}}}, "的数据不完整"},
      {page_json(297, 210, Json::array()), "没有内容"},
      {page_json(297, 210, {svg_layer("<p>x</p>")}), "不是矢量图"},
      {page_json(297, 210, {Json{{"svg", 5}}}), "不是矢量图"},
      {page_json(297, 210, {Json{{"svg", kPageSvg}, {"picture", "ab"}, {"matrix", {1, 0, 0, 1, 0}}}}), "的图片位置不可用"},
      {page_json(297, 210, {Json{{"svg", kPageSvg}, {"picture", "ab"}, {"matrix", {1, 0, 0, 1, 0, "x"}}}}), "的图片位置不可用"},
      {page_json(297, 210, {Json{{"svg", kPageSvg}, {"picture", ""}, {"matrix", {1, 0, 0, 1, 0, 0}}}}), "的图片位置不可用"},
      {Json{{"width_mm", 297}, {"height_mm", 210}, {"width", 0}, {"height", 0}, {"layers", {picture_layer("ab")}}}, "的图片位置不可用"},
  };
  for (const auto& [value, problem] : cases) {
    std::string error;
    EXPECT_FALSE(print_page_from_json(value, 3, error)) << value.dump();
    // The 3 passed above comes back in the sentence, so the reader learns which page of the job is
    // at fault.
    EXPECT_EQ(error, "打印内容无效：第 3 页" + problem) << value.dump();
  }
}

// Runs the print commands as the window "main" would, against a host that records each print and
// holds its outcome back until run_posted. A test can therefore look at a job while it is
// printing. Limits are fixed when the commands are registered, so a test that needs others derives
// a fixture that passes them here.
class PrintJobCommandTest : public ::testing::Test {
 protected:
  explicit PrintJobCommandTest(PrintLimits limits = {}) {
    add_print_commands(
        table_, [this]() -> Outcome<fs::path> { return root_.path(); }, limits);
    host_.add_window("main");
  }

  // The answer stays where a deferred reply can reach it.
  Answer& send(const std::string& command, const Json& args = Json::object()) {
    // Each answer is an object of its own on the heap, so a reference handed out earlier stays
    // good when the vector grows with later calls. Tests keep the reference from print_job_run
    // across several more sends before it is filled in.
    answers_.push_back(std::make_unique<Answer>());
    Answer& answer = *answers_.back();
    dispatcher_.dispatch(command, args, "main", &host_, nullptr, testing::recording_reply(answer));
    return answer;
  }

  std::string picture(const std::string& bytes) {
    Answer& added = send("print_job_picture", {{"data", bytes_value(testing::bytes_of(bytes))}});
    EXPECT_TRUE(added.ok) << added.error_text();
    // After a failed call the digest is an empty string, and the test goes on with it.
    return added.ok ? added.value["picture"].get<std::string>() : std::string();
  }

  fs::path tmp() const { return root_.path() / "tmp"; }

  TempFolder root_;
  MemoryHost host_;
  CommandTable table_;
  // Built from table_, so it has to be declared after it: members are initialised in the order
  // they are declared.
  Dispatcher dispatcher_{table_};
  std::vector<std::unique_ptr<Answer>> answers_;
};

TEST_F(PrintJobCommandTest, PrintsPagesAddedInBatchesWithEachPictureKeptOnce) {
  ASSERT_TRUE(send("print_job_open", {{"title", "底座"}}).ok);
  const std::string drawing = picture("drawing");
  // Equal bytes give an equal digest, which is how a repeated picture is recognised and kept once.
  EXPECT_EQ(picture("drawing"), drawing);
  Answer& first = send("print_job_pages", {{"pages", {page_json(297, 210, {svg_layer(), picture_layer(drawing)})}}});
  ASSERT_TRUE(first.ok) << first.error_text();
  EXPECT_EQ(first.value, (Json{{"pages", 1}}));
  Answer& second = send("print_job_pages", {{"pages", {page_json(297, 210, {picture_layer(drawing)}), page_json(297, 420, {svg_layer()})}}});
  ASSERT_TRUE(second.ok) << second.error_text();
  // The answer counts the whole job and not the batch: 1 page held and 2 added make 3.
  EXPECT_EQ(second.value, (Json{{"pages", 3}}));

  Answer& run = send("print_job_run");
  EXPECT_FALSE(run.settled) << "the answer waits for the print";
  // From the run until its outcome arrives the job is closed to changes. Opening another job,
  // which would replace one that hasn't run, is refused as well, so the pages can't vanish under
  // the printer.
  EXPECT_EQ(send("print_job_pages", {{"pages", {page_json(297, 210, {svg_layer()})}}}).error_text(), "正在打印，请等待当前打印结束。");
  EXPECT_EQ(send("print_job_open", {{"title", "x"}}).error_text(), "正在打印，请等待当前打印结束。");
  ASSERT_EQ(host_.prints.size(), 1u);
  // This refers into the host's record, so it must not be used after prints is cleared below.
  const PrintJob& job = host_.prints[0].second;
  EXPECT_EQ(host_.prints[0].first, "main");
  EXPECT_EQ(job.title, "底座");
  ASSERT_EQ(job.source->page_count(), 3u);
  EXPECT_EQ(job.source->page_size_mm(2), (std::pair<double, double>{297, 420}));
  std::string error;
  auto page = job.source->page(1, error);
  ASSERT_TRUE(page) << error;
  EXPECT_EQ(page->layers.at(0).picture, drawing);
  ASSERT_NE(job.source->picture(drawing), nullptr);

  // Delivers the outcome the host held back; only now does the answer to print_job_run settle.
  host_.run_posted();
  ASSERT_TRUE(run.ok) << run.error_text();
  EXPECT_EQ(run.value, (Json{{"printed", true}}));
  // A finished job is no longer open, so a further batch needs a new print_job_open.
  EXPECT_EQ(send("print_job_pages", {{"pages", Json::array()}}).error_text(), "没有打开的打印任务");
  // The recorded job has a source that reads from the spool, so the record goes first and the
  // descriptors are counted after it.
  host_.prints.clear();
  EXPECT_EQ(open_files_in(tmp()), 0) << "the spool goes with the job";
}

TEST_F(PrintJobCommandTest, EveryEndOfAJobLetsItsFileGo) {
  struct Case {
    const char* name;
    PrintOutcome outcome;
    bool ok;
    Json value;
  };
  // The first field of the outcome says that the user cancelled, the second carries an error
  // sentence. Cancelling is a successful call that answers printed false; a failure passes the
  // host's sentence on word for word.
  const Case cases[] = {
      {"printed", PrintOutcome{false, std::nullopt}, true, Json{{"printed", true}}},
      {"cancelled in the dialog", PrintOutcome{true, std::nullopt}, true, Json{{"printed", false}}},
      {"failed", PrintOutcome{false, std::string("打印失败：打印机脱机")}, false, Json("打印失败：打印机脱机")},
  };
  for (const Case& c : cases) {
    host_.print_outcome = c.outcome;
    ASSERT_TRUE(send("print_job_open", {{"title", "底座"}}).ok);
    ASSERT_TRUE(send("print_job_pages", {{"pages", {page_json(297, 210, {svg_layer()})}}}).ok);
    Answer& run = send("print_job_run");
    // The order matters: the outcome has to arrive before the record is dropped, and both before
    // the files are counted.
    host_.run_posted();
    host_.prints.clear();
    EXPECT_EQ(run.ok, c.ok) << c.name;
    EXPECT_EQ(run.value, c.value) << c.name;
    EXPECT_EQ(open_files_in(tmp()), 0) << c.name;
  }

  // Dropped by the page, or replaced by a new job of the same window before it ran.
  ASSERT_TRUE(send("print_job_open", {{"title", "a"}}).ok);
  ASSERT_TRUE(send("print_job_open", {{"title", "b"}}).ok);
  // Two jobs were opened but one file is left, so opening the second let go of the first one's
  // file.
  EXPECT_EQ(open_files_in(tmp()), 1);
  ASSERT_TRUE(send("print_job_discard").ok);
  EXPECT_EQ(open_files_in(tmp()), 0);
  EXPECT_TRUE(testing::names_in(tmp()).empty());

  // A job with no page prints nothing and ends.
  ASSERT_TRUE(send("print_job_open", {{"title", "a"}}).ok);
  // The refusal itself ends the job: the file is gone without a discard, and the host was never
  // asked to print.
  EXPECT_EQ(send("print_job_run").error_text(), "没有可打印的页面。");
  EXPECT_EQ(open_files_in(tmp()), 0);
  EXPECT_TRUE(host_.prints.empty());
}

TEST_F(PrintJobCommandTest, RefusesCallsWithoutAJobAndBatchesWithABadPageWhole) {
  for (const char* command : {"print_job_picture", "print_job_pages", "print_job_run"}) {
    // The arguments carry both a picture and pages, so the same call suits each command and the
    // missing job is what gets reported.
    EXPECT_EQ(send(command, {{"data", bytes_value({})}, {"pages", Json::array()}}).error_text(), "没有打开的打印任务") << command;
  }
  ASSERT_TRUE(send("print_job_open", {{"title", "a"}}).ok);
  // The first page is good and the second is not. The count of 1 after the later good batch shows
  // that the first was not kept either.
  Answer& bad = send("print_job_pages", {{"pages", {page_json(297, 210, {svg_layer()}), page_json(297, 210, {svg_layer("<p/>")})}}});
  EXPECT_EQ(bad.error_text(), "打印内容无效：第 2 页不是矢量图");
  EXPECT_EQ(send("print_job_pages", {{"pages", {page_json(297, 210, {picture_layer(std::string(64, 'a'))})}}}).error_text(),
            "打印内容无效：第 1 页的图片没有交来");
  Answer& good = send("print_job_pages", {{"pages", {page_json(297, 210, {svg_layer()})}}});
  EXPECT_EQ(good.value, (Json{{"pages", 1}})) << "nothing of a refused batch was kept";
}

// A batch over any of the job's bounds is refused whole: the job keeps the pages it had, and the next
// batch that fits is numbered on from them.
TEST(PrintJobBatches, ARefusedBatchAddsNoneOfItsPages) {
  // One bound, the pages held before the batch, the batch that breaks the bound, and the sentence
  // expected for it.
  struct Case {
    const char* name;
    PrintLimits limits;
    std::size_t held;   // pages added before, one small layer each
    Json batch;
    std::string refusal;
  };
  const auto pages_of = [](std::size_t count, const Json& layers) {
    Json pages = Json::array();
    for (std::size_t i = 0; i < count; ++i) pages.push_back(page_json(297, 210, layers));
    return pages;
  };
  const auto layers_of = [](std::size_t count) {
    Json layers = Json::array();
    for (std::size_t i = 0; i < count; ++i) layers.push_back(svg_layer());
    return layers;
  };
  PrintLimits pages;
  // The batch of 10 would fit under 12 by itself; it is refused because 7 pages are already held,
  // which makes 17.
  pages.pages = 12;
  PrintLimits bytes;
  // Each small page holds 91 bytes of SVG, so 2 held and 10 new ones come to at least 12 x 91 =
  // 1092, over 1000.
  bytes.job_bytes = 1000;
  PrintLimits layers;
  // The two layer bounds are tried apart. Pages of 1 and 4 layers make 5 for the call, within 7,
  // but 4 is over 3; with 2 pages held the offender is page 4. Four pages of 2 layers each keep
  // within 3 but make 8, over 7.
  layers.layers_per_page = 3;
  layers.call_layers = 7;
  const Case cases[] = {
      {"pages on top of those held", pages, 7, pages_of(10, layers_of(1)), "打印页数过多（超过 12 页），已拒绝。"},
      {"the job's spooled size", bytes, 2, pages_of(10, layers_of(1)), "打印内容过大（超过 0 MB），已拒绝。"},
      {"layers of one page", layers, 2, Json::array({page_json(297, 210, layers_of(1)), page_json(297, 210, layers_of(4))}),
       "打印内容过大：第 4 页的图层超过 3 层，已拒绝。"},
      {"layers of the call", layers, 2, pages_of(4, layers_of(2)), "打印内容过大：一次交来的图层超过 7 层，已拒绝。"},
  };
  for (const Case& c : cases) {
    // Every case starts with a new folder, host and table, since the limits are given once, when
    // the commands are registered.
    TempFolder root;
    MemoryHost host;
    host.add_window("main");
    CommandTable table;
    add_print_commands(table, [&]() -> Outcome<fs::path> { return root.path(); }, c.limits);
    const Dispatcher dispatcher(table);
    std::vector<std::unique_ptr<Answer>> answers;
    const auto send = [&](const std::string& command, const Json& args) -> Answer& {
      answers.push_back(std::make_unique<Answer>());
      dispatcher.dispatch(command, args, "main", &host, nullptr, testing::recording_reply(*answers.back()));
      return *answers.back();
    };
    ASSERT_TRUE(send("print_job_open", {{"title", "a"}}).ok) << c.name;
    ASSERT_TRUE(send("print_job_pages", {{"pages", pages_of(c.held, layers_of(1))}}).ok) << c.name;
    EXPECT_EQ(send("print_job_pages", {{"pages", c.batch}}).error_text(), c.refusal) << c.name;
    Answer& next = send("print_job_pages", {{"pages", pages_of(1, layers_of(1))}});
    // Had any page of the batch stayed, the total would be higher: with 7 held, the next page has
    // to answer 8.
    EXPECT_EQ(next.value, (Json{{"pages", c.held + 1}})) << c.name << ": " << next.error_text();
  }
}

// Six million empty layers fit in the call's SVG text bound, yet would cost gigabytes as pages: the
// batch is refused by its count before a page of it is made.
TEST_F(PrintJobCommandTest, ABatchOfMillionsOfEmptyLayersIsRefusedBeforeItIsBuilt) {
  ASSERT_TRUE(send("print_job_open", {{"title", "a"}}).ok);
  const std::size_t count = 6000000;
  // Built in place: the call's arguments are the only copy.
  Json args{{"pages", Json::array({page_json(297, 210, Json::array())})}};
  // Working on the array itself and reserving its full length first avoids regrowing, which would
  // for a time need the old and the new block side by side.
  auto& layers = args["pages"][0]["layers"].get_ref<Json::array_t&>();
  layers.reserve(count);
  const Json empty = svg_layer("<svg</svg>");
  for (std::size_t i = 0; i < count; ++i) layers.push_back(empty);
  // Each SVG is 10 bytes, so the layers come to 60,000,000 bytes of text. If the default call
  // bound were ever set below that, the size would refuse the batch and the count would go
  // untested.
  ASSERT_LE(count * empty["svg"].get_ref<const std::string&>().size(), PrintLimits{}.call_bytes)
      << "the SVG text alone does not refuse it";
  EXPECT_EQ(send("print_job_pages", args).error_text(), "打印内容过大：第 1 页的图层超过 10000 层，已拒绝。");
  // Frees the six million layers before the next call.
  args = nullptr;
  EXPECT_EQ(send("print_job_pages", {{"pages", {page_json(297, 210, {svg_layer()})}}}).value, (Json{{"pages", 1}}));
}

class SmallPrintJobCommandTest : public PrintJobCommandTest {
 protected:
  // Static because it runs while the base class is still to be constructed, when no member
  // function may be called on the object.
  static PrintLimits small() {
    PrintLimits limits;
    limits.call_bytes = std::size_t{1} << 20;
    limits.picture_bytes = std::size_t{1} << 20;
    return limits;
  }
  SmallPrintJobCommandTest() : PrintJobCommandTest(small()) {}
};

TEST_F(SmallPrintJobCommandTest, RefusesACallOverItsSizeBeforeReadingIt) {
  ASSERT_TRUE(send("print_job_open", {{"title", "a"}}).ok);
  // 524,288 characters and 11 of markup make 524,299 bytes. One such page fits in the 1,048,576 of
  // a call; two make 1,048,598 and don't.
  const std::string large = "<svg>" + std::string(std::size_t{1} << 19, 'x') + "</svg>";
  EXPECT_EQ(send("print_job_pages", {{"pages", {page_json(297, 210, {svg_layer(large)}), page_json(297, 210, {svg_layer(large)})}}}).error_text(),
            "打印内容过大：一次交来的页面超过 1 MB，已拒绝。");
  // One byte over the limit, so the bound is tried at its very edge.
  EXPECT_EQ(send("print_job_picture", {{"data", bytes_value(Bytes((std::size_t{1} << 20) + 1, 7))}}).error_text(),
            "打印图片过大（超过 1 MB），已拒绝。");
  // The same large page is accepted when it comes alone, so neither refusal harmed the open job.
  EXPECT_EQ(send("print_job_pages", {{"pages", {page_json(297, 210, {svg_layer(large)})}}}).value, (Json{{"pages", 1}}));
}

}  // namespace
}  // namespace tarnvale
