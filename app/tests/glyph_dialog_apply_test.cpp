// The glyph editors' Apply, OK and Cancel on a glyph of the document's catalogue: one undo step
// per apply, names refused before anything changes, and the uses of a renamed glyph renamed
// within the same step.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/clrpicker.h>
#include <wx/display.h>
#include <wx/html/helpfrm.h>
#include <wx/html/htmlwin.h>

#include <io/encoding.h>

#include "dialog/rock/emf_dialog.h"
#include "dialog/rock/fill_dialog.h"
#include "dialog/rock/hatch_dialog.h"
#include "dialog/rock/image_dialog.h"
#include "error.h"
#include "glyph_dialog_fixture.h"

namespace {

using dialog::rock::EmfDialog;
using dialog::rock::FillDialog;
using dialog::rock::HatchDialog;
using dialog::rock::ImageDialog;
using glyph_dialog_test::GlyphDialogTest;
using glyph_dialog_test::press;
using glyph_dialog_test::sample_document;
using glyph_dialog_test::uses;

class GlyphDialogApply : public GlyphDialogTest {
 protected:
  // What a script does on an editor: the dialog and its name text.
  using Act = std::function<void(wxDialog&, wxTextCtrl&)>;
  // One editor kind: the sample's glyph it edits, the name of its step, and its run.
  struct Kind {
    std::wstring glyph;
    std::wstring step;
    std::function<int(krb::rock::Glyph&, const Act&)> open;
  };
  template <class D>
  std::function<int(krb::rock::Glyph&, const Act&)> opener()
  {
    return [this](krb::rock::Glyph& g, const Act& act) {
      return edit<D>(g, [act](D& d) { act(d, *d.name_field()); });
    };
  }
  std::vector<Kind> kinds()
  {
    return {{L"Sand", L"changing glyph", opener<FillDialog>()},
            {L"Clay", L"changing glyph", opener<HatchDialog>()},
            {L"Coal", L"changing glyph", opener<EmfDialog>()},
            {L"Shell", L"Changing glyph", opener<ImageDialog>()}};
  }
  // Types name (unless it is null) and presses the buttons in order.
  static int run(const Kind& kind, krb::rock::Glyph& g, const std::optional<wxString>& name,
                 const std::vector<int>& buttons)
  {
    return kind.open(g, [&](wxDialog& d, wxTextCtrl& name_field) {
      if (name) glyph_dialog_test::type(name_field, *name);
      for (const int id : buttons)
        if (press(d, id) != 0) break;
    });
  }
};

TEST_F(GlyphDialogApply, EveryApplyIsOneStepAndRefusedNamesChangeNothing)
{
  struct Case {
    const char* what;
    const char* name;  // typed; null: left as it is; "*": the glyph's name in upper case
    std::vector<int> buttons;
    int result;
    unsigned steps;
    const char* error;  // "" none; else the message with %s for the typed name
    bool renamed;
  };
  const Case cases[] = {
      {"nothing changed", nullptr, {wxID_APPLY, wxID_CANCEL}, wxID_CANCEL, 1, "", false},
      {"apply apply ok", nullptr, {wxID_APPLY, wxID_APPLY, wxID_OK}, wxID_OK, 3, "", false},
      {"case only", "*", {wxID_OK}, wxID_OK, 1, "", true},
      {"another glyph's name",
       "fILL",
       {wxID_OK},
       wxID_CANCEL,
       1,
       "Glyph '%s' already exists",
       false},
      {"empty name", "", {wxID_APPLY, wxID_OK}, wxID_CANCEL, 2, "Name can't be empty", false},
  };
  for (const Kind& kind : kinds()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(io::Encoding::wide_to_utf8(kind.glyph) + ": " + c.what);
      show(sample_document());
      errors();
      const std::vector<std::wstring> before = uses(page->document());
      std::optional<wxString> name;
      if (c.name)
        name = std::string(c.name) == "*" ? wxString(kind.glyph).Upper() : wxString(c.name);

      EXPECT_EQ(run(kind, glyph(kind.glyph), name, c.buttons), c.result);
      EXPECT_EQ(steps(), c.steps);
      EXPECT_EQ(action::undo_name(), kind.step);
      EXPECT_EQ(events(), int(c.steps));
      const std::vector<wxString> shown = errors();
      if (*c.error) {
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), wxString::Format(c.error, *name));
      } else {
        EXPECT_TRUE(shown.empty());
      }
      // The glyph bears the new name only when it was taken; a refused one changes nothing.
      const std::wstring expected = c.renamed ? name->ToStdWstring() : kind.glyph;
      EXPECT_EQ(page->document().rock().find_group(L"Rocks")->find(expected)->name(), expected);
      std::vector<std::wstring> renamed = before;
      if (c.renamed)
        for (std::wstring& use : renamed)
          if (wxString(use).IsSameAs(kind.glyph, false)) use = expected;
      EXPECT_EQ(uses(page->document()), renamed);
      // The uses went with the glyph's name in one step: one undo takes both back.
      if (c.renamed) {
        action::undo();
        EXPECT_EQ(uses(page->document()), before);
        EXPECT_NE(page->document().rock().find_group(L"Rocks")->find(kind.glyph), nullptr);
        EXPECT_EQ(page->document().rock().find_group(L"Rocks")->find(kind.glyph)->name(),
                  kind.glyph);
      }
    }
  }
}

TEST_F(GlyphDialogApply, FillWritesCodeAndColourAndOkKeepsAnUntouchedColour)
{
  show(sample_document());
  auto& sand = static_cast<krb::rock::FillGlyph&>(glyph(L"Sand"));
  sand.set_color(gx::Color(10, 20, 30));
  EXPECT_EQ(edit<FillDialog>(sand,
                             [](FillDialog& d) {
                               EXPECT_EQ(d.name_field()->GetValue(), wxS("Sand"));
                               EXPECT_EQ(d.color_picker()->GetColour(), wxColour(10, 20, 30));
                               // Another glyph's code is no refusal.
                               glyph_dialog_test::type(*d.code_field(), wxS("C1"));
                               glyph_dialog_test::press(d, wxID_OK);
                             }),
            wxID_OK);
  EXPECT_EQ(sand.code(), L"C1");
  EXPECT_EQ(sand.color(), gx::Color(10, 20, 30));

  edit<FillDialog>(sand, [](FillDialog& d) {
    d.color_picker()->SetColour(wxColour(200, 100, 0, 40));
    glyph_dialog_test::press(d, wxID_APPLY);
  });
  EXPECT_EQ(sand.color(), gx::Color(200, 100, 0));
  EXPECT_EQ(steps(), 2u);
}

TEST_F(GlyphDialogApply, ANewGlyphTakesNoUsesOfTheGlyphThatBearsItsDefaultName)
{
  // New glyphs of the "Add" commands, named like the catalogue's glyph Fill that has a use.
  show(sample_document());
  const std::vector<std::wstring> before = uses(page->document());
  krb::rock::FillGlyph fill(L"Fill");
  krb::rock::HatchGlyph hatch(L"Fill");
  krb::rock::ShapeGlyph shape(L"Fill");
  EXPECT_EQ(edit<FillDialog>(fill, wxS("Sandstone"), {wxID_OK}), wxID_OK);
  EXPECT_EQ(edit<HatchDialog>(hatch, wxS("Lime"), {wxID_OK}), wxID_OK);
  EXPECT_EQ(edit<ImageDialog>(shape, wxS("Shells"), {wxID_OK}), wxID_OK);
  EXPECT_EQ(fill.name(), L"Sandstone");
  EXPECT_EQ(hatch.name(), L"Lime");
  EXPECT_EQ(shape.name(), L"Shells");
  EXPECT_EQ(uses(page->document()), before);
  EXPECT_EQ(steps(), 3u);
  EXPECT_EQ(page->document().rock().find_glyph(L"Fill")->group_name(), L"Other");
}

TEST_F(GlyphDialogApply, HelpOpensEachEditorsPageAndTheEditorsOpenLargeEnough)
{
  show(sample_document());
  const wxRect area = wxDisplay(0u).GetClientArea();
  struct Case {
    std::wstring glyph;
    const char* page;
    int numerator, denominator;  // of the display's client area; 0: the best size alone
  };
  const Case cases[] = {{L"Sand", "rock/fill.html", 0, 1},
                        {L"Clay", "rock/hatch.html", 1, 2},
                        {L"Coal", "rock/emf.html", 1, 2},
                        {L"Shell", "rock/image.html", 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    for (const Kind& kind : kinds()) {
      if (kind.glyph != c.glyph) continue;
      kind.open(glyph(c.glyph), [&](wxDialog& d, wxTextCtrl&) {
        const wxSize size = d.GetSize();
        EXPECT_GE(size.x, c.numerator * area.width / c.denominator);
        EXPECT_GE(size.y, c.numerator * area.height / c.denominator);
        EXPECT_GE(size.x, d.GetBestSize().x);
        EXPECT_GE(size.y, d.GetBestSize().y);
        EXPECT_EQ(press(d, wxID_HELP), 0);
        ASSERT_NE(frame->help().GetHelpWindow(), nullptr);
        EXPECT_TRUE(frame->help().GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith(
            wxString::FromUTF8(c.page)));
      });
    }
  }
}

TEST_F(GlyphDialogApply, AGlyphOfAnUnknownKindIsRefused)
{
  struct Strange : krb::rock::Glyph {
    Strange() : Glyph(L"strange") {}
    void accept(krb::rock::ConstVisitor&) const override {}
    Glyph* clone() const override { return new Strange; }
    int level() const override { return 0; }
    gx::Point2 tile_size() const override { return {1, 1}; }
  };
  Strange strange;
  try {
    dialog::Provider<dialog::GlyphEditor>::make(nullptr, wxS("Glyph"))->edit(strange);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Unknown glyph type");
  }
  EXPECT_TRUE(ui.shown().empty());
}

}  // namespace
