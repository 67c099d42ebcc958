// Composing label lines from a spreadsheet export of 100,000 rows with four Mustache template
// lines (two fields on a line, a section, an inverted section), the export read beforehand.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/csv.h"
#include "data/template.h"

namespace {

void BM_RenderTemplate(benchmark::State& state) {
  std::string bytes = "First Name,Last Name,Company,Street,City,Region,Postal Code\n";
  for (int i = 0; i < 100000; ++i) {
    bytes += "Name" + std::to_string(i) + ",Last," + (i % 3 == 0 ? "Works Ltd." : "") +
             ",1 Main St,Springfield,IL,62704\n";
  }
  const CsvTable table = read_csv_table(bytes, "list.csv", 0);
  LabelTemplate lines(template_from_options(
      {"{{First Name}} {{Last Name}}", "{{#Company}}{{Company}}{{/Company}}",
       "{{^Company}}{{Street}}{{/Company}}", "{{City}}, {{Region}} {{Postal Code}}"}));
  lines.bind(table, "list.csv");
  std::vector<std::string> out;
  for (auto _ : state) {
    for (const CsvTable::Row& row : table.rows) {
      out.clear();
      lines.render(row, "list.csv", out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_RenderTemplate)->Unit(benchmark::kMillisecond);

}  // namespace
