// The --pdf run: the conversion, then the document typeset into a PDF.
#pragma once

#include <string>

#include "app/names.h"
#include "app/options.h"
#include "form/sheet.h"

// The names of the PDF and of TeX's log kept after a failure, beside the document `out_file`.
std::string pdf_file_name(const std::string& out_file);
std::string log_file_name(const std::string& out_file);

// Converts as run() does, then typesets the document into the output's name with ".pdf"
// (standard output when the data is standard input).
void run_pdf(const FileNames& files, const SheetType& sheet, const FormSettings& settings,
             const CommandLine& command);
