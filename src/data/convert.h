// The whole conversion of a data file into a document.
#pragma once

#include "form/sheet.h"
#include "latex/latex.h"
#include "text/text_input.h"

// Writes the document for the data on `input`: the preamble with the first sheet opened, every
// record in turn, the end of the document. Errors end it with a FatalError, after what was
// written so far.
void convert_document(TextInput& input, TextOutput& output, const SheetType& sheet,
                      const FormSettings& settings, const RunOptions& options);
