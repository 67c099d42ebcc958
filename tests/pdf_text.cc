#include "pdf_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tex_tools.h"

namespace pdf_text {

std::string missing_tool() {
  std::string missing = tex_tools::first_missing({"platex", "dvipdfmx", "pdftotext", "pdffonts"});
  if (missing.empty() && tex_tools::find_program("uconv").empty() &&
      tex_tools::find_program("python3").empty()) {
    missing = "uconv";
  }
  return missing;
}

std::string flat(const harness::TempDir& dir, const std::string& text) {
  std::optional<std::string> normal = tex_tools::nfkc(dir, text);
  EXPECT_TRUE(normal) << "NFKC normalisation failed";
  return tex_tools::without_spaces(normal.value_or(""));
}

std::string typeset(const harness::TempDir& dir, const std::string& stem) {
  harness::Result tex = tex_tools::run_tool(
      dir, "platex",
      {"-interaction=nonstopmode", "-halt-on-error", "-no-shell-escape", stem + ".tex"});
  EXPECT_EQ(tex.status, 0) << tex.out;
  EXPECT_EQ(tex_tools::log_problems(dir.read(stem + ".log").value_or("")), "");
  harness::Result pdf =
      tex_tools::run_tool(dir, "dvipdfmx", {"-f", "otf-haranoaji.map", "-q", stem + ".dvi"});
  EXPECT_EQ(pdf.status, 0) << pdf.err;
  if (pdf.status != 0) return "";
  harness::Result fonts = tex_tools::run_tool(dir, "pdffonts", {stem + ".pdf"});
  EXPECT_EQ(fonts.status, 0) << fonts.err;
  EXPECT_EQ(tex_tools::unembedded_fonts(fonts.out), std::vector<std::string>{}) << fonts.out;
  harness::Result text = tex_tools::run_tool(dir, "pdftotext", {stem + ".pdf", "-"});
  EXPECT_EQ(text.status, 0) << text.err;
  return flat(dir, text.out);
}

}  // namespace pdf_text
