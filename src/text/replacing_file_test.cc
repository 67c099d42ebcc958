#include "text/replacing_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "fixtures.h"
#include "harness.h"

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

long entries(const fs::path& folder) {
  return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

TEST(ReplacingFile, TheTargetChangesOnlyOnCommit) {
  harness::TempDir dir;
  dir.write("out.tex", "old");
  const std::string target = (dir.path() / "out.tex").string();
  {
    ReplacingFile file(target);
    std::fputs("new", file.file());
    std::fflush(file.file());
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(entries(dir.path()), 2);
  }
  EXPECT_EQ(read(target), "old");
  EXPECT_EQ(entries(dir.path()), 1) << "the temporary file is removed";

  ReplacingFile file(target);
  std::fputs("new", file.file());
  file.commit();
  EXPECT_EQ(read(target), "new");
  EXPECT_EQ(entries(dir.path()), 1);
}

TEST(ReplacingFile, ALinkKeepsPointingAtTheNewFile) {
  harness::TempDir dir;
  dir.write("real.tex", "old");
  fs::create_symlink("real.tex", dir.path() / "link.tex");
  ReplacingFile file((dir.path() / "link.tex").string());
  std::fputs("new", file.file());
  file.commit();
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.tex"));
  EXPECT_EQ(read(dir.path() / "real.tex"), "new");
}

TEST(ReplacingFile, AFolderThatCannotBeWrittenIsReportedByTheGivenName) {
  EXPECT_EQ(fixtures::error_of([] { ReplacingFile file("/nonexistent/folder/out.tex"); }),
            "ERROR: can't open file : /nonexistent/folder/out.tex: No such file or directory\n");
}

}  // namespace
