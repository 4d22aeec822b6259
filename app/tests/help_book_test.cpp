// The help book and the quick-start manual as a user meets them: the help window shows a page
// beside its contents tree with the page's pictures at their own shape, every page's pictures
// are given a size of their own shape (or none), and the manual is small, each of its pictures
// stored once and compressed.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filesys.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/sstream.h>
#include <wx/treectrl.h>

#include "action/program.h"
#include "app_paths.h"
#include "document_frame.h"
#include "entry_point.h"
#include "harness/gui_test.h"
#include "main_frame.h"

namespace {

namespace fs = std::filesystem;

struct Size {
  int width = 0;
  int height = 0;
};

// A PNG's own size, from its header: the book's pictures are PNG.
Size png_size(wxInputStream& in)
{
  unsigned char head[24] = {};
  in.Read(head, sizeof head);
  if (in.LastRead() != sizeof head) return {};
  const auto word = [&](int at) {
    return int(head[at]) << 24 | int(head[at + 1]) << 16 | int(head[at + 2]) << 8 | head[at + 3];
  };
  return {word(16), word(20)};
}

// The value of a number attribute of a tag ("width"), 0 when the tag has none.
int attribute(const std::string& tag, const std::string& name)
{
  const std::regex value("\\s" + name + "=[\"']?([0-9]+)", std::regex::icase);
  std::smatch found;
  return std::regex_search(tag, found, value) ? std::stoi(found[1]) : 0;
}

// The picture cells (wxHtmlImageCell, private to the toolkit) of a laid-out page, in order.
void find_pictures(const wxHtmlCell* cell, std::vector<const wxHtmlCell*>& found)
{
  for (; cell; cell = cell->GetNext()) {
    if (std::string(typeid(*cell).name()).find("wxHtmlImageCell") != std::string::npos)
      found.push_back(cell);
    find_pictures(cell->GetFirstChild(), found);
  }
}

wxWindow* find_tree(wxWindow& window)
{
  for (wxWindow* child : window.GetChildren()) {
    if (dynamic_cast<wxTreeCtrl*>(child)) return child;
    if (wxWindow* inside = find_tree(*child)) return inside;
  }
  return nullptr;
}

using HelpBookTest = gui_test::DocumentFrameTest;

// Every page of the book: a picture with a width has the height of its own shape (the help
// window squashes one given a width alone), and one with neither shows at its own size.
TEST_F(HelpBookTest, EveryPictureIsGivenItsOwnShapeOrNoSize)
{
  wxHtmlHelpData& book = *frame->help().GetHelpData();
  std::set<wxString> pages;
  const wxHtmlHelpDataItems& contents = book.GetContentsArray();
  for (std::size_t i = 0; i < contents.size(); ++i) {
    const wxString path = contents[i].GetFullPath();
    const int part = path.Find('#', true);
    pages.insert(part > path.Find(wxS("#zip:")) ? path.Left(part) : path);
  }
  ASSERT_GE(pages.size(), 20u);
  const std::regex picture("<img[^>]*>", std::regex::icase);
  const std::regex source("src=[\"']([^\"']+)[\"']", std::regex::icase);
  int pictures = 0;
  for (const wxString& page : pages) {
    SCOPED_TRACE(page);
    wxFileSystem files;
    const std::unique_ptr<wxFSFile> file(files.OpenFile(page));
    ASSERT_TRUE(file);
    wxStringOutputStream text;
    file->GetStream()->Read(text);
    const std::string html = text.GetString().utf8_string();
    files.ChangePathTo(page);
    for (std::sregex_iterator it(html.begin(), html.end(), picture), end; it != end; ++it) {
      const std::string tag = it->str();
      SCOPED_TRACE(tag);
      std::smatch src;
      ASSERT_TRUE(std::regex_search(tag, src, source));
      const std::unique_ptr<wxFSFile> shown(files.OpenFile(wxString::FromUTF8(src[1].str())));
      ASSERT_TRUE(shown);
      const Size own = png_size(*shown->GetStream());
      ASSERT_GT(own.width, 0);
      const Size given{attribute(tag, "width"), attribute(tag, "height")};
      ++pictures;
      if (given.width == 0 && given.height == 0) continue;
      ASSERT_GT(given.width, 0);
      ASSERT_GT(given.height, 0);
      // Rounded to whole pixels: within one pixel of the height of the own shape.
      EXPECT_NEAR(given.height, double(given.width) * own.height / own.width, 1.0);
    }
  }
  EXPECT_GT(pictures, 20);
}

// The help window opens showing the contents tree and, beside it, a page of the guide with its
// screenshots whole and at their own shape.
TEST_F(HelpBookTest, WindowShowsAPageBesideTheTreeWithItsPicturesAtTheirShape)
{
  ASSERT_TRUE(guarded([] { action::show_help(L"tasks/first_sheet.html"); }));
  wxHtmlHelpWindow* window = frame->help().GetHelpWindow();
  ASSERT_NE(window, nullptr);
  wxHtmlWindow* html = window->GetHtmlWindow();
  ASSERT_TRUE(html->GetOpenedPage().EndsWith(wxS("tasks/first_sheet.html")));
  ASSERT_TRUE(gui_test::wait_until_laid_out(*html));

  std::vector<const wxHtmlCell*> pictures;
  find_pictures(html->GetInternalRepresentation(), pictures);
  // The start page's create view and the empty sheet, both taken at 1200 x 760 and shown at
  // half that width.
  ASSERT_EQ(pictures.size(), 2u);
  for (const wxHtmlCell* cell : pictures) {
    EXPECT_EQ(cell->GetWidth(), 600);
    EXPECT_NEAR(cell->GetHeight(), 600.0 * 760 / 1200, 1.0);
    // Whole across the page: nothing of it is left to a horizontal scroll.
    EXPECT_LE(cell->GetAbsPos().x + cell->GetWidth(), html->GetClientSize().x);
  }

  wxWindow* tree = find_tree(*window);
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->IsShownOnScreen());
  EXPECT_GE(tree->GetSize().x, 150);
  EXPECT_LE(tree->GetScreenRect().GetRight(), html->GetScreenRect().GetLeft());
}

// The manual: under 3 MB, with its pages, and each picture its pages show stored once,
// compressed.
TEST(QuickStartManual, IsSmallWithEachPictureStoredOnceAndCompressed)
{
  const fs::path help(paths().help_dir.utf8_string());
  const fs::path pdf = help / "user_manual.pdf";
  ASSERT_TRUE(fs::is_regular_file(pdf)) << pdf;
  EXPECT_LT(fs::file_size(pdf), 3u * 1024 * 1024);

  // What the manual was laid out from: its pages, each from a new page, and their pictures.
  std::ifstream laid_out(help / "user_manual.html");
  ASSERT_TRUE(laid_out) << "the manual's HTML beside it";
  std::stringstream html;
  html << laid_out.rdbuf();
  const std::string text = html.str();
  std::set<std::string> shown;
  const std::regex source("<img[^>]*src=\"([^\"]+)\"");
  for (std::sregex_iterator it(text.begin(), text.end(), source), end; it != end; ++it)
    shown.insert((*it)[1].str());
  std::size_t breaks = 0;
  for (std::size_t at = 0; (at = text.find("page-break-before", at)) != std::string::npos; ++at)
    ++breaks;
  ASSERT_GE(shown.size(), 10u);

  const gui_test::Run info = gui_test::run("mutool info '" + pdf.string() + "'");
  ASSERT_EQ(info.status, 0) << info.err;
  std::smatch pages;
  ASSERT_TRUE(std::regex_search(info.out, pages, std::regex("Pages: ([0-9]+)")));
  EXPECT_GE(std::stoul(pages[1]), breaks + 1);
  // "Images (n):" then a line per use: page, its object, "[ filters ]", size, the picture's
  // object.
  const std::size_t images = info.out.find("Images (");
  ASSERT_NE(images, std::string::npos) << info.out;
  std::istringstream lines(info.out.substr(images));
  std::string line;
  std::getline(lines, line);
  std::set<std::string> stored;
  const std::regex use("\\[ ([A-Za-z ]*)\\] .*\\(([0-9]+) 0 R\\)\\s*$");
  while (std::getline(lines, line) && !line.empty() && line[0] == '\t') {
    std::smatch found;
    ASSERT_TRUE(std::regex_search(line, found, use)) << line;
    EXPECT_NE(found[1].str(), "Raw ") << "stored uncompressed: " << line;
    stored.insert(found[2].str());
  }
  EXPECT_EQ(stored.size(), shown.size()) << info.out;
}

}  // namespace
