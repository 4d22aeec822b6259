// The description editor and the text column options, opened by their real commands, driven
// as a user does and closed with their own buttons.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <krb/block/body.h>
#include <krb/block/body_text.h>
#include <krb/block/collect_blocks.h>
#include <krb/document/document.h>
#include <krb/options/options.h>
#include <krb/range/text_range.h>

#include "action/text.h"
#include "action/undo.h"
#include "block_dialog_fixture.h"
#include "ctrl/catalog/list_box.h"
#include "ctrl/formated_text_ctrl.h"
#include "ctrl/smarttext/list_box.h"
#include "dialog/block/smart_text_dlg.h"
#include "dialog/block/text_options_dlg.h"

namespace {

using namespace block_dialog_test;
using dialog::block::SmartTextDlg;
using dialog::block::TextOptionsDlg;

// A text track with an interval 12-15 holding a description of the lines "sandstone" and
// "{grey}", and an interval 20-25 holding plain text (the chain has an empty one between).
class TextDialogTest : public BlockDialogTest {
 protected:
  void SetUp() override
  {
    BlockDialogTest::SetUp();
    // The catalogue belongs to the shared options, so it is emptied before one group goes in: the
    // first test counts two groups after adding its own and looks for that one at index 1.
    krb::options().catalog.clear();
    krb::options().catalog.push_back(krb::TextGroup{{L"sandstone", L"{grey}"}, L"Rocks"});
    auto doc = std::make_unique<krb::Document>();
    auto& body = doc->append(std::make_unique<krb::Body>());
    auto& text = static_cast<krb::BodyText&>(body.append(std::make_unique<krb::BodyText>()));
    text.ranges().insert({12, 15}, gx::Range::EMPTY,
                         new krb::SmartTextRange({L"sandstone", L"{grey}"}));
    auto* plain = new krb::TextRange;
    plain->set_text(L"plain");
    text.ranges().insert({20, 25}, gx::Range::EMPTY, plain);
    open(std::move(doc));
  }
  krb::BodyText& live() { return *krb::collect_blocks<krb::BodyText>(document()).at(0); }
  // Walks n steps from the first interval, with the empty ones counted: 0 is 12-15, 1 the gap
  // 15-20, 2 is 20-25. There is no end check, so n must lie within the chain. Each call goes
  // through the current document and so sees the payload as the last command left it.
  gx::floating::Range& interval(std::size_t n)
  {
    gx::floating::Iterator<gx::floating::Range> it(live().ranges().first_range());
    for (std::size_t i = 0; i < n; ++i) ++it;
    return *it;
  }
};

TEST_F(TextDialogTest, DescriptionPreviewsItsTextAndOkReplacesThePayload)
{
  // The answer is handed over before the command runs, because the command opens the dialog itself
  // and the lambda has to be waiting for it.
  ui.answer(drive<SmartTextDlg>([](SmartTextDlg& d) {
    EXPECT_EQ(d.GetTitle(), "Description editor");
    gui_test::process_events();
    EXPECT_EQ(d.preview_text(), L"12.0 - 15.0 m sandstone grey.");
    EXPECT_NE(d.preview()->GetValue().Find("sandstone grey."), wxNOT_FOUND);
    d.template_list()->lines.push_back(L"{}");  // only braces: the delimiter alone
    d.template_list()->update_items();
    gui_test::process_events();
    // The bare braces give an empty piece that still gets its delimiter: "grey", a blank, nothing,
    // then the closing ".".
    EXPECT_EQ(d.preview_text(), L"12.0 - 15.0 m sandstone grey .");
    // Added before Cancel to tell the fate of the catalogue from that of the description, which
    // must stay as it was.
    d.catalog_list()->catalog.push_back(krb::TextGroup{{L"shale"}, L"More"});
    return press(d, wxID_CANCEL);
  }));
  EXPECT_FALSE(action::edit_range_description(live(), interval(0)));
  EXPECT_EQ(action::undo_count(), 0u);
  // The catalogue is written back after Cancel too.
  ASSERT_EQ(krb::options().catalog.size(), 2u);
  EXPECT_EQ(krb::options().catalog[1].name, L"More");

  // A plain text becomes a description on OK.
  ui.answer(drive<SmartTextDlg>([](SmartTextDlg& d) {
    // The plain payload has no description lines, so the list opens empty and the word "plain" is
    // not taken over.
    EXPECT_TRUE(d.template_list()->lines.empty());
    d.template_list()->lines = {L"clay"};
    d.template_list()->update_items();
    gui_test::process_events();
    EXPECT_EQ(d.preview_text(), L"20.0 - 25.0 m clay.");
    return press(d, wxID_OK);
  }));
  EXPECT_TRUE(action::edit_range_description(live(), interval(2)));
  EXPECT_EQ(action::undo_name(), L"changing text");
  // The cast gives null for the plain payload, so this shows that the type of the payload was
  // changed and not just its text.
  const auto* made = dynamic_cast<const krb::SmartTextRange*>(interval(2).data());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->lines(), (std::vector<std::wstring>{L"clay"}));
}

TEST_F(TextDialogTest, DescriptionWithoutDepthsHasNoDepthPartNorLeadingBlank)
{
  ui.answer(drive<SmartTextDlg>([](SmartTextDlg& d) {
    gui_test::process_events();
    // With no lines and no depths, just the default suffix is left.
    EXPECT_EQ(d.preview_text(), L".");
    d.template_list()->lines = {L"sand"};
    d.template_list()->update_items();
    gui_test::process_events();
    EXPECT_EQ(d.preview_text(), L"sand.");
    return press(d, wxID_OK);
  }));
  // 30 m lies below the last interval, which ends at 25 m. The depth part is absent although
  // showing the range is on by default.
  EXPECT_TRUE(action::add_description(live(), 30));
  EXPECT_EQ(action::undo_name(), L"adding text");
}

TEST_F(TextDialogTest, TextOptionsShowTheDefaultsAndStoreTextsAsTyped)
{
  ui.answer(drive<TextOptionsDlg>([](TextOptionsDlg& d) {
    EXPECT_EQ(d.GetTitle(), "Text column options");
    EXPECT_EQ(d.before_field()->GetValue(), "");
    EXPECT_EQ(d.after_field()->GetValue(), ".");
    EXPECT_EQ(d.delimiter_field()->GetValue(), " ");
    EXPECT_TRUE(d.range_box()->GetValue());
    // Blanks at both ends must survive the way from the field to the options; trimming would join
    // the prefix to the text after it.
    type(*d.before_field(), " Note: ");
    // An emptied field has to be stored as empty text and not fall back to the default ".".
    type(*d.after_field(), "");
    type(*d.delimiter_field(), ", ");
    set_check(*d.range_box(), false);
    return press(d, wxID_OK);
  }));
  action::edit_text_options(live());
  const krb::SmartTextRange::Options& options = live().smart_options();
  EXPECT_EQ(options.prefix, L" Note: ");
  EXPECT_EQ(options.suffix, L"");
  EXPECT_EQ(options.delimiter, L", ");
  EXPECT_FALSE(options.show_range);
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(action::undo_name(), L"changing text options");

  ui.answer(drive<TextOptionsDlg>([](TextOptionsDlg& d) {
    // Typed and then cancelled: the suffix stays empty and the undo count stays at the one step
    // made above.
    type(*d.after_field(), "!");
    return press(d, wxID_CANCEL);
  }));
  action::edit_text_options(live());
  EXPECT_EQ(live().smart_options().suffix, L"");
  EXPECT_EQ(action::undo_count(), 1u);
}

}  // namespace
