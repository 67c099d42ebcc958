// One label: the options that shape it, its text lines, and the LaTeX that draws it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "form/sheet.h"
#include "latex/frame.h"
#include "latex/text_output.h"
#include "text/encoding.h"

// Where the text lines stand in their box.
enum class Align { centre, left, right };

// What the command line asks of the run.
struct RunOptions {
  bool frame = false;  // every label gets a frame
  Align align = Align::centre;
  int16_t label_no = 1;  // the position of the first placement on the first sheet
  int16_t copies = 1;    // placements of each record; 0 or less places nothing
  bool plain = false;    // label lines are plain text, printed as typed
  Encoding encoding = Encoding::automatic;  // of plain text
};

// The text lines of the record being placed.
struct LabelRecord {
  static constexpr int16_t max_lines = 10;

  std::array<std::string, max_lines> lines{};
  std::array<long, max_lines> source_lines{};  // the data line each came from
  int16_t line_count = 0;

  std::string_view line(int index) const { return lines[index]; }

  // Stores `text`, read from data line `source_line`, as the next line; false, storing nothing,
  // when the record is full.
  bool add_line(std::string_view text, long source_line = 0) {
    if (line_count == max_lines) return false;
    source_lines[line_count] = source_line;
    lines[line_count++].assign(text);
    return true;
  }
};

// Draws `label` at position `label_no` of the open sheet.
void write_label(TextOutput& output, const SheetType& sheet, const PageSize& page,
                 const RunOptions& options, int32_t label_no, const LabelRecord& label);
