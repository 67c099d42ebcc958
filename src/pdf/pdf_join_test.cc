#include "pdf/pdf_join.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>
#include <vector>

namespace pdf {
namespace {

namespace fs = std::filesystem;

class PdfJoinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("pdf_join_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A PDF of `pages` pages `width` wide, the size given once in its page tree for all of them,
  // as dvipdfmx writes it.
  std::string make_pdf(const std::string& name, int pages, int width) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageDocumentHelper helper(pdf);
    for (int i = 0; i < pages; ++i) {
      helper.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(
                         QPDFObjectHandle::parse("<< /Type /Page /Resources << >> >>"))),
                     false);
    }
    pdf.getRoot().getKey("/Pages").replaceKey(
        "/MediaBox", QPDFObjectHandle::parse("[0 0 " + std::to_string(width) + " 100]"));
    const std::string path = (folder_ / name).string();
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
    return path;
  }

  // Joins `files`, told complete in the order `ready`; the exit status.
  int join(const std::vector<std::string>& files, const std::vector<uint32_t>& ready) {
    int ends[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    for (uint32_t number : ready) {
      EXPECT_EQ(::write(ends[0], &number, sizeof number), ssize_t{sizeof number});
    }
    ::close(ends[0]);
    int status = join_pdf_files(ends[1], files, out());
    ::close(ends[1]);
    return status;
  }

  std::string out() const { return (folder_ / "out.pdf").string(); }

  // The width of each page of `path`, in order.
  static std::vector<int> widths(const std::string& path) {
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::vector<int> widths;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
      widths.push_back(page.getMediaBox().getArrayItem(2).getIntValueAsInt());
    }
    return widths;
  }

  fs::path folder_;
};

TEST_F(PdfJoinTest, PagesComeInTheOrderOfTheFilesWhateverOrderTheyAreReady) {
  std::vector<std::string> files = {make_pdf("a.pdf", 2, 100), make_pdf("b.pdf", 1, 200),
                                    make_pdf("c.pdf", 3, 300)};
  ASSERT_EQ(join(files, {2, 0, 1}), 0);
  EXPECT_EQ(widths(out()), (std::vector<int>{100, 100, 200, 300, 300, 300}));
}

TEST_F(PdfJoinTest, TheSameFilesGiveTheSameBytes) {
  std::vector<std::string> files = {make_pdf("a.pdf", 2, 100), make_pdf("b.pdf", 1, 200)};
  ASSERT_EQ(join(files, {0, 1}), 0);
  fs::rename(out(), folder_ / "first.pdf");
  ASSERT_EQ(join(files, {1, 0}), 0);
  EXPECT_EQ(fs::file_size(out()), fs::file_size(folder_ / "first.pdf"));
  std::string command = "cmp -s " + out() + " " + (folder_ / "first.pdf").string();
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(PdfJoinTest, AFileNeverReadyOrUnreadableFailsWithoutWriting) {
  std::vector<std::string> files = {make_pdf("a.pdf", 1, 100), make_pdf("b.pdf", 1, 200)};
  testing::internal::CaptureStderr();
  EXPECT_EQ(join(files, {0}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("b.pdf: never completed"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(out()));

  std::FILE* broken = std::fopen(files[1].c_str(), "wb");
  std::fputs("not a PDF", broken);
  std::fclose(broken);
  testing::internal::CaptureStderr();
  EXPECT_EQ(join(files, {0, 1}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("b.pdf"), std::string::npos);
  EXPECT_FALSE(fs::exists(out()));
}

}  // namespace
}  // namespace pdf
