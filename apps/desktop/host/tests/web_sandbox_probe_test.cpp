// The check made before any web view exists: the web-process sandbox starts, or the host names why not.
#include "core/web_sandbox_probe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files_test_helpers.h"

namespace tarnvale {
namespace {

using testing::TempFolder;

bool runs_here(const SandboxProbe& probe) { return !web_sandbox_problem(probe).has_value(); }

TEST(WebSandboxProbe, TheLaunchersOwnComplaintIsTheCause) {
  TempFolder folder;
  // Stands in for a launcher on a machine whose /dev lacks a device it binds.
  const auto fake = folder / "bwrap";
  testing::write_text(fake,
                      "#!/bin/sh\necho 'bwrap: Can'\"'\"'t bind mount /oldroot/dev/full on /newroot/dev/full: No such file "
                      "or directory' >&2\nexit 1\n");
  ::chmod(fake.c_str(), 0755);
  SandboxProbe probe;
  probe.program = fake.string();
  const auto cause = web_sandbox_problem(probe);
  ASSERT_TRUE(cause);
  EXPECT_EQ(*cause, "bwrap: Can't bind mount /oldroot/dev/full on /newroot/dev/full: No such file or directory");
  EXPECT_EQ(web_sandbox_refusal(*cause),
            "the web-process sandbox cannot start (bwrap: Can't bind mount /oldroot/dev/full on /newroot/dev/full: No "
            "such file or directory); start tarnvale with --no-web-sandbox to run its pages without it");
}

TEST(WebSandboxProbe, AMissingSilentOrHangingLauncherIsNamed) {
  TempFolder folder;
  SandboxProbe probe;
  probe.program = (folder / "no-bwrap").string();
  EXPECT_EQ(web_sandbox_problem(probe), probe.program + " cannot be run: No such file or directory");

  const auto silent = folder / "silent";
  testing::write_text(silent, "#!/bin/sh\nexit 3\n");
  ::chmod(silent.c_str(), 0755);
  probe.program = silent.string();
  EXPECT_EQ(web_sandbox_problem(probe), probe.program + " failed with status 3");

  const auto hanging = folder / "hanging";
  testing::write_text(hanging, "#!/bin/sh\nexec sleep 30\n");
  ::chmod(hanging.c_str(), 0755);
  probe.program = hanging.string();
  probe.time_limit = std::chrono::milliseconds(200);
  EXPECT_EQ(web_sandbox_problem(probe), probe.program + " did not finish within 0 s");
}

TEST(WebSandboxProbe, TheRealLauncherStartsOrSaysWhyNot) {
  SandboxProbe probe;
  if (::access(probe.program.c_str(), X_OK) != 0) GTEST_SKIP() << "bubblewrap is not installed";
  if (!runs_here(probe)) GTEST_SKIP() << "the sandbox cannot start here: " << *web_sandbox_problem(probe);
  // A mount whose source is missing fails in the real launcher, as a missing device does.
  probe.arguments.insert(probe.arguments.begin(), {"--ro-bind", "/tarnvale-no-such-source", "/mnt"});
  const auto cause = web_sandbox_problem(probe);
  ASSERT_TRUE(cause);
  EXPECT_NE(cause->find("/tarnvale-no-such-source"), std::string::npos) << *cause;
  EXPECT_EQ(cause->rfind("bwrap: ", 0), 0u) << *cause;
}

}  // namespace
}  // namespace tarnvale
