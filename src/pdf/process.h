// Running the TeX tools: argv arrays through posix_spawnp (never a shell), standard input from
// /dev/null, standard output and error into one log file, in a given folder and environment.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace pdf {

// The full path of `program` along PATH, or "" when it is not there.
std::string find_program(const std::string& program);

// The number of cores this process may run on.
int usable_cores();

struct Spawn {
  std::vector<std::string> argv;         // argv[0] is looked up along PATH
  std::string directory;                 // the working directory
  std::string log_path;                  // standard output and error go here
  std::vector<std::string> environment;  // NAME=VALUE entries that replace or join the current ones
};

// Starts the program; returns its process id, or -1 (with errno set) when it cannot be started.
pid_t start(const Spawn& spawn);

// Waits for `pid`; its exit status, or 128 + the signal that ended it. Returns -1 while it still
// runs: at once with `block` false, else when an Interruption caught a signal meanwhile.
int finish(pid_t pid, bool block = true);

// Ends a started program (SIGTERM) and waits for it.
void stop(pid_t pid);

// Starts and waits; stops the program when an Interruption catches a signal meanwhile.
int run(const Spawn& spawn);

// While one lives, SIGINT, SIGTERM and SIGHUP (those not ignored) are caught and noted instead of
// ending the process at once, so that a run can stop its programs and remove its files first.
// The destructor puts the old actions back and raises a caught signal again.
class Interruption {
 public:
  Interruption();
  ~Interruption();
  Interruption(const Interruption&) = delete;
  Interruption& operator=(const Interruption&) = delete;
  // The signal caught, 0 for none.
  static int signal();
};

}  // namespace pdf
