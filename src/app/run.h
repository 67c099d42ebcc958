// The conversion run: the data file converted into the output document.
#pragma once

#include <string_view>

#include "app/names.h"
#include "app/options.h"
#include "form/sheet.h"

// Opens the data and output files ("-": standard input and output) and converts, as the
// command line asks.
void run(const FileNames& files, const SheetType& sheet, const FormSettings& settings,
         const CommandLine& command);

// "WARNING: no label in NAME" on standard error when a run placed no label, in every mode but
// the classic one (LaTeX lines without --pdf), whose standard error stays as it always was.
void warn_if_no_label(long placed, std::string_view data_name, const CommandLine& command);
