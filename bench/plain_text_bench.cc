// Converting one plain-text label line: ASCII, Latin with accents, UTF-8 Japanese and Shift_JIS
// Japanese, each appended to a buffer that is reused as the document's output is; and the
// JIS X 0208 test.
#include <benchmark/benchmark.h>

#include <string>

#include "latex/plain_text.h"
#include "text/decoder.h"

namespace {

// The line is read in `encoding` first, as the data reader hands it over: UTF-8.
void convert(benchmark::State& state, std::string_view bytes, Encoding encoding) {
  std::string line;
  Decoder(encoding).decode(bytes, true, line);
  std::string out;
  const TextPlace place("bench.dat", 1);
  for (auto _ : state) {
    out.clear();
    append_plain_line(out, line, true, place);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}

void BM_PlainAscii(benchmark::State& state) {
  convert(state, "Ms. Claire Dubois & Fils, 14 rue des Lilas", Encoding::utf8);
}
void BM_PlainLatin(benchmark::State& state) {
  convert(state,
          "M\xc3\xbc\xc3\x9fig GmbH, Stra\xc3\x9f"
          "e 5, \xc5\x81\xc3\xb3"
          "d\xc5\xba",
          Encoding::utf8);
}
void BM_PlainJapaneseUtf8(benchmark::State& state) {
  convert(state,
          "\xe6\x9d\xb1\xe4\xba\xac\xe9\x83\xbd\xe5\x8d\x83\xe4\xbb\xa3\xe7\x94\xb0\xe5\x8c\xba "
          "\xe9\xab\x99\xe6\xa9\x8b \xe2\x91\xa0",
          Encoding::utf8);
}
void BM_PlainJapaneseSjis(benchmark::State& state) {
  convert(state,
          "\x93\x8c\x8b\x9e\x93\x73\x90\xe7\x91\xe3\x93\x63\x8b\xe6 \xfb\xfc\x8b\xb4 \x87\x40",
          Encoding::utf8);
}
// The JIS X 0208 test over the kanji block, once every answer is remembered.
void BM_IsJisX0208(benchmark::State& state) {
  char32_t code = 0x4E00;
  for (auto _ : state) {
    benchmark::DoNotOptimize(is_jis_x0208(code));
    code = code == 0x9FFF ? 0x4E00 : code + 1;
  }
}

BENCHMARK(BM_PlainAscii);
BENCHMARK(BM_PlainLatin);
BENCHMARK(BM_PlainJapaneseUtf8);
BENCHMARK(BM_PlainJapaneseSjis);
BENCHMARK(BM_IsJisX0208);

}  // namespace
