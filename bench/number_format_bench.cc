// Writing one real as the document does: formatted afresh, remembered by the output stream, and
// the C library's "%g" for comparison.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "latex/number_format.h"
#include "latex/text_output.h"

namespace {

// The numbers of a label on the office sheet: coordinates, box sizes, a line height, and a few
// that take the exponent form.
constexpr double values[] = {69.0,
                             206.1,
                             226.03333333333333,
                             8.966666666666667,
                             64.0,
                             30.9,
                             137.0,
                             -12.899999999999999,
                             1.4e-14,
                             1234567.0,
                             0.00002,
                             272.0,
                             217.06666666666666,
                             0.5,
                             -17.4,
                             99.1};
constexpr size_t value_count = sizeof values / sizeof values[0];

void BM_FormatReal(benchmark::State& state) {
  char out[max_real_text];
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(format_real(values[i], out));
    benchmark::ClobberMemory();
    i = i + 1 == value_count ? 0 : i + 1;
  }
}
BENCHMARK(BM_FormatReal);

// The output stream remembers the text of the reals it wrote: a document repeats a few dozen.
void BM_PutReal(benchmark::State& state) {
  std::FILE* sink = std::fopen("/dev/null", "wb");
  {
    TextOutput output(sink);
    size_t i = 0;
    for (auto _ : state) {
      output.put_real(values[i]);
      i = i + 1 == value_count ? 0 : i + 1;
    }
    output.flush();
  }
  std::fclose(sink);
}
BENCHMARK(BM_PutReal);

void BM_SnprintfG(benchmark::State& state) {
  char out[64];
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(out, sizeof out, "%g", values[i]));
    benchmark::ClobberMemory();
    i = i + 1 == value_count ? 0 : i + 1;
  }
}
BENCHMARK(BM_SnprintfG);

}  // namespace
