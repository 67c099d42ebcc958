/*
 * Asks Linux's /proc for the running executable; an error gives an empty path, not an exception.
 */
#include "text/program_folder.h"

std::filesystem::path program_folder() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || exe.empty()) return {};
  return exe.parent_path();
}
