// The frame of the document: the preamble, the change from one sheet to the next, the end.
#pragma once

#include "form/calibration.h"
#include "form/sheet.h"
#include "latex/document_map.h"
#include "latex/text_output.h"

// The sizes that every sheet of the document shares, derived from the sheet type once, and the
// printer's correction of every position written.
struct PageSize {
  double text_width = 0.0;  // of the picture and the text area, before the correction
  double text_height = 0.0;
  // Moves the text area and multiplies every picture coordinate and size by the scale (the
  // picture's origin stays its lower-left corner), so that each position on the page is scaled
  // about the page's top-left corner and then moved by the offset.
  Calibration calibration;
};

PageSize page_size_of(const SheetType& sheet, const Calibration& calibration = {});

// Each writer notes what it writes in `map` when one is given; `output` then counts its lines.

// Writes the preamble and opens the first sheet. `extra_pre`, when not empty, is a line of its
// own after the form file's @pre line.
void write_preamble(TextOutput& output, const SheetType& sheet, const PageSize& page,
                    const FormSettings& settings, std::string_view extra_pre = {},
                    DocumentMap* map = nullptr);

// Closes the open sheet, starts a new page and opens the next sheet.
void write_page_break(TextOutput& output, const PageSize& page, DocumentMap* map = nullptr);

// Closes the open sheet and ends the document.
void write_trailer(TextOutput& output, DocumentMap* map = nullptr);
