#include "pdf/pdf_check.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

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

// A PDF of `pages` pages: its page objects plain or in a compressed object stream (beside a
// compressed content stream that holds page-like text), its cross-reference a table or a stream.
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
    pdf += "4 0 obj\n" + page_objects + "endobj\n";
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

TEST(PdfCheck, CompletePdfsOfEveryForm) {
  for (bool object_stream : {false, true}) {
    for (bool xref_stream : {false, true}) {
      SCOPED_TRACE(std::to_string(object_stream) + std::to_string(xref_stream));
      const std::string pdf = make_pdf(3, object_stream, xref_stream);
      EXPECT_EQ(count_pages(pdf), 3);
      EXPECT_EQ(pdf_fault(pdf, 3), "");
      EXPECT_EQ(pdf_fault(pdf, 0), "");
      EXPECT_EQ(pdf_fault(pdf, 4), "3 of 4 pages");
    }
  }
}

TEST(PdfCheck, WhatMakesAPdfIncomplete) {
  const std::string pdf = make_pdf(2, true, true);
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
  };
  for (const auto& c : cases) {
    std::string fault = pdf_fault(c.bytes, 2);
    if (c.fault) {
      EXPECT_EQ(fault, c.fault) << c.bytes.size();
    } else {
      EXPECT_NE(fault, "") << c.bytes.size();
    }
  }
}

}  // namespace
}  // namespace pdf
