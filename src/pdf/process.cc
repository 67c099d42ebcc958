#include "pdf/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <thread>

#include "pdf/sandbox.h"

namespace pdf {

std::string find_program(const std::string& program, std::string_view path) {
  if (program.find('/') != std::string::npos) {
    return ::access(program.c_str(), X_OK) == 0 ? program : "";
  }
  size_t from = 0;
  while (from <= path.size()) {
    size_t to = std::min(path.find(':', from), path.size());
    std::string dir(path.substr(from, to - from));
    std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    from = to + 1;
  }
  return "";
}

int usable_cores() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? static_cast<int>(hardware) : 1;
}

namespace {

// The signals that end a process by default, and the end of a child, which wakes a wait.
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
constexpr int watched_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD};

// What the handler may touch: the signal caught and the pipe that wakes a wait (written by the
// handler, read by SignalWatch::wait).
volatile std::sig_atomic_t caught_signal = 0;
int wake_pipe[2] = {-1, -1};
struct sigaction old_actions[std::size(watched_signals)];
bool installed[std::size(watched_signals)];

extern "C" void note_signal(int number) {
  int saved = errno;
  if (number != SIGCHLD) caught_signal = number;
  char byte = 0;
  [[maybe_unused]] ssize_t ignored = ::write(wake_pipe[1], &byte, 1);
  errno = saved;
}

// A child's program, its environment and its files, made ready before fork: the child calls
// only what is safe between fork and exec.
struct Prepared {
  std::vector<std::string> strings;
  std::vector<char*> argv;
  std::vector<char*> envp;
  explicit Prepared(const Spawn& spawn) : strings(spawn.argv) {
    strings.insert(strings.end(), spawn.environment.begin(), spawn.environment.end());
    for (size_t i = 0; i < strings.size(); ++i) {
      (i < spawn.argv.size() ? argv : envp).push_back(strings[i].data());
    }
    argv.push_back(nullptr);
    envp.push_back(nullptr);
  }
};

// The child's side: its own session, the files, the limit, the sandbox, then the program. A
// failure before exec is told to the parent through `report` as the errno.
[[noreturn]] void become(const Spawn& spawn, Prepared& prepared, int report) {
  auto fail = [report] {
    int failure = errno;
    [[maybe_unused]] ssize_t ignored = ::write(report, &failure, sizeof failure);
    ::_exit(127);
  };
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  for (int number : watched_signals) ::sigaction(number, &default_action, nullptr);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  if (::setsid() < 0) fail();
  int input = spawn.input >= 0 ? spawn.input : ::open("/dev/null", O_RDONLY);
  int output = ::open(spawn.log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (input < 0 || output < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 ||
      ::dup2(output, 2) < 0) {
    fail();
  }
  if (!spawn.directory.empty() && ::chdir(spawn.directory.c_str()) != 0) fail();
  if (spawn.cpu_seconds > 0) {
    // The soft limit sends SIGXCPU; the hard one, a second later, kills.
    rlimit limit{static_cast<rlim_t>(spawn.cpu_seconds),
                 static_cast<rlim_t>(spawn.cpu_seconds + 1)};
    if (::setrlimit(RLIMIT_CPU, &limit) != 0) fail();
  }
  if (spawn.sandbox != nullptr && !spawn.sandbox->apply()) fail();
  ::execve(prepared.argv[0], prepared.argv.data(), prepared.envp.data());
  fail();
  ::_exit(127);  // not reached
}

Exit exit_of(int status, const rusage& usage, long cpu_seconds) {
  Exit exit;
  if (WIFEXITED(status)) {
    exit.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    exit.status = 128 + WTERMSIG(status);
    long used = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec;
    exit.over_time = cpu_seconds > 0 && (WTERMSIG(status) == SIGXCPU || used >= cpu_seconds);
  } else {
    exit.status = 127;
  }
  return exit;
}

}  // namespace

SignalWatch::SignalWatch() {
  caught_signal = 0;
  if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
  for (size_t i = 0; i < std::size(watched_signals); ++i) {
    struct sigaction action {};
    action.sa_handler = note_signal;
    action.sa_flags = SA_RESTART | (watched_signals[i] == SIGCHLD ? SA_NOCLDSTOP : 0);
    ::sigemptyset(&action.sa_mask);
    installed[i] = ::sigaction(watched_signals[i], nullptr, &old_actions[i]) == 0 &&
                   old_actions[i].sa_handler != SIG_IGN &&
                   ::sigaction(watched_signals[i], &action, nullptr) == 0;
  }
}

SignalWatch::~SignalWatch() {
  for (size_t i = 0; i < std::size(watched_signals); ++i) {
    if (installed[i]) ::sigaction(watched_signals[i], &old_actions[i], nullptr);
  }
  for (int& fd : wake_pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  if (caught_signal == 0) return;
  // Ends the process as the signal would have: with its default action, unless the program
  // that started us had it handled otherwise.
  int number = caught_signal;
  sigset_t just_that;
  ::sigemptyset(&just_that);
  ::sigaddset(&just_that, number);
  ::sigprocmask(SIG_UNBLOCK, &just_that, nullptr);
  ::raise(number);
}

int SignalWatch::caught() const {
  return caught_signal;
}

void SignalWatch::wait(std::chrono::milliseconds timeout) const {
  if (caught_signal != 0) return;
  pollfd wake{wake_pipe[0], POLLIN, 0};
  int ms = timeout.count() < 0 ? -1 : static_cast<int>(timeout.count());
  if (::poll(&wake, 1, ms) > 0) {
    char bytes[64];
    while (::read(wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
  }
}

std::optional<size_t> Children::start(const Spawn& spawn) {
  Prepared prepared(spawn);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return std::nullopt;
  pid_t pid = ::fork();
  if (pid == 0) become(spawn, prepared, report[1]);
  int failure = pid < 0 ? errno : 0;
  ::close(report[1]);
  if (pid > 0) {
    // Nothing to read once exec has closed the pipe; the errno of the failure otherwise.
    ssize_t got;
    while ((got = ::read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    if (got != sizeof failure) failure = 0;
    if (failure != 0) {
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }
  ::close(report[0]);
  if (failure != 0) {
    errno = failure;
    return std::nullopt;
  }
  running_.push_back({started_, pid, spawn.cpu_seconds});
  return started_++;
}

std::optional<Children::Ended> Children::wait_any(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    for (auto child = running_.begin(); child != running_.end(); ++child) {
      int status = 0;
      rusage usage{};
      pid_t done = ::wait4(child->pid, &status, WNOHANG, &usage);
      if (done == 0 || (done < 0 && errno == EINTR)) continue;
      Ended ended{child->child, done == child->pid ? exit_of(status, usage, child->cpu_seconds)
                                                   : Exit{127, false}};
      running_.erase(child);
      return ended;
    }
    if (signals_.caught() != 0 || running_.empty()) return std::nullopt;
    if (timeout.count() < 0) {
      signals_.wait(timeout);
      continue;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    signals_.wait(left);
  }
}

void Children::stop_all() {
  // Each child leads a process group of its own: the signal reaches what it started too.
  // One that has not yet made its session is reached by its own id.
  for (const Running& child : running_) {
    ::kill(-child.pid, SIGKILL);
    ::kill(child.pid, SIGKILL);
  }
  for (const Running& child : running_) {
    while (::waitpid(child.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  running_.clear();
}

}  // namespace pdf
