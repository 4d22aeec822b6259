// The structure pane on the real main frame: one bar per top-level block, the bars' block
// commands as undo steps, and the body and header panels driven by typed keys, typing in one
// field being one undo step until Enter.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include <krb/block/body.h>
#include <krb/block/header.h>

#include "command_test.h"
#include "dialog/iface/add_block.h"
#include "dialog/provider.h"
#include "pane/body_panel.h"
#include "pane/center/welcome_page.h"
#include "pane/doc_pane.h"
#include "pane/header_panel.h"

namespace {

struct ScriptedAddBlock : dialog::AddBlock {
  std::unique_ptr<krb::Block> block() override { return nullptr; }
};

std::unique_ptr<krb::Document> three_blocks()
{
  auto document = std::make_unique<krb::Document>();
  document->append(std::make_unique<krb::Header>());
  document->append(std::make_unique<krb::Body>());
  auto other = std::make_unique<krb::EmptyBlock>();
  other->set_name(L"B");
  document->append(std::move(other));
  return document;
}

class StructurePaneTest : public command_test::CommandTest {
 protected:
  pane::DocPane& pane() { return frame->doc_pane.pane(); }
  const std::vector<ctrl::Foldbar*>& bars() { return pane().foldbars->bars(); }
  pane::BlockFoldbar& bar(std::size_t i) { return dynamic_cast<pane::BlockFoldbar&>(*bars()[i]); }
  // The body's panel (the second bar) and the body of the three-block document.
  pane::BodyPanel& body_panel() { return *dynamic_cast<pane::BodyFoldbar&>(bar(1)).panel; }
  krb::Body& body() { return dynamic_cast<krb::Body&>(document()[1]); }
  // Text put into a field as the toolkit reports typing (one text event), then Enter.
  void type(wxTextCtrl* text, const wxString& value)
  {
    text->ChangeValue(value);
    wxCommandEvent typed(wxEVT_TEXT, text->GetId());
    typed.SetEventObject(text);
    text->GetEventHandler()->ProcessEvent(typed);
    enter(*text);
    events();
  }
  // Enter in the field as the toolkit reports it.
  static void enter(wxWindow& field)
  {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_RETURN;
    key.SetEventObject(&field);
    field.GetEventHandler()->ProcessEvent(key);
  }
  // A real key pressed where the focus is, and the events it queues handled.
  void press(const int key, const int modifiers = wxMOD_NONE)
  {
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    gui_test::process_events();
  }
  static wxString tip(wxWindow* field)
  {
    return field->GetToolTip() ? field->GetToolTip()->GetTip() : wxString();
  }
  // The top-level blocks' names in order.
  std::vector<std::wstring> names()
  {
    std::vector<std::wstring> out;
    for (const krb::Block& block : document()) out.push_back(block.name());
    return out;
  }
  // A tool of the bar as its tool bar sends it.
  void tool(pane::BlockFoldbar& target, int id)
  {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(&target);
    target.GetEventHandler()->ProcessEvent(event);
    gui_test::process_events();
  }
  void double_click_caption(pane::BlockFoldbar& target)
  {
    wxWindow* caption = target.GetChildren()[0];
    wxMouseEvent event(wxEVT_LEFT_DCLICK);
    event.SetEventObject(caption);
    caption->GetEventHandler()->ProcessEvent(event);
    gui_test::process_events();
  }
  // Real keys typed into control after selecting all its text.
  void type_over(wxWindow& control, const std::string& keys) { type_keys(control, keys, true); }
  // Real keys typed at the end of control's text.
  void type_over_more(wxWindow& control, const std::string& keys)
  {
    type_keys(control, keys, false);
  }
  void type_keys(wxWindow& control, const std::string& keys, const bool select)
  {
    frame->show_pane(frame->doc_pane.host(), true);
    frame->Raise();
    gui_test::process_events();
    control.SetFocus();
    ASSERT_TRUE(gui_test::wait_until([&] { return frame->IsActive() && control.HasFocus(); }));
    auto* entry = dynamic_cast<wxTextEntry*>(&control);
    ASSERT_NE(entry, nullptr);
    if (select)
      entry->SelectAll();
    else
      entry->SetInsertionPointEnd();
    wxUIActionSimulator sim;
    for (const char key : keys) {
      const wxString before = entry->GetValue();
      sim.Char(key);
      EXPECT_TRUE(gui_test::wait_until([&] { return entry->GetValue() != before; })) << key;
    }
  }
};

TEST_F(StructurePaneTest, MovesExchangeWithOneNeighbour)
{
  open(three_blocks());
  events();
  ASSERT_EQ(bars().size(), 3u);
  const std::wstring header = document()[0].name(), body = document()[1].name();

  tool(bar(0), wxID_UP);  // first bar: nothing
  EXPECT_EQ(action::undo_count(), 0u);

  tool(bar(0), wxID_DOWN);
  EXPECT_EQ(names(), (std::vector<std::wstring>{body, header, L"B"}));
  EXPECT_EQ(action::undo_name(), L"moving");
  ASSERT_EQ(bars().size(), 3u);
  EXPECT_EQ(bar(1).block, &document()[1]);

  tool(bar(1), wxID_DOWN);
  EXPECT_EQ(names(), (std::vector<std::wstring>{body, L"B", header}));
  tool(bar(2), wxID_DOWN);  // last bar: nothing
  EXPECT_EQ(action::undo_count(), 2u);

  tool(bar(2), wxID_UP);
  EXPECT_EQ(names(), (std::vector<std::wstring>{body, header, L"B"}));
}

TEST_F(StructurePaneTest, DeleteRemovesAtOnceAndUndoRestores)
{
  open(three_blocks());
  events();
  tool(bar(1), wxID_DELETE);
  EXPECT_EQ(document().count(), 2u);
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(action::undo_name(), L"removing");
  EXPECT_EQ(bars().size(), 2u);
  action::undo();
  events();
  EXPECT_EQ(document().count(), 3u);
  EXPECT_EQ(bars().size(), 3u);
}

TEST_F(StructurePaneTest, RenameRecordsOnlyAChange)
{
  open(three_blocks());
  events();
  const std::wstring name = document()[1].name();
  struct Case {
    std::function<void()> answer;
    std::wstring result;
    unsigned steps;
  };
  const Case cases[] = {
      {[&] { ui.answer(command_test::type_text(name)); }, name, 0},  // unchanged
      {[&] { ui.answer(wxID_CANCEL); }, name, 0},
      {[&] { ui.answer(command_test::type_text(wxS("Deep part"))); }, L"Deep part", 1},
      {[&] { ui.answer(command_test::type_text(wxString())); }, L"", 2},
  };
  ctrl::Foldbar* kept = bars()[1];
  for (const Case& c : cases) {
    c.answer();
    double_click_caption(bar(1));
    EXPECT_EQ(document()[1].name(), c.result);
    EXPECT_EQ(action::undo_count(), c.steps);
    EXPECT_EQ(bars()[1], kept);  // renaming keeps the bars
    EXPECT_EQ(bar(1).GetLabel(), wxString(c.result));
  }
  EXPECT_EQ(action::undo_name(), L"renaming");
}

TEST_F(StructurePaneTest, SameDocumentKeepsTheBarsUndoRebuildsThem)
{
  open(three_blocks());
  events();
  const std::vector<ctrl::Foldbar*> before = bars();
  bar(1).fold();
  pane().set_document(&document());
  EXPECT_EQ(bars(), before);
  EXPECT_FALSE(bar(1).client()->IsShown());

  tool(bar(0), wxID_DOWN);
  action::undo();
  events();
  ASSERT_EQ(bars().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(bar(i).block, &document()[i]);
    if (bar(i).client()) {
      EXPECT_TRUE(bar(i).client()->IsShown());
    }
  }
}

TEST_F(StructurePaneTest, StartPageShowsNoBarsAndAddBlockDoesNothing)
{
  open(three_blocks());
  events();
  frame->center->SetSelection(frame->center->GetPageIndex(frame->center->find_welcome_page()));
  events();
  EXPECT_TRUE(bars().empty());
  dialog::ScopedProvider<dialog::AddBlock> add(
      [](wxWindow*) { return std::make_unique<ScriptedAddBlock>(); });
  wxCommandEvent press(wxEVT_BUTTON, pane::ID_ADD_BLOCK);
  press.SetEventObject(pane().add_button);
  pane().add_button->GetEventHandler()->ProcessEvent(press);
  EXPECT_EQ(events(), 0);
  EXPECT_TRUE(errors().empty());
}

TEST_F(StructurePaneTest, BodyPanelScaleFromKeysAndPresets)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  open(three_blocks());
  events();
  auto& body = dynamic_cast<krb::Body&>(document()[1]);
  pane::BodyPanel& panel = *dynamic_cast<pane::BodyFoldbar&>(bar(1)).panel;
  EXPECT_EQ(panel.scale_combo->GetValue(), wxS("200"));
  EXPECT_EQ(panel.min_depth_text->GetValue(), wxString());
  EXPECT_EQ(panel.max_depth_text->GetValue(), wxString());

  // The keys of one typing are one step, and Enter ends it.
  type_over(*panel.scale_combo, "25");
  events();
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(action::undo_name(), L"changing scale");
  EXPECT_DOUBLE_EQ(dynamic_cast<krb::Body&>(document()[1]).scaler().scale(), 25);
  (void)body;
  press(WXK_RETURN);

  pane::BodyPanel& again = *dynamic_cast<pane::BodyFoldbar&>(bar(1)).panel;
  type_over(*again.scale_combo, "12.");
  events();
  EXPECT_EQ(again.scale_combo->GetValue(), wxS("12."));
  EXPECT_EQ(action::undo_count(), 2u);
  press(WXK_RETURN);

  // Texts that are no scale: red, nothing recorded.
  const std::vector<wxString> texts = {wxS("0.5"), wxS("abc"), wxString(),
                                       wxS("inf"), wxS("nan"), wxS("1e400")};
  for (const wxString& text : texts) {
    again.scale_combo->ChangeValue(text);
    wxCommandEvent typed(wxEVT_TEXT, again.scale_combo->GetId());
    typed.SetEventObject(again.scale_combo);
    again.scale_combo->GetEventHandler()->ProcessEvent(typed);
    events();
    EXPECT_EQ(again.scale_combo->GetBackgroundColour(), *wxRED) << text;
    EXPECT_EQ(action::undo_count(), 2u) << text;
  }

  // A preset: the combo box sends a choice and a text event, one step.
  again.scale_combo->SetSelection(4);
  wxCommandEvent chosen(wxEVT_COMBOBOX, again.scale_combo->GetId());
  chosen.SetEventObject(again.scale_combo);
  again.scale_combo->GetEventHandler()->ProcessEvent(chosen);
  events();
  EXPECT_EQ(action::undo_count(), 3u);
  EXPECT_DOUBLE_EQ(dynamic_cast<krb::Body&>(document()[1]).scaler().scale(), 500);
}

TEST_F(StructurePaneTest, BodyPanelRangeAndLogBase)
{
  open(three_blocks());
  events();
  struct Case {
    bool min;
    wxString text;
    bool red;
    unsigned steps;
  };
  const Case cases[] = {
      {false, wxS("100"), false, 1},     {false, wxS("100.0005"), false, 1},
      {false, wxS("100.002"), false, 2}, {true, wxS("-5"), true, 2},
      {true, wxS("inf"), true, 2},       {true, wxS("1e400"), true, 2},
      {true, wxS("10"), false, 3},       {true, wxString(), false, 4},
  };
  for (const Case& c : cases) {
    wxTextCtrl* field = c.min ? body_panel().min_depth_text : body_panel().max_depth_text;
    type(field, c.text);
    EXPECT_EQ(field->GetBackgroundColour(), c.red ? *wxRED : *wxWHITE) << c.text;
    EXPECT_EQ(action::undo_count(), c.steps) << c.text;
  }
  EXPECT_EQ(action::undo_name(), L"changing range");
  EXPECT_TRUE(std::isnan(body().depth().min));
  EXPECT_NEAR(body().depth().max, 100.002, 1e-9);

  struct Choice {
    int id;
    unsigned steps;
    wxString checked;  // the item checked when the menu opened
  };
  const Choice choices[] = {{pane::ID_LOG10_DEPTH, 5, wxS("[x] Linear depth")},
                            {pane::ID_LOG10_DEPTH, 5, wxS("[x] Logarithmic depth base 10")},
                            {pane::ID_LINEAR_DEPTH, 6, wxS("[x] Logarithmic depth base 10")}};
  for (const Choice& c : choices) {
    ui.answer(c.id);
    wxCommandEvent press(wxEVT_BUTTON, body_panel().log_button->GetId());
    press.SetEventObject(body_panel().log_button);
    body_panel().log_button->GetEventHandler()->ProcessEvent(press);
    events();
    EXPECT_EQ(action::undo_count(), c.steps);
    EXPECT_NE(ui.shown().back().message.Find(c.checked), wxNOT_FOUND) << ui.shown().back().message;
  }
  EXPECT_EQ(action::undo_name(), L"changing scale");
  EXPECT_TRUE(std::isnan(body().scaler().log_base()));
}

// Min 2150 typed while Max is 100 (as when a log far below the example is to be shown):
// refused the way a scale of 0 is, and the body keeps its range until Max follows. A refusal
// says why in the field's tool tip.
TEST_F(StructurePaneTest, BodyPanelRefusesAMinNotBelowMax)
{
  auto blocks = three_blocks();
  dynamic_cast<krb::Body&>((*blocks)[1]).set_depth({0, 100});
  open(std::move(blocks));
  events();
  const wxString below = wxS("Min depth must be less than Max depth");
  const wxString above = wxS("Max depth must be greater than Min depth");
  struct Case {
    bool min;
    wxString text;
    wxString why;     // empty: accepted (white)
    gx::Range range;  // the body's afterwards
    unsigned steps;
  };
  const Case cases[] = {
      {true, wxS("2150"), below, {0, 100}, 0},
      {false, wxS("2480"), wxString(), {2150, 2480}, 1},  // Max follows: both are taken
      {false, wxS("100"), above, {2150, 2480}, 1},
      {false, wxS("2150"), above, {2150, 2480}, 1},  // equal ends are refused too
      {true, wxS("2100"), wxString(), {2100, 2150}, 2},
      {true, wxS("2150"), below, {2100, 2150}, 2},
      {true, wxS("-5"), wxS("Min depth must not be negative"), {2100, 2150}, 2},
      {true, wxS("2100"), wxString(), {2100, 2150}, 2},
      {false, wxS("-0.5"), wxS("Max depth must not be negative"), {2100, 2150}, 2},
      {false, wxString(), wxString(), {2100, NAN}, 3},  // an open end is never compared
  };
  for (const Case& c : cases) {
    wxTextCtrl* field = c.min ? body_panel().min_depth_text : body_panel().max_depth_text;
    type(field, c.text);
    const bool red = !c.why.empty();
    EXPECT_EQ(field->GetBackgroundColour(), red ? *wxRED : *wxWHITE) << c.text;
    EXPECT_EQ(tip(field), c.why) << c.text;
    // A refused text stays as typed after the refresh.
    EXPECT_EQ(field->GetValue(), c.text);
    EXPECT_TRUE(body().depth().equal(c.range)) << c.text;
    EXPECT_EQ(action::undo_count(), c.steps) << c.text;
    // Accepted, both fields are white and say nothing.
    if (!red) {
      for (wxTextCtrl* each : {body_panel().min_depth_text, body_panel().max_depth_text}) {
        EXPECT_EQ(each->GetBackgroundColour(), *wxWHITE) << c.text;
        EXPECT_EQ(tip(each), wxString()) << c.text;
      }
    }
  }
}

// "2150" typed key by key into Min while Max is 100: "2" and "21" are taken on the way, but
// once the text is refused the body is back at the range it had before the typing, and the
// whole typing is one step, which one Ctrl+Z takes back.
TEST_F(StructurePaneTest, TypingADepthIsOneStepAndARefusedOneKeepsTheRangeFromBefore)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  auto blocks = three_blocks();
  dynamic_cast<krb::Body&>((*blocks)[1]).set_depth({0, 100});
  open(std::move(blocks));
  events();
  wxTextCtrl& min = *body_panel().min_depth_text;
  ASSERT_EQ(min.GetValue(), wxS("0"));

  type_over(min, "21");
  events();
  EXPECT_TRUE(body().depth().equal({21, 100}));
  EXPECT_EQ(action::undo_count(), 1u);
  type_over_more(min, "50");
  events();
  EXPECT_EQ(min.GetValue(), wxS("2150"));
  EXPECT_EQ(min.GetBackgroundColour(), *wxRED);
  EXPECT_EQ(tip(&min), wxS("Min depth must be less than Max depth"));
  EXPECT_TRUE(body().depth().equal({0, 100}));
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(action::undo_name(), L"changing range");

  // Enter ends the typing; the refused text stays, and so does the range.
  press(WXK_RETURN);
  events();
  EXPECT_EQ(min.GetValue(), wxS("2150"));
  EXPECT_TRUE(body().depth().equal({0, 100}));

  // Typing Max now is a step of its own, and both ends are taken.
  type_over(*body_panel().max_depth_text, "2480");
  events();
  EXPECT_TRUE(body().depth().equal({2150, 2480}));
  EXPECT_EQ(action::undo_count(), 2u);
  gui_test::screenshot(*frame, "structure_pane_typed_depths");

  // One Ctrl+Z in the field takes back Max's typing, the next Min's: both found the range as
  // it was before the typing.
  press('Z', wxMOD_CONTROL);
  events();
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_TRUE(body().depth().equal({0, 100}));
  EXPECT_EQ(body_panel().min_depth_text->GetValue(), wxS("0"));
  EXPECT_EQ(body_panel().max_depth_text->GetValue(), wxS("100"));
  action::undo();
  events();
  EXPECT_TRUE(body().depth().equal({0, 100}));
}

TEST_F(StructurePaneTest, BodyWithBothEndsOpensUnchanged)
{
  auto document = three_blocks();
  dynamic_cast<krb::Body&>((*document)[1]).set_depth({12.5, 300});
  open(std::move(document));
  events();
  pane::BodyPanel& panel = *dynamic_cast<pane::BodyFoldbar&>(bar(1)).panel;
  EXPECT_EQ(panel.min_depth_text->GetValue(), wxS("12.5"));
  EXPECT_EQ(panel.max_depth_text->GetValue(), wxS("300"));
  EXPECT_EQ(action::undo_count(), 0u);
  EXPECT_FALSE(action::is_modified());
}

TEST_F(StructurePaneTest, HeaderPanelRecordsOneStepPerTyping)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  open(three_blocks());
  events();
  const auto panel = [&]() -> pane::HeaderPanel& {
    return *dynamic_cast<pane::HeaderFoldbar&>(bar(0)).panel;
  };
  const auto header = [&]() -> krb::Header& { return dynamic_cast<krb::Header&>(document()[0]); };
  EXPECT_EQ(panel().width_text->GetValue(), wxS("20"));
  EXPECT_EQ(panel().height_text->GetValue(), wxS("20"));

  type_over(*panel().width_text, "35");
  events();
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(action::undo_name(), L"changing size");
  EXPECT_DOUBLE_EQ(header().min_size().x, 35);
  // The next typing starts where the focus comes back.
  panel().height_text->SetFocus();
  ASSERT_TRUE(gui_test::wait_until([&] { return panel().height_text->HasFocus(); }));

  struct Case {
    wxString text;
    wxString shown;
  };
  const Case cases[] = {{wxString(), wxS("0")}, {wxS("abc"), wxS("0")}};
  unsigned steps = 1;
  for (const Case& c : cases) {
    type(panel().height_text, c.text);
    EXPECT_EQ(action::undo_count(), ++steps) << c.text;
    EXPECT_DOUBLE_EQ(header().min_size().y, 0) << c.text;
    EXPECT_EQ(panel().height_text->GetValue(), c.shown) << c.text;
  }
  // Undo returns the width from before its typing.
  action::undo();
  action::undo();
  action::undo();
  events();
  EXPECT_DOUBLE_EQ(header().min_size().x, 20);
}

}  // namespace
