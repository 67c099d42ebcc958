#include "pdf/confinement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness.h"

namespace pdf {
namespace {

bool has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(Confinement, TheToolsSeeACleanEnvironment) {
  const std::vector<std::string_view> current = {"PATH=/opt/tex/bin:/usr/bin",
                                                 "HOME=/home/ann",
                                                 "SSH_AUTH_SOCK=/tmp/agent",
                                                 "AWS_SECRET_ACCESS_KEY=xyz",
                                                 "TEXMFHOME=/srv/texmf",
                                                 "TEXINPUTS=/srv/styles:",
                                                 "SOURCE_DATE_EPOCH=0",
                                                 "BROKEN",
                                                 "=odd",
                                                 "TMPDIR=/var/tmp",
                                                 "MKTEXPK=1"};
  const std::vector<std::string> environment =
      tool_environment(current, "/tmp/gumsheet-x", "/home/ann/labels");
  const struct {
    const char* name;
    const char* value;  // nullptr: not set
  } cases[] = {
      {"PATH", "/opt/tex/bin:/usr/bin"},
      {"HOME", "/tmp/gumsheet-x"},
      {"TMPDIR", "/tmp/gumsheet-x"},
      {"TEXMFHOME", "/srv/texmf"},
      {"SOURCE_DATE_EPOCH", "0"},
      {"TEXINPUTS", ".:/home/ann/labels:/srv/styles:"},
      {"MKTEXPK", "0"},
      {"MKTEXTFM", "0"},
      {"MKTEXMF", "0"},
      {"openin_any", "p"},
      {"shell_escape", "f"},
      {"SSH_AUTH_SOCK", nullptr},
      {"AWS_SECRET_ACCESS_KEY", nullptr},
  };
  for (const auto& c : cases) {
    std::string expected = c.value ? c.value : "";
    EXPECT_EQ(environment_value(environment, c.name), expected) << c.name;
  }
  // An entry without "=" is left out, and takes nothing else with it.
  EXPECT_FALSE(has(environment, "BROKEN"));
  EXPECT_FALSE(has(environment, "=odd"));
  for (const char* name : {"HOME", "TMPDIR", "MKTEXPK", "PATH", "TEXINPUTS"}) {
    EXPECT_EQ(
        std::count_if(environment.begin(), environment.end(),
                      [&](const std::string& e) { return e.starts_with(name + std::string("=")); }),
        1)
        << name;
  }
  // Without PATH, the usual one.
  EXPECT_EQ(environment_value(tool_environment({}, "/s", "/d"), "PATH"),
            "/usr/local/bin:/usr/bin:/bin");
}

TEST(Confinement, ListsAndInterpreters) {
  EXPECT_EQ(split_list("/a:/b::/c:"), (std::vector<std::string>{"/a", "/b", "/c"}));
  EXPECT_TRUE(split_list("").empty());

  harness::TempDir dir;
  dir.write("script", "#!/bin/sh -e\necho\n");
  dir.write("text", "plain text\n");
  EXPECT_EQ(interpreter_of((dir.path() / "script").string()), "/bin/sh");
  EXPECT_EQ(interpreter_of((dir.path() / "text").string()), "");
  EXPECT_EQ(interpreter_of((dir.path() / "missing").string()), "");
  // A dynamically linked program names its loader.
  EXPECT_NE(interpreter_of("/bin/sh"), "");

  SandboxPaths paths = sandbox_paths({"/usr/share/texmf"}, "/home/ann/labels", "/tmp/gumsheet-x",
                                     {(dir.path() / "script").string()});
  EXPECT_TRUE(has(paths.read, "/usr/share/texmf"));
  EXPECT_TRUE(has(paths.read, "/home/ann/labels"));
  EXPECT_FALSE(has(paths.read, "/tmp/gumsheet-x"));
  EXPECT_TRUE(has(paths.write, "/tmp/gumsheet-x"));
  EXPECT_TRUE(has(paths.execute, (dir.path() / "script").string()));
  EXPECT_TRUE(has(paths.execute, "/bin/sh"));
  EXPECT_TRUE(has(paths.execute, interpreter_of("/bin/sh")));
}

}  // namespace
}  // namespace pdf
