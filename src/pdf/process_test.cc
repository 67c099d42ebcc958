#include "pdf/process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "harness.h"
#include "pdf/sandbox.h"

namespace pdf {
namespace {

using namespace std::chrono_literals;

// A shell command as a child in `dir`, its output in out.log.
Spawn shell(const harness::TempDir& dir, const std::string& command, long cpu_seconds = 0) {
  Spawn spawn;
  spawn.argv = {"/bin/sh", "-c", command};
  spawn.directory = dir.path().string();
  spawn.log_path = (dir.path() / "out.log").string();
  spawn.environment = {"PATH=/usr/bin:/bin"};
  spawn.cpu_seconds = cpu_seconds;
  return spawn;
}

// Waits until a child ends; fails the test after a minute.
Children::Ended wait_for_one(Children& children) {
  std::optional<Children::Ended> ended = children.wait_any(60s);
  EXPECT_TRUE(ended);
  return ended.value_or(Children::Ended{999, {}});
}

TEST(Process, ChildrenEndInAnyOrderWithTheirStatus) {
  harness::TempDir dir;
  SignalWatch signals;
  Children children(signals);
  ASSERT_EQ(children.start(shell(dir, "read line; sleep 1; exit 3")), 0u);
  ASSERT_EQ(children.start(shell(dir, "kill -KILL $$")), 1u);
  ASSERT_EQ(children.start(shell(
                dir, "[ -z \"$HOME\" ] && [ ! -t 0 ] && [ \"$PATH\" = /usr/bin:/bin ] || exit 9")),
            2u);
  std::map<size_t, int> statuses;
  for (int i = 0; i < 3; ++i) {
    Children::Ended ended = wait_for_one(children);
    statuses[ended.child] = ended.exit.status;
    EXPECT_FALSE(ended.exit.over_time);
  }
  // Standard input is /dev/null (read ends at once), no terminal; only the given environment.
  EXPECT_EQ(statuses, (std::map<size_t, int>{{0, 3}, {1, 128 + SIGKILL}, {2, 0}}));
  EXPECT_EQ(children.running(), 0u);
  EXPECT_FALSE(children.wait_any(0ms));
}

TEST(Process, AFailedStartLeavesTheOthersToStop) {
  harness::TempDir dir;
  SignalWatch signals;
  Children children(signals);
  ASSERT_TRUE(children.start(shell(dir, "echo $$ > pid; exec sleep 60")));
  Spawn missing = shell(dir, "");
  missing.argv = {"/nonexistent/program"};
  errno = 0;
  EXPECT_FALSE(children.start(missing));
  EXPECT_EQ(errno, ENOENT);
  missing = shell(dir, "true");
  missing.directory = (dir.path() / "no such folder").string();
  EXPECT_FALSE(children.start(missing));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(children.running(), 1u);

  pid_t sleeper = 0;
  for (int i = 0; i < 6000 && sleeper == 0; ++i) {
    std::ifstream(dir.path() / "pid") >> sleeper;
    if (sleeper == 0) ::usleep(10'000);
  }
  ASSERT_GT(sleeper, 0);
  children.stop_all();
  EXPECT_EQ(children.running(), 0u);
  EXPECT_NE(::kill(sleeper, 0), 0) << "the sleeper still runs";
}

TEST(Process, ACpuLimitEndsTheChild) {
  harness::TempDir dir;
  SignalWatch signals;
  Children children(signals);
  ASSERT_TRUE(children.start(shell(dir, "while :; do :; done", 1)));
  Children::Ended ended = wait_for_one(children);
  EXPECT_TRUE(ended.exit.over_time);
  EXPECT_GE(ended.exit.status, 128);
}

TEST(Process, AFunctionRunsInAChildUnderTheSameRules) {
  harness::TempDir dir, elsewhere;
  SignalWatch signals;
  Children children(signals);
  // Only `dir` may be written (where the kernel has Landlock).
  Sandbox sandbox(SandboxPaths{{}, {dir.path().string()}, {}});
  Spawn spawn = shell(dir, "");
  spawn.argv.clear();
  spawn.sandbox = &sandbox;
  const pid_t parent = ::getpid();
  const std::string outside = (elsewhere.path() / "written").string();
  spawn.function = [&] {
    std::printf("in the child\n");
    std::FILE* file = std::fopen(outside.c_str(), "w");
    const bool confined = file == nullptr;
    if (file != nullptr) std::fclose(file);
    const bool own_session = ::getsid(0) == ::getpid();
    const bool here = std::filesystem::current_path() == dir.path();
    std::fflush(stdout);
    return ::getpid() != parent && own_session && here && (confined || !sandbox.active()) ? 5 : 1;
  };
  ASSERT_TRUE(children.start(spawn));
  Children::Ended ended = wait_for_one(children);
  EXPECT_EQ(ended.exit.status, 5);
  EXPECT_EQ(dir.read("out.log"), "in the child\n");
  if (sandbox.active()) {
    EXPECT_FALSE(elsewhere.exists("written"));
  }
}

TEST(Process, ASignalWakesTheWaitAndEndsTheProcessAfterwards) {
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    SCOPED_TRACE(number);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      harness::TempDir dir;
      {
        SignalWatch signals;
        Children children(signals);
        if (!children.start(shell(dir, "exec sleep 60"))) ::_exit(2);
        ::kill(::getpid(), number);
        // The wait returns for the signal, not for the child, which is then stopped.
        if (children.wait_any(-1ms) || signals.caught() != number) ::_exit(3);
        children.stop_all();
      }
      ::_exit(4);  // not reached: the watch's end raised the signal again
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << status;
  }
}

TEST(Process, ProgramsAlongThePath) {
  EXPECT_EQ(find_program("sh", "/nonexistent::/bin"), "/bin/sh");
  EXPECT_EQ(find_program("sh", ""), "");
  EXPECT_EQ(find_program("/bin/sh", ""), "/bin/sh");
  EXPECT_EQ(find_program("no-such-program-here", "/bin:/usr/bin"), "");
}

}  // namespace
}  // namespace pdf
