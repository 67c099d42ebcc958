// One label: the LaTeX that draws its text lines in their box.
#pragma once

#include <cstdint>

#include "form/sheet.h"
#include "latex/document_map.h"
#include "latex/frame.h"
#include "latex/label_record.h"
#include "latex/text_output.h"

// Where the text lines stand in their box.
enum class Align { centre, left, right };

// How every label of the run is drawn.
struct LabelStyle {
  bool frame = false;  // a frame around the box
  Align align = Align::centre;
};

// Draws `label` at position `label_no` of the open sheet. With `map`, notes each text line there
// with its data line (label.source_lines); `output` then counts its lines.
void write_label(TextOutput& output, const SheetType& sheet, const PageSize& page,
                 const LabelStyle& style, int32_t label_no, const LabelRecord& label,
                 DocumentMap* map = nullptr);
