#include "text/files.h"

#include <gtest/gtest.h>

#include "fixtures.h"
#include "harness.h"

namespace {

TEST(Files, WholeFilesReadBackOrTheFailureIsAnError) {
  harness::TempDir dir;
  const std::string name = (dir.path() / "bytes").string();
  const std::string bytes = std::string("a\0b\r\n\x1a", 6) + std::string(200000, 'x');
  write_whole_file(name, bytes);
  EXPECT_EQ(read_whole_file(name), bytes);
  // A file that opens but cannot be read, and one that is not there.
  EXPECT_EQ(fixtures::error_of([&] { read_whole_file(dir.path().string()); }),
            "ERROR: can't read file : " + dir.path().string() + "\n");
  EXPECT_EQ(fixtures::error_of([&] { read_whole_file(name + ".missing"); }),
            "ERROR: can't open file : " + name + ".missing\n");
}

}  // namespace
