// The user's file of printer calibrations, ${XDG_CONFIG_HOME:-$HOME/.config}/gumsheet/printers.cfg:
// one printer a line, "NAME offset=X,Y scale=SX,SY # comment"; blank lines and lines that begin
// with "#" are comments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "form/calibration.h"

inline constexpr std::string_view printers_file_name = "printers.cfg";

struct Printer {
  std::string name;
  Calibration calibration;
  long line = 0;  // in the file, from 1
};

// Where the file is; empty when there is no home directory to put it in.
std::string printers_file_path();

// A printer's name: at least one byte, none of them white space, a control byte, "#", "=" or ",".
bool is_printer_name(std::string_view name);

// A real as the document writes it.
std::string real_text(double value);

// "X,Y" with both reals as the document writes them.
std::string real_pair(double first, double second);

// "offset=X,Y scale=SX,SY", as a printer line holds it.
std::string calibration_fields(const Calibration& calibration);

// The printers of `text`, the contents of the file `path`. Throws "malformed printer line " with
// PATH:LINE for a line that is neither blank, a comment nor a printer line.
std::vector<Printer> parse_printers(std::string_view text, const std::string& path);

// Printer `name` of the file `path`; "unknown printer " lists the names the file holds.
Printer find_printer(const std::string& name, const std::string& path);

// `text` with the first line of printer `name` replaced by `line` (which ends in "\n"), every
// other line as it was; without such a line, `line` is added at the end.
std::string with_printer_line(std::string_view text, const std::string& path,
                              const std::string& name, const std::string& line);

// Stores `calibration` as printer `name` in the file `path`, `comment` after it on its line. The
// file is replaced at once (a new file beside it, synced, renamed over it): on any failure the
// old one is left as it was.
void save_printer(const std::string& path, const std::string& name, const Calibration& calibration,
                  std::string_view comment);
