#include <gtest/gtest.h>

#include "commands/files/desktop_open.h"
#include "commands/files/web_address.h"
#include "files_test_helpers.h"

namespace tarnvale {
namespace {

using testing::TempFolder;

// Records what would be started instead of starting it.
struct RecordingLauncher {
  std::vector<std::vector<std::string>> started;
  std::string refuse_with;  // when set, starting fails with this cause
  Launcher get() {
    return [this](const std::vector<std::string>& argv) {
      if (!refuse_with.empty()) return Status::failure(refuse_with);
      started.push_back(argv);
      return Status();
    };
  }
};

constexpr const char* kDomain = "tarnvale.invalid";
constexpr const char* kBadFormat = "链接格式不正确";
constexpr const char* kBadScheme = "只支持 http / https 链接";
constexpr const char* kBadDomain = "这个链接不在允许打开的域名内";

struct AddressCase {
  std::string url;
  std::string opened;    // the address handed to the browser, when it is opened
  std::string sentence;  // the refusal otherwise
};

TEST(OpenWebsite, OpensOnlyWhatTheParserNormalisedOnTheAllowedDomain) {
  const AddressCase cases[] = {
      {"https://tarnvale.invalid", "https://tarnvale.invalid/", ""},
      {"  HTTPS://Docs.Tarnvale.INVALID:443/a/./b/../c?q=1#top \n", "https://docs.tarnvale.invalid/a/c?q=1#top", ""},
      {"http://tarnvale.invalid:80/", "http://tarnvale.invalid/", ""},
      {"http://tarnvale.invalid:0080/x", "http://tarnvale.invalid/x", ""},
      {"https://tarnvale.invalid:8443/", "https://tarnvale.invalid:8443/", ""},
      {"https://tarnvale.invalid:/", "https://tarnvale.invalid/", ""},
      {"h\tt\ntp\rs://tarn\tvale.invalid/", "https://tarnvale.invalid/", ""},
      {"https:tarnvale.invalid/x", "https://tarnvale.invalid/x", ""},
      {"https:\\\\\\tarnvale.invalid\\a\\b", "https://tarnvale.invalid/a/b", ""},
      {"https://tarnvale%2Einvalid/", "https://tarnvale.invalid/", ""},
      {"https://\xEF\xBD\x94\xEF\xBD\x81rnvale\xE3\x80\x82invalid/", "https://tarnvale.invalid/", ""},
      // The last "@" ends the user information: this address is on the allowed host.
      {"https://evil.example@tarnvale.invalid/", "https://evil.example@tarnvale.invalid/", ""},
      {"https://a@b:p@ss@tarnvale.invalid/", "https://a%40b:p%40ss@tarnvale.invalid/", ""},
      {"https://tarnvale.invalid\\@evil.example/", "https://tarnvale.invalid/@evil.example/", ""},
      {"https://tarnvale.invalid/\"><script>x y`{}", "https://tarnvale.invalid/%22%3E%3Cscript%3Ex%20y%60%7B%7D", ""},
      {"https://tarnvale.invalid/?a='b c'#f g", "https://tarnvale.invalid/?a=%27b%20c%27#f%20g", ""},
      {"https://tarnvale.invalid/a/%2e%2E/b/%2e", "https://tarnvale.invalid/b/", ""},
      {"https://tarnvale.invalid/../../x", "https://tarnvale.invalid/x", ""},
      {"https://tarnvale.invalid/\xE5\x9B\xBE", "https://tarnvale.invalid/%E5%9B%BE", ""},
      {"https://tarnvale.invalid/#\x01\x7f", "https://tarnvale.invalid/#%01%7F", ""},
      {"\x01\x1f https://tarnvale.invalid/ \x7f", "https://tarnvale.invalid/%20%7F", ""},
      // Other hosts, look-alikes and IP addresses.
      {"https://eviltarnvale.invalid/", "", kBadDomain},
      {"https://tarnvale.invalid.evil.example/", "", kBadDomain},
      {"https://tarnvale.invalid./", "", kBadDomain},
      {"https://tarnvale.invalid@evil.example/", "", kBadDomain},
      {"https://evil.example\\@tarnvale.invalid/", "", kBadDomain},
      {"https://evil.example#@tarnvale.invalid/", "", kBadDomain},
      {"https://evil.example?@tarnvale.invalid/", "", kBadDomain},
      {"https://127.0.0.1/", "", kBadDomain},
      {"https://0x7f.1/", "", kBadDomain},
      {"https://2130706433/", "", kBadDomain},
      {"https://[::1]/", "", kBadDomain},
      {"https://[::ffff:127.0.0.1]:8080/", "", kBadDomain},
      {"https://tarnvale.invalid%E3%80%82evil.example/", "", kBadDomain},
      {"https://tarnvale.invalid\xE3\x80\x82" "evil.example/", "", kBadDomain},
      // Not addresses at all.
      {"tarnvale.invalid", "", kBadFormat},
      {"//tarnvale.invalid/", "", kBadFormat},
      {"", "", kBadFormat},
      {"https://", "", kBadFormat},
      {"https:///", "", kBadFormat},
      {"https://user@/", "", kBadFormat},
      {"https://tarnvale.invalid:65536/", "", kBadFormat},
      {"https://tarnvale.invalid:8o/", "", kBadFormat},
      {"https://tarn vale.invalid/", "", kBadFormat},
      {"https://tarn\x01vale.invalid/", "", kBadFormat},
      {"https://tarnvale%2Finvalid/", "", kBadFormat},
      {"https://tarnvale%00.invalid/", "", kBadFormat},
      {"https://evil.example%40tarnvale.invalid/", "", kBadFormat},
      {"https://evil.example%5C@tarnvale.invalid/", "https://evil.example%5C@tarnvale.invalid/", ""},
      {"https://tarnvale.invalid%/", "", kBadFormat},
      {"https://1.2.3.256/", "", kBadFormat},
      {"https://[::1/", "", kBadFormat},
      {"https://[zz::1]/", "", kBadFormat},
      {"https://t\xD0\xB0rnvale.invalid/", "", kBadFormat},  // Cyrillic a: no IDNA tables here
      {"https://tarnvale.invalid/\xff", "", kBadFormat},     // not UTF-8
      {"1https://tarnvale.invalid/", "", kBadFormat},
      // Other schemes.
      {"ftp://tarnvale.invalid/", "", kBadScheme},
      {"javascript:alert(1)//tarnvale.invalid", "", kBadScheme},
      {"file:///etc/passwd", "", kBadScheme},
      {"httpx://tarnvale.invalid/", "", kBadScheme},
      {"mailto:a@tarnvale.invalid", "", kBadScheme},
  };
  for (const AddressCase& c : cases) {
    RecordingLauncher launcher;
    Status status = open_website(c.url, kDomain, launcher.get());
    if (c.sentence.empty()) {
      EXPECT_TRUE(status.ok()) << c.url << " -> " << status.error();
      ASSERT_EQ(launcher.started.size(), 1u) << c.url;
      EXPECT_EQ(launcher.started[0], (std::vector<std::string>{"xdg-open", c.opened})) << c.url;
    } else {
      EXPECT_EQ(status.error(), c.sentence) << c.url;
      EXPECT_TRUE(launcher.started.empty()) << c.url;
    }
  }
}

TEST(OpenWebsite, TheAllowedDomainMatchesRegardlessOfItsLetterCase) {
  RecordingLauncher launcher;
  EXPECT_TRUE(open_website("https://www.tarnvale.invalid/", "Tarnvale.Invalid", launcher.get()).ok());
  EXPECT_EQ(open_website("https://www.tarnvale.invalid/", "", launcher.get()).error(), kBadDomain);
}

TEST(OpenWebsite, AFailedStartIsAnsweredWithTheCause) {
  RecordingLauncher launcher;
  launcher.refuse_with = "No such file or directory";
  EXPECT_EQ(open_website("https://tarnvale.invalid/", kDomain, launcher.get()).error(),
            "打开浏览器失败：No such file or directory");
}

TEST(WebAddress, SerialisesIpHostsInTheirCanonicalForm) {
  const std::pair<std::string, std::string> hosts[] = {
      {"http://0x7f.1/", "127.0.0.1"},        {"http://0177.0.0.1/", "127.0.0.1"},
      {"http://2130706433./", "127.0.0.1"},   {"http://[0:0:0:0:0:0:0:1]/", "[::1]"},
      {"http://[1:0:0:2:0:0:0:3]/", "[1:0:0:2::3]"}, {"http://[::ffff:1.2.3.4]/", "[::ffff:102:304]"},
      {"http://[ABCD::]/", "[abcd::]"},
  };
  for (const auto& [url, host] : hosts) {
    auto address = parse_web_address(url);
    ASSERT_TRUE(address) << url;
    EXPECT_EQ(address->host, host) << url;
    EXPECT_NE(address->host_kind, HostKind::domain) << url;
  }
}

TEST(ShowInFolder, OpensTheFolderOfTheFileOrOfAPathThatIsGone) {
  TempFolder folder;
  testing::write_text(folder / "a.tv", "x");
  for (const char* name : {"a.tv", "gone.tv"}) {
    RecordingLauncher launcher;
    ASSERT_TRUE(show_in_folder((folder / name).string(), launcher.get()).ok());
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0], (std::vector<std::string>{"xdg-open", folder.path().string()}));
  }
}

TEST(ShowInFolder, APathWithoutAFolderAndAFailedStartAreRefused) {
  RecordingLauncher launcher;
  EXPECT_EQ(show_in_folder("/", launcher.get()).error(), "找不到文件所在位置");
  EXPECT_EQ(show_in_folder("", launcher.get()).error(), "找不到文件所在位置");
  EXPECT_EQ(show_in_folder(std::string("/tmp/a\0b", 8), launcher.get()).error(), "找不到文件所在位置");
  EXPECT_TRUE(launcher.started.empty());
  launcher.refuse_with = "Permission denied";
  EXPECT_EQ(show_in_folder("/tmp/x.tv", launcher.get()).error(), "打开资源管理器失败：Permission denied");
}

TEST(ShowInFolder, AParentThatIsNotAFolderNeverReachesTheOpener) {
  TempFolder folder;
  testing::write_text(folder / "tool.desktop", "[Desktop Entry]\nExec=touch /tmp/launched\n");
  std::filesystem::create_symlink(folder / "tool.desktop", folder / "link");
  for (const char* path : {"tool.desktop/anything", "link/anything", "gone/anything"}) {
    RecordingLauncher launcher;
    EXPECT_EQ(show_in_folder((folder / path).string(), launcher.get()).error(), "找不到文件所在位置") << path;
    EXPECT_TRUE(launcher.started.empty()) << path;
  }
}

TEST(DetachedLaunch, StartsAProgramAndReportsAMissingOne) {
  EXPECT_TRUE(launch_detached({"true", "--one argument; $(not a shell)"}).ok());
  Status missing = launch_detached({"tarnvale-no-such-program"});
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("No such file"), std::string::npos);
}

}  // namespace
}  // namespace tarnvale
