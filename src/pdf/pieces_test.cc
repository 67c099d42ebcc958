#include "pdf/pieces.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace pdf {
namespace {

// A document framed as gumsheet writes it: `sheets` sheets of two labels, each label line
// naming its sheet and label.
std::string document(int sheets, const std::string& pre = "") {
  std::string text =
      "\\documentstyle[a4j]{jarticle}\n\\setlength{\\textwidth}{200mm}\n\\pagestyle{empty}\n";
  if (!pre.empty()) text += pre + "\n";
  text += "\\begin{document}\n\\setlength{\\unitlength}{1mm}\n";
  for (int s = 1; s <= sheets; ++s) {
    if (s > 1) text += "\\end{picture}\n\\newpage\n";
    text += "\\noindent%\n\\begin{picture}(200,272)(0,0)\n";
    for (int l = 1; l <= 2; ++l) {
      text += "\\put(2,10){\\makebox(66,7.5){%\n\\normalsize s" + std::to_string(s) + "l" +
              std::to_string(l) + " \n}}\n";
    }
  }
  return text + "\\end{picture}\n\\end{document}\n";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Pieces, ShapeOfAFramedDocument) {
  const std::string text = document(3, "\\RequirePackage{otf}");
  const std::vector<std::string> lines = lines_of(text);
  DocumentShape shape = read_shape(text);
  ASSERT_TRUE(shape.cuttable());
  EXPECT_EQ(lines[shape.preamble_lines - 1], "\\setlength{\\unitlength}{1mm}");
  ASSERT_EQ(shape.sheet_starts.size(), 3u);
  ASSERT_EQ(shape.sheet_ends.size(), 3u);
  for (size_t s = 0; s < 3; ++s) {
    EXPECT_EQ(lines[shape.sheet_starts[s] - 1], "\\noindent%");
    EXPECT_EQ(lines[shape.sheet_ends[s] - 1], "\\end{picture}");
  }
  EXPECT_EQ(shape.end_line, static_cast<long>(lines.size()));
  EXPECT_EQ(lines[shape.end_line - 1], "\\end{document}");
}

TEST(Pieces, DocumentsNotFramedAsExpectedStayWhole) {
  const std::string good = document(2);
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  for (const std::string& text : {
           std::string(""),
           replace("\\setlength{\\unitlength}{1mm}\n", ""),
           replace("\\end{document}\n", ""),
           replace("\\noindent%\n", ""),
       }) {
    EXPECT_FALSE(read_shape(text).cuttable()) << text;
  }
  // Sheets not separated as gumsheet separates them stay together.
  EXPECT_EQ(read_shape(replace("\\newpage\n", "\\clearpage\n")).sheet_starts.size(), 1u);
}

TEST(Pieces, PieceCountFollowsSheetsAndJobs) {
  struct Case {
    long sheets;
    int jobs, pieces;
  };
  for (const Case& c : {Case{1, 8, 1}, Case{99, 8, 1}, Case{100, 8, 2}, Case{4167, 14, 14},
                        Case{4167, 2, 2}, Case{4167, 1, 1}, Case{260, 16, 5}, Case{0, 4, 1}}) {
    EXPECT_EQ(piece_count(c.sheets, c.jobs), c.pieces) << c.sheets << " sheets, " << c.jobs;
  }
}

TEST(Pieces, PiecesHoldEverySheetOnceAndMapBackToTheirLines) {
  const std::string text = document(10, "\\RequirePackage{otf}");
  const std::vector<std::string> lines = lines_of(text);
  const DocumentShape shape = read_shape(text);
  for (int count : {1, 3, 4, 10}) {
    SCOPED_TRACE(std::to_string(count) + " pieces");
    std::vector<Piece> pieces = cut_pieces(text, shape, count);
    ASSERT_EQ(pieces.size(), static_cast<size_t>(count));
    std::string labels;
    long sheets = 0;
    for (const Piece& piece : pieces) {
      const std::vector<std::string> own = lines_of(piece.text);
      sheets += piece.sheets;
      // The same preamble, whole sheets, then the end.
      EXPECT_EQ(piece.text.substr(0, text.find("\\noindent%")),
                text.substr(0, text.find("\\noindent%")));
      EXPECT_EQ(own[shape.preamble_lines], "\\noindent%");
      ASSERT_GE(own.size(), 2u);
      EXPECT_EQ(own[own.size() - 2], "\\end{picture}");
      EXPECT_EQ(own.back(), "\\end{document}");
      EXPECT_EQ(piece.text.find("\\newpage\n\\end{document}"), std::string::npos);
      // Every line of the piece but its own \end{document} is the document's line it maps to.
      for (size_t n = 1; n < own.size(); ++n) {
        EXPECT_EQ(own[n - 1], lines[piece.document_line(static_cast<long>(n)) - 1]) << n;
        if (own[n - 1].starts_with("\\normalsize")) labels += own[n - 1];
      }
      EXPECT_EQ(piece.document_line(static_cast<long>(own.size())),
                piece.document_line(static_cast<long>(own.size()) - 1));
    }
    EXPECT_EQ(sheets, 10);
    std::string all;
    for (const std::string& line : lines) {
      if (line.starts_with("\\normalsize")) all += line;
    }
    EXPECT_EQ(labels, all);
  }
}

TEST(Pieces, TheWholeDocumentMapsEachLineToItself) {
  const std::string text = document(2);
  Piece piece = whole_document(text, read_shape(text));
  EXPECT_EQ(piece.text, text);
  EXPECT_EQ(piece.sheets, 2);
  for (long n : {1L, 7L, 20L}) EXPECT_EQ(piece.document_line(n), n);
}

}  // namespace
}  // namespace pdf
