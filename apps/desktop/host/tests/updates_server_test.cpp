// The whole update road against a local HTTPS server whose self-signed certificate the test trusts:
// manifest, download with progress, signature, downgrade, truncation and an unreachable server, each
// through the page's facilities and each leaving the installation as it was unless the update is good.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>

#include "commands/updates/update_service.h"
#include "commands/updates/updater_settings.h"
#include "core/facilities.h"
#include "support/call_recorder.h"
#include "support/https_server.h"
#include "support/installation_fixture.h"
#include "support/memory_host.h"
#include "support/minisign_signer.h"

namespace tarnvale {
namespace {

using testing::Answer;
using testing::Installation;
using testing::MemoryHost;
using testing::MemoryWindow;
using testing::MinisignSigner;

// The test thread stands in for the window event loop: work the updater posts waits here.
class MainQueue {
 public:
  // May be called from another thread than the one in run_until; the mutex guards the queue and
  // the notification wakes a waiting run_until.
  void post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
    ready_.notify_one();
  }
  // Runs posted work until `answer` is settled (at most a minute).
  void run_until(const Answer& answer) {
    // The deadline is set once, so the minute covers all the work together and does not start
    // again with each item.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!answer.settled) {
      std::unique_lock lock(mutex_);
      // The predicate catches work posted before the wait began and ignores spurious wakeups. On a
      // timeout the function just returns, and the caller can tell from `settled` still being
      // false.
      if (!ready_.wait_until(lock, deadline, [&] { return !queue_.empty(); })) return;
      auto work = std::move(queue_.front());
      queue_.pop_front();
      // The lock has to be released before the work runs: work that posts more work would
      // otherwise lock the same mutex twice on one thread and hang.
      lock.unlock();
      work();
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
};

class UpdatingHost : public MemoryHost {
 public:
  UpdateFacility* updates() override { return service; }
  // Not owned. It refers to a service local to a test or helper, so it has to be set again for
  // each new service before a facility is run.
  UpdateFacility* service = nullptr;
};

// Version, address and signature are taken as given and need not fit each other, which is how the
// tests build bad manifests. The notes and the date are fixed, and the check's answer is expected
// to repeat them.
std::string manifest(const std::string& version, const std::string& url, const std::string& signature) {
  return Json{{"version", version}, {"notes", "修复若干问题"}, {"pub_date", "2026-12-01T00:00:00Z"}, {"url", url},
              {"signature", signature}}
      .dump();
}

class UpdateRoad : public ::testing::Test {
 protected:
  // One server serves all tests of this suite, so its files outlive a single test; a test
  // therefore publishes what it needs before it checks for updates.
  static void SetUpTestSuite() { server_ = new testing::HttpsServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    // A server that could not start skips the tests with its reason instead of failing them.
    if (!server_->problem().empty()) GTEST_SKIP() << server_->problem();
  }

  // The installed version is 0.1.26, which gives the other numbers their meaning: 0.1.27 is an
  // update, 0.1.26 is none and 0.1.20 is a downgrade. The key belongs to signer_, so signatures by
  // another signer have to be refused.
  UpdaterConfig config(const std::string& manifest_name = "latest.json") const {
    UpdaterConfig c;
    c.manifest_url = server_->url("/" + manifest_name);
    c.public_key = signer_.key_setting();
    c.current_version = "0.1.26";
    c.fetch.ca_file = server_->ca_file();
    c.fetch.timeout_seconds = 10;
    c.layout = install_.layout();
    return c;
  }

  // Publishes a package and a manifest that announces it.
  void publish(const std::string& version, const Bytes& package, const std::string& signature,
               const std::string& package_path = "/pkg.zip") const {
    // The package is stored as pkg.zip whatever package_path says; the path only changes the
    // address in the manifest. "/cut/pkg.zip" thus asks for the same package by the route that
    // breaks off halfway.
    server_->put("pkg.zip", std::string(package.begin(), package.end()));
    server_->put("latest.json", manifest(version, server_->url(package_path), signature));
  }

  // Runs one facility to its end. The answer is a local that the reply writes to, and the queue is
  // worked off on this thread until it is settled, so the caller gets a finished result unless the
  // minute runs out.
  Answer facility(const std::string& name, UpdateService& service) {
    host_.service = &service;
    Answer answer;
    run_facility(name, Json::object(), window_, host_, testing::recording_reply(answer));
    main_.run_until(answer);
    return answer;
  }

  // Check, then download and install, as the page does; the second answer, or the check's refusal.
  Answer check_and_install(const UpdaterConfig& c) {
    // Both steps use the same service, because the install call passes no arguments: what it
    // installs is the offer that the check left in the service.
    UpdateService service(c, [this](std::function<void()> work) { main_.post(std::move(work)); });
    const Answer checked = facility("updater:check", service);
    // A successful check with a null value means that there is no update, so nothing is
    // downloaded.
    if (!checked.ok || checked.value.is_null()) return checked;
    return facility("updater:download_and_install", service);
  }

  // Picks the progress payloads out of all events recorded by the host, in the order they were
  // sent. The record keeps growing until a test clears it.
  std::vector<Json> progress() const {
    std::vector<Json> events;
    for (const auto& sent : host_.events) {
      if (sent.event == "updater:progress") events.push_back(sent.payload);
    }
    return events;
  }

  static testing::HttpsServer* server_;
  // Each test gets a fresh key pair, as the fixture is built anew for each one.
  MinisignSigner signer_;
  Installation install_;
  UpdatingHost host_;
  // Has to stay below host_: members are initialised in the order of declaration, and this
  // reference comes from a call on the host.
  MemoryWindow& window_ = host_.add_window("main");
  MainQueue main_;
};

testing::HttpsServer* UpdateRoad::server_ = nullptr;

TEST_F(UpdateRoad, ASignedUpdateInstallsWithProgress) {
  const Bytes package = Installation::package("0.1.27");
  publish("0.1.27", package, signer_.sign(package));
  UpdateService service(config(), [this](std::function<void()> work) { main_.post(std::move(work)); });

  const Answer checked = facility("updater:check", service);
  ASSERT_TRUE(checked.ok) << checked.value.dump();
  EXPECT_EQ(checked.value, (Json{{"version", "0.1.27"}, {"currentVersion", "0.1.26"}, {"notes", "修复若干问题"},
                                 {"date", "2026-12-01T00:00:00Z"}}));

  const Answer installed = facility("updater:download_and_install", service);
  ASSERT_TRUE(installed.ok) << installed.value.dump();
  const auto events = progress();
  // Three is the least a download can send: Started, one Progress and Finished.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front(), (Json{{"event", "Started"}, {"contentLength", package.size()}}));
  EXPECT_EQ(events.back(), (Json{{"event", "Finished"}}));
  std::size_t received = 0;
  // Leaves out the first and the last event. With five events it visits indexes 1 to 3, and their
  // chunk lengths have to add up to the package size, so no chunk is lost or reported twice.
  for (std::size_t i = 1; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i]["event"], "Progress");
    received += events[i]["chunkLength"].get<std::size_t>();
  }
  EXPECT_EQ(received, package.size());
  EXPECT_EQ(testing::TempFolder::read(install_.folder / "tarnvale"), "new program");
  EXPECT_EQ(testing::TempFolder::read(install_.folder / "data/ui-settings.json"), "{\"kept\":true}");

  // The offered update is used up: a second install without a new check is refused.
  EXPECT_EQ(facility("updater:download_and_install", service).error_text(), "没有可安装的更新：请先检查更新");
}

TEST_F(UpdateRoad, TheSameVersionIsNoUpdate) {
  // The package is good and properly signed, so the equal version number is the only reason not to
  // install it.
  const Bytes package = Installation::package("0.1.26");
  publish("0.1.26", package, signer_.sign(package));
  const testing::Tree before = testing::snapshot(install_.folder);
  const Answer checked = check_and_install(config());
  EXPECT_TRUE(checked.ok);
  EXPECT_TRUE(checked.value.is_null());
  EXPECT_EQ(testing::snapshot(install_.folder), before);
}

TEST_F(UpdateRoad, RefusalsLeaveTheInstallationUnchanged) {
  const Bytes package = Installation::package("0.1.27");
  // Its key id 0x99 differs from the default id of signer_, so the refusal speaks of an unknown
  // key. The altered package below is signed with the right key and has to fail on its content
  // instead.
  const MinisignSigner stranger(0x99);
  UpdaterConfig unreachable = config();
  unreachable.manifest_url = "https://127.0.0.1:1/tarnvale/latest.json";  // nothing listens on port 1
  UpdaterConfig keyless = config();
  keyless.public_key.clear();

  struct Case {
    const char* name;
    // Run just before the case, since the cases overwrite the same files on the shared server.
    std::function<void()> publish;
    UpdaterConfig config;
    // Only the start is compared, because some messages go on with a port or a system text that
    // varies.
    std::string sentence_start;
    bool downloads = false;  // progress reaches the page before the refusal
  };
  // The `downloads` flags also fix the order of the checks. Signature faults come to light only
  // after the download, so progress has been sent by then; a downgrade, a plain HTTP address and a
  // missing key are refused before a byte of the package is fetched. The truncated case expects
  // half the package, so 1001 bytes would be reported as 500.
  const std::vector<Case> cases = {
      {"bad signature", [&] { publish("0.1.27", package, stranger.sign(package)); }, config(),
       "更新包签名无效：签名所用的密钥不是本程序信任的密钥", true},
      {"package altered after signing",
       [&] {
         Bytes other = Installation::package("0.1.27", "tampered program");
         publish("0.1.27", other, signer_.sign(package));
       },
       config(), "更新包签名无效：签名与更新包内容不符", true},
      {"downgrade", [&] { publish("0.1.20", package, signer_.sign(package)); }, config(),
       "更新版本 0.1.20 低于当前版本 0.1.26：不会安装更旧的版本"},
      {"truncated download", [&] { publish("0.1.27", package, signer_.sign(package), "/cut/pkg.zip"); }, config(),
       "无法下载更新包：连接在收到 " + std::to_string(package.size() / 2) + " 字节后中断，内容不完整", true},
      {"unreachable server", [] {}, unreachable, "无法获取更新清单：无法连接 127.0.0.1:1（"},
      {"no manifest", [&] { std::filesystem::remove(server_->root() / "latest.json"); }, config(),
       "无法获取更新清单：服务器 127.0.0.1:"},
      {"manifest not JSON", [&] { server_->put("latest.json", "<html>"); }, config(), "更新清单无效：内容不是 JSON 对象"},
      {"plain HTTP package", [&] { server_->put("latest.json", manifest("0.1.27", "http://127.0.0.1/p.zip", "s")); },
       config(), "更新清单无效：更新包地址“http://127.0.0.1/p.zip”不是 HTTPS 地址"},
      {"no key built in", [&] { publish("0.1.27", package, signer_.sign(package)); }, keyless,
       "无法校验更新包：本程序没有配置更新签名公钥"},
  };
  for (const Case& c : cases) {
    // The host is shared by all cases, so progress left from an earlier one would be counted for
    // this one.
    host_.events.clear();
    c.publish();
    const testing::Tree before = testing::snapshot(install_.folder);
    const Answer answer = check_and_install(c.config);
    EXPECT_TRUE(answer.settled) << c.name;
    EXPECT_FALSE(answer.ok) << c.name;
    EXPECT_TRUE(answer.error_text().starts_with(c.sentence_start)) << c.name << ": " << answer.error_text();
    EXPECT_EQ(testing::snapshot(install_.folder), before) << c.name;
    EXPECT_EQ(install_.neighbours(), std::vector<std::string>{"tarnvale"}) << c.name;
    // Compares two truth values: progress must be there when the case expects a download and
    // absent when it does not.
    EXPECT_EQ(!progress().empty(), c.downloads) << c.name;
  }
}

TEST_F(UpdateRoad, OneOperationRunsAtATime) {
  const Bytes package = Installation::package("0.1.26");
  publish("0.1.26", package, signer_.sign(package));
  // The slow address keeps the first check under way while the second is started.
  UpdateService service(config("slow/latest.json"), [this](std::function<void()> work) { main_.post(std::move(work)); });
  host_.service = &service;
  Answer first;
  Answer second;
  // Called directly because facility() would wait for the first answer before the second request
  // could be made.
  run_facility("updater:check", Json::object(), window_, host_, testing::recording_reply(first));
  run_facility("updater:check", Json::object(), window_, host_, testing::recording_reply(second));
  // The queue has not been run yet, so this refusal has to arrive within the call itself and not
  // through posted work.
  EXPECT_EQ(second.error_text(), "另一项更新操作正在进行：请等它结束后再试");
  main_.run_until(first);
  EXPECT_TRUE(first.ok) << first.value.dump();
  EXPECT_TRUE(first.value.is_null());
  // Once answered, the updater is free again.
  EXPECT_TRUE(facility("updater:check", service).ok);
}

// A server of its own: GIO's TLS layer resumes sessions it has verified before, which would hide the
// check here behind the trusted connections of the other tests. The program itself uses one set of
// trusted certificates for its whole life.
TEST_F(UpdateRoad, AServerWhoseCertificateIsNotTrustedIsRefused) {
  testing::HttpsServer stranger;
  ASSERT_EQ(stranger.problem(), "");
  const Bytes package = Installation::package("0.1.27");
  stranger.put("pkg.zip", std::string(package.begin(), package.end()));
  // Package, version and signature are all good, and the signature fits the key in the
  // configuration, so only the certificate can be the cause of the refusal.
  stranger.put("latest.json", manifest("0.1.27", stranger.url("/pkg.zip"), signer_.sign(package)));
  UpdaterConfig c = config();
  c.manifest_url = stranger.url("/latest.json");
  const testing::Tree before = testing::snapshot(install_.folder);
  for (const std::string& ca_file : {std::string(), server_->ca_file()}) {  // the system's, another server's
    c.fetch.ca_file = ca_file;
    const Answer answer = check_and_install(c);
    EXPECT_FALSE(answer.ok) << ca_file;
    // The port differs from run to run, so the text before it and the text after it are checked
    // separately.
    EXPECT_TRUE(answer.error_text().starts_with("无法获取更新清单：无法与 127.0.0.1:")) << answer.error_text();
    EXPECT_NE(answer.error_text().find("建立可信的加密连接"), std::string::npos) << answer.error_text();
  }
  EXPECT_EQ(testing::snapshot(install_.folder), before);
}

TEST(UpdaterSettings, TestServerSettingsCountOnlyUnderAutomation) {
  AppContext context;
  context.version = "0.1.26";
  context.updater.endpoints = {"https://updates.example/tarnvale/latest.json"};
  context.updater.public_key = "KEY";
  const UpdaterTestSettings test{"https://127.0.0.1:5/latest.json", "/tmp/ca.pem"};
  const std::filesystem::path program = "/opt/tarnvale/tarnvale";

  // With automation off, the test settings are passed in all the same and must have no effect:
  // address and certificate file stay those of the program. The layout comes from the program's
  // path, split into the folder /opt/tarnvale and the name tarnvale.
  const UpdaterConfig shipped = updater_config_for(context, program, false, test);
  EXPECT_EQ(shipped.manifest_url, "https://updates.example/tarnvale/latest.json");
  EXPECT_EQ(shipped.fetch.ca_file, "");
  EXPECT_EQ(shipped.public_key, "KEY");
  EXPECT_EQ(shipped.layout.installation, "/opt/tarnvale");
  EXPECT_EQ(shipped.layout.program_name, "tarnvale");

  // With automation on, the same call takes the address and the certificate file from the test
  // settings.
  const UpdaterConfig driven = updater_config_for(context, program, true, test);
  EXPECT_EQ(driven.manifest_url, "https://127.0.0.1:5/latest.json");
  EXPECT_EQ(driven.fetch.ca_file, "/tmp/ca.pem");
  EXPECT_EQ(driven.public_key, "KEY");  // the key is never replaced
}

TEST(UpdaterFacilities, AreRefusedWhereTheProgramCannotUpdateItself) {
  MemoryHost host;
  MemoryWindow& main = host.add_window("main");
  for (const char* name : {"updater:check", "updater:download_and_install"}) {
    // No queue is run in this test, so each refusal has to be given before run_facility returns.
    Answer answer;
    run_facility(name, Json::object(), main, host, testing::recording_reply(answer));
    EXPECT_EQ(answer.error_text(), "当前环境不支持自动更新") << name;
  }
  // This host cannot update either, yet the refusal expected here names the window: whether a
  // window may use the facility is decided before whether the host offers it.
  MemoryWindow& other = host.add_window("automation-1");
  Answer answer;
  run_facility("updater:check", Json::object(), other, host, testing::recording_reply(answer));
  EXPECT_EQ(answer.error_text(), facility_refused_text("updater:check", "automation-1"));
}

}  // namespace
}  // namespace tarnvale
