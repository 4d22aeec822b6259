/*
 * Checks which folders and files AppPaths and HelpFiles name, using a scratch tree as the user's
 * home. The fixture points the environment at that tree before a test constructs its own AppPaths,
 * since the folders are worked out at construction. The process-wide paths() is tested outside the
 * fixture, on the environment the harness provides. The examples tests put files into the tree and
 * compare what is copied or listed.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

#include <testing/testdata.h>

#include "app_paths.h"

#include <krb/options/options.h>
#include "harness/gui_test.h"

namespace fs = std::filesystem;

namespace {

using gui_test::ScopedEnv;

// A home of the test's own: HOME and the XDG folders inside the scratch folder, documents
// in home/Docs as the user-dirs file says.
class AppPathsTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    m_root = testing_support::scratch_dir("paths");
    m_home = m_root / "home";
    fs::create_directories(m_home / ".config");
    fs::create_directories(m_home / "Docs");  // wx takes the documents folder only when it exists
    std::ofstream(m_home / ".config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
    m_env.emplace_back(std::make_unique<ScopedEnv>("HOME", m_home.string()));
    m_env.emplace_back(
        std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", (m_home / ".config").string()));
    // This folder is left uncreated on purpose, so a test can see that its missing parents are
    // made too.
    m_env.emplace_back(
        std::make_unique<ScopedEnv>("XDG_DATA_HOME", (m_root / "a/b/data").string()));
  }

  static wxString wx(const fs::path& path) { return wxString::FromUTF8(path.string()); }

  fs::path m_root;
  fs::path m_home;
  // Held by the fixture so that the settings last for the whole test body, not just for SetUp.
  std::vector<std::unique_ptr<ScopedEnv>> m_env;
};

TEST_F(AppPathsTest, CreatesTheUserFolderWithItsParents)
{
  ASSERT_FALSE(fs::exists(m_root / "a"));
  const AppPaths paths;
  EXPECT_EQ(paths.user_dir, wx(m_root / "a/b/data/kerrin2"));
  EXPECT_TRUE(fs::is_directory(m_root / "a/b/data/kerrin2"));
}

// A plain TEST, because paths() returns one object for the whole process: built under the fixture,
// it would go on naming a scratch home after that test had ended.
TEST(ProcessPathsTest, FirstCallCreatesTheUserFolder)
{
  // The harness gives this process its own XDG_DATA_HOME.
  const fs::path folder = fs::path(std::getenv("XDG_DATA_HOME")) / "kerrin2";
  const AppPaths& first = paths();
  EXPECT_EQ(&first, &paths());
  EXPECT_EQ(first.user_dir, wxString::FromUTF8(folder.string()));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(help_files().chm_file, (first.help_dir + wxS("/help.htb")).ToStdWstring());
}

TEST_F(AppPathsTest, UserFolderDefaultsToLocalShare)
{
  // Overrides the fixture's value. An empty variable counts as unset, so the folder falls back to
  // .local/share under HOME.
  ScopedEnv unset_data("XDG_DATA_HOME", "");
  const AppPaths paths;
  EXPECT_EQ(paths.user_dir, wx(m_home / ".local/share/kerrin2"));
  EXPECT_TRUE(fs::is_directory(m_home / ".local/share/kerrin2"));
}

TEST_F(AppPathsTest, HelpFilesLieInTheProgramsHelpFolder)
{
  const AppPaths paths;
  EXPECT_FALSE(paths.program_dir.EndsWith(wxS("/")));
  EXPECT_EQ(paths.help_dir, paths.program_dir + wxS("/help"));
  const HelpFiles help(paths);
  EXPECT_EQ(help.chm_file, (paths.help_dir + wxS("/help.htb")).ToStdWstring());
  EXPECT_EQ(help.tips_file, (paths.help_dir + wxS("/tips.txt")).ToStdWstring());
}

TEST_F(AppPathsTest, ProgramFolderIsTheExecutablesWhenItHoldsTheHelpElseTheInstalledShare)
{
  fs::create_directories(m_root / "build/help");
  fs::create_directories(m_root / "prefix/bin");
  // The build folder holds a help folder and is taken itself. The bin folder has none, so the
  // answer is share/kerrin2 beside it, although that folder was not created here.
  EXPECT_EQ(AppPaths::choose_program_dir(wx(m_root / "build")), wx(m_root / "build"));
  EXPECT_EQ(AppPaths::choose_program_dir(wx(m_root / "prefix/bin")),
            wx(m_root / "prefix/share/kerrin2"));
  EXPECT_EQ(AppPaths::choose_program_dir(wxS("/usr/bin")), wxS("/usr/share/kerrin2"));
}

// The first start fills the examples folder from the program's; a folder that exists, even
// empty, is left as it is, and a program without examples makes no folder.
TEST_F(AppPathsTest, ExamplesAreCopiedOnceIntoAFolderThatDoesNotExist)
{
  AppPaths folders;
  // Replaced after construction: the examples are then copied from the scratch tree, while the
  // target folder stays the one worked out from the environment.
  folders.program_dir = wx(m_root / "program");
  fs::create_directories(m_root / "program/examples/sub");
  std::ofstream(m_root / "program/examples/Empty sheet.krx") << "sheet";
  std::ofstream(m_root / "program/examples/Sample.las") << "log";
  const fs::path examples = m_home / "Docs/kerrin2 examples";
  ASSERT_EQ(folders.examples_dir, wx(examples));

  EXPECT_TRUE(install_examples(folders));
  EXPECT_EQ(testing_support::read_file<std::string>(examples / "Empty sheet.krx"), "sheet");
  EXPECT_TRUE(fs::exists(examples / "Sample.las"));
  // Files directly in the examples folder are copied; its subfolders are not.
  EXPECT_FALSE(fs::exists(examples / "sub"));
  EXPECT_EQ(std::distance(fs::directory_iterator(m_home / "Docs"), fs::directory_iterator()), 1)
      << "nothing but the folder is left beside it";

  // The user empties the folder: it stays empty.
  fs::remove(examples / "Empty sheet.krx");
  fs::remove(examples / "Sample.las");
  EXPECT_FALSE(install_examples(folders));
  EXPECT_TRUE(fs::is_empty(examples));

  // With the target gone, the missing source is what makes the next call return false, not an
  // existing folder.
  fs::remove(examples);
  folders.program_dir = wx(m_root / "no-examples");
  EXPECT_FALSE(install_examples(folders));
  EXPECT_FALSE(fs::exists(examples));
}

TEST_F(AppPathsTest, ExamplesAreThePlainKrxFilesSortedByName)
{
  const AppPaths paths;
  EXPECT_EQ(paths.examples_dir, wx(m_home / "Docs/kerrin2 examples"));
  EXPECT_TRUE(HelpFiles(paths).example_files().empty());  // no folder yet

  const fs::path folder = m_home / "Docs/kerrin2 examples";
  // A folder whose name ends in .krx, which the list must leave out.
  fs::create_directories(folder / "x.krx");
  // Of these, b.krd has another extension and .y.krx is hidden, so both are dropped. "Well 1.KRX"
  // shows that the extension matches in any case, and it sorts before "a.krx" because capitals
  // come before small letters.
  for (const char* name : {"well 2.krx", "b.krd", ".y.krx", "Well 1.KRX", "a.krx"})
    std::ofstream(folder / name) << "x";
  const std::vector<std::wstring> expected = {(folder / "Well 1.KRX").wstring(),
                                              (folder / "a.krx").wstring(),
                                              (folder / "well 2.krx").wstring()};
  EXPECT_EQ(HelpFiles(paths).example_files(), expected);
}

TEST_F(AppPathsTest, RecentFilesAreTheOptionsList)
{
  const AppPaths paths;
  auto& recent = krb::options().recent_files;
  // The options are shared by the whole process, so the list is saved here and put back at the end
  // for later tests.
  const auto saved = recent.files;
  recent.files.clear();
  EXPECT_TRUE(HelpFiles(paths).recent_files().empty());
  recent.files = {L"/b/second.krx", L"", L"/a/first.krx"};  // copied unchecked, in order
  EXPECT_EQ(HelpFiles(paths).recent_files(),
            (std::vector<std::wstring>{L"/b/second.krx", L"", L"/a/first.krx"}));
  recent.files = saved;
}

TEST_F(AppPathsTest, ExamplesFolderFollowsItsTranslation)
{
  const fs::path catalog = m_root / "catalog";
  fs::create_directories(catalog / "ru/LC_MESSAGES");
  // After the C++ and the catalog escapes are undone, the message starts with one backslash. The
  // expected folder has a slash in that place, so the separator is converted after translation.
  std::ofstream(catalog / "kerrin2.po") << "msgid \"\"\nmsgstr \"Content-Type: text/plain; "
                                           "charset=UTF-8\\n\"\n\n"
                                           "msgid \"\\\\kerrin2 examples\"\n"
                                           "msgstr \"\\\\примеры kerrin2\"\n";
  const auto made = gui_test::run("msgfmt -o '" + (catalog / "ru/LC_MESSAGES/kerrin2.mo").string() +
                                  "' '" + (catalog / "kerrin2.po").string() + "'");
  ASSERT_EQ(made.status, 0) << made.err;

  auto* translations = new wxTranslations;
  // wxTranslations takes ownership of the object; setting null below deletes it and ends the
  // translation for later tests.
  wxTranslations::Set(translations);
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wx(catalog));
  translations->SetLanguage(wxS("ru"));
  ASSERT_TRUE(translations->AddCatalog(wxS("kerrin2")));
  // Must be constructed while the catalog is active. The name stays translated after the catalog
  // is removed, because it was fixed at construction.
  const AppPaths paths;
  wxTranslations::Set(nullptr);
  EXPECT_EQ(paths.examples_dir, wx(m_home / "Docs") + wxString(L"/примеры kerrin2"));
}

}  // namespace
