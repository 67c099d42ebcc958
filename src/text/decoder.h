// The decoding of a file into UTF-8, a block of bytes at a time, in the encoding chosen for the
// whole file. Line breaks pass as they are, so that the text has the file's lines.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "text/converter.h"
#include "text/encoding.h"
#include "text/place.h"

// Where the decoding stopped: the first bytes that cannot be read in the file's encoding.
struct DecodeStop {
  size_t line_offset = 0;  // of the first of them in its line, 0-based; a byte-order mark apart
  std::string bytes;       // one byte, or the two of a UTF-16 code unit
};

class Decoder {
 public:
  // `encoding` is any but automatic.
  explicit Decoder(Encoding encoding);

  // Decodes the next bytes of the file, `in`, appending their UTF-8 to `out`; `last` tells that
  // no more follow. A byte-order mark that begins the file is dropped (for utf16 it also gives
  // the byte order; without one, the order the zero bytes of ASCII text show, else little-
  // endian). A sequence cut off by the end of `in` waits for the next bytes. Returns false at
  // the first bytes that cannot be read, and keeps stop(); `out` then ends with the text before
  // them. Once stopped, decodes nothing more.
  bool decode(std::string_view in, bool last, std::string& out);

  const std::optional<DecodeStop>& stop() const { return stop_; }
  // The encoding; utf16 is resolved to its byte order by the first bytes.
  Encoding encoding() const { return encoding_; }

 private:
  // Drops the byte-order mark from the start of the file and settles the byte order.
  void begin(std::string_view& data);
  // Moves the count of bytes since the last line break past `taken`.
  void pass(std::string_view taken);

  Encoding encoding_;
  std::unique_ptr<Converter> converter_;
  std::string carry_;  // the start of a sequence cut off by the end of the last block
  bool at_start_ = true;
  size_t since_break_ = 0;
  std::optional<DecodeStop> stop_;
};

// Throws "not Shift_JIS : k.csv:3: column 2: byte 9 (0x81)" for the bytes at `stop`, in the
// line (and field) `place`; UTF-16 shows the two bytes of the code unit.
[[noreturn]] void decode_error(const DecodeStop& stop, Encoding encoding, const TextPlace& place);
