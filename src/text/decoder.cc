/*
 * Turns a file's bytes, block by block, into UTF-8 and keeps the place of the first bytes that
 * cannot be read. decode() puts the bytes carried over from the last block in front, lets begin()
 * settle the mark and byte order once, then converts as far as it can, by checking and copying
 * UTF-8 or through a Converter. pass() counts what was taken since the last line break. The rest
 * is either carried to the next block or becomes the DecodeStop that decode_error() reports.
 */
#include "text/decoder.h"

#include <cstdio>

#include "text/error.h"
#include "text/messages.h"

namespace {

constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16le_mark = "\xFF\xFE";
constexpr std::string_view utf16be_mark = "\xFE\xFF";

bool is_utf16(Encoding encoding) {
  return encoding == Encoding::utf16 || encoding == Encoding::utf16le ||
         encoding == Encoding::utf16be;
}

// Whether `tail`, where UTF-8 stops being valid, is only the start of a sequence that the end
// of the block cuts off.
bool cut_off_utf8(std::string_view tail) {
  auto lead = static_cast<unsigned char>(tail[0]);
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  // A byte that cannot lead has length 0 and so ends here as an error. E6 97 has length 3 but two
  // bytes, so it goes on to the check of its continuation bytes.
  if (tail.size() >= length) return false;
  for (size_t i = 1; i < tail.size(); ++i) {
    if ((static_cast<unsigned char>(tail[i]) & 0xC0) != 0x80) return false;
  }
  return true;
}

// The byte order of UTF-16 without a mark: ASCII text has its zero bytes second (little-endian)
// or first (big-endian).
Encoding utf16_order(std::string_view data) {
  size_t zeros[2] = {0, 0};
  // Even offsets count in zeros[0], odd ones in zeros[1]: 00 61 00 62 gives 2 and 0, hence
  // big-endian. A tie, as in text without zero bytes, gives little-endian.
  for (size_t i = 0; i < data.size() && i < 4096; ++i) zeros[i % 2] += data[i] == '\0';
  return zeros[0] > zeros[1] ? Encoding::utf16be : Encoding::utf16le;
}

const char* iconv_name(Encoding encoding) {
  switch (encoding) {
    case Encoding::utf16le:
      return "UTF-16LE";
    case Encoding::utf16be:
      return "UTF-16BE";
    case Encoding::shift_jis:
      return "CP932";
    case Encoding::windows_1252:
      return "WINDOWS-1252";
    default:
      return nullptr;
  }
}

}  // namespace

Decoder::Decoder(Encoding encoding) : encoding_(encoding) {}

void Decoder::begin(std::string_view& data) {
  at_start_ = false;
  if (encoding_ == Encoding::utf8 && data.starts_with(utf8_mark)) {
    data.remove_prefix(utf8_mark.size());
  } else if (is_utf16(encoding_)) {
    // A named byte order accepts its own mark alone; the opposite mark stays in the data.
    if (encoding_ != Encoding::utf16be && data.starts_with(utf16le_mark)) {
      encoding_ = Encoding::utf16le;
      data.remove_prefix(utf16le_mark.size());
    } else if (encoding_ != Encoding::utf16le && data.starts_with(utf16be_mark)) {
      encoding_ = Encoding::utf16be;
      data.remove_prefix(utf16be_mark.size());
    } else if (encoding_ == Encoding::utf16) {
      encoding_ = utf16_order(data);
    }
  }
  // UTF-8 has no name here, so converter_ stays null, which decode() takes as the sign to check
  // and copy.
  if (const char* name = iconv_name(encoding_)) {
    converter_ = std::make_unique<Converter>("UTF-8", name);
  }
}

void Decoder::pass(std::string_view taken) {
  if (is_utf16(encoding_)) {
    // The offset of the low byte within a code unit; the high byte is at 1 - low.
    const size_t low = encoding_ == Encoding::utf16le ? 0 : 1;
    // Goes back by whole code units from the end, so that a 0x0A byte that is half of another
    // character is not taken for a line break. This needs `taken` to begin on a unit boundary.
    for (size_t at = taken.size() & ~size_t{1}; at >= 2; at -= 2) {
      char unit_low = taken[at - 2 + low];
      char unit_high = taken[at - 1 - low];
      if (unit_high == '\0' && (unit_low == '\n' || unit_low == '\r')) {
        since_break_ = taken.size() - at;
        return;
      }
    }
    since_break_ += taken.size();
    return;
  }
  size_t last = taken.find_last_of("\r\n");
  since_break_ =
      last == std::string_view::npos ? since_break_ + taken.size() : taken.size() - last - 1;
}

bool Decoder::decode(std::string_view in, bool last, std::string& out) {
  if (stop_) return false;
  std::string joined;
  std::string_view data = in;
  if (!carry_.empty()) {
    // `data` becomes a view into `joined`, which therefore has to live until the end of the call.
    joined = carry_;
    joined.append(in);
    data = joined;
    carry_.clear();
  }
  if (at_start_) {
    if (data.size() < utf8_mark.size() && !last) {
      carry_.assign(data);  // too few bytes yet to tell a byte-order mark
      return true;
    }
    begin(data);
  }
  size_t taken = data.size();
  bool cut_off = false;
  if (converter_ == nullptr) {
    taken = utf8_error(data);
    if (taken == std::string_view::npos) {
      taken = data.size();
    } else {
      cut_off = cut_off_utf8(data.substr(taken));
    }
    out.append(data.substr(0, taken));
  } else {
    taken = converter_->convert_some(data, out, cut_off);
  }
  // Must come before the stop is recorded, since since_break_ is then the offset of the first bad
  // byte in its line.
  pass(data.substr(0, taken));
  if (taken == data.size()) return true;
  // In the last block a cut-off sequence has nothing more to wait for and becomes an error.
  if (cut_off && !last) {
    carry_.assign(data.substr(taken));
    return true;
  }
  size_t unit = is_utf16(encoding_) ? 2 : 1;
  // substr() gives one byte when a UTF-16 file ends in half a code unit.
  stop_ = DecodeStop{since_break_, std::string(data.substr(taken, unit))};
  return false;
}

void decode_error(const DecodeStop& stop, Encoding encoding, const TextPlace& place) {
  std::string where = describe(place);
  where.append(": byte ").append(std::to_string(stop.line_offset + 1)).append(" (");
  for (size_t i = 0; i < stop.bytes.size(); ++i) {
    // The longest piece, a space and 0xDC for example, is five characters and the terminating
    // zero.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%s0x%02X", i > 0 ? " " : "",
                  static_cast<unsigned char>(stop.bytes[i]));
    where.append(hex);
  }
  where.append(")");
  std::string_view message = encoding == Encoding::shift_jis      ? msg::not_sjis
                             : encoding == Encoding::windows_1252 ? msg::not_windows_1252
                             : is_utf16(encoding)                 ? msg::not_utf16
                                                                  : msg::not_utf8;
  fatal(message, where);
}
