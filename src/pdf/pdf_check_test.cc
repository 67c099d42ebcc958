#include "pdf/pdf_check.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>

#include "text/file_handle.h"

namespace pdf {
namespace {

std::string deflated(const std::string& text) {
  uLongf size = compressBound(text.size());
  std::string out(size, '\0');
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size,
                     reinterpret_cast<const Bytef*>(text.data()), text.size()),
            Z_OK);
  out.resize(size);
  return out;
}

// A PDF of `pages` pages: its page objects plain, each followed by a stream of its own, or in a
// compressed object stream (beside a compressed content stream that holds page-like text), its
// cross-reference a table or a stream.
std::string make_pdf(int pages, bool object_stream, bool xref_stream) {
  std::string pdf =
      "%PDF-1.5\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<</Type /Catalog/Pages 2 0 R>>\nendobj\n";
  std::string page_objects;
  for (int i = 0; i < pages; ++i) page_objects += "<</Type /Page/Parent 2 0 R>>\n";
  const std::string content = deflated("BT (/Type/Page) Tj ET");
  pdf += "3 0 obj\n<</Filter/FlateDecode/Length " + std::to_string(content.size()) +
         ">>\nstream\n" + content + "\nendstream\nendobj\n";
  if (object_stream) {
    const std::string packed = deflated(page_objects);
    pdf += "4 0 obj\n<</Type/ObjStm/N " + std::to_string(pages) +
           "/First 0/Filter/FlateDecode/Length " + std::to_string(packed.size()) + ">>\nstream\n" +
           packed + "\nendstream\nendobj\n";
  } else {
    for (int i = 0; i < pages; ++i) {
      pdf += "4 0 obj\n<</Type /Page/Parent 2 0 R>>\nendobj\n5 0 obj\n<</Length 10>>\nstream\n" +
             std::string(10, static_cast<char>('a' + i % 26)) + "\nendstream\nendobj\n";
    }
  }
  pdf += "2 0 obj\n<</Type/Pages/Count " + std::to_string(pages) + ">>\nendobj\n";
  const std::string offset = std::to_string(pdf.size());
  if (xref_stream) {
    pdf += "9 0 obj\n<</Type/XRef/Root 1 0 R/Size 10/Length 0>>\nstream\n\nendstream\nendobj\n";
  } else {
    pdf += "xref\n0 1\n0000000000 65535 f \ntrailer\n<</Size 10/Root 1 0 R>>\n";
  }
  return pdf + "startxref\n" + offset + "\n%%EOF\n";
}

// The fault of `pdf` read from a file, block by block.
std::string file_fault(const std::string& pdf, long pages) {
  FileHandle file(std::tmpfile());
  EXPECT_TRUE(file && std::fwrite(pdf.data(), 1, pdf.size(), file.get()) == pdf.size() &&
              std::fflush(file.get()) == 0);
  return pdf_file_fault(::fileno(file.get()), pages);
}

TEST(PdfCheck, CompletePdfsOfEveryForm) {
  for (bool object_stream : {false, true}) {
    for (bool xref_stream : {false, true}) {
      // A large PDF spans many of the blocks a file is read in.
      for (int pages : {3, 30'000}) {
        SCOPED_TRACE(std::to_string(object_stream) + std::to_string(xref_stream) + " " +
                     std::to_string(pages));
        const std::string pdf = make_pdf(pages, object_stream, xref_stream);
        const std::string more = std::to_string(pages) + " of " + std::to_string(pages + 1);
        EXPECT_EQ(count_pages(pdf), pages);
        EXPECT_EQ(pdf_fault(pdf, pages), "");
        EXPECT_EQ(pdf_fault(pdf, 0), "");
        EXPECT_EQ(pdf_fault(pdf, pages + 1), more + " pages");
        EXPECT_EQ(file_fault(pdf, pages), "");
        EXPECT_EQ(file_fault(pdf, pages + 1), more + " pages");
      }
    }
  }
}

TEST(PdfCheck, WhatMakesAPdfIncomplete) {
  const std::string pdf = make_pdf(2, true, true);
  const std::string large = make_pdf(20'000, false, false);
  const std::string offset = pdf.substr(pdf.find("startxref\n") + 10);
  const struct {
    std::string bytes;
    const char* fault;
  } cases[] = {
      {"", "no PDF header"},
      {"%!PS-Adobe" + pdf.substr(8), "no PDF header"},
      // Cut anywhere, as a full disk or a dying program leaves it.
      {pdf.substr(0, pdf.size() / 2), "no end-of-file mark"},
      {pdf.substr(0, pdf.size() - 3), "no end-of-file mark"},
      {pdf.substr(0, pdf.find("%%EOF")), "no end-of-file mark"},
      // An end that points nowhere.
      {pdf.substr(0, pdf.find("startxref")) + "%%EOF\n", "no cross-reference"},
      {pdf.substr(0, pdf.find("startxref")) + "startxref\n999999\n%%EOF\n", "no cross-reference"},
      {pdf.substr(0, pdf.find("startxref")) + "startxref\n9\n%%EOF\n", "no cross-reference"},
      // A whole end after a cut: the pages inside the cut are missing.
      {pdf.substr(0, pdf.find("4 0 obj")) + pdf.substr(pdf.find("2 0 obj")), nullptr},
      {large.substr(0, large.size() / 2), "no end-of-file mark"},
      {large.substr(0, large.find("startxref")) + "%%EOF\n" + std::string(100'000, '\n'),
       "no cross-reference"},
      {large.substr(0, large.find("4 0 obj")) + large.substr(large.find("2 0 obj")), nullptr},
  };
  for (const auto& c : cases) {
    std::string fault = pdf_fault(c.bytes, 2);
    EXPECT_EQ(file_fault(c.bytes, 2), fault) << c.bytes.size();
    if (c.fault) {
      EXPECT_EQ(fault, c.fault) << c.bytes.size();
    } else {
      EXPECT_NE(fault, "") << c.bytes.size();
    }
  }
}

}  // namespace
}  // namespace pdf
