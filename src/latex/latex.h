// The LaTeX document: its frame (preamble, sheet changes, end) and the drawing of one label.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "form/form.h"
#include "latex/text_output.h"

// What the command line asks of the run.
struct RunOptions {
  int16_t frame = 0;  // nonzero: every label gets a frame
  int16_t align = 0;  // 1 left, 2 right, anything else centred
  // The 1-based position on the current sheet that the next placement takes. Wider than 16 bits
  // only so that a position beyond every sheet (32768) can be held.
  int32_t label_no = 1;
  int16_t copies = 1;
};

// The text lines of the record being placed.
struct LabelRecord {
  static constexpr int max_lines = 10;
  static constexpr size_t line_size = 256;

  std::array<std::array<char, line_size>, max_lines> lines{};
  std::array<uint16_t, max_lines> lengths{};
  int16_t line_count = 0;

  std::string_view line(int index) const {
    return std::string_view(lines[index].data(), lengths[index]);
  }

  // Stores `text` (at most line_size - 1 bytes) as the next line; line_count must be below
  // max_lines.
  void add_line(std::string_view text) {
    std::memcpy(lines[line_count].data(), text.data(), text.size());
    lines[line_count][text.size()] = '\0';
    lengths[line_count] = static_cast<uint16_t>(text.size());
    ++line_count;
  }
};

// Computes the sheet's text_width and text_height, writes the preamble and opens the first sheet.
void write_preamble(TextOutput& output, SheetType& sheet, const FormSettings& settings);

// Closes the open sheet, starts a new page and opens the next sheet.
void write_page_break(TextOutput& output, const SheetType& sheet);

// Closes the open sheet and ends the document.
void write_trailer(TextOutput& output);

// Draws `label` at position options.label_no of the open sheet.
void write_label(TextOutput& output, const SheetType& sheet, const RunOptions& options,
                 const LabelRecord& label);
