#include "text/encoding_detector.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "text/converter.h"

namespace {

// Points per character of a run, and for a byte that a reading cannot decode.
constexpr int kanji_points = 4;        // a character of JIS X 0208
constexpr int extension_points = 3;    // NEC and IBM extensions: 髙 﨑 ①
constexpr int user_area_points = -12;  // CP932's user-defined area: never in an export
constexpr int katakana_points = 3;     // half-width katakana, in a run of two or more
constexpr int walled_points = -6;      // a CP932 run between two ASCII letters
constexpr int lone_katakana_points = -4;
constexpr int letter_points = 6;  // a lone Windows-1252 letter beside an ASCII letter
constexpr int sign_points = 2;
constexpr int run_points = -4;   // a Windows-1252 run of three or more, or two that are not letters
constexpr int utf8_points = 15;  // a multibyte sequence: rare by chance in the others
constexpr int bad_points = -40;

// After this many bytes, the scoring goes on only while it may still change the decision: while
// the best reading leads by less than `decisive_lead`; in valid UTF-8, only its validity is
// followed, and the scoring resumes where it breaks.
constexpr long sample_bytes = 1 << 16;
constexpr long decisive_lead = 50 * -bad_points;

constexpr bool is_sjis_lead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

constexpr bool is_sjis_trail(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

constexpr bool is_half_width_katakana(unsigned char byte) {
  return byte >= 0xA1 && byte <= 0xDF;
}

// Whether CP932 has a character for the two bytes. Remembered per code.
bool is_cp932_pair(unsigned char lead, unsigned char trail) {
  static Converter cp932("UTF-8", "CP932");
  static std::array<uint8_t, 0x10000> known{};  // 0: not asked yet, 1: no, 2: yes
  uint8_t& answer = known[lead << 8 | trail];
  if (answer == 0) {
    const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char out[8];
    size_t stop;
    answer = cp932.convert(std::string_view(bytes, 2), out, sizeof out, stop) < 0 ? 1 : 2;
  }
  return answer == 2;
}

int cp932_points(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF9) return user_area_points;
  if (lead == 0x87 || lead == 0xED || lead == 0xEE || lead >= 0xFA) return extension_points;
  return kanji_points;
}

constexpr bool is_1252_undefined(unsigned char byte) {
  return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

constexpr bool is_1252_lower(unsigned char byte) {
  return byte >= 0xDF && byte != 0xF7;
}

constexpr bool is_1252_upper(unsigned char byte) {
  return byte >= 0xC0 && byte <= 0xDE && byte != 0xD7;
}

// The letters of 0x80-0x9F (Š Œ Ž š œ ž Ÿ): rare in Western European text, and the lead bytes
// of common kanji, whose second byte is often an ASCII letter.
constexpr bool is_1252_rare_letter(unsigned char byte) {
  return byte == 0x8A || byte == 0x8C || byte == 0x8E || byte == 0x9A || byte == 0x9C ||
         byte == 0x9E || byte == 0x9F;
}

constexpr bool is_1252_quote(unsigned char byte) {
  return byte == 0x91 || byte == 0x92;
}

}  // namespace

EncodingDetector::Beside EncodingDetector::beside(unsigned char byte) {
  if (byte >= 'a' && byte <= 'z') return Beside::lower_letter;
  if (byte >= 'A' && byte <= 'Z') return Beside::letter;
  if (byte == '\n' || byte == '\r') return Beside::edge;
  return Beside::other;
}

namespace {
constexpr bool is_letter(auto beside) {
  return beside == decltype(beside)::letter || beside == decltype(beside)::lower_letter;
}
}  // namespace

void EncodingDetector::feed(std::string_view bytes) {
  if (head_.size() < 3) {
    head_.append(bytes.substr(0, 3 - head_.size()));
    if (byte_order_mark() != Encoding::automatic) settled_ = true;
  }
  if (settled_) return;
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = at + bytes.size();
  if (utf8_only_) {
    const auto* sequence = at;  // where the UTF-8 sequence being read began
    for (; at < end; ++at) {
      if (utf8_left_ == 0) {
        if (*at < 0x80) continue;
        sequence = at;
      }
      step_utf8(*at);
      if (utf8_bad_ > 0) {
        // Every reading is scored again from the start of the broken sequence, UTF-8 too.
        utf8_bad_ = 0;
        utf8_left_ = 0;
        utf8_low_ = 0x80;
        utf8_high_ = 0xBF;
        at = sequence;
        unsigned char before = at > reinterpret_cast<const unsigned char*>(bytes.data())
                                   ? at[-1]
                                   : static_cast<unsigned char>(' ');
        last_ascii_ = cp932_last_ = before < 0x80 ? before : ' ';
        utf8_only_ = false;
        break;
      }
    }
  }
  fed_ += end - at;
  while (at < end) {
    if (lead_ == 0 && cp932_run_ == 0 && w1252_run_ == 0 && utf8_left_ == 0) {
      // ASCII passes in bulk while no reading has a run or a sequence open.
      const auto* from = at;
      for (uint64_t word; end - at >= 8; at += 8) {
        std::memcpy(&word, at, 8);
        if ((word & 0x8080808080808080ull) != 0) break;
      }
      while (at < end && *at < 0x80) ++at;
      if (at > from) last_ascii_ = cp932_last_ = at[-1];
      if (at == end) break;
    }
    unsigned char byte = *at++;
    step_cp932(byte);
    step_1252(byte);
    step_utf8(byte);
    if (byte < 0x80) last_ascii_ = byte;
  }
  if (fed_ >= sample_bytes) {
    Scores s = scores();
    if (s.utf8_valid) {
      if (!utf8_only_) {
        utf8_only_ = true;
        lead_ = 0;
        close_cp932_run(Beside::other);
        close_1252_run(Beside::other);
      }
    } else {
      long best = std::max({s.cp932, s.windows_1252, s.utf8_sequences ? s.utf8 : s.cp932});
      long second = s.cp932 + s.windows_1252 + (s.utf8_sequences ? s.utf8 : s.cp932) - best -
                    std::min({s.cp932, s.windows_1252, s.utf8_sequences ? s.utf8 : s.cp932});
      if (best - second >= decisive_lead) settled_ = true;
    }
  }
}

Encoding EncodingDetector::byte_order_mark() const {
  std::string_view head = head_;
  if (head.starts_with("\xEF\xBB\xBF")) return Encoding::utf8;
  if (head.starts_with("\xFF\xFE")) return Encoding::utf16le;
  if (head.starts_with("\xFE\xFF")) return Encoding::utf16be;
  return Encoding::automatic;
}

void EncodingDetector::step_cp932(unsigned char byte) {
  if (lead_ != 0) {
    unsigned char lead = lead_;
    lead_ = 0;
    if (is_sjis_trail(byte) && is_cp932_pair(lead, byte)) {
      if (cp932_run_ == 0) cp932_before_ = beside(cp932_last_);
      ++cp932_run_;
      cp932_run_score_ += cp932_points(lead);
      return;
    }
    ++cp932_bad_;
    close_cp932_run(Beside::other);
  }
  if (byte < 0x80) {
    close_cp932_run(beside(byte));
    cp932_last_ = byte;
  } else if (is_half_width_katakana(byte)) {
    if (cp932_run_ == 0) cp932_before_ = beside(cp932_last_);
    ++cp932_run_;
    ++cp932_run_katakana_;
  } else if (is_sjis_lead(byte)) {
    lead_ = byte;
  } else {
    ++cp932_bad_;
    close_cp932_run(Beside::other);
    cp932_last_ = ' ';
  }
}

void EncodingDetector::close_cp932_run(Beside next) {
  if (cp932_run_ == 0) return;
  if (is_letter(cp932_before_) && is_letter(next)) {
    cp932_score_ += walled_points * cp932_run_;
  } else if (cp932_run_ == 1 && cp932_run_katakana_ == 1 &&
             (is_letter(cp932_before_) || is_letter(next))) {
    cp932_score_ += lone_katakana_points;
  } else if (next == Beside::lower_letter) {
    // Japanese text does not run on into small Latin letters; Windows-1252 text read as CP932 does.
  } else {
    cp932_score_ +=
        cp932_run_score_ + (cp932_run_ >= 2 ? katakana_points * cp932_run_katakana_ : 0);
  }
  cp932_run_ = cp932_run_score_ = cp932_run_katakana_ = 0;
}

void EncodingDetector::step_1252(unsigned char byte) {
  if (byte < 0x80) {
    close_1252_run(beside(byte));
  } else if (is_1252_undefined(byte)) {
    ++w1252_bad_;
    close_1252_run(Beside::other);
  } else {
    if (w1252_run_ == 0) {
      w1252_before_ = beside(last_ascii_);
      w1252_first_ = byte;
    }
    ++w1252_run_;
    w1252_run_letters_ += is_1252_lower(byte) || is_1252_upper(byte) || is_1252_rare_letter(byte);
  }
}

void EncodingDetector::close_1252_run(Beside next) {
  if (w1252_run_ == 0) return;
  const bool letter_beside = is_letter(w1252_before_) || is_letter(next);
  if (w1252_run_ == 1) {
    unsigned char byte = w1252_first_;
    if (is_1252_lower(byte)) {
      w1252_score_ += letter_beside ? letter_points : 1;
    } else if (is_1252_upper(byte)) {
      // A capital after a small letter ("a\xc4b") is no word's spelling.
      w1252_score_ += w1252_before_ == Beside::lower_letter ? -2
                      : letter_beside                       ? letter_points
                                                            : 0;
    } else if (is_1252_rare_letter(byte)) {
      // A capital that begins a word of small letters ("\x8akoda") is the one likely spelling;
      // a kanji's second byte is as often a capital.
      bool capital = byte == 0x8A || byte == 0x8C || byte == 0x8E || byte == 0x9F;
      w1252_score_ += capital && next == Beside::lower_letter ? letter_points
                      : letter_beside                         ? sign_points
                                                              : 0;
    } else if (is_1252_quote(byte)) {
      w1252_score_ += sign_points;  // an apostrophe between letters, or a quote beside a space
    } else {
      bool walled = is_letter(w1252_before_) && is_letter(next);
      w1252_score_ += walled ? -sign_points : sign_points;
    }
  } else if (w1252_run_ == 2 && w1252_run_letters_ == 2 && letter_beside) {
    w1252_score_ += sign_points * 2;
  } else {
    w1252_score_ += run_points * w1252_run_;
  }
  w1252_run_ = w1252_run_letters_ = 0;
}

void EncodingDetector::step_utf8(unsigned char byte) {
  if (utf8_left_ > 0) {
    if (byte >= utf8_low_ && byte <= utf8_high_) {
      utf8_low_ = 0x80;
      utf8_high_ = 0xBF;
      if (--utf8_left_ == 0) ++utf8_good_;
      return;
    }
    ++utf8_bad_;
    utf8_left_ = 0;
    utf8_low_ = 0x80;
    utf8_high_ = 0xBF;
  }
  if (byte < 0x80) return;
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8_left_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8_left_ = 2;
    if (byte == 0xE0) utf8_low_ = 0xA0;
    if (byte == 0xED) utf8_high_ = 0x9F;  // no surrogates
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8_left_ = 3;
    if (byte == 0xF0) utf8_low_ = 0x90;
    if (byte == 0xF4) utf8_high_ = 0x8F;
  } else {
    ++utf8_bad_;
  }
}

EncodingDetector::Scores EncodingDetector::scores() const {
  EncodingDetector end = *this;
  if (end.lead_ != 0) ++end.cp932_bad_;
  end.close_cp932_run(Beside::edge);
  end.close_1252_run(Beside::edge);
  if (end.utf8_left_ > 0) ++end.utf8_bad_;
  Scores scores;
  scores.cp932 = end.cp932_score_ + bad_points * end.cp932_bad_;
  scores.windows_1252 = end.w1252_score_ + bad_points * end.w1252_bad_;
  scores.utf8 = utf8_points * end.utf8_good_ + bad_points * end.utf8_bad_;
  scores.utf8_valid = end.utf8_bad_ == 0;
  scores.utf8_sequences = end.utf8_good_ > 0;
  return scores;
}

Encoding EncodingDetector::decide() const {
  if (Encoding mark = byte_order_mark(); mark != Encoding::automatic) return mark;
  Scores s = scores();
  if (s.utf8_valid) return Encoding::utf8;
  if (s.utf8_sequences && s.utf8 >= s.windows_1252 && s.utf8 >= s.cp932) return Encoding::utf8;
  return s.cp932 > s.windows_1252 ? Encoding::shift_jis : Encoding::windows_1252;
}
