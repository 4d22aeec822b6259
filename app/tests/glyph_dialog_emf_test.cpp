// The EMF glyph editor: Import and Export through the file chooser on a working copy, the
// picture's size from the header's frame, the layout tool bar on the copy, and files that are
// no playable metafile or cannot be written refused with the reason while nothing changes.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <testing/testdata.h>

#include "dialog/rock/emf_dialog.h"
#include "glyph_dialog_fixture.h"
#include "tool/layout_toolbar.h"
#include "toolbar_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using dialog::rock::EmfDialog;
using glyph_dialog_test::GlyphDialogTest;
using glyph_dialog_test::press;
using glyph_dialog_test::sample_document;

// The committed picture: 20 x 10 mm.
fs::path fixture()
{
  return testing_support::source_dir() / "lib_gx/tests/fixtures/picture.emf";
}

Bytes read(const fs::path& path)
{
  return testing_support::read_file<Bytes>(path);
}

// The temporary stream is closed at the end of the statement, so the file is complete on disk when
// the function returns and the dialog can read it at once. Binary mode keeps newline bytes as they
// are.
void write(const fs::path& path, const Bytes& bytes)
{
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class EmfDialogTest : public GlyphDialogTest {
 protected:
  void SetUp() override
  {
    // The base set-up comes first: it installs the glyph editors that edit() asks the provider
    // for.
    GlyphDialogTest::SetUp();
    scratch = testing_support::scratch_dir("emf");
    show(sample_document());
  }
  // Looks the glyph up again at each call, so it follows the document shown last. The cast holds
  // because sample_document() puts an EmfGlyph under the name Coal.
  krb::rock::EmfGlyph& coal() { return static_cast<krb::rock::EmfGlyph&>(glyph(L"Coal")); }

  // Presses Import (or Export) with the file chooser answered by path.
  void import(EmfDialog& d, const fs::path& path)
  {
    // The answer has to be queued before the press, since the press is what opens the chooser.
    ui.answer_paths({path.wstring()});
    press(d, d.import_button()->GetId());
  }
  void export_to(EmfDialog& d, const fs::path& path)
  {
    ui.answer_paths({path.wstring()});
    press(d, d.export_button()->GetId());
  }

  fs::path scratch;
};

TEST_F(EmfDialogTest, ImportThenExportWithoutApplyWritesTheFileUnchanged)
{
  const fs::path out = scratch / "out.emf";
  edit<EmfDialog>(coal(), [&](EmfDialog& d) {
    import(d, fixture());
    EXPECT_EQ(d.working_copy().bytes(), read(fixture()));
    // The header's frame is in hundredths of a millimetre.
    EXPECT_DOUBLE_EQ(d.working_copy().bounds().w, 20);
    EXPECT_DOUBLE_EQ(d.working_copy().bounds().h, 10);
    export_to(d, out);
  });
  // The script leaves the dialog open, so edit() ends it with Cancel. The exported bytes can
  // therefore only have come from the working copy.
  EXPECT_EQ(read(out), read(fixture()));
  // Cancel: the glyph keeps its (empty) picture and nothing was recorded.
  EXPECT_TRUE(coal().bytes().empty());
  EXPECT_EQ(steps(), 0u);
  EXPECT_EQ(events(), 0);
  EXPECT_TRUE(errors().empty());
  // Taken after the cancelled run, as the reference for the export below, which must leave the
  // document's written form as it is.
  const std::string before = command_test::krx_form(page->document());

  // Export of a copy without a picture: an empty file.
  const fs::path empty = scratch / "empty.emf";
  // This is a new dialog with a new working copy, made from a glyph that is still without a
  // picture. The import of the cancelled run must not show up here.
  edit<EmfDialog>(coal(), [&](EmfDialog& d) { export_to(d, empty); });
  // Asserted first because file_size() throws when the file does not exist.
  ASSERT_TRUE(fs::exists(empty));
  EXPECT_EQ(fs::file_size(empty), 0u);
  EXPECT_EQ(command_test::krx_form(page->document()), before);
}

TEST_F(EmfDialogTest, ImportThenOkGivesTheGlyphThePictureAndItsSize)
{
  EXPECT_EQ(edit<EmfDialog>(coal(),
                            [&](EmfDialog& d) {
                              import(d, fixture());
                              press(d, wxID_OK);
                            }),
            wxID_OK);
  EXPECT_EQ(coal().bytes(), read(fixture()));
  EXPECT_TRUE(coal().playable());
  EXPECT_DOUBLE_EQ(coal().bounds().w, 20);
  EXPECT_DOUBLE_EQ(coal().bounds().h, 10);
  // Taking over a picture must not move the glyph out of its catalogue group.
  EXPECT_EQ(coal().group_name(), L"Rocks");
  expect_one_step(L"changing glyph");
}

TEST_F(EmfDialogTest, ALayoutOnlyChangeAndOkIsOneStep)
{
  // If the glyph started as chess1, the checks below would pass without the tool bar doing
  // anything.
  ASSERT_NE(coal().style(), krb::rock::ImageGlyph::Style::chess1);
  edit<EmfDialog>(coal(), [&](EmfDialog& d) {
    // Queues the choice for the menu that the chess button opens; the second entry, first id plus
    // 1, is chess1.
    ui.answer(tool::LayoutToolbar::ID_CHESS_FIRST + 1);
    toolbar_test::command(*d.layout_bar(), tool::LayoutToolbar::ID_CHESS);
    EXPECT_EQ(d.working_copy().style(), krb::rock::ImageGlyph::Style::chess1);
    // The glyph itself must keep its old style until OK.
    EXPECT_NE(coal().style(), krb::rock::ImageGlyph::Style::chess1);
    press(d, wxID_OK);
  });
  EXPECT_EQ(coal().style(), krb::rock::ImageGlyph::Style::chess1);
  expect_one_step(L"changing glyph");
}

TEST_F(EmfDialogTest, FilesThatAreNoPlayableMetafileAreRefusedWithTheReason)
{
  const Bytes good = read(fixture());
  std::uint32_t header_size = 0;
  // A metafile record starts with a 4-byte type and a 4-byte size, and the header is the first
  // record. Offset 4 thus holds the header's length, which is also where the second record begins.
  std::memcpy(&header_size, good.data() + 4, 4);
  Bytes bad_record = good;
  const std::uint32_t huge = 0x7FFFFFF0;
  // Overwrites the size field of the second record, 4 bytes after its start, with a length of
  // almost 2 GiB, so the record claims to reach far past the end of the file.
  std::memcpy(bad_record.data() + header_size + 4, &huge, 4);
  Bytes no_end = good;
  no_end.resize(good.size() - 20);  // the end record cut off, the header's count mended
  // The header keeps the file's total length at offset 48. It is set to the shortened length so
  // that the file is not refused merely for a length that disagrees with its header, as the
  // "truncated" case may be.
  const auto count = static_cast<std::uint32_t>(no_end.size());
  std::memcpy(no_end.data() + 48, &count, 4);

  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;  // a part of the message; "" any
  };
  const Case cases[] = {
      {"truncated", Bytes(good.begin(), good.end() - 8), ""},
      {"header only", Bytes(good.begin(), good.begin() + 40), ""},
      {"empty", Bytes(), ""},
      {"zeros", Bytes(200, 0), "Not an enhanced metafile"},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, "Not an enhanced metafile"},
      {"record past the end", bad_record, ""},
      {"no end record", no_end, ""},
  };
  const std::string before = command_test::krx_form(page->document());
  const fs::path out = scratch / "out.emf";
  edit<EmfDialog>(coal(), [&](EmfDialog& d) {
    import(d, fixture());
    // Discards the messages so far, so that each call in the loop returns those of a single
    // import.
    errors();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const fs::path path = scratch / (std::string(c.what) + ".emf");
      write(path, c.bytes);
      import(d, path);
      const std::vector<wxString> shown = errors();
      // A failed assertion leaves only this lambda. edit() then still cancels the dialog, and the
      // checks after it run.
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_FALSE(shown[0].empty());
      EXPECT_NE(shown[0].Find(wxString::FromUTF8(c.reason)), wxNOT_FOUND) << shown[0];
      // Compared with the picture imported first: a refused file must neither clear the copy nor
      // leave part of itself there.
      EXPECT_EQ(d.working_copy().bytes(), good);
    }
    // A file that is not there at all.
    import(d, scratch / "missing.emf");
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(d.working_copy().bytes(), good);
    // After eight refusals, seven from the table and the missing file, the copy must still export
    // as the whole good picture.
    export_to(d, out);
  });
  EXPECT_EQ(read(out), good);
  EXPECT_TRUE(coal().bytes().empty());
  EXPECT_EQ(command_test::krx_form(page->document()), before);
  EXPECT_EQ(steps(), 0u);
}

TEST_F(EmfDialogTest, AnExportThatCannotBeWrittenIsReportedAndChangesNothing)
{
  const fs::path folder = scratch / "a folder";
  fs::create_directories(folder);
  // Two ways for a write to fail: the parent folder does not exist, or the target is itself an
  // existing folder.
  const fs::path targets[] = {scratch / "no such folder" / "out.emf", folder};
  for (const fs::path& target : targets) {
    SCOPED_TRACE(target.string());
    edit<EmfDialog>(coal(), [&](EmfDialog& d) {
      import(d, fixture());
      export_to(d, target);
      // The count covers the import as well, so the one message also shows that the import before
      // it raised none.
      EXPECT_EQ(errors().size(), 1u);
      EXPECT_EQ(d.working_copy().bytes(), read(fixture()));
    });
    // The failed export must not have replaced or removed the folder that it was pointed at.
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(coal().bytes().empty());
  }
  EXPECT_EQ(steps(), 0u);
}

}  // namespace
