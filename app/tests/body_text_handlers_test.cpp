// The text track's handlers in Data mode: both forms of its menu, the wrap item, the font,
// and the interval's menu by its payload.

#include <memory>
#include <string>

#include <krb/block/body_text.h>
#include <krb/range/text_range.h>

#include "body_columns_fixture.h"
#include "dialog/formated_text_dlg.h"
#include "editor/block/body/text/text_handlers.h"

namespace {

using namespace columns_test;
namespace text = editor::block::body::text;

// A 40 mm text track with three intervals: a description (10-20 m), a text (20-30 m) and
// one without payload (30-40 m); without intervals when empty.
std::unique_ptr<krb::Document> text_sheet(bool empty)
{
  // The helper takes the pointer by reference and sets it to the new sheet's body.
  krb::Body* body = nullptr;
  auto doc = empty_sheet(body);
  auto& t = add<krb::BodyText>(*body);
  t.set_size(40);
  if (!empty) {
    t.ranges().insert({10, 20}, gx::Range::EMPTY, new krb::SmartTextRange({L"sand"}));
    auto* plain = new krb::TextRange;
    plain->set_text(L"clay");
    t.ranges().insert({20, 30}, gx::Range::EMPTY, plain);
    t.ranges().insert({30, 40}, gx::Range::EMPTY, nullptr);
  }
  return doc;
}

class TextHandlers : public ColumnsTest {
 protected:
  krb::BodyText& tab() { return track<krb::BodyText>(0); }
  // Intervals are counted from 0 at the top by stepping over the edge between neighbours. The
  // index must lie below the number of intervals, as the walk does not check for the end.
  gx::floating::Range& interval(int index)
  {
    gx::floating::Range* r = tab().ranges().first_range();
    while (index-- > 0) r = r->next_edge()->next_range();
    return *r;
  }
};

TEST_F(TextHandlers, AnEmptyTrackOffersToAddAndTheWrapItemFlipsBothWays)
{
  show(text_sheet(true));
  set_clipboard_text(false);
  auto* h = new text::DataHandler(&editor(), &tab());
  // The returned text is the menu as it stood before the chosen item ran, so it still reads "Wrap
  // text" although this call turns wrapping on.
  EXPECT_EQ(popup(h, 6007),
            "Edit description\nEdit text\n-\nImport\nPaste\n-\n"
            "Description options\nWrap text");
  expect_one_step(L"changing text wrap");
  EXPECT_TRUE(tab().wrap());
  EXPECT_TRUE(popup(h, 6007).EndsWith("\nDo not wrap text"));
  EXPECT_FALSE(tab().wrap());
}

TEST_F(TextHandlers, EditTextOnAnEmptyTrackAddsItsFirstInterval)
{
  show(text_sheet(true));
  const gx::Point2 at_point{tab().bounds().x + 5, y_of(tab(), 23.4567)};
  popup(new text::DataHandler(&editor(), &tab()), 6009, at_point, [&] {
    ui.answer([](wxDialog& dialog) {
      // The cast to a reference throws when another dialog opens, so this also checks which dialog
      // the item brings up.
      dynamic_cast<dialog::FormatedTextDlg&>(dialog).set_text(L"note", gx::Font());
      return int(wxID_OK);
    });
  });
  expect_one_step(L"adding text");
  ASSERT_NE(tab().ranges().first_range(), nullptr);
  EXPECT_NE(dynamic_cast<const krb::TextRange*>(tab().ranges().first_range()->data()), nullptr);
}

TEST_F(TextHandlers, AnIntervalsItemsDependOnItsPayloadAndPrecedeTheTrackMenu)
{
  show(text_sheet(false));
  set_clipboard_text(false);
  const wxString track_menu =
      "-\nImport\nExport\n-\nCopy\n-\nClear\n-\nDistribute\nUndistribute\n-\n"
      "Description options\nWrap text";
  // The heads follow the order of the intervals in text_sheet: description, text, no payload. An
  // interval without payload offers both kinds of edit and nothing to clear.
  const wxString heads[] = {"Edit description\nClear range\n", "Edit text\nClear range\n",
                            "Edit description\nEdit text\n"};
  // Choosing wxID_NONE runs no item, so the track stays the same for all three passes.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(popup(new text::RangeHandler(&editor(), &tab(), &interval(i)), wxID_NONE),
              heads[i] + track_menu)
        << i;
  // "Clear range" of the text empties that interval; "Clear" replaces the handler.
  popup(new text::RangeHandler(&editor(), &tab(), &interval(1)), 6004);
  expect_one_step(L"clearing");
  // The interval can still be reached by its index: clearing a range drops the payload and keeps
  // the edges.
  EXPECT_EQ(interval(1).data(), nullptr);
  popup(new text::RangeHandler(&editor(), &tab(), &interval(0)), 6003);
  auto* now = dynamic_cast<text::DataHandler*>(active());
  ASSERT_NE(now, nullptr);
  // The first cast alone would also accept a range handler if that type derives from DataHandler,
  // so the second one rules it out.
  EXPECT_EQ(dynamic_cast<text::RangeHandler*>(now), nullptr);
  EXPECT_EQ(tab().ranges().first_edge(), nullptr);
}

// Setting the same font again still counts as one step. The second call doubles the size and is
// checked at once, without waiting for the step.
TEST_F(TextHandlers, AFontSetAgainIsAStepThatLaysTheTrackOut)
{
  show(text_sheet(false));
  auto* h = activate(new text::DataHandler(&editor(), &tab()));
  gx::Font font = h->font();
  h->set_font(font);
  expect_one_step(L"changing font");
  // The new size reaches the texts before the step closes (no event handled in between).
  const auto* plain = dynamic_cast<const krb::TextRange*>(interval(1).data());
  const double height = plain->text().size.y;
  font.size *= 2;
  h->set_font(font);
  // The bound is 1.5 and not 2, as the height need not double exactly: a height of 4 must grow
  // beyond 6.
  EXPECT_GT(plain->text().size.y, height * 1.5);
}

TEST_F(TextHandlers, AnEdgeOffersOnlyItsTextAndADoubleClickEditsIt)
{
  show(text_sheet(false));
  // This is the edge at 20 m, shared by the description above it and the text below it.
  gx::floating::Edge* edge = tab().ranges().first_edge()->next_edge();
  EXPECT_EQ(popup(new text::EdgeHandler(&editor(), &tab(), edge), wxID_NONE), "Edit text");
  auto* h = activate(new text::EdgeHandler(&editor(), &tab(), edge));
  ui.answer(gui_test::ScriptedUiService::DialogAnswer([](wxDialog& dialog) {
    dynamic_cast<dialog::FormatedTextDlg&>(dialog).set_text(L"top", gx::Font());
    return int(wxID_OK);
  }));
  // A true result means that the handler consumed the double click. The scripted dialog answer has
  // to be set before this call, which opens the dialog.
  EXPECT_TRUE(h->mouse(at(Mouse::LEFT_DCLICK, {0, 0})));
  expect_one_step(L"changing text");
  EXPECT_NE(dynamic_cast<krb::TextEdge*>(edge->data()), nullptr);
}

}  // namespace
