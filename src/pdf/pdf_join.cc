#include "pdf/pdf_join.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace pdf {

namespace {

// The next file number from `ready`; false at its end.
bool read_ready(int ready, uint32_t& number) {
  size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&number);
  while (got < sizeof number) {
    ssize_t n = ::read(ready, bytes + got, sizeof number - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

// One file to be joined, read as soon as it is complete: every object parsed, its pages each
// with their size and resources.
struct Source {
  std::unique_ptr<QPDF> pdf;
  std::vector<QPDFPageObjectHelper> pages;
  std::vector<QPDFObjectHandle> copied;  // its pages in the joined file, once taken in
};

Source read_source(const std::string& file) {
  Source source;
  source.pdf = std::make_unique<QPDF>();
  source.pdf->processFile(file.c_str());
  QPDFPageDocumentHelper pages(*source.pdf);
  // A page takes its size and resources with it, not from the source's page tree.
  pages.pushInheritedAttributesToPage();
  source.pages = pages.getAllPages();
  source.pdf->getAllObjects();
  return source;
}

}  // namespace

int join_pdf_files(int ready, const std::vector<std::string>& files, const std::string& out) {
  try {
    QPDF joined;
    joined.emptyPDF();
    // The sources stay open until the end: the pages' streams are read from them as they are
    // written.
    std::vector<Source> sources(files.size());
    // Each file is read as soon as it is complete, but taken in only after those before it: the
    // objects copied are numbered as they come, and the same pages must give the same file.
    size_t taken = 0;
    for (uint32_t number; read_ready(ready, number);) {
      if (number >= files.size() || sources[number].pdf) continue;
      sources[number] = read_source(files[number]);
      for (; taken < files.size() && sources[taken].pdf; ++taken) {
        for (QPDFPageObjectHelper& page : sources[taken].pages) {
          sources[taken].copied.push_back(joined.copyForeignObject(page.getObjectHandle()));
        }
      }
    }
    if (taken < files.size()) {
      std::fprintf(stderr, "%s: never completed\n", files[taken].c_str());
      return 1;
    }
    QPDFPageDocumentHelper joined_pages(joined);
    for (Source& source : sources) {
      for (QPDFObjectHandle& page : source.copied) {
        joined_pages.addPage(QPDFPageObjectHelper(page), false);
      }
    }
    QPDFWriter writer(joined, out.c_str());
    writer.setObjectStreamMode(qpdf_o_generate);
    // The same pages give the same file.
    writer.setDeterministicID(true);
    writer.write();
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}

}  // namespace pdf
