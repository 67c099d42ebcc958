// Typesets a finished gumsheet document into a PDF, with no source map: the benchmark's way to
// the typesetting subsystem.
//
//   gumsheet_pdf [--jobs=N] [--progress] FILE.tex [OUT.pdf]
//
// OUT.pdf defaults to FILE.pdf; "-" writes the PDF to standard output.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "pdf/pdf.h"
#include "text/error.h"

int main(int argc, char** argv) {
  TypesetJob job;
  std::string tex, pdf;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.starts_with("--jobs=")) {
      job.jobs = std::stoi(arg.substr(7));
    } else if (arg == "--progress") {
      job.progress = ::isatty(2);
    } else if (tex.empty()) {
      tex = arg;
    } else {
      pdf = arg;
    }
  }
  if (tex.empty()) {
    std::fputs("usage: gumsheet_pdf [--jobs=N] [--progress] FILE.tex [OUT.pdf|-]\n", stderr);
    return 2;
  }
  std::ifstream in(tex, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "can't open %s\n", tex.c_str());
    return 1;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  job.document = bytes.str();
  job.tex_name = tex;
  job.data_name = tex;
  if (pdf.empty()) pdf = tex.substr(0, tex.rfind('.')) + ".pdf";
  job.pdf_path = pdf == "-" ? "" : pdf;
  try {
    typeset_pdf(job);
  } catch (const FatalError& error) {
    std::fputs(error.what(), stderr);
    return 1;
  }
  return 0;
}
