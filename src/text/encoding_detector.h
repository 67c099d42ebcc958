// Deciding the encoding of a file from its bytes, fed a block at a time, so that the file can be
// read once to decide and once more to convert.
//
// A byte-order mark decides (UTF-8, UTF-16 LE or BE); a file that is valid UTF-8 is UTF-8. Any
// other file is read three ways at once, as Windows Shift_JIS (CP932), as Windows-1252 and as
// UTF-8, and each reading is scored by what it makes of the bytes outside ASCII, taken as runs
// (bytes in a row that are not ASCII, in that reading):
// - Windows-1252: a lone accented letter in a word ("Fran\xe7oise", "M\xfcller") or at its edge, a
//   lone sign or punctuation mark beside a space, a digit or a line end, scores for it; runs of
//   two or more (which CP932 text gives: "\x93\x8c\x8b\x9e" for 東京) score against it.
// - CP932: kana and kanji that run together or stand beside spaces, digits and punctuation,
//   and runs of half-width katakana, score for it; a run held between two ASCII letters (what
//   Windows-1252 text gives: 輟 for "\xe7o" in "Fran\xe7oise"), a lone half-width katakana beside a
//   letter (ﾜ for "\xdc" in "M\xdcLLER") and the user-defined area score against it, and a run
//   that runs on into a small Latin letter scores nothing. The letters of 0x80-0x9F (Š Œ Ž š œ
//   ž Ÿ), which are kanji lead bytes too, count as letters for Windows-1252 only where a capital
//   begins a word of small letters ("\x8akoda").
// - UTF-8 (only when the file has its multibyte sequences): each of them scores for it.
// A byte that a reading cannot decode at all costs it far more than any of these. The best score
// wins; a file that mixes encodings thus takes the encoding of most of its text, and the lines
// that do not fit it are errors when it is converted. Past the first 64 KiB the scoring stops once
// one reading leads by far; valid UTF-8 is then only checked for validity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/encoding.h"

class EncodingDetector {
 public:
  // Scores the next bytes of the file.
  void feed(std::string_view bytes);
  // Whether no more bytes can change the decision: the rest need not be fed.
  bool settled() const { return settled_; }
  // The encoding of the file fed so far (after its last bytes): utf8, utf16le, utf16be,
  // shift_jis or windows_1252.
  Encoding decide() const;

  // The scores of the three readings, for the benchmark that measures the rule.
  struct Scores {
    long cp932 = 0, windows_1252 = 0, utf8 = 0;
    bool utf8_valid = true;       // no byte breaks UTF-8
    bool utf8_sequences = false;  // and it has multibyte sequences
  };
  Scores scores() const;

 private:
  // What stands beside a run: a line end or the end of the data, an ASCII letter, other ASCII.
  enum class Beside : uint8_t { edge, letter, lower_letter, other };
  static Beside beside(unsigned char byte);

  void step_cp932(unsigned char byte);
  void close_cp932_run(Beside next);
  void step_1252(unsigned char byte);
  void close_1252_run(Beside next);
  void step_utf8(unsigned char byte);

  // The encoding a byte-order mark at the start names, or automatic.
  Encoding byte_order_mark() const;

  std::string head_;        // the first bytes, for the byte-order mark
  bool settled_ = false;    // nothing more can change the decision
  bool utf8_only_ = false;  // valid UTF-8 so far: only its validity is followed
  long fed_ = 0;            // bytes scored

  // CP932
  long cp932_score_ = 0;
  long cp932_bad_ = 0;
  unsigned char lead_ = 0;  // a lead byte waiting for its second byte
  int cp932_run_ = 0, cp932_run_score_ = 0, cp932_run_katakana_ = 0;
  Beside cp932_before_ = Beside::edge;
  unsigned char cp932_last_ = '\n';  // the last ASCII character of this reading

  // Windows-1252
  long w1252_score_ = 0;
  long w1252_bad_ = 0;
  int w1252_run_ = 0, w1252_run_letters_ = 0;
  unsigned char w1252_first_ = 0;
  Beside w1252_before_ = Beside::edge;

  // UTF-8
  long utf8_good_ = 0, utf8_bad_ = 0;
  int utf8_left_ = 0;                                 // continuation bytes still expected
  unsigned char utf8_low_ = 0x80, utf8_high_ = 0xBF;  // the range of the next one

  unsigned char last_ascii_ = '\n';
};
