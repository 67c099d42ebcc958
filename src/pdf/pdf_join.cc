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

}  // namespace

int join_pdf_files(int ready, const std::vector<std::string>& files, const std::string& out) {
  try {
    QPDF joined;
    joined.emptyPDF();
    // The sources stay open until the end: the pages' streams are read from them as they are
    // written.
    std::vector<std::unique_ptr<QPDF>> sources;
    std::vector<std::vector<QPDFObjectHandle>> pages;
    // Files are taken in in their order, whatever the order they are ready in: the objects
    // copied are numbered as they come, and the same pages must give the same file.
    std::vector<bool> complete(files.size(), false);
    auto take_in_ready = [&] {
      for (size_t next = sources.size(); next < files.size() && complete[next]; ++next) {
        sources.push_back(std::make_unique<QPDF>());
        sources.back()->processFile(files[next].c_str());
        QPDFPageDocumentHelper source_pages(*sources.back());
        // A page takes its size and resources with it, not from the source's page tree.
        source_pages.pushInheritedAttributesToPage();
        pages.emplace_back();
        for (QPDFPageObjectHelper& page : source_pages.getAllPages()) {
          pages.back().push_back(joined.copyForeignObject(page.getObjectHandle()));
        }
      }
    };
    for (uint32_t number; read_ready(ready, number);) {
      if (number < files.size()) complete[number] = true;
      take_in_ready();
    }
    if (sources.size() < files.size()) {
      std::fprintf(stderr, "%s: never completed\n", files[sources.size()].c_str());
      return 1;
    }
    QPDFPageDocumentHelper joined_pages(joined);
    for (std::vector<QPDFObjectHandle>& file_pages : pages) {
      for (QPDFObjectHandle& page : file_pages)
        joined_pages.addPage(QPDFPageObjectHelper(page), false);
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
