/*
 * Checks the data clipboard functions against the real system clipboard. What set_clipboard or
 * copy_text puts there is read back in this process, by xclip in a shell, or by a second run of
 * this program started as the read-glyph helper. The clipboard is shared by the tests, so a test
 * puts its own content there before reading and must not leave the clipboard open. The last test
 * covers drag_text, which goes through the scripted ui instead.
 */
#include <string>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>

#include <io/encoding.h>

#include "data/clipboard.h"
#include "data/data_objects.h"
#include "harness/gui_test.h"

namespace {

using gui_test::GuiTest;

// What another program reads from the clipboard under format, as hexadecimal digits.
std::string read_with_xclip(const char* format)
{
  // xxd breaks its output into lines, and tr joins them again so that the digits compare as one
  // string.
  const gui_test::Run run = gui_test::run(std::string("xclip -selection clipboard -t ") + format +
                                          " -o | xxd -p | tr -d '\\n'");
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

data::GlyphObject* glyph(const std::wstring& text)
{
  // Goes straight to set_clipboard, which takes ownership of the object even when it fails, so
  // callers never delete it.
  auto* object = new data::GlyphObject;
  object->text = text;
  return object;
}

std::wstring glyph_from_clipboard()
{
  data::GlyphObject object;
  // A starting value no test puts on the clipboard, so a read that fills in nothing cannot pass
  // for the expected text.
  object.text = L"unchanged";
  EXPECT_TRUE(data::get_clipboard(object));
  return object.text;
}

TEST(ClipboardTest, GlyphTravelsAsUtf16LittleEndian)
{
  struct Case {
    std::wstring text;
    std::string bytes;
  };
  // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
  // give DE00. With the low byte first that is 3dd8 00de, and U+0451 follows as 5104.
  const Case cases[] = {
      {L"ab", "61006200"}, {L"\U0001F600ё", "3dd800de5104"},  // a surrogate pair, then U+0451
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(data::set_clipboard(glyph(c.text)));
    EXPECT_EQ(read_with_xclip("kerrin2_glyph"), c.bytes);
    EXPECT_EQ(glyph_from_clipboard(), c.text);
  }
}

TEST(ClipboardTest, EmptyGlyphPutsNoBytes)
{
  ASSERT_TRUE(data::set_clipboard(glyph(L"")));
  EXPECT_EQ(read_with_xclip("kerrin2_glyph"), "");
  // The toolkit reads no selection of 0 bytes; the object stays as it was, and no assert.
  data::GlyphObject object;
  object.text = L"unchanged";
  EXPECT_FALSE(data::get_clipboard(object));
  EXPECT_EQ(object.text, L"unchanged");
}

TEST(ClipboardTest, TwoRunningCopiesExchangeAGlyph)
{
  ASSERT_TRUE(data::set_clipboard(glyph(L"глина\tclay \U0001D11E")));
  // Under X11 the owner of a selection supplies its data on request, so the peer's read is served
  // by this process.
  const gui_test::Run peer = gui_test::run_self("--helper=read-glyph");
  ASSERT_EQ(peer.status, 0) << peer.err;
  EXPECT_EQ(peer.out, u8"глина\tclay \U0001D11E");
}

// The initializer runs before main, so the helper is known by the time --helper=read-glyph is
// handled. It returns 1 when nothing could be read, and fputs adds no line end, so the test can
// compare the output exactly.
const bool read_glyph_helper = gui_test::register_helper("read-glyph", [] {
  data::GlyphObject object;
  if (!data::get_clipboard(object)) return 1;
  std::fputs(io::Encoding::wide_to_utf8(object.text).c_str(), stdout);
  return 0;
});

TEST(ClipboardTest, SeveralMegabytesTravelWhole)
{
  std::wstring text(3'000'000, L'ж');
  text[1234567] = L'\U00010348';
  ASSERT_TRUE(data::set_clipboard(glyph(text)));
  EXPECT_EQ(glyph_from_clipboard(), text);
  const gui_test::Run other =
      gui_test::run("xclip -selection clipboard -t kerrin2_glyph -o | wc -c");
  // The 2,999,999 other characters take one unit each and the pair two: 3,000,001 units of 2
  // bytes, 6,000,002 bytes with no terminator.
  EXPECT_EQ(std::stol(other.out), 2 * 3'000'001);  // one character as a surrogate pair
}

TEST(ClipboardTest, AbsentFormatThenSet)
{
  ASSERT_TRUE(data::set_clipboard(glyph(L"x")));
  // Asking for an absent format must leave the clipboard closed again, or setting the next object
  // would fail.
  EXPECT_FALSE(data::clipboard_supports(wxDataFormat(wxS("kerrin2_guide"))));
  EXPECT_TRUE(data::clipboard_supports(wxDataFormat(wxS("kerrin2_glyph"))));
  EXPECT_TRUE(data::set_clipboard(new wxTextDataObject(wxS("after"))));
  EXPECT_TRUE(data::clipboard_supports(wxDF_UNICODETEXT));
}

// Tells whether it was deleted.
class TrackedObject : public wxTextDataObject {
 public:
  explicit TrackedObject(bool& deleted) : wxTextDataObject(wxS("x")), m_deleted(deleted) {}
  ~TrackedObject() override { m_deleted = true; }

 private:
  // Refers to a flag of the test, which must outlive the object.
  bool& m_deleted;
};

TEST(ClipboardTest, ObjectIsDeletedWhenTheClipboardCannotBeOpened)
{
  // Held open by the test itself, so that the opening inside set_clipboard fails.
  ASSERT_TRUE(wxTheClipboard->Open());
  bool deleted = false;
  {
    // The toolkit asserts on a second opening; here it stands for a clipboard held elsewhere.
    const wxAssertHandler_t handler = wxSetAssertHandler(nullptr);
    EXPECT_FALSE(data::set_clipboard(new TrackedObject(deleted)));
    EXPECT_FALSE(data::clipboard_supports(wxDF_UNICODETEXT));
    wxSetAssertHandler(handler);
  }
  // Later tests need the clipboard closed. The checks above are EXPECT, not ASSERT, so a failure
  // still reaches this line.
  wxTheClipboard->Close();
  EXPECT_TRUE(deleted);
}

TEST(ClipboardTest, TextCopiedAndPasted)
{
  data::copy_text(L"1\t2\nглубина\t3");
  EXPECT_EQ(data::paste_text(), L"1\t2\nглубина\t3");
  const gui_test::Run other = gui_test::run("xclip -selection clipboard -t UTF8_STRING -o");
  // Another program gets the same text as UTF-8, tab, line break and Cyrillic letters included.
  EXPECT_EQ(other.out, u8"1\t2\nглубина\t3");
}

TEST(ClipboardTest, PasteTextWithOnlyAPictureIsEmpty)
{
  ASSERT_TRUE(data::set_clipboard(new wxBitmapDataObject(wxBitmap(8, 8))));
  EXPECT_FALSE(data::clipboard_supports(wxDF_UNICODETEXT));
  // With no text format present the result is an empty string rather than an error.
  EXPECT_EQ(data::paste_text(), L"");
}

TEST_F(GuiTest, TextDragsGoThroughTheUiService)
{
  auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("drag"));
  ui.answer(wxDragCopy);
  data::drag_text(L"песок", frame);
  frame->Destroy();
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].kind, "drag");
  EXPECT_EQ(ui.shown()[0].message, wxString(L"песок"));
  // The drag offers a copy only, so a drop target cannot ask for a move.
  EXPECT_EQ(ui.shown()[0].style, wxDrag_CopyOnly);
}

}  // namespace
