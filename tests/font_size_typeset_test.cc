// The font size set on the sheet where it changes, instead of in every line's box: TeX must
// make the same pages, byte for byte in the DVI file, with every engine and kind of text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "fixtures.h"
#include "harness.h"
#include "latex/frame.h"
#include "latex/label.h"
#include "latex/plain_text.h"
#include "pdf/engine.h"
#include "tex_tools.h"

namespace {

using harness::TempDir;

// A one-column sheet of three labels (the two largest sizes) beside the office sheet.
SheetType one_column_sheet() {
  SheetType sheet = fixtures::office_sheet();
  sheet.cols = 1;
  sheet.rows = 3;
  sheet.col_width = 190;
  sheet.row_pitch = 90;
  sheet.box_width = 180;
  sheet.box_height = 80;
  return sheet;
}

// `count` labels of 1 to 10 lines taken in turn from `texts` (blank lines among them), framed,
// in the three alignments, sheet after sheet; each size set in its box, or where it changes.
std::string document(const SheetType& sheet, const FormSettings& settings,
                     std::string_view extra_pre, const std::vector<std::string>& texts, int count,
                     bool sizes_where_they_change) {
  std::string tex;
  TextOutput output(tex);
  const PageSize page = page_size_of(sheet);
  write_preamble(output, sheet, page, settings, extra_pre);
  const int per_sheet = labels_per_page(sheet);
  const Align aligns[] = {Align::centre, Align::left, Align::right};
  SheetFont font;
  size_t next_text = 0;
  for (int i = 0; i < count; ++i) {
    if (i > 0 && i % per_sheet == 0) {
      write_page_break(output, page);
      font = {};
    }
    const LabelStyle style{i % 2 == 0, aligns[i % 3]};
    LabelRecord label;
    for (int line = 0; line <= i % LabelRecord::max_lines; ++line) {
      label.add_line(texts[next_text++ % texts.size()]);
    }
    write_label(output, sheet, page, style, i % per_sheet + 1, label, nullptr,
                sizes_where_they_change ? &font : nullptr);
  }
  write_trailer(output);
  output.flush();
  return tex;
}

// The DVI file without its preamble's comment, which holds the time of the run.
std::string without_comment(const std::string& dvi) {
  const size_t comment_length_at = 14;
  if (dvi.size() <= comment_length_at) return dvi;
  return dvi.substr(comment_length_at + 1 + static_cast<unsigned char>(dvi[comment_length_at]));
}

class FontSizeTypeset : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string missing = tex_tools::first_missing({"platex", "latex"});
    if (missing.empty()) return;
    if (tex_tools::tex_required())
      FAIL() << missing << " not found; install " << tex_tools::packages;
    GTEST_SKIP() << missing << " not found: to run the typesetting tests, install "
                 << tex_tools::packages << " (Debian packages)";
  }

  // Typesets `tex` as the PDF run would and returns its DVI file.
  std::string dvi_of(const std::string& tex, const std::string& name) {
    dir_.write(name + ".tex", tex);
    const pdf::Engine engine = pdf::choose_engine(tex);
    std::vector<std::string> args = {"-interaction=nonstopmode", "-halt-on-error"};
    args.insert(args.end(), engine.options.begin(), engine.options.end());
    args.push_back(name + ".tex");
    harness::Result run = tex_tools::run_tool(dir_, engine.program, args);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(tex_tools::log_problems(dir_.read(name + ".log").value_or("")), "");
    return dir_.read(name + ".dvi").value_or("");
  }

  TempDir dir_;
};

std::vector<std::string> plain_lines(const std::vector<std::string>& typed, bool platex) {
  std::vector<std::string> lines;
  for (const std::string& text : typed) {
    std::string line;
    append_plain_line(line, text, platex, TextPlace("list.dat", 1));
    lines.push_back(line);
  }
  return lines;
}

TEST_F(FontSizeTypeset, SameDviAsASizeInEveryBox) {
  FormSettings japanese;
  FormSettings latin;
  latin.documentstyle = "{article}";
  latin.pre = "\\special{papersize=210mm,297mm}";
  const std::vector<std::string> typed = {
      "Müller & Söhne", "株式会社 髙橋商事 ①号館", "", "100% {net} ~x~", "  ", "Łódź -- \"q\""};
  const struct {
    const char* what;
    FormSettings settings;
    std::string_view extra_pre;
    std::vector<std::string> texts;
  } cases[] = {
      {"LaTeX text of a data file, pLaTeX",
       japanese,
       "",
       {"山田 太郎 様 ", "", "1-2-3 Sakura-cho ", "{\\bf 東京都} 渋谷区 ", " ", "\\small x "}},
      {"LaTeX text of a data file, Shift_JIS",
       japanese,
       "",
       {"\x8e\x52\x93\x63 \x91\xbe\x98\x59 ", "\x95\x5c\x8e\xa6 ", "", "Sakura-cho "}},
      {"LaTeX text of a data file, LaTeX", latin, "", {"Hello ", "", "{\\it World} ", "x "}},
      {"plain text, pLaTeX", japanese, plain_preamble(true), plain_lines(typed, true)},
      {"plain text, LaTeX", latin, plain_preamble(false),
       plain_lines({"Müller & Söhne", "", "100% {net} ~x~", "Łódź -- \"q\""}, false)},
  };
  for (const auto& c : cases) {
    for (const SheetType& sheet : {fixtures::office_sheet(), one_column_sheet()}) {
      const int labels = labels_per_page(sheet) * 2 + 5;
      std::string in_boxes =
          dvi_of(document(sheet, c.settings, c.extra_pre, c.texts, labels, false), "in_boxes");
      std::string on_sheet =
          dvi_of(document(sheet, c.settings, c.extra_pre, c.texts, labels, true), "on_sheet");
      ASSERT_FALSE(in_boxes.empty()) << c.what;
      EXPECT_TRUE(without_comment(in_boxes) == without_comment(on_sheet))
          << c.what << ", " << sheet.cols << " columns";
    }
  }
}

}  // namespace
