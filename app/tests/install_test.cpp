// The installed program: `cmake --install` lays the program folder out under a prefix, and
// the kerrin2 started from there (not the build tree's) finds its help, the help's pictures,
// its quick-start manual and its examples; its desktop entry validates and the krx file type
// is known to the desktop.

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <testing/testdata.h>

#include "harness/gui_test.h"

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& path)
{
  return "'" + path.string() + "'";
}

// The report's lines as "<what>" -> its tab-separated values.
std::map<std::string, std::vector<std::string>> read_report(const fs::path& path)
{
  std::map<std::string, std::vector<std::string>> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::stringstream parts(line);
    for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
    if (fields.empty()) continue;
    const std::string key = fields.front();
    fields.erase(fields.begin());
    lines[key] = fields;
  }
  return lines;
}

TEST(InstalledProgram, FindsItsHelpPicturesAndExamplesAndRegistersWithTheDesktop)
{
  const fs::path scratch = testing_support::scratch_dir("install");
  const fs::path prefix = scratch / "prefix";
  const gui_test::Run install =
      gui_test::run(std::string(KERRIN_CMAKE) + " --install " + quoted(KERRIN_BINARY_DIR) +
                    " --prefix " + quoted(prefix));
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  const fs::path share = prefix / "share";
  const fs::path program = share / "kerrin2";
  for (const char* file : {"help/help.htb", "help/user_manual.pdf", "examples/Empty sheet.krx",
                           "examples/Sample well.krx", "options/curves.xml"})
    EXPECT_TRUE(fs::is_regular_file(program / file)) << file;
  EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor/48x48/apps/kerrin2.png"));
  EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor/scalable/apps/kerrin2.svg"));

  // The installed program on a new user's home, closed at its first idle moment.
  const fs::path home = scratch / "home";
  fs::create_directories(home);
  const gui_test::Run started =
      gui_test::run(quoted(prefix / "bin/kerrin2"),
                    {{"HOME", home.string()},
                     {"XDG_DATA_HOME", (home / ".local/share").string()},
                     {"XDG_CONFIG_HOME", (home / ".config").string()},
                     {"KERRIN2_RECORD_UI", (scratch / "boxes.txt").string()},
                     {"KERRIN2_REPORT_FOLDERS", (scratch / "report.txt").string()},
                     {"KERRIN2_QUIT_AT_IDLE", "1"}});
  ASSERT_EQ(started.status, 0) << started.out << started.err;
  EXPECT_EQ(testing_support::read_file(scratch / "boxes.txt"), "") << "no box at the start";
  auto report = read_report(scratch / "report.txt");
  ASSERT_EQ(report["program_dir"].size(), 1u);
  EXPECT_EQ(fs::path(report["program_dir"][0]), program);
  ASSERT_EQ(report["help_pages"].size(), 1u);
  EXPECT_GE(std::stoi(report["help_pages"][0]), 23) << "the help book with its pages";
  ASSERT_EQ(report["help_pictures"].size(), 2u);
  EXPECT_GT(std::stoi(report["help_pictures"][1]), 15) << "the guide shows its screenshots";
  EXPECT_EQ(report["help_pictures"][0], report["help_pictures"][1]) << "every picture opens";
  EXPECT_EQ(report["manual"], std::vector<std::string>{"1"});
  EXPECT_EQ(report["examples"], (std::vector<std::string>{"Empty sheet.krx", "Sample well.krx"}));
  EXPECT_TRUE(fs::is_regular_file(home / "kerrin2 examples/Sample well.las"));

  // The desktop entry starts the installed program and validates.
  const fs::path entry = share / "applications/kerrin2.desktop";
  const gui_test::Run valid = gui_test::run("desktop-file-validate " + quoted(entry));
  EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
  EXPECT_NE(testing_support::read_file(entry).find("Exec=\"" + (prefix / "bin/kerrin2").string() +
                                                   "\" %f"),
            std::string::npos);

  // The krx type, once the prefix's type database is built.
  const gui_test::Run types = gui_test::run("update-mime-database " + quoted(share / "mime"));
  ASSERT_EQ(types.status, 0) << types.err;
  const fs::path document = scratch / "x.krx";
  fs::copy_file(program / "examples/Empty sheet.krx", document);
  const gui_test::Run type = gui_test::run("xdg-mime query filetype " + quoted(document),
                                           {{"XDG_DATA_DIRS", share.string() + ":/usr/share"},
                                            {"XDG_DATA_HOME", (home / ".local/share").string()},
                                            {"XDG_CURRENT_DESKTOP", "GNOME"}});
  EXPECT_EQ(type.out, "application/x-kerrin-krx\n") << type.err;

  // A hundred megabytes of libraries with their debugging data need not stay.
  if (!::testing::Test::HasFailure()) fs::remove_all(prefix);
}

}  // namespace
