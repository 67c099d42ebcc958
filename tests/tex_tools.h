// The TeX and PDF tools the typesetting tests run: finding them, running them in a scratch
// directory, and reading what they report (errors in the log, fonts left out of the PDF, text
// normalised for comparison).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "harness.h"

namespace tex_tools {

// The Debian packages that hold the tools.
inline constexpr const char* packages =
    "texlive-lang-japanese texlive-lang-other texlive-latex-base poppler-utils icu-devtools";

// The path of the program `name` on PATH, or "" when there is none.
std::string find_program(const std::string& name);

// The first of `names` that is not on PATH, or "".
std::string first_missing(std::initializer_list<const char*> names);

// Whether GUMSHEET_REQUIRE_TEX=1 asks missing tools to fail the tests instead of skipping them.
bool tex_required();

// Runs the program `name` on PATH with `args` in `dir`.
harness::Result run_tool(const harness::TempDir& dir, const std::string& name,
                         std::vector<std::string> args);

// The lines of a TeX log that report an error ("! ...", "LaTeX Error") or a character that the
// font lacks ("Missing character: ..."); empty when there are none.
std::string log_problems(const std::string& log);

// The names of the fonts that `pdffonts` lists as not embedded; empty when all are.
std::vector<std::string> unembedded_fonts(const std::string& pdffonts_output);

// `text` (UTF-8) in Unicode normalisation form NFKC, through uconv or else Python; nothing when
// neither can be run.
std::optional<std::string> nfkc(const harness::TempDir& dir, const std::string& text);

// `text` without its ASCII white space.
std::string without_spaces(const std::string& text);

}  // namespace tex_tools

// In a test's set-up: when `missing` (the name of a tool that is not there, "" when none is)
// names a tool, skips the test, or with GUMSHEET_REQUIRE_TEX=1 fails it, telling the `packages`
// to install for the `tests` ("typesetting", "PDF").
#define TEX_TOOLS_REQUIRE(missing, tests, packages)                                              \
  do {                                                                                           \
    const std::string missing_ = (missing);                                                      \
    if (!missing_.empty()) {                                                                     \
      if (tex_tools::tex_required()) FAIL() << missing_ << " not found; install " << packages;   \
      GTEST_SKIP() << missing_ << " not found: to run the " tests " tests, install " << packages \
                   << " (Debian packages)";                                                      \
    }                                                                                            \
  } while (false)
