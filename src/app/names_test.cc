#include "app/names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "harness.h"

namespace {

// Runs the test body inside a scratch directory holding the given files.
class InScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  harness::TempDir dir_;
  std::filesystem::path previous_;
};

using NamesTest = InScratchDir;

}  // namespace

TEST(ProgramName, FromTheProgramsOwnPath) {
  struct Case {
    std::string path, name;
  } cases[] = {
      {"C:\\TOOLS\\STICKER.EXE", "sticker"},
      {"A:\\PRINT.V2.EXE", "print"},
      {"C:STICKER", "c:sticker"},  // no separator: the drive letter is part of the name
      {"D:/bin/Labels", "labels"},
      {"C:\\\x83\\NAME.EXE", "\x83\\name"},  // 0x5C as a second byte is no separator
      {"C:\\\x83"
       "A"
       "B.EXE",
       "\x83"
       "Ab"},                        // nor is a capital lower-cased there
      {"C:\\\x83.X.EXE", "\x83.x"},  // a "." as a second byte does not end the name
      {"/usr/bin/gumsheet-2", "gumsheet"},
      {"./STICKER.EXE", "gumsheet"},
      {"gumsheet", "gumsheet"},
      {"", "gumsheet"},
      {"C", "gumsheet"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(program_name(c.path), c.name) << c.path;
  }
}

TEST_F(NamesTest, FormFileCandidates) {
  // second candidate, directory keeps its case
  EXPECT_EQ(find_form_file("C:\\TOOLS\\STICKER.EXE", "sticker", ""), "C:\\TOOLS\\sticker.cfg");
  EXPECT_EQ(find_form_file("/opt/Label Tools/gumsheet", "gumsheet", ""),
            "/opt/Label Tools/gumsheet.cfg");
  EXPECT_EQ(find_form_file("gumsheet", "gumsheet", ""), "gumsheet.cfg");

  dir_.write("sticker.cfg", "");
  // first candidate: the current directory
  EXPECT_EQ(find_form_file("C:\\TOOLS\\STICKER.EXE", "sticker", ""), "sticker.cfg");
  // a name given with -f is used as typed
  EXPECT_EQ(find_form_file("C:\\TOOLS\\STICKER.EXE", "sticker", "My.Form"), "My.Form");
}

TEST_F(NamesTest, DataAndOutputNames) {
  dir_.write("labels", "");
  dir_.write(".x", "");
  std::filesystem::create_directory(dir_.path() / "a.b");
  struct Case {
    std::string fname, data, out;
  } cases[] = {
      {"-", "-", "-"},
      {"labels", "labels", "labels.tex"},
      {"nofile", "nofile.dat", "nofile.tex"},
      {"labels.txt", "labels.txt", "labels.tex"},
      {"a.b.c", "a.b.c", "a.b.tex"},
      {"a.b/c", "a.b/c.dat", "a.b/c.tex"},
      {"a.b\\c", "a.b\\c.dat", "a.b\\c.tex"},
      {".y", ".y.dat", ".y.tex"},
      {".x", ".x", ".x.tex"},
      {"dir/.y", "dir/.y", "dir/.tex"},
      {"a.", "a.", "a.tex"},
      {"", ".dat", ".tex"},
      {"\x83.dat", "\x83.dat.dat", "\x83.dat.tex"},  // the "." is the second byte of a character
      {"x.\x83\\y", "x.\x83\\y", "x.tex"},           // and so is this "\"
  };
  for (const Case& c : cases) {
    FileNames names = derive_file_names(c.fname);
    EXPECT_EQ(names.data_file, c.data) << '"' << c.fname << '"';
    EXPECT_EQ(names.out_file, c.out) << '"' << c.fname << '"';
  }
}
