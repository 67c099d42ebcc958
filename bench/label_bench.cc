// Writing one label of three lines on the office sheet, every position in turn, into a file that
// discards its bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "latex/latex.h"

namespace {

SheetType office_sheet() {
  SheetType sheet;
  sheet.col_gap = 2;
  sheet.col_width = 66;
  sheet.row_pitch = 34;
  sheet.cols = 3;
  sheet.rows = 8;
  sheet.box_x = 1;
  sheet.box_top = 1;
  sheet.box_width = 64;
  sheet.box_height = 30.9;
  sheet.box_pad = 2;
  sheet.text_height = 272;
  return sheet;
}

LabelRecord address() {
  LabelRecord label;
  for (std::string_view line : {"Yamada Hanako ", "1-2-3 Sakura-cho ", "Tokyo 150-0002 "}) {
    label.add_line(line);
  }
  return label;
}

// state.range(0): 1 draws the frame as well.
void BM_WriteLabel(benchmark::State& state) {
  std::FILE* sink = std::fopen("/dev/null", "wb");
  SheetType sheet = office_sheet();
  LabelRecord label = address();
  RunOptions options;
  options.frame = static_cast<int16_t>(state.range(0));
  {
    TextOutput output(sink);
    for (auto _ : state) {
      write_label(output, sheet, options, label);
      options.label_no = options.label_no == 24 ? 1 : options.label_no + 1;
    }
    output.flush();
  }
  std::fclose(sink);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteLabel)->Arg(0)->Arg(1);

}  // namespace
