// Every command that writes a user's file keeps what the file was: a 0600 file stays 0600 when
// it is saved through a symbolic link (the link stays a link, its target gets the contents), a
// hard-linked file's other name sees the new contents, and a read-only file is refused with
// one message and left as it was.

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <gx/core/style.h>
#include <io/file.h>
#include <krb/block/body.h>
#include <krb/block/body_text.h>
#include <krb/block/header.h>
#include <krb/options/options.h>
#include <krb/rock/glyph.h>
#include <krb/table.h>
#include <testing/testdata.h>

#include "action/catalog.h"
#include "action/document.h"
#include "action/header.h"
#include "action/table_text.h"
#include "dialog/file_chooser.h"
#include "document_frame.h"
#include "entry_point.h"
#include "main_menu.h"
#include "sheet_sample.h"

namespace {

namespace fs = std::filesystem;

// One way of writing a file. The tests print what through SCOPED_TRACE when a check fails, use
// name both for the scratch directory and for the file in it, and call save with the full path of
// that file or of a link to it.
struct SaveCommand {
  const char* what;
  const char* name;  // of the file it writes
  // Writes the file at path through the program's command; errors reach the UI service.
  std::function<void(gui_test::DocumentFrameTest&, const std::wstring&)> save;
};

// commands() is the table that the three tests below loop over, so a new entry is tested for
// links, hard links and read-only files at once. Each entry must replace the content "old" at the
// path it is given and send its errors to ui, because the tests judge it by the file and by
// ui.shown() alone.
class SaveCommandsTest : public gui_test::DocumentFrameTest {
 protected:
  // The commands, each as the user reaches it.
  std::vector<SaveCommand> commands()
  {
    return {
        {"document", "well.krx",
         [this](gui_test::DocumentFrameTest&, const std::wstring& path) {
           // The name set here is what tells Save where to write: unlike the exports below, this
           // entry queues no path answer.
           auto doc = gui_test::sample_sheet();
           doc->set_name(path);
           add_page(std::move(doc));
           menu(wxID_SAVE);
         }},
        {"track as krx", "track.krx",
         [](gui_test::DocumentFrameTest&, const std::wstring& path) {
           auto doc = gui_test::sample_sheet();
           // The cast to a reference throws std::bad_cast if the sample's block [1][1] is not a
           // BodyBlock. doc stays in scope while the block is saved, so curves remains valid.
           const auto& curves = dynamic_cast<const krb::BodyBlock&>((*doc)[1][1]);
           guarded([&] { action::save_block_to(curves, path); });
         }},
        {"rock catalogue", "rocks.rocks",
         [this](gui_test::DocumentFrameTest&, const std::wstring& path) {
           // The path has to be queued before the command asks for it. The sample sheet is a
           // temporary that lives until the end of the whole call expression, so its rock
           // catalogue outlasts the export.
           ui.answer_paths({path});
           guarded([&] { action::export_rocks(gui_test::sample_sheet()->rock()); });
         }},
        {"table text", "table.txt",
         [](gui_test::DocumentFrameTest&, const std::wstring& path) {
           krb::Table table(krb::ColorCell(L"", gx::Color::BLACK, gx::Color::WHITE));
           table.from_str(L"depth\tname\n1.5\tsand");
           dialog::FileChooser chooser;
           chooser.types = {dialog::txt};
           chooser.paths = {path};
           guarded([&] { action::save_table_file(table, chooser); });
         }},
        {"PDF", "well.pdf",
         [this](gui_test::DocumentFrameTest&, const std::wstring& path) {
           add_page(gui_test::sample_sheet());
           ui.answer_paths({path});
           menu(ID_EXPORT_PDF);
         }},
        {"PNG", "well.png",
         [this](gui_test::DocumentFrameTest&, const std::wstring& path) {
           add_page(gui_test::sample_sheet());
           ui.answer_paths({path});
           menu(ID_EXPORT_PNG);
         }},
        {"header picture", "picture.bmp",
         [](gui_test::DocumentFrameTest&, const std::wstring& path) {
           krb::HeaderBitmap block;
           gx::Bitmap bitmap;
           bitmap.width = 2;
           bitmap.height = 2;
           // Four pixels for a 2 by 2 bitmap: the count has to follow width times height.
           bitmap.pixels.assign(4, gx::Bitmap::Pixel(gx::Color(10, 200, 30)));
           block.set_bitmap(std::move(bitmap));
           guarded([&] { action::save_bitmap_file(block, path); });
         }},
        {"EMF glyph", "glyph.emf",
         [](gui_test::DocumentFrameTest&, const std::wstring& path) {
           const auto bytes = testing_support::read_file<std::vector<unsigned char>>(
               testing_support::source_dir() / "lib_gx/tests/fixtures/picture.emf");
           const krb::rock::EmfGlyph glyph(L"Picture", bytes.data(), bytes.size());
           guarded([&] { glyph.save(path); });
         }},
        {"options", "options.xml",
         [](gui_test::DocumentFrameTest&, const std::wstring& path) {
           krb::Options options;
           // Only the folder is handed over, and save() supplies the file name. The entry's
           // "options.xml" must therefore equal the name that save() uses, or the tests would look
           // at a file that was never written.
           options.folder = fs::path(path).parent_path().wstring() + L"/";
           guarded([&] { options.save(); });
         }},
    };
  }

  // ui.shown() grows over the whole test, so callers take this count before a command and compare
  // it afterwards. Messages of other kinds are not counted.
  std::size_t errors_shown() const
  {
    std::size_t count = 0;
    for (const auto& shown : ui.shown()) count += shown.kind == "error";
    return count;
  }
};

mode_t mode_of(const fs::path& path)
{
  // Zeroed so that a failed stat, already reported by the check below, gives mode 0 instead of an
  // indeterminate value.
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky, so
  // a plain private file compares equal to 0600.
  return st.st_mode & 07777;
}

std::string contents(const fs::path& path)
{
  return testing_support::read_file(path);
}

TEST_F(SaveCommandsTest, APrivateFileSavedThroughALinkStaysPrivateAndALink)
{
  for (const SaveCommand& command : commands()) {
    SCOPED_TRACE(command.what);
    const fs::path dir = testing_support::scratch_dir(command.name);
    fs::create_directories(dir / "real");
    const fs::path real = dir / "real" / command.name;
    const fs::path link = dir / command.name;
    io::File::write(real.wstring(), "old", 3);
    // Set after the write, so the starting mode is exactly 0600 whatever the umask gave the new
    // file.
    ASSERT_EQ(chmod(real.c_str(), 0600), 0);
    // The target is relative to the link's own directory, so it resolves to real. The read_symlink
    // check below compares this same text and would also catch a link recreated with an absolute
    // target.
    fs::create_symlink(fs::path("real") / command.name, link);
    const std::size_t before = errors_shown();
    command.save(*this, link.wstring());
    EXPECT_EQ(errors_shown(), before);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), fs::path("real") / command.name);
    EXPECT_NE(contents(real), "old");
    // A file truncated to nothing also differs from "old"; asking for more than its three bytes
    // rules that out.
    EXPECT_GT(contents(real).size(), 3u);
    EXPECT_EQ(mode_of(real), 0600u);
    // The link lies one level up, so the saved file is the one entry expected here. A temporary
    // file left beside the target would make it 2.
    std::size_t in_real = 0;
    for (const auto& entry : fs::directory_iterator(dir / "real")) in_real += !entry.is_directory();
    EXPECT_EQ(in_real, 1u) << "a temporary file was left";
  }
}

TEST_F(SaveCommandsTest, EveryNameOfAHardLinkedFileSeesTheSave)
{
  for (const SaveCommand& command : commands()) {
    SCOPED_TRACE(command.what);
    const fs::path dir = testing_support::scratch_dir(command.name);
    const fs::path path = dir / command.name;
    io::File::write(path.wstring(), "old", 3);
    fs::create_hard_link(path, dir / "other name");
    command.save(*this, path.wstring());
    EXPECT_NE(contents(path), "old");
    // A save that renamed a new file over path would leave "old" under the other name and drop the
    // link count to 1, so the bytes have to go into the existing file.
    EXPECT_EQ(contents(dir / "other name"), contents(path));
    EXPECT_EQ(fs::hard_link_count(path), 2u);
  }
}

TEST_F(SaveCommandsTest, AReadOnlyFileIsRefusedWithOneMessageAndKept)
{
  for (const SaveCommand& command : commands()) {
    SCOPED_TRACE(command.what);
    const fs::path dir = testing_support::scratch_dir(command.name);
    const fs::path path = dir / command.name;
    io::File::write(path.wstring(), "old", 3);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // Everything shown from this index on belongs to the current command; earlier entries come
    // from the commands before it.
    const std::size_t before = ui.shown().size();
    command.save(*this, path.wstring());
    std::vector<wxString> errors;
    for (std::size_t i = before; i < ui.shown().size(); ++i)
      if (ui.shown()[i].kind == "error") errors.push_back(ui.shown()[i].message);
    // Must be an ASSERT, since errors[0] is read next. A failure here ends the test without trying
    // the remaining commands.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].utf8_string().find("Can't write file '" + path.string() +
                                           "': the file is read-only"),
              std::string::npos)
        << errors[0];
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(mode_of(path), 0444u);
  }
}

}  // namespace
