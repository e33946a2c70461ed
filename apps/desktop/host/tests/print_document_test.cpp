// The print document reaches the printer as its pages: each page's paper size read from its
// division and its SVG handed on unchanged; malformed documents are refused before anything prints.
#include <gtest/gtest.h>

#include "commands/print/print_document.h"
#include "core/dispatcher.h"
#include "support/call_recorder.h"
#include "support/memory_host.h"
#include "support/temp_folder.h"

namespace tarnvale {
namespace {

using testing::Answer;
using testing::MemoryHost;

std::string page_division(const std::string& key, const std::string& size, const std::string& svg) {
  return "<div class=\"pg pg-" + key + "\" style=\"" + size + "\">" + svg + "</div>";
}

std::string document_of(const std::string& body) {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>@page{size:297mm 210mm;margin:0}"
         ".pg{break-after:page}</style></head><body>" +
         body + "</body></html>";
}

const std::string kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><text>工艺 &lt;1&gt;</text></svg>";

TEST(PrintPagesOf, ReadsEveryPageWithItsSizeInOrder) {
  const std::string html = document_of(page_division("297x210", "width:297mm;height:210mm", kSvg) +
                                       page_division("297x210", "width:297mm;height:210mm", kSvg) +
                                       page_division("297x420_5", "width:297mm;height:420.5mm", "<svg></svg>"));
  auto pages = print_pages_of(html);
  ASSERT_TRUE(pages.ok()) << pages.error();
  ASSERT_EQ(pages.value().size(), 3u);
  EXPECT_EQ(pages.value()[0].width_mm, 297);
  EXPECT_EQ(pages.value()[0].height_mm, 210);
  EXPECT_EQ(pages.value()[0].layers.at(0).svg, kSvg);
  EXPECT_EQ(pages.value()[2].height_mm, 420.5);
  EXPECT_EQ(pages.value()[2].layers.at(0).svg, "<svg></svg>");
}

TEST(PrintPagesOf, RefusesMalformedDocuments) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {document_of(""), "没有可打印的页面。"},
      {"", "没有可打印的页面。"},
      {document_of(page_division("a", "width:0mm;height:210mm", kSvg)), "打印内容无效：第 1 页的尺寸不可用"},
      {document_of(page_division("a", "width:-5mm;height:210mm", kSvg)), "打印内容无效：第 1 页的尺寸不可用"},
      {document_of(page_division("a", "width:297mm;height:99999mm", kSvg)), "打印内容无效：第 1 页的尺寸不可用"},
      {document_of(page_division("a", "width:297px;height:210mm", kSvg)), "打印内容无效：第 1 页的尺寸不可用"},
      {document_of(page_division("a", "width:297mm;height:210mm;x", kSvg)), "打印内容无效：第 1 页的尺寸不可用"},
      {document_of("<div class=\"pg a\">" + kSvg + "</div>"), "打印内容无效：第 1 页没有页面尺寸"},
      {document_of(page_division("a", "width:297mm;height:210mm", kSvg) +
                   page_division("a", "width:297mm;height:210mm", "<p>x</p>")),
       "打印内容无效：第 2 页不是矢量图"},
      {document_of("<div class=\"pg a\" style=\"width:297mm;height:210mm\">" + kSvg), "打印内容无效：第 1 页没有结束"},
  };
  for (const auto& [html, error] : cases) {
    auto pages = print_pages_of(html);
    EXPECT_FALSE(pages.ok()) << html;
    EXPECT_EQ(pages.error(), error) << html;
  }
}

class PrintCommandTest : public ::testing::Test {
 protected:
  PrintCommandTest() {
    add_print_commands(table_, [this]() -> Outcome<std::filesystem::path> { return root_.path(); });
    host_.add_window("main");
  }

  Answer print(const std::string& html) {
    Answer answer = testing::call(dispatcher_, "print_document", {{"html", html}, {"title", "底座"}}, &host_, nullptr, "main");
    host_.run_posted();
    return answer;
  }

  testing::TempFolder root_;
  MemoryHost host_;
  CommandTable table_;
  Dispatcher dispatcher_{table_};
};

TEST_F(PrintCommandTest, PrintsThePagesOverTheCallersWindowAndTellsWhetherTheyWerePrinted) {
  const std::string html = document_of(page_division("a", "width:297mm;height:210mm", kSvg));
  Answer printed = print(html);
  ASSERT_TRUE(printed.ok) << printed.error_text();
  EXPECT_EQ(printed.value, (Json{{"printed", true}}));
  ASSERT_EQ(host_.prints.size(), 1u);
  EXPECT_EQ(host_.prints[0].first, "main");
  EXPECT_EQ(host_.prints[0].second.title, "底座");
  EXPECT_EQ(host_.prints[0].second.source->page_count(), 1u);

  host_.print_outcome = PrintOutcome{true, std::nullopt};
  Answer cancelled = print(html);
  ASSERT_TRUE(cancelled.ok);
  EXPECT_EQ(cancelled.value, (Json{{"printed", false}}));

  host_.print_outcome = PrintOutcome{false, std::string("打印失败：打印机脱机")};
  EXPECT_EQ(print(html).error_text(), "打印失败：打印机脱机");
}

TEST_F(PrintCommandTest, RefusesAMalformedDocumentWithoutPrinting) {
  EXPECT_EQ(print("<html></html>").error_text(), "没有可打印的页面。");
  EXPECT_TRUE(host_.prints.empty());
}

}  // namespace
}  // namespace tarnvale
