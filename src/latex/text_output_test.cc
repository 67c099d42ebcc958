#include "latex/text_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

std::string formatted(double value) {
  char out[max_real_text];
  return std::string(out, format_real(value, out));
}

// Writes lines of every length in all the ways a writer can, many blocks' worth.
void write_lines(TextOutput& output) {
  for (int i = 0; i < 40000; ++i) {
    std::string text(static_cast<size_t>(i % 300), static_cast<char>('a' + i % 26));
    output.print("\\put(%g,%g){%s}%%", {i * 0.25, -i / 3.0, text});
    output.put_real(i * 1e-3);
    char* out = output.reserve(text.size() + max_real_text + 1);
    std::memcpy(out, text.data(), text.size());
    out = output.put_real(out + text.size(), 272.0 - i);
    *out++ = '\n';
    output.commit(out);
  }
}

TEST(TextOutput, FileGetsTheBytesThatMemoryGets) {
  std::string expected;
  {
    TextOutput output(expected);
    write_lines(output);
  }
  ASSERT_GT(expected.size(), 10u << 20);

  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    TextOutput output(file);
    write_lines(output);
    ASSERT_TRUE(output.flush());
  }
  std::string written(expected.size() + 1, '\0');
  std::rewind(file);
  written.resize(std::fread(written.data(), 1, written.size(), file));
  std::fclose(file);
  EXPECT_TRUE(written == expected);
}

// line() counts every line end, asked for at any moment: between blocks, after long texts, and
// around the page-aligned writes to a file that keep part of a block back.
TEST(TextOutput, CountsTheLinesWritten) {
  std::string long_text(100000, 'x');
  long_text[50000] = '\n';
  auto write = [&](TextOutput& output) {
    output.put("not counted\n");
    output.count_lines();
    long lines = 0;
    for (int i = 0; i < 40000; ++i) {
      if (i % 7 == 0) {
        EXPECT_EQ(output.line(), lines + 1) << i;
      }
      std::string text(static_cast<size_t>(i % 300), 'a');
      output.print("\\put(%g){%s}", {i * 0.25, text});
      char* out = output.reserve(3);
      out[0] = 'b';
      out[1] = '\n';
      output.commit(out + 2);
      lines += 2;
      if (i % 1000 == 0) {
        output.put(long_text);
        output.put('\n');
        lines += 2;
      }
    }
    EXPECT_EQ(output.line(), lines + 1);
  };
  std::string memory;
  {
    TextOutput output(memory);
    write(output);
  }
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    TextOutput output(file);
    write(output);
  }
  std::fclose(file);
}

TEST(TextOutput, RemembersRealsExactly) {
  // Far more values than the output remembers, so that they keep replacing each other, and each
  // one written again at once.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> any(-1e7, 1e7);
  std::string expected;
  std::string out;
  {
    TextOutput output(out);
    output.put_real(0.0);  // zero has the bits of a slot not used yet
    for (int i = 0; i < 20000; ++i) {
      // Random values, values that differ only in their last digits, and minus zero.
      double value = i % 3 == 0 ? any(random) : (i % 3 == 1 ? 100.0 + i * 1e-4 : -0.0);
      output.put_real(value);
      output.put(' ');
      output.put_real(value);
      output.put('\n');
      expected += formatted(value) + " " + formatted(value) + "\n";
    }
  }
  EXPECT_TRUE(out == "0" + expected);
}

TEST(TextOutput, PrintConversions) {
  std::string out;
  {
    TextOutput output(out);
    output.print("%s=%g%%", {"x", 1e6});
    output.print("100%");
    output.print("");
  }
  EXPECT_EQ(out, "x=1e+006%\n100%\n\n");
}

TEST(TextOutput, FailedWriteIsReported) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full";
  {
    TextOutput output(full);
    for (int i = 0; i < 100000; ++i) output.print("line %g", {static_cast<double>(i)});
    EXPECT_FALSE(output.flush());
  }
  std::fclose(full);
}

}  // namespace
