// The --pdf run: the conversion, then the document typeset into a PDF.
#pragma once

#include "app/names.h"
#include "app/options.h"
#include "form/sheet.h"

// Converts as run() does, then typesets the document into the output's name with ".pdf"
// (standard output when the data is standard input).
void run_pdf(const FileNames& files, const SheetType& sheet, const FormSettings& settings,
             const CommandLine& command);
