// Printer calibration on the command line: the calibration in use (--printer, GUMSHEET_PRINTER,
// --offset, --scale), the calibration sheet, and --calibrate with its --save-printer.
#pragma once

#include <string>

#include "app/names.h"
#include "app/options.h"
#include "form/sheet.h"

struct CalibrationInUse {
  Calibration value;
  std::string printer;      // the printer whose line is used; empty when none
  std::string description;  // where the values come from and what they are; "none"
  bool unusable = false;    // the calibration asked for cannot be used: `description` says why
};

// The calibration the command line asks for: the line of --printer=NAME (or of the printer
// that GUMSHEET_PRINTER names), with --offset and --scale in place of its values. Refuses values
// beyond what a printer needs ("likely a misreading ").
CalibrationInUse choose_calibration(const CommandLine& command);

// The same for --help and --check, which report the calibration rather than print with it: a
// calibration that cannot be used comes back `unusable`, its description naming the problem.
CalibrationInUse describe_calibration(const CommandLine& command);

// Throws "options cannot be combined " or "option needs --calibrate " for calibration options
// given with something they do not go with.
void check_calibration_options(const CommandLine& command);

// --calibrate: writes the calibration that the readings give for `sheet` on standard output and,
// with --save-printer, stores it in the user's printers.cfg.
void run_calibrate(const SheetType& sheet, const std::string& form_file, const CommandLine& command,
                   const CalibrationInUse& in_use);

// --calibration-sheet: one calibration sheet of `sheet` into `files.out_file` (standard output
// for "-"), typeset into the PDF with --pdf.
void run_calibration_sheet(const FileNames& files, const SheetType& sheet,
                           const FormSettings& settings, const std::string& form_file,
                           const CommandLine& command, const CalibrationInUse& in_use,
                           const std::string& prog_name);
