// dwg_to_dxf as a command: the conversion runs off the calling thread, one at a time, and the reply is
// settled on the thread that runs the posted functions (the window thread in the program).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "commands/assets/digest.h"
#include "commands/converter/converter_commands.h"
#include "files_test_helpers.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Calls the registered command body directly and records when, how often and on which thread its
// reply is settled. With a poster, finished conversions wait in a queue that the test thread
// empties, so that thread plays the main thread; without one, the answer is there when the body
// returns. Each test fills in the options before it registers the command. The scripts write order
// logs, process ids or wait for a gate file, which makes overlap, leftovers and queueing visible
// from outside.
std::string sha256_file(const fs::path& path) {
  const std::string content = testing::read_text(path);
  Sha256 sha;
  sha.update(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
  return sha.hex();
}

// Functions posted "to the main thread", run by the test thread when it chooses.
class PostedQueue {
 public:
  MainThreadPoster poster() {
    // The poster keeps a pointer to this queue, so the queue must outlive whatever may still post.
    // The tests declare it before the table, which is therefore destroyed first.
    return [this](std::function<void()> f) {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(f));
      ready_.notify_all();
    };
  }
  // Runs posted functions until `count` have run in total.
  void run_until(std::size_t count) {
    // The count covers the queue's whole life: run_until(3) after run_until(2) runs just one more
    // function.
    while (ran_ < count) {
      std::function<void()> f;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate also catches functions queued before the wait began. On a timeout the
        // assertion leaves only this method, and the test goes on to its own checks.
        ASSERT_TRUE(ready_.wait_for(lock, std::chrono::seconds(30), [this] { return !queue_.empty(); }));
        f = std::move(queue_.front());
        queue_.pop_front();
      }
      // Runs with the mutex released, so the function may post again without locking it twice.
      f();
      ++ran_;
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  // Touched only by the thread that calls run_until, so it needs no lock.
  std::size_t ran_ = 0;
};

// Counting the calls, and not just noting one, is what reveals a reply settled twice.
struct Settled {
  int times = 0;
  bool ok = false;
  Json value;
  std::thread::id thread;
};

class ConverterCommandTest : public ::testing::Test {
 protected:
  ConverterCommandTest() {
    fs::create_directories(root_ / "bin");
    options_.settings.program_file = [this]() -> Outcome<fs::path> { return root_ / "bin" / "tarnvale"; };
    // With no development location, the fake beside the program is the only converter to be found.
    options_.settings.development_converter.clear();
    options_.settings.app_data = [this]() -> Outcome<fs::path> {
      fs::create_directories(root_ / "app");
      return root_ / "app";
    };
    options_.settings.limits.poll_interval = std::chrono::milliseconds(10);
  }

  void install_script(const std::string& script) {
    testing::write_text(root_ / "bin" / "plintor", script);
    ::chmod((root_ / "bin" / "plintor").c_str(), 0755);
    options_.settings.expected_digest = sha256_file(root_ / "bin" / "plintor");
  }

  // Calls the registered body as the dispatcher would; answers the reply's record.
  std::shared_ptr<Settled> call(CommandTable& table, const Json& arguments) {
    // Shared with the reply, which may run long after this method has returned. The arguments and
    // the call object are locals and end with it, so the body has to take what it needs before it
    // returns.
    auto settled = std::make_shared<Settled>();
    CallArguments args("dwg_to_dxf", arguments);
    CommandCall call{args, nullptr, "main", nullptr, Reply([settled](bool ok, Json value) {
                       ++settled->times;
                       settled->ok = ok;
                       settled->value = std::move(value);
                       settled->thread = std::this_thread::get_id();
                     })};
    (*table.find("dwg_to_dxf"))(call);
    return settled;
  }

  TempFolder root_;
  ConverterCommandOptions options_;
};

TEST_F(ConverterCommandTest, TheReplyIsSettledLaterOnTheMainThreadAndCallsRunOneAtATime) {
  const std::string log = (root_ / "order").string();
  // The pause between the two lines gives a second conversion time to write its own "start" in
  // between, which would change the log compared at the end.
  install_script("#!/bin/sh\necho start >> '" + log + "'\nsleep 0.2\necho end >> '" + log +
                 "'\nprintf 'DXF' > \"$2\"\n");
  PostedQueue main_thread;
  options_.post_to_main = main_thread.poster();
  CommandTable table;
  add_converter_commands(table, options_);

  const Json arguments{{"data", {65, 67}}};
  auto first = call(table, arguments);
  auto second = call(table, arguments);
  // No posted function has run yet, so a count above zero would mean a reply settled outside the
  // queue.
  EXPECT_EQ(first->times, 0) << "the body must return before the conversion ends";
  EXPECT_EQ(second->times, 0);
  main_thread.run_until(2);
  for (const auto& settled : {first, second}) {
    EXPECT_EQ(settled->times, 1);
    EXPECT_TRUE(settled->ok) << settled->value;
    EXPECT_EQ(settled->value.get_binary(), (Bytes{'D', 'X', 'F'}));
    // The test thread ran the posted functions, so it must also be where the replies were settled.
    EXPECT_EQ(settled->thread, std::this_thread::get_id());
  }
  EXPECT_EQ(testing::read_text(log), "start\nend\nstart\nend\n");
}

TEST_F(ConverterCommandTest, ClosingTheTableStopsARunningConversion) {
  // exec replaces the shell but keeps its process id, so the recorded id is that of the long
  // sleep.
  install_script("#!/bin/sh\necho $$ > '" + (root_ / "pid").string() + "'\nexec sleep 30\n");
  PostedQueue main_thread;
  options_.post_to_main = main_thread.poster();
  const auto start = std::chrono::steady_clock::now();
  {
    CommandTable table;
    add_converter_commands(table, options_);
    const Json arguments{{"data", {65}}};
    call(table, arguments);
    // The shell creates the file before echo fills it, so existence alone is not enough: the
    // process id must be readable before the table is closed.
    while (!fs::exists(root_ / "pid") || testing::read_text(root_ / "pid").empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Leaving the block destroyed the table. Ten seconds is well under the 30 of the sleep, so the
  // converter cannot have ended by itself.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  const int pid = std::stoi(testing::read_text(root_ / "pid"));
  // Asked straight after the block, so closing must wait until the process is reaped and not
  // merely signal it.
  EXPECT_TRUE(::kill(pid, 0) != 0 && errno == ESRCH) << "the converter was left running";
  EXPECT_TRUE(testing::names_in(root_ / "app" / "tmp").empty());
}

TEST_F(ConverterCommandTest, WithoutAPosterTheBodyAnswersBeforeItReturns) {
  install_script("#!/bin/sh\nprintf '转换结果为空，请确认图纸是否有效。\\r\\n' >&2\nexit 3\n");
  CommandTable table;
  // No poster is set, so the conversion runs on the calling thread.
  add_converter_commands(table, options_);
  const Json arguments{{"data", {65}}};
  auto settled = call(table, arguments);
  EXPECT_EQ(settled->times, 1);
  EXPECT_FALSE(settled->ok);
  EXPECT_EQ(settled->value, Json("转换结果为空，请确认图纸是否有效。"));

  const Json wrong{{"data", "AC1015"}};
  // A wrong argument type is thrown to the caller and not settled through the reply.
  EXPECT_THROW(call(table, wrong), ArgumentRejected);
}

// A compiled program runs from its descriptor as well as a script does.
TEST_F(ConverterCommandTest, ACompiledConverterRunsFromTheCheckedDescriptor) {
  // Both programs ignore their arguments and print nothing. The first exits 0, so the missing
  // output is reported; the second exits 1 and gives the general sentence. Two different answers
  // show that each program really ran.
  for (const auto& [program, sentence] : {std::pair<std::string, std::string>{"/bin/true", "读取转换结果失败：No such file or directory (os error 2)"},
                                          {"/bin/false", "图纸转换失败"}}) {
    fs::copy_file(program, root_ / "bin" / "plintor", fs::copy_options::overwrite_existing);
    // The second round overwrites the first program, so its digest has to be taken again.
    options_.settings.expected_digest = sha256_file(root_ / "bin" / "plintor");
    CommandTable fresh;
    add_converter_commands(fresh, options_);
    const Json arguments{{"data", {65}}};
    auto settled = call(fresh, arguments);
    EXPECT_EQ(settled->value, Json(sentence)) << program;
  }
}

TEST_F(ConverterCommandTest, ConversionsPastTheQueueBoundAreToldToWaitAndLaterOnesRunAgain) {
  const fs::path gate = root_ / "gate";
  // The fake waits for the gate file, so neither of the first two conversions can finish before
  // the third call is made.
  install_script("#!/bin/sh\nwhile [ ! -e '" + gate.string() + "' ]; do sleep 0.02; done\nprintf 'DXF' > \"$2\"\n");
  PostedQueue main_thread;
  options_.post_to_main = main_thread.poster();
  // The bound counts the running conversion too: one running and one waiting fill it.
  options_.queue_limit = 2;
  CommandTable table;
  add_converter_commands(table, options_);
  const Json arguments{{"data", {65}}};
  auto running = call(table, arguments);
  auto waiting = call(table, arguments);
  auto refused = call(table, arguments);
  // The refusal is settled inside the call and posts nothing, so the queue still receives exactly
  // two functions for the first two calls.
  EXPECT_EQ(refused->times, 1) << "refused at once, not queued";
  EXPECT_FALSE(refused->ok);
  EXPECT_EQ(refused->value, Json("图纸转换任务过多（已有 2 个在进行或等待），请等前面的转换完成后再试。"));
  testing::write_text(gate, "");
  main_thread.run_until(2);
  EXPECT_TRUE(running->ok && waiting->ok);
  auto again = call(table, arguments);
  // Three in total, hence one more after the two above; the finished conversions have given their
  // places back.
  main_thread.run_until(3);
  EXPECT_TRUE(again->ok) << again->value;
}

TEST_F(ConverterCommandTest, AnOversizedDrawingIsRefusedByItsEncodedLengthBeforeDecoding) {
  install_script("#!/bin/sh\nprintf 'DXF' > \"$2\"\n");
  // Three bytes round down to 0 in the sentence, which names the limit in whole megabytes.
  options_.settings.size_limit = 3;
  CommandTable table;
  add_converter_commands(table, options_);
  // Four bytes' worth of Base64 whose text is not even decodable: only the length is looked at.
  const Json too_large{{"data", {{"$bytes", "!!!!!!=="}}}};
  auto settled = call(table, too_large);
  EXPECT_EQ(settled->value, Json("图纸文件过大（超过 0 MB），请先在 CAD 里精简后再插入。"));
  EXPECT_FALSE(fs::exists(root_ / "app" / "tmp")) << "nothing is touched on disk";
  // Four characters without padding decode to three bytes, exactly the limit, so the conversion
  // goes ahead.
  const Json at_limit{{"data", {{"$bytes", "QUMx"}}}};
  EXPECT_EQ(call(table, at_limit)->value.get_binary(), (Bytes{'D', 'X', 'F'}));
}

TEST(ConverterDefaults, UseTheBuildsSettingsAndTheOwnProgramFile) {
  ConverterSettings settings = default_converter_settings();
  auto program = settings.program_file();
  ASSERT_TRUE(program.ok());
  // The running process is the test program, so that is the name the default provider must find.
  EXPECT_EQ(program.value().filename(), "tarnvale_host_tests");
  EXPECT_EQ(settings.size_limit, 209715200u);
  EXPECT_EQ(settings.limits.time_limit, std::chrono::seconds(60));
  EXPECT_EQ(settings.limits.poll_interval, std::chrono::milliseconds(50));
}

}  // namespace
}  // namespace tarnvale
