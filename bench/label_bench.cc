// Writing one label of three lines on the office sheet, every position in turn, into a file that
// discards its bytes.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "fixtures.h"
#include "latex/frame.h"
#include "latex/label.h"
#include "latex/text_output.h"

namespace {

// state.range(0): 1 draws the frame as well.
void BM_WriteLabel(benchmark::State& state) {
  std::FILE* sink = std::fopen("/dev/null", "wb");
  SheetType sheet = fixtures::office_sheet();
  LabelRecord label =
      fixtures::make_label({"Yamada Hanako ", "1-2-3 Sakura-cho ", "Tokyo 150-0002 "});
  const PageSize page = page_size_of(sheet);
  LabelStyle style;
  style.frame = state.range(0) == 1;
  {
    TextOutput output(sink);
    int32_t label_no = 1;
    for (auto _ : state) {
      write_label(output, sheet, page, style, label_no, label);
      label_no = label_no == 24 ? 1 : label_no + 1;
    }
    output.flush();
  }
  std::fclose(sink);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteLabel)->Arg(0)->Arg(1);

}  // namespace
