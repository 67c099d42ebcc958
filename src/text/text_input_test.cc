#include "text/text_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixtures.h"
#include "text/error.h"

namespace {

// Reads `bytes` with the fgets contract of the given size until the end of the data.
std::vector<std::string> pieces(const std::string& bytes, size_t size) {
  TextInput input(std::string_view(bytes), "memory");
  std::vector<std::string> out;
  std::vector<char> buffer(size, '?');
  while (size_t count = input.read_line(buffer.data(), size)) {
    out.emplace_back(buffer.data(), count);
    EXPECT_EQ(buffer[count], '\0');
  }
  return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(TextInput, TextModeTranslation) {
  EXPECT_EQ(pieces("a\r\nb\r\n", 255), (Lines{"a\n", "b\n"}));
  EXPECT_EQ(pieces("a\rb\n\r", 255), (Lines{"a\rb\n", "\r"}));  // a lone CR stays
  EXPECT_EQ(pieces("a\r\r\nb", 255), (Lines{"a\r\n", "b"}));
  EXPECT_EQ(pieces("one\ntwo\x1Athree\n", 255), (Lines{"one\n", "two"}));
  EXPECT_EQ(pieces("\x1A"
                   "after",
                   255),
            Lines{});
  EXPECT_EQ(pieces("", 255), Lines{});
  EXPECT_EQ(pieces(std::string("a\0b\n", 4), 255), (Lines{std::string("a\0b\n", 4)}));
}

TEST(TextInput, LimitCountsBytesAfterTranslation) {
  // 253 bytes plus CR LF is one read of 254 bytes.
  std::string line(253, 'x');
  EXPECT_EQ(pieces(line + "\r\n", 255), (Lines{line + "\n"}));
  // 254 bytes before the line end: the line end comes in a read of its own.
  std::string longer(254, 'y');
  EXPECT_EQ(pieces(longer + "\r\n", 255), (Lines{longer, "\n"}));
  EXPECT_EQ(pieces("abcdefg\n", 4), (Lines{"abc", "def", "g\n"}));
}

TEST(TextInput, CarriageReturnAcrossBufferRefill) {
  // The CR is the last byte of one block read from the file and the LF the first of the next.
  std::string bytes(65535, 'z');
  bytes += "\r\nend\n";
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  TextInput input(file, "tmp");
  std::string line;
  ASSERT_TRUE(input.read_line(line));
  EXPECT_EQ(line.size(), 65536u);
  EXPECT_EQ(line.back(), '\n');
  ASSERT_TRUE(input.read_line(line));
  EXPECT_EQ(line, "end\n");
  EXPECT_FALSE(input.read_line(line));
  EXPECT_EQ(line, "end\n");  // unchanged at the end
  std::fclose(file);
}

TEST(TextInput, CarriageReturnAtEveryBlockEdge) {
  // The input is read in blocks of 64 KiB: put CR LF, a lone CR and Ctrl-Z around the first edge.
  const size_t block = 1 << 16;
  const struct {
    std::string tail;
    std::string read;
  } cases[] = {
      {"\r\nb\n", "\nb\n"}, {"\rb\n", "\rb\n"}, {"\r", "\r"},         {"\r\x1A\n", "\r"},
      {"\r\r\n", "\r\n"},   {"\x1A\r\n", ""},   {"\r\n\r\n", "\n\n"}, {"\r\n\x1A\r\n", "\n"},
  };
  for (const auto& c : cases) {
    for (size_t before : {block - 2, block - 1, block, block + 1}) {
      std::string bytes = std::string(before, 'z') + c.tail;
      std::string joined;
      for (const std::string& piece : pieces(bytes, 255)) joined += piece;
      EXPECT_TRUE(joined == std::string(before, 'z') + c.read) << before << " " << c.tail;
    }
  }
}

TEST(TextInput, WholeLinesOfAnyLength) {
  std::string bytes = std::string(100000, 'w') + "\r\nlast";
  TextInput input(std::string_view(bytes), "memory");
  std::string line;
  ASSERT_TRUE(input.read_line(line));
  EXPECT_EQ(line, std::string(100000, 'w') + "\n");
  ASSERT_TRUE(input.read_line(line));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(input.read_line(line));
}

TEST(TextInput, ReadErrorIsReported) {
  std::FILE* directory = std::fopen("/", "rb");
  ASSERT_NE(directory, nullptr);
  TextInput input(directory, "/");
  char buffer[16];
  EXPECT_EQ(fixtures::error_of([&] { input.read_line(buffer, sizeof buffer); }),
            "ERROR: can't read file : /\n");
  std::fclose(directory);
}

TEST(TextInput, ByteOrderMarkAtTheVeryStartIsSkipped) {
  const std::string bom = "\xEF\xBB\xBF";
  const struct {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {bom + "#\r\nA\n", {"#\n", "A\n"}},     {bom, {}},
      {bom + bom + "x", {bom + "x"}},                                      // only the first
      {"x" + bom + "\n", {"x" + bom + "\n"}}, {"\xEF\xBB", {"\xEF\xBB"}},  // not a whole mark
      {"\xEF\xBB\xBE#", {"\xEF\xBB\xBE#"}},   {bom + "\x1A" + "after", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(pieces(c.bytes, 255), c.lines) << c.bytes;

  // From a file too, and the limit counts the bytes after it.
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::string line(253, 'b');
  std::fputs((bom + line + "\r\n").c_str(), file);
  std::rewind(file);
  TextInput input(file, "tmp");
  char buffer[255];
  ASSERT_EQ(input.read_line(buffer, sizeof buffer), 254u);
  EXPECT_EQ(std::string(buffer), line + "\n");
  std::fclose(file);
}

TEST(TextInput, LosslessModeKeepsEveryByte) {
  // Every line end reads as a line feed; a Ctrl-Z is data, unless it is the very last byte.
  const struct {
    std::string bytes;
    std::string read;
  } cases[] = {
      {"a\r\nb\rc\nd", "a\nb\nc\nd"},
      {"a\r\r\nb\r", "a\n\nb\n"},
      {"Bob,Ber\x1Alin\nAl\n", "Bob,Ber\x1Alin\nAl\n"},
      {"a\nb\n\x1A", "a\nb\n"},
      {"a\x1A\x1A", "a\x1A"},
      {"\x1A", ""},
      {"a\r\x1A", "a\n"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  const size_t block = 1 << 16;
  for (const auto& c : cases) {
    // In memory, and from a file with the tail around the edge of the first block.
    for (size_t before : {size_t{0}, block - 2, block - 1, block}) {
      std::string bytes = std::string(before, 'z') + c.bytes;
      std::FILE* file = std::tmpfile();
      ASSERT_NE(file, nullptr);
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::rewind(file);
      TextInput from_file(file, "tmp", InputMode::lossless);
      TextInput from_memory(std::string_view(bytes), "memory", InputMode::lossless);
      for (TextInput* input : {&from_file, &from_memory}) {
        std::string all;
        input->read_all(all);
        EXPECT_TRUE(all == std::string(before, 'z') + c.read) << before << " " << c.bytes;
      }
      std::fclose(file);
    }
  }
}
