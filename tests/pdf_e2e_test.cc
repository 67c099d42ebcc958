// End-to-end tests of --pdf: the built binary converts and typesets, and the PDF, the messages and
// the folders it leaves are checked against TeX run by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"
#include "pdf_checks.h"
#include "tex_tools.h"

namespace {

namespace fs = std::filesystem;
using harness::TempDir;
using pdf_checks::count;
using pdf_checks::data_line;
using pdf_checks::entries;
using pdf_checks::label_data;

// 山田 太郎 and 山田 in Shift_JIS.
const std::string sjis_name = "\x8e\x52\x93\x63 \x91\xbe\x98\x59";
const std::string sjis_yamada = "\x8e\x52\x93\x63";

class PdfE2e : public ::testing::Test {
 protected:
  void SetUp() override { PDF_CHECKS_REQUIRE_TOOLS(); }

  // Runs gumsheet in dir_ with the bundled form file (type A4-3x8: 24 labels a sheet, jarticle),
  // TMPDIR set to tmp_.
  harness::Result gumsheet(std::vector<std::string> args, const std::string& input = "") {
    harness::Command command;
    command.args = {"-f", harness::source_file_path("gumsheet.cfg")};
    command.args.insert(command.args.end(), args.begin(), args.end());
    command.input = input;
    command.directory = dir_.path();
    command.env.push_back({"TMPDIR", tmp_.path().string()});
    return harness::run(command);
  }

  // The text of `pdf` in dir_ as pdftotext gives it.
  std::string text_of(const std::string& pdf) {
    harness::Result text = tex_tools::run_tool(dir_, "pdftotext", {pdf, "-"});
    EXPECT_EQ(text.status, 0) << text.err;
    return text.out;
  }

  TempDir dir_;
  TempDir tmp_;  // TMPDIR of the program: must stay empty
};

TEST_F(PdfE2e, BigJobsMatchTheEngineRunByHand) {
  struct Case {
    int records;
    long sheets;
  };
  // 42 sheets are typeset in one piece, 125 in two.
  for (const Case& c : {Case{1000, 42}, Case{3000, 125}}) {
    SCOPED_TRACE(c.records);
    const std::string data = label_data(c.records, {{{1, 0}, sjis_name}});
    dir_.write("labels.dat", data);
    harness::Result result = gumsheet({"--pdf", "--jobs=2", "A4-3x8", "labels.dat"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(entries(dir_.path()),
              (std::vector<std::string>{"labels.dat", "labels.pdf", "labels.tex"}));
    EXPECT_TRUE(entries(tmp_.path()).empty());
    EXPECT_EQ(pdf_checks::fonts_not_embedded(dir_, "labels.pdf"), "");

    TempDir by_hand;
    by_hand.write("labels.tex", dir_.read("labels.tex").value_or(""));
    harness::Result tex = tex_tools::run_tool(
        by_hand, "platex", {"-kanji=sjis", "-interaction=nonstopmode", "labels.tex"});
    ASSERT_EQ(tex.status, 0) << tex.out;
    ASSERT_EQ(
        tex_tools::run_tool(by_hand, "dvipdfmx", {"-q", "-f", "ptex-haranoaji.map", "labels.dvi"})
            .status,
        0);
    const std::string words = pdf_checks::words_of(dir_, "labels.pdf");
    EXPECT_EQ(count(words, "<page "), c.sheets);
    EXPECT_EQ(count(words, "<word "), 3L * c.records + 1);
    EXPECT_EQ(words, pdf_checks::words_of(by_hand, "labels.pdf"));
    fs::remove(dir_.path() / "labels.pdf");
    fs::remove(dir_.path() / "words.html");
  }
}

TEST_F(PdfE2e, ATexErrorNamesItsDataLineAndKeepsTheOlderPdf) {
  struct Case {
    std::vector<std::string> options;
    int records, record;  // the "&" is on the second line of `record`
  };
  // Framed and copied labels shift the document's lines; the second piece has lines of its own.
  for (const Case& c : {Case{{}, 3, 2}, Case{{"-F"}, 3, 3}, Case{{"-D3"}, 5, 4},
                        Case{{"-F", "--jobs=2"}, 3000, 2900}}) {
    SCOPED_TRACE(testing::PrintToString(c.options) + " " + std::to_string(c.record));
    dir_.write("labels.dat", label_data(c.records, {{{c.record, 1}, "Smith & Sons"}}));
    dir_.write("labels.pdf", "an older PDF");
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--pdf", "A4-3x8", "labels.dat"});
    harness::Result result = gumsheet(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "labels.dat:" + std::to_string(data_line(c.record, 1)) +
                              ": Misplaced alignment tab character &.\n"
                              "  Smith & Sons\n"
                              "WARNING: labels.dat:" +
                              std::to_string(data_line(c.record, 1)) +
                              ": label lines are LaTeX in this mode; --plain prints them as typed\n"
                              "ERROR: typesetting failed, the log is in : labels.log\n");
    EXPECT_EQ(dir_.read("labels.pdf"), "an older PDF");
    EXPECT_TRUE(dir_.exists("labels.tex"));
    EXPECT_TRUE(entries(tmp_.path()).empty());
  }
}

TEST_F(PdfE2e, CharactersTheFontsLackAreReportedByLine) {
  struct Case {
    const char* what;
    std::string data, err;
  };
  const std::string takahashi = "\xfb\xfc\x8b\xb4";  // 髙橋, 髙 a CP932 extension
  const std::string katakana = "\xb6\xc5";           // half-width カナ
  const std::string plain_hint =
      "ERROR: pLaTeX prints only JIS X 0208 in a Shift_JIS document: use --plain, which prints "
      "every character\n";
  for (const Case& c : {
           Case{"UTF-8 in jarticle",
                label_data(3, {{{1, 0}, "山田 太郎"}, {{2, 2}, "Herr Müller"}}),
                "labels.dat:" + std::to_string(data_line(2, 2)) +
                    ": Missing character: There is no ü in font cmr12.\n"
                    "  Herr Müller\n"
                    "WARNING: labels.dat:" +
                    std::to_string(data_line(2, 2)) +
                    ": label lines are LaTeX in this mode; --plain prints them as typed\n"
                    "ERROR: typesetting failed, the log is in : labels.log\n"},
           Case{"Shift_JIS",
                label_data(4, {{{1, 0}, sjis_name},
                               {{2, 0}, sjis_yamada + " " + takahashi},
                               {{3, 1}, sjis_yamada},
                               {{4, 2}, katakana}}),
                "labels.dat:" + std::to_string(data_line(2, 0)) +
                    ": character not printed in a Shift_JIS document \xfb\xfc : " + sjis_yamada +
                    " " + takahashi + "\n" + "labels.dat:" + std::to_string(data_line(4, 2)) +
                    ": character not printed in a Shift_JIS document \xb6 : " + katakana + "\n" +
                    plain_hint},
       }) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_.path() / "labels.log");
    dir_.write("labels.dat", c.data);
    harness::Result result = gumsheet({"--pdf", "A4-3x8", "labels.dat"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_FALSE(dir_.exists("labels.pdf"));
    EXPECT_TRUE(dir_.exists("labels.tex"));
    EXPECT_TRUE(entries(tmp_.path()).empty());
  }
}

TEST_F(PdfE2e, LabelTextCannotRunProgramsOrWriteFiles) {
  const fs::path outside =
      tmp_.path().parent_path() / ("gumsheet-e2e-" + std::to_string(::getpid()));
  for (const std::string& text : {
           std::string("\\write18{touch pwned}"),
           std::string("\\immediate\\write18{touch pwned}"),
           "\\immediate\\openout1=" + outside.string() + " \\immediate\\write1{x}",
           "\\immediate\\openout1=" + (dir_.path() / "pwned").string() +
               " \\immediate\\write1{x}\\immediate\\closeout1",
       }) {
    SCOPED_TRACE(text);
    fs::remove(dir_.path() / "labels.pdf");
    fs::remove(dir_.path() / "labels.log");
    dir_.write("labels.dat", label_data(2, {{{2, 1}, text}}));
    harness::Result result = gumsheet({"--pdf", "A4-3x8", "labels.dat"});
    if (result.status == 0) {
      EXPECT_TRUE(dir_.exists("labels.pdf"));
    } else {
      EXPECT_EQ(result.status, 1);
      EXPECT_TRUE(result.err.starts_with("labels.dat:" + std::to_string(data_line(2, 1)) + ": "))
          << result.err;
      EXPECT_TRUE(result.err.ends_with("ERROR: typesetting failed, the log is in : labels.log\n"))
          << result.err;
      EXPECT_FALSE(dir_.exists("labels.pdf"));
    }
    EXPECT_FALSE(dir_.exists("pwned"));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(outside.string() + ".tex"));
    EXPECT_TRUE(entries(tmp_.path()).empty());
  }
}

TEST_F(PdfE2e, StandardInputToStandardOutput) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--pdf", "A4-3x8"}, {"--pdf", "--jobs=2", "A4-3x8", "-"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    TempDir out;
    harness::Result result = gumsheet(args, label_data(3000));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(result.out.starts_with("%PDF-"));
    EXPECT_TRUE(entries(dir_.path()).empty());
    EXPECT_TRUE(entries(tmp_.path()).empty());
    out.write("stdout.pdf", result.out);
    harness::Result info = tex_tools::run_tool(out, "pdfinfo", {"stdout.pdf"});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("\nPages:           125\n"), std::string::npos) << info.out;
  }
}

TEST_F(PdfE2e, PlainTextPrintsTexSpecials) {
  dir_.write("labels.dat", "#\nSmith & Sons\n100% Cotton\n$5 #1 {a_b} ~x^2 \\n\n");
  harness::Result result = gumsheet({"--plain", "--pdf", "A4-3x8", "labels.dat"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(text_of("labels.pdf"), "Smith & Sons\n100% Cotton\n$5 #1 {a_b} ~x^2 \\n\n\n\f");
}

TEST_F(PdfE2e, CsvColumnsArePrinted) {
  dir_.write("contacts.csv", harness::source_file("tests/fixtures/csv/contacts.csv"));
  harness::Result result =
      gumsheet({"--csv", "--columns=Name,City", "--pdf", "A4-3x8", "contacts.csv"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string text = text_of("contacts.pdf");
  for (const char* shown : {"Claire Dubois", "69003 Lyon", "Daniel Park", "Portland OR 97204",
                            "Hana Yamada", "Tokyo 150-0002", "Ole Berg", "0155 Oslo"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " not in\n" << text;
  }
  EXPECT_EQ(text.find("Sakura"), std::string::npos) << text;
  EXPECT_EQ(entries(dir_.path()),
            (std::vector<std::string>{"contacts.csv", "contacts.pdf", "contacts.tex"}));
}

}  // namespace
