#include "latex/document_map.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "latex/frame.h"
#include "latex/label.h"
#include "latex/text_output.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// `sheets` office sheets holding labels of one, two and three lines, each line's text its data
// line number.
fixtures::MappedDocument write_numbered(int sheets, bool frame) {
  return fixtures::write_mapped(
      sheets,
      [](int s) {
        std::vector<LabelRecord> labels;
        for (int lines = 1; lines <= 3; ++lines) {
          LabelRecord& label = labels.emplace_back();
          for (int k = 0; k < lines; ++k) {
            long data_line = 100 * s + 10 * lines + k;
            label.add_line(std::to_string(data_line) + " ", data_line);
          }
        }
        return labels;
      },
      LabelStyle{frame, Align::left}, "\\RequirePackage{otf}", "\\usepackage{textcomp}");
}

TEST(DocumentMap, TheWritersNoteWhereTheyWrote) {
  for (bool frame : {false, true}) {
    SCOPED_TRACE(frame ? "framed" : "unframed");
    const fixtures::MappedDocument doc = write_numbered(3, frame);
    const std::vector<std::string> lines = lines_of(doc.text);
    const DocumentMap& map = doc.map;
    ASSERT_GT(map.preamble_lines, 2);
    EXPECT_EQ(lines[map.preamble_lines - 2], "\\begin{document}");
    EXPECT_EQ(lines[map.preamble_lines - 1], "\\setlength{\\unitlength}{1mm}");
    ASSERT_EQ(map.sheets.size(), 3u);
    EXPECT_EQ(map.sheets[0].first, map.preamble_lines + 1);
    for (size_t s = 0; s < map.sheets.size(); ++s) {
      EXPECT_EQ(lines[map.sheets[s].first - 1], "\\noindent%");
      EXPECT_EQ(lines[map.sheets[s].last - 1], "\\end{picture}");
      if (s + 1 < map.sheets.size()) {
        EXPECT_EQ(map.sheets[s + 1].first, map.sheets[s].last + 2);
      }
    }
    EXPECT_EQ(map.sheets.back().last + 1, static_cast<long>(lines.size()));
    EXPECT_TRUE(map.cuttable());
    // Until the last sheet is closed, the document is not whole.
    DocumentMap open;
    open.sheets = map.sheets;
    open.sheets.back().last = 0;
    EXPECT_FALSE(open.cuttable());

    ASSERT_EQ(map.labels.size(), 3u * 6);
    size_t seen = 0;
    map.labels.for_each([&](const LabelLine& label) {
      ++seen;
      EXPECT_EQ(label.text, std::to_string(label.data_line) + " ");
      ASSERT_GT(label.document_line, 1);
      EXPECT_TRUE(lines[label.document_line - 1].ends_with(" " + label.text)) << label.text;
      EXPECT_TRUE(lines[label.document_line - 2].ends_with("{%")) << label.text;
    });
    EXPECT_EQ(seen, 3u * 6);
  }
}

TEST(DocumentMap, LabelLineOfADocumentLine) {
  DocumentMap map;
  map.preamble_lines = 15;
  map.add_label_line(20, 2, "a");
  map.add_label_line(24, 3, "b");
  map.add_label_line(40, 9, "c");
  struct Case {
    long line;
    long data_line;  // 0: none
  };
  // At or after a text line: that line; before the first: the first; in the preamble: none.
  for (const Case& c : {Case{20, 2}, Case{21, 2}, Case{24, 3}, Case{39, 3}, Case{40, 9},
                        Case{500, 9}, Case{16, 2}, Case{15, 0}, Case{3, 0}}) {
    const std::optional<LabelLine> label = map.label_line_of(c.line);
    EXPECT_EQ(label ? label->data_line : 0, c.data_line) << "document line " << c.line;
  }
  EXPECT_FALSE(DocumentMap{}.label_line_of(30));
}

}  // namespace
