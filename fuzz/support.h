// Helpers shared by the fuzz targets: a scratch directory of the process's own, and small file
// routines for it.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace fuzz {

// A fresh directory under the temporary directory ($TMPDIR), made on first use. It is left
// behind, as libFuzzer may end the process before exit handlers run; run.sh points TMPDIR
// into a directory of its own.
inline const std::filesystem::path& scratch_dir() {
  static const std::filesystem::path path = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "gumsheet-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return std::filesystem::path(pattern);
  }();
  return path;
}

inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

inline std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Comment lines ("%" and filler) that fill one block of the text-mode reader (1 << 16 bytes)
// but for its last `tail` bytes, 1 to 256: whatever follows them is split between two blocks.
// Every line is shorter than a data line piece, so that each is a whole comment.
inline std::string block_padding(size_t tail) {
  constexpr size_t block = 1 << 16;
  std::string padding;
  size_t left = block - tail;
  auto add_line = [&](size_t length) {
    padding += '%';
    padding.append(length - 2, 'p');
    padding += '\n';
    left -= length;
  };
  while (left > 400) add_line(200);
  add_line(left / 2);
  add_line(left);
  return padding;
}

// How many leading bytes of `bytes` to put into the first block: 1 to 256. Right after the first
// CR when one comes that early and the size is even, since a CR LF split between blocks is the
// hard case; otherwise a number that varies with the bytes.
inline size_t split_point(std::string_view bytes) {
  if (bytes.empty()) return 1;
  size_t range = bytes.size() < 256 ? bytes.size() : 256;
  size_t cr = bytes.substr(0, range).find('\r');
  if (cr != std::string_view::npos && bytes.size() % 2 == 0) return cr + 1;
  return 1 + (bytes.size() + static_cast<unsigned char>(bytes[bytes.size() / 2])) % range;
}

// Stops the run with a message when an expectation of the target fails; libFuzzer keeps the
// input that did it.
[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz expectation failed: %s\n", what);
  std::abort();
}

// `bytes` behind block_padding, so that the text-mode reader splits them between two blocks
// somewhere. A byte-order mark, which the reader skips only at the very start, stays there, and
// the padding is shorter by its length.
inline std::string padded_for_blocks(std::string_view bytes, size_t tail) {
  constexpr std::string_view mark = "\xEF\xBB\xBF";
  if (!bytes.starts_with(mark)) return block_padding(tail) + std::string(bytes);
  return std::string(mark) + block_padding(tail + mark.size()) +
         std::string(bytes.substr(mark.size()));
}

}  // namespace fuzz
