// The help book as it is packed: every page that a Help button or a menu opens is there and
// says more than a line, every page is in the book's contents, every link and picture
// resolves, and every picture is one that the guide's GUI tests take.

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <testing/testdata.h>

namespace fs = std::filesystem;

namespace {

const fs::path& help_dir()
{
  static const fs::path dir = testing_support::source_dir() / "app/help";
  return dir;
}

std::string read(const fs::path& path)
{
  return testing_support::read_file(path);
}

// The pages of the help folder, as paths relative to it with "/".
std::vector<std::string> pages()
{
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(help_dir()))
    if (entry.path().extension() == ".html")
      found.push_back(fs::relative(entry.path(), help_dir()).generic_string());
  return found;
}

// The values of one attribute of the page's tags (href, src).
std::vector<std::string> attributes(const std::string& html, const std::string& name)
{
  std::vector<std::string> values;
  const std::regex pattern(name + "=\"([^\"]*)\"", std::regex::icase);
  for (std::sregex_iterator it(html.begin(), html.end(), pattern), end; it != end; ++it)
    values.push_back((*it)[1].str());
  return values;
}

// The words a reader sees on the page.
std::size_t words(const std::string& html)
{
  const std::string text = std::regex_replace(html, std::regex("<[^>]*>"), " ");
  std::istringstream in(text);
  std::size_t count = 0;
  for (std::string word; in >> word;) ++count;
  return count;
}

// A page's reference resolved against the page's folder, without its part after '#'.
fs::path target(const std::string& page, const std::string& reference)
{
  const std::string file = reference.substr(0, reference.find('#'));
  return (help_dir() / page).parent_path() / file;
}

TEST(HelpBook, EveryPageThatTheProgramOpensIsThereAndMoreThanAStub)
{
  // The pages of the Help buttons and menus, and the guide's task pages.
  const char* opened[] = {
      "index.html",
      "_news.html",
      "quick_start.html",
      "body/table_options.html",
      "body/table_color.html",
      "rock/emf.html",
      "rock/fill.html",
      "rock/hatch.html",
      "rock/image.html",
      "window/export.html",
      "window/import.html",
      "body/rock_import.html",
      "body/text_import.html",
      "head/table.html",
      "head/head_import.html",
      "tasks/first_sheet.html",
      "tasks/tracks.html",
      "tasks/depth.html",
      "tasks/import_las.html",
      "tasks/import_tables.html",
      "tasks/rocks.html",
      "tasks/header.html",
      "tasks/print_export.html",
  };
  for (const char* page : opened) {
    const fs::path path = help_dir() / page;
    ASSERT_TRUE(fs::is_regular_file(path)) << page;
    EXPECT_GE(words(read(path)), 150u) << page << " is a stub";
  }
}

TEST(HelpBook, EveryPageIsInTheBookAndItsContents)
{
  const std::string project = read(help_dir() / "kerrin2.hhp");
  const std::string contents = read(help_dir() / "contents.hhc");
  for (const std::string& page : pages()) {
    EXPECT_NE(project.find("\n" + page + "\n"), std::string::npos) << page << " not in the book";
    EXPECT_NE(contents.find("value=\"" + page + "\""), std::string::npos)
        << page << " not in the contents";
  }
  for (const char* list : {"contents.hhc", "index.hhk"}) {
    for (const std::string& local : attributes(read(help_dir() / list), "value")) {
      if (local.size() > 5 && local.substr(local.size() - 5) == ".html") {
        EXPECT_TRUE(fs::is_regular_file(help_dir() / local)) << list << ": " << local;
      }
    }
  }
}

TEST(HelpBook, LinksAndPicturesResolve)
{
  for (const std::string& page : pages()) {
    const std::string html = read(help_dir() / page);
    for (const std::string& href : attributes(html, "href")) {
      if (href.rfind("http", 0) == 0 || href.rfind("#", 0) == 0) continue;
      EXPECT_TRUE(fs::is_regular_file(target(page, href))) << page << ": link " << href;
    }
    for (const std::string& src : attributes(html, "src"))
      EXPECT_TRUE(fs::is_regular_file(target(page, src))) << page << ": picture " << src;
  }
}

// The guide's pictures are screenshots that its GUI tests take of the real windows
// (guide_screens_test.cpp, copied in by scripts/update-guide.sh); none is drawn by hand, and
// none lies in the book unshown.
TEST(HelpBook, EveryPictureIsAScreenshotThatATestTakes)
{
  const std::string tests =
      read(testing_support::source_dir() / "app/tests/guide_screens_test.cpp");
  std::set<std::string> shown;
  for (const std::string& page : pages())
    for (const std::string& src : attributes(read(help_dir() / page), "src")) {
      const fs::path picture = fs::weakly_canonical(target(page, src));
      EXPECT_EQ(picture.parent_path(), fs::weakly_canonical(help_dir() / "screenshots"))
          << page << ": " << src;
      const std::string name = picture.stem().string();
      EXPECT_NE(tests.find("\"" + name + "\""), std::string::npos)
          << page << ": no test takes " << src;
      shown.insert(picture.filename().string());
    }
  EXPECT_GT(shown.size(), 15u);
  for (const auto& entry : fs::directory_iterator(help_dir() / "screenshots"))
    EXPECT_EQ(shown.count(entry.path().filename().string()), 1u)
        << entry.path().filename() << " is shown by no page";
}

TEST(HelpBook, TheMenusCommandsAreDescribed)
{
  const std::string index = read(help_dir() / "index.html");
  const std::string export_page = read(help_dir() / "tasks/print_export.html");
  for (const char* command : {"Export Png...", "Split to pages...", "Document structure..."}) {
    EXPECT_NE(index.find(command), std::string::npos) << command;
    EXPECT_NE(export_page.find(command), std::string::npos) << command;
  }
}

}  // namespace
