// Measures how the encoding of each file of the corpus (bench/encoding_corpus.py) is decided: by
// gumsheet's rule (EncodingDetector) and, where ICU is built in, by ICU's charset detection given
// the same first steps (a byte-order mark decides, valid UTF-8 is UTF-8, then the detector's first
// match among Shift_JIS and Windows-1252 or ISO-8859-1). A file is decided right when the text read
// in the encoding chosen is the text written (an ASCII file is right in either). Prints, per kind
// of file, the share decided right and the time spent deciding; then, for each FILE, the time
// the program's decision takes on it as a run reads it (the detection pass over the open file).
//
//   gumsheet_encoding_eval CORPUS_DIR [FILE ...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "text/decoder.h"
#include "text/encoding_detector.h"
#include "text/file_encoding.h"

#ifdef GUMSHEET_WITH_ICU
#include <unicode/ucsdet.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct Tally {
  long files = 0, rule_right = 0, icu_right = 0;
  double rule_seconds = 0, icu_seconds = 0;
  long bytes = 0;
};

Encoding encoding_of(const std::string& name) {
  if (name == "utf-8") return Encoding::utf8;
  if (name == "utf-16le") return Encoding::utf16le;
  if (name == "utf-16be") return Encoding::utf16be;
  if (name == "shift_jis") return Encoding::shift_jis;
  return Encoding::windows_1252;
}

// The text of `bytes` read in `encoding`, or nothing when it cannot be read whole.
std::optional<std::string> read_as(const std::string& bytes, Encoding encoding) {
  Decoder decoder(encoding);
  std::string text;
  if (!decoder.decode(bytes, true, text)) return std::nullopt;
  return text;
}

Encoding rule(const std::string& bytes) {
  EncodingDetector detector;
  for (size_t at = 0; at < bytes.size(); at += 1 << 16) {
    detector.feed(std::string_view(bytes).substr(at, 1 << 16));
  }
  return detector.decide();
}

#ifdef GUMSHEET_WITH_ICU
Encoding icu_detection(const std::string& bytes) {
  std::string_view view = bytes;
  if (view.starts_with("\xEF\xBB\xBF")) return Encoding::utf8;
  if (view.starts_with("\xFF\xFE")) return Encoding::utf16le;
  if (view.starts_with("\xFE\xFF")) return Encoding::utf16be;
  if (utf8_error(view) == std::string_view::npos) return Encoding::utf8;
  UErrorCode status = U_ZERO_ERROR;
  UCharsetDetector* detector = ucsdet_open(&status);
  ucsdet_setText(detector, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  int32_t count = 0;
  const UCharsetMatch** matches = ucsdet_detectAll(detector, &count, &status);
  Encoding chosen = Encoding::automatic;
  for (int32_t i = 0; U_SUCCESS(status) && i < count && chosen == Encoding::automatic; ++i) {
    std::string name = ucsdet_getName(matches[i], &status);
    if (name == "Shift_JIS") chosen = Encoding::shift_jis;
    if (name == "windows-1252" || name == "ISO-8859-1") chosen = Encoding::windows_1252;
  }
  ucsdet_close(detector);
  return chosen;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: gumsheet_encoding_eval CORPUS_DIR [FILE ...]\n";
    return 2;
  }
  const std::string dir = argv[1];
  std::ifstream manifest(dir + "/manifest.tsv");
  std::map<std::string, Tally> tallies;
  std::string entry;
  while (std::getline(manifest, entry)) {
    std::istringstream fields(entry);
    std::string name, encoding_name, rows;
    std::getline(fields, name, '\t');
    std::getline(fields, encoding_name, '\t');
    std::getline(fields, rows, '\t');
    std::ifstream file(dir + "/" + name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const Encoding expected = encoding_of(encoding_name);
    const std::optional<std::string> written = read_as(bytes, expected);
    auto right = [&](Encoding chosen) {
      if (chosen == expected) return true;
      if (chosen == Encoding::automatic) return false;
      return read_as(bytes, chosen) == written;
    };
    std::string kind = name.substr(0, name.find('-'));
    if (kind == "w1252" || kind == "cp932") kind += ", " + rows + " rows";
    Tally& tally = tallies[kind];
    ++tally.files;
    tally.bytes += static_cast<long>(bytes.size());
    auto start = Clock::now();
    tally.rule_right += right(rule(bytes));
    tally.rule_seconds += std::chrono::duration<double>(Clock::now() - start).count();
#ifdef GUMSHEET_WITH_ICU
    start = Clock::now();
    tally.icu_right += right(icu_detection(bytes));
    tally.icu_seconds += std::chrono::duration<double>(Clock::now() - start).count();
#endif
  }
  std::printf("| files | count | rule: right | ICU: right | rule: MB/s | ICU: MB/s |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const auto& [kind, t] : tallies) {
    double mb = static_cast<double>(t.bytes) / 1e6;
#ifdef GUMSHEET_WITH_ICU
    std::printf("| %s | %ld | %.1f%% | %.1f%% | %.0f | %.0f |\n", kind.c_str(), t.files,
                100.0 * t.rule_right / t.files, 100.0 * t.icu_right / t.files, mb / t.rule_seconds,
                mb / t.icu_seconds);
#else
    std::printf("| %s | %ld | %.1f%% | (no ICU) | %.0f | |\n", kind.c_str(), t.files,
                100.0 * t.rule_right / t.files, mb / t.rule_seconds);
#endif
  }
  for (int i = 2; i < argc; ++i) {
    std::FILE* file = std::fopen(argv[i], "rb");
    if (file == nullptr) continue;
    double best = 1e9;
    for (int run = 0; run < 21; ++run) {
      std::rewind(file);
      FileHandle spool;
      std::FILE* stream = file;
      auto start = Clock::now();
      detect_file_encoding(stream, spool, argv[i]);
      best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::printf("%s: decided in %.2f ms\n", argv[i], best * 1e3);
    std::fclose(file);
  }
  return 0;
}
