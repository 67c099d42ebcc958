#include "pdf/process.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace pdf {

std::string find_program(const std::string& program) {
  if (program.find('/') != std::string::npos) {
    return ::access(program.c_str(), X_OK) == 0 ? program : "";
  }
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t from = 0;
  while (from <= dirs.size()) {
    size_t to = dirs.find(':', from);
    if (to == std::string::npos) to = dirs.size();
    std::string dir = dirs.substr(from, to - from);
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

pid_t start(const Spawn& spawn) {
  // The environment: the current one without the names `spawn` sets, then those.
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    std::string_view current(*entry);
    bool replaced = false;
    for (const std::string& ours : spawn.environment) {
      size_t name = ours.find('=');
      if (current.substr(0, name + 1) == std::string_view(ours).substr(0, name + 1)) {
        replaced = true;
      }
    }
    if (!replaced) entries.emplace_back(current);
  }
  entries.insert(entries.end(), spawn.environment.begin(), spawn.environment.end());
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = spawn.argv;
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, 1, spawn.log_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (!spawn.directory.empty()) {
    ::posix_spawn_file_actions_addchdir_np(&actions, spawn.directory.c_str());
  }
  pid_t pid = -1;
  int failure = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  if (failure != 0) {
    errno = failure;
    return -1;
  }
  return pid;
}

namespace {

volatile std::sig_atomic_t caught = 0;
constexpr int caught_signals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void note_signal(int number) {
  caught = number;
}

}  // namespace

int finish(pid_t pid, bool block) {
  int status = 0;
  for (;;) {
    pid_t done = ::waitpid(pid, &status, block ? 0 : WNOHANG);
    if (done == pid) break;
    if (done == 0) return -1;
    if (errno != EINTR) return 127;
    if (caught) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 127;
}

void stop(pid_t pid) {
  ::kill(pid, SIGTERM);
  while (finish(pid) == -1) {
  }
}

int run(const Spawn& spawn) {
  pid_t pid = start(spawn);
  if (pid < 0) return 127;
  int status = finish(pid);
  if (status == -1) {
    stop(pid);
    return 128 + caught;
  }
  return status;
}

namespace {
struct sigaction old_actions[std::size(caught_signals)];
bool installed[std::size(caught_signals)];
}  // namespace

Interruption::Interruption() {
  caught = 0;
  for (size_t i = 0; i < std::size(caught_signals); ++i) {
    struct sigaction action {};
    action.sa_handler = note_signal;  // no SA_RESTART: waitpid returns to look at the note
    ::sigemptyset(&action.sa_mask);
    installed[i] = ::sigaction(caught_signals[i], nullptr, &old_actions[i]) == 0 &&
                   old_actions[i].sa_handler != SIG_IGN &&
                   ::sigaction(caught_signals[i], &action, nullptr) == 0;
  }
}

Interruption::~Interruption() {
  for (size_t i = 0; i < std::size(caught_signals); ++i) {
    if (installed[i]) ::sigaction(caught_signals[i], &old_actions[i], nullptr);
  }
  if (caught) ::raise(caught);
}

int Interruption::signal() {
  return caught;
}

}  // namespace pdf
