// --check: the form file's type lines checked, nothing converted.
#include "app/check_run.h"

#include <cstdio>
#include <string>

#include "form/check.h"
#include "form/messages.h"
#include "text/error.h"
#include "text/file_handle.h"
#include "text/text_input.h"

int check_form(const std::string& form_file, const std::vector<std::string>& types,
               const std::string& calibration) {
  FileHandle file(std::fopen(form_file.c_str(), "rb"));
  if (!file) form_file_open_error(form_file);
  TextInput input(file.get(), form_file);
  FormCheck check = check_form_file(input, form_file, types);

  std::string report;
  if (calibration != "none") report.append("calibration: ").append(calibration).append("\n");
  for (const std::string& paper : check.papers)
    report.append(form_file).append(": ").append(paper).append("\n");
  for (const Finding& finding : check.findings) {
    report.append(file_line(form_file, finding.line)).append(": ");
    report.append(finding.type).append(": ").append(finding.what).append("\n");
  }
  for (const std::string& type : check.missing) {
    report.append(form_file).append(": ").append(type).append(": no such type\n");
  }
  std::fwrite(report.data(), 1, report.size(), stdout);
  return check.findings.empty() && check.missing.empty() ? 0 : 1;
}
