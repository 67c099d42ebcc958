/*
 * Looks up external tools on PATH, runs them in a test's scratch directory and picks the faults
 * out of their text output. run_tool and first_missing both rest on find_program, where an empty
 * string means "not found". nfkc builds on the same pair, passing its text through files in that
 * directory. The parsers work on strings alone and need no tool.
 */
#include "tex_tools.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace tex_tools {

std::string find_program(const std::string& name) {
  // An unset PATH reads as an empty one, which yields no directories and so "". An empty entry
  // between two colons stands for the current directory, and the first executable match wins.
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

std::string first_missing(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (find_program(name).empty()) return name;
  }
  return "";
}

bool tex_required() {
  const char* require = std::getenv("GUMSHEET_REQUIRE_TEX");
  // Only the exact value "1" counts. The null test must come first, since a std::string cannot be
  // built from a null pointer.
  return require && std::string(require) == "1";
}

harness::Result run_tool(const harness::TempDir& dir, const std::string& name,
                         std::vector<std::string> args) {
  harness::Command command;
  // This is "" when the tool is absent, so check with find_program or first_missing beforehand.
  command.binary = find_program(name);
  command.argv0 = name;
  command.args = std::move(args);
  command.directory = dir.path();
  return harness::run(command);
}

std::string log_problems(const std::string& log) {
  std::istringstream lines(log);
  std::string problems;
  for (std::string line; std::getline(lines, line);) {
    // A line that matches several patterns is still added once.
    if (line.starts_with("!") || line.find("LaTeX Error") != std::string::npos ||
        line.find("Missing character") != std::string::npos) {
      problems += line + "\n";
    }
  }
  return problems;
}

std::vector<std::string> unembedded_fonts(const std::string& pdffonts_output) {
  // After the two heading lines, each line is: name, type (one or two words), encoding, then
  // the columns emb sub uni ("yes"/"no"), object number and generation.
  std::istringstream lines(pdffonts_output);
  std::vector<std::string> names;
  int number = 0;
  for (std::string line; std::getline(lines, line); ++number) {
    if (number < 2 || line.empty()) continue;
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    // Keeps the index below from wrapping round, and from landing on the name itself.
    if (fields.size() < 6) continue;
    // Counted from the end because the type's word count varies: "F Type 1C WinAnsi yes yes no 12
    // 0" has 9 fields, so emb is field 4, counting from 0.
    if (fields[fields.size() - 5] != "yes") names.push_back(fields.front());
  }
  return names;
}

std::optional<std::string> nfkc(const harness::TempDir& dir, const std::string& text) {
  dir.write("nfkc-in.txt", text);
  harness::Result result;
  // Python is tried only when uconv is absent, not when uconv runs and fails; that case gives
  // nothing.
  if (!find_program("uconv").empty()) {
    result =
        run_tool(dir, "uconv",
                 {"-f", "utf-8", "-t", "utf-8", "-x", "nfkc", "-o", "nfkc-out.txt", "nfkc-in.txt"});
  } else if (!find_program("python3").empty()) {
    // With -c, sys.argv[0] is "-c", so the two file names are argv[1] and argv[2].
    result = run_tool(dir, "python3",
                      {"-c",
                       "import sys, unicodedata\n"
                       "text = open(sys.argv[1], encoding='utf-8').read()\n"
                       "open(sys.argv[2], 'w', encoding='utf-8')"
                       ".write(unicodedata.normalize('NFKC', text))\n",
                       "nfkc-in.txt", "nfkc-out.txt"});
  } else {
    return std::nullopt;
  }
  if (result.status != 0) return std::nullopt;
  return dir.read("nfkc-out.txt");
}

std::string without_spaces(const std::string& text) {
  std::string kept;
  for (char c : text) {
    // Comparing single bytes is sound for UTF-8, whose multibyte characters contain no ASCII
    // bytes. The ideographic space stays unless nfkc has already turned it into a plain one.
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') kept += c;
  }
  return kept;
}

}  // namespace tex_tools
