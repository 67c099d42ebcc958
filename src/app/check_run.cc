// --check: the form file's type lines checked, nothing converted.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/app.h"
#include "form/check.h"
#include "text/error.h"

int check_form(const std::string& form_file, const std::vector<std::string>& types) {
  FileHandle file(std::fopen(form_file.c_str(), "rb"));
  if (!file) form_file_open_error(form_file);
  TextInput input(file.get(), form_file);
  std::vector<std::string> papers;
  std::vector<Finding> findings = check_form_file(input, form_file, types, papers);

  // A type asked for that the file lacks.
  std::vector<std::string> missing = types;
  std::rewind(file.get());
  TextInput again(file.get(), form_file);
  scan_type_lines(again, form_file, [&](const TypeLine& line) {
    std::erase(missing, line.sheet.name);
    return true;
  });

  std::string report;
  for (const std::string& paper : papers)
    report.append(form_file).append(": ").append(paper).append("\n");
  for (const Finding& finding : findings) {
    report.append(form_file).append(":").append(std::to_string(finding.line)).append(": ");
    report.append(finding.type).append(": ").append(finding.what).append("\n");
  }
  for (const std::string& type : missing) {
    report.append(form_file).append(": ").append(type).append(": no such type\n");
  }
  std::fwrite(report.data(), 1, report.size(), stdout);
  return findings.empty() && missing.empty() ? 0 : 1;
}
