// The conversion run: the data file converted into the output document.
#pragma once

#include "app/names.h"
#include "app/options.h"
#include "form/sheet.h"

// Opens the data and output files ("-": standard input and output) and converts, as the
// command line asks.
void run(const FileNames& files, const SheetType& sheet, const FormSettings& settings,
         const CommandLine& command);
