// Record sequencing: records read from the data and placed on the sheets, position after
// position, with copies, fills and sheet changes.
#pragma once

#include <cstdint>

#include "data/reader.h"
#include "form/sheet.h"
#include "latex/latex.h"

class RecordLoop {
 public:
  // Places on `output`, which holds an open sheet; the first placement takes options.label_no.
  RecordLoop(TextOutput& output, const SheetType& sheet, const PageSize& page,
             const RunOptions& options)
      : output_(output),
        sheet_(sheet),
        page_(page),
        options_(options),
        label_no_(options.label_no) {}

  // Reads the next record and places it: at its position or the running one, options.copies
  // times, or on the rest of the sheet for a fill header. False at the end of the data.
  bool process_record(DataReader& reader);

  // Places `label` at the running position: on the rest of the sheet when `fill`, else
  // options.copies times. `record_follows` tells whether another record comes after it, which
  // decides whether a full sheet is followed by a new one.
  void place_record(const LabelRecord& label, bool fill, bool record_follows);

  // The position the next placement takes. Past the last position of every sheet (32768) after a
  // header beyond the 16-bit range.
  int32_t label_no() const { return label_no_; }

 private:
  TextOutput& output_;
  const SheetType& sheet_;
  const PageSize& page_;
  const RunOptions& options_;
  int32_t label_no_;
  LabelRecord label_;
};
