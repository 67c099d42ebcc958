#include "pdf/tex_document.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pdf/engine.h"
#include "pdf/pdf_groups.h"
#include "text/file_handle.h"

namespace pdf {
namespace {

// A document larger than the blocks it is read in: lines of UTF-8 text of every length (one of
// them longer than a block), so that the blocks' ends fall everywhere.
std::string large_document() {
  std::string text = "\\documentclass{jsarticle}\n\\usepackage{otf}\n\\begin{document}\n";
  for (int n = 0; text.size() < 1'500'000; ++n) {
    text += std::to_string(n) + " " + std::string(n % 97, 'x') + "\xe6\x9d\xb1\xc3\xa9\n";
    if (n == 3000) text += std::string(600'000, 'y') + "\n";
  }
  return text + "\\end{document}";
}

// The offset where line `line` begins in `text`, found the plain way.
size_t offset_of_line(const std::string& text, long line) {
  size_t at = 0;
  for (long n = 1; n < line && at < text.size(); ++n) {
    size_t end = text.find('\n', at);
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return at;
}

TEST(TexDocument, BlocksEndAtLineEndsAndTellTheWholeText) {
  const std::string text = large_document();
  const TexDocument document = TexDocument::of_text(text);
  ASSERT_EQ(document.size(), text.size());
  for (ByteRange range : {document.whole(), ByteRange{5, 1'000'000}, ByteRange{0, 0}}) {
    std::string joined;
    size_t blocks = 0;
    document.scan(range, [&](std::string_view block) {
      ++blocks;
      joined += block;
      EXPECT_TRUE(block.ends_with('\n') || joined.size() == range.size);
      return true;
    });
    EXPECT_EQ(joined, text.substr(range.offset, range.size));
    if (range.size > 300'000) {
      EXPECT_GT(blocks, 2u);
    }
  }
  EXPECT_EQ(document.read({10, 20}), text.substr(10, 20));
  EXPECT_EQ(count_newlines(document, document.whole()),
            static_cast<long>(std::count(text.begin(), text.end(), '\n')));

  // Line offsets and texts, the last line's (no line end) and past the end.
  const long lines = count_newlines(document, document.whole()) + 1;
  const std::vector<long> wanted = {1,    2,    2,     4,         3004,     3005,
                                    3006, 9000, lines, lines + 1, lines + 9};
  std::vector<size_t> expected;
  for (long line : wanted) expected.push_back(offset_of_line(text, line));
  EXPECT_EQ(line_offsets(document, wanted), expected);
  for (long line : {1L, 3005L, 3006L, lines}) {
    size_t at = offset_of_line(text, line);
    EXPECT_EQ(line_text(document, line), text.substr(at, text.find('\n', at) - at)) << line;
  }
  EXPECT_EQ(line_text(document, lines + 1), "");
}

TEST(TexDocument, PreambleUtf8AndCharactersAsOverTheWholeText) {
  const std::string text = large_document();
  for (const std::string& variant : std::vector<std::string>{
           text, text + "\n\xff\n", "\\documentclass{article}\nno doc\n", ""}) {
    const TexDocument document = TexDocument::of_text(variant);
    EXPECT_EQ(preamble_of(document), std::string(preamble_of(std::string_view(variant))));
    EXPECT_EQ(is_utf8(document), is_utf8(std::string_view(variant)));
    for (bool utf8 : {true, false}) {
      CharacterGatherer gatherer(utf8);
      document.scan(document.whole(), [&](std::string_view block) {
        gatherer.add(block);
        return true;
      });
      PieceCharacters whole = piece_characters(variant, utf8);
      EXPECT_EQ(gatherer.result().characters, whole.characters);
      EXPECT_EQ(gatherer.result().bytes, whole.bytes);
    }
  }
}

TEST(TexDocument, CopiesRangesIntoAnotherFile) {
  const std::string text = large_document();
  const TexDocument document = TexDocument::of_text(text);
  FileHandle out(std::tmpfile());
  ASSERT_TRUE(out);
  const int descriptor = ::fileno(out.get());
  ASSERT_TRUE(document.copy_to(descriptor, {7, 700'000}));
  ASSERT_TRUE(document.copy_to(descriptor, {0, 0}));
  ASSERT_TRUE(document.copy_to(descriptor, {text.size() - 3, 3}));
  std::string copied(700'003, '\0');
  ASSERT_EQ(::pread(descriptor, copied.data(), copied.size(), 0), 700'003);
  EXPECT_EQ(copied, text.substr(7, 700'000) + text.substr(text.size() - 3));
}

}  // namespace
}  // namespace pdf
