#include "latex/label_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Lines over many blocks, at irregular document lines, with texts of every length (empty ones,
// and one far longer than the rest), checked against a search of the lines themselves.
TEST(LabelLines, FoundAgainByTheirDocumentLinesAcrossBlocks) {
  std::vector<LabelLine> all;
  LabelLines lines;
  long document_line = 40;
  for (long n = 0; n < 1000; ++n) {
    document_line += 1 + n % 7 + (n % 128 == 127 ? 50 : 0);
    std::string text = n == 300 ? std::string(100'000, 'z') : std::string(n % 13, 'a' + n % 26);
    // Data lines of every size, a few beyond 32 bits.
    const long data_line = n % 100 == 99 ? (1L << 40) + n : 2 * n + 5 + (n % 10) * 1000 * n;
    all.push_back({document_line, data_line, text});
    lines.add(document_line, data_line, text);
  }
  ASSERT_EQ(lines.size(), all.size());
  auto same = [](const std::optional<LabelLine>& found, const LabelLine* expected) {
    if (!expected) return !found;
    return found && found->document_line == expected->document_line &&
           found->data_line == expected->data_line && found->text == expected->text;
  };
  for (long line = 0; line <= document_line + 3; ++line) {
    const LabelLine* before = &all.front();
    const LabelLine* after = nullptr;
    for (const LabelLine& label : all) {
      if (label.document_line <= line) before = &label;
      if (label.document_line >= line && !after) after = &label;
    }
    EXPECT_TRUE(same(lines.at_or_before(line), before)) << line;
    EXPECT_TRUE(same(lines.at_or_after(line), after)) << line;
  }
  size_t n = 0;
  lines.for_each([&](const LabelLine& label) { EXPECT_TRUE(same(label, &all[n++])); });
  EXPECT_EQ(n, all.size());
  // Lines added after a lookup are found too.
  lines.add(document_line + 10, 9999, "last");
  EXPECT_EQ(lines.at_or_before(document_line + 20)->text, "last");
}

TEST(LabelLines, NoneWithoutLines) {
  LabelLines lines;
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(lines.at_or_before(5));
  EXPECT_FALSE(lines.at_or_after(5));
  lines.for_each([](const LabelLine&) { ADD_FAILURE(); });
}

}  // namespace
