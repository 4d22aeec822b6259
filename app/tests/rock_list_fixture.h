#pragma once
// The glyph library list inside the real main frame's "Rocks" pane, on a document page whose
// catalogue the frame hands to it: sample catalogues, row texts and row positions.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <io/encoding.h>
#include <krb/document/document.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include "command_steps.h"
#include "ctrl/rock/list_box.h"
#include "list_fixture.h"
#include "main_menu.h"
#include "pane/rock_pane.h"

namespace rock_list_test {

inline krb::rock::Glyph& add_glyph(krb::rock::Group& group, std::unique_ptr<krb::rock::Glyph> glyph)
{
  return group.insert(glyph, nullptr);
}

inline krb::rock::Glyph& add_fill(krb::rock::Group& group, const std::wstring& name,
                                  const gx::Color& color = gx::Color(255, 0, 0))
{
  auto glyph = std::make_unique<krb::rock::FillGlyph>(name);
  glyph->set_color(color);
  return add_glyph(group, std::move(glyph));
}

// "Rocks": Sand (code "S"), Clay; "Other": Coal.
inline std::unique_ptr<krb::Document> sample_document()
{
  auto doc = std::make_unique<krb::Document>();
  krb::rock::Group& rocks = doc->rock().insert(L"Rocks");
  add_fill(rocks, L"Sand").set_code(L"S");
  add_fill(rocks, L"Clay", gx::Color(0, 128, 0));
  add_fill(doc->rock().insert(L"Other"), L"Coal", gx::Color(0, 0, 0));
  return doc;
}

class RockListTest : public command_test::StepsTest {
 protected:
  void SetUp() override
  {
    StepsTest::SetUp();
    menu(ID_ROCK_PANEL);  // shows the pane
  }

  // The document on a new page, handed to the pane as the frame does after a change.
  krb::Document& show_document(std::unique_ptr<krb::Document> document)
  {
    krb::Document& shown = show(std::move(document));
    frame->update_panes();
    gui_test::process_events();
    return shown;
  }
  ctrl::rock::ListBox& list() { return *frame->rock_pane.pane().list(); }
  krb::rock::Rock& rock() { return page->document().rock(); }
  krb::rock::Group& group(const std::wstring& name) { return *rock().find_group(name); }

  // The rows: "[name]" for a group, the name for a glyph.
  std::vector<std::wstring> rows()
  {
    std::vector<std::wstring> texts;
    for (std::size_t n = 0; n < list().row_count(); ++n) {
      auto* row = list().row(n);
      if (auto* g = dynamic_cast<ctrl::rock::ListBox::GroupItem*>(row))
        texts.push_back(L"[" + g->group().name() + L"]");
      else if (auto* glyph = dynamic_cast<ctrl::rock::ListBox::GlyphItem*>(row))
        texts.push_back(glyph->glyph().name());
    }
    return texts;
  }
  // The index of the row showing text (as rows() gives it); fails when there is none.
  int row_of(const std::wstring& text)
  {
    const std::vector<std::wstring> all = rows();
    for (std::size_t n = 0; n < all.size(); ++n)
      if (all[n] == text) return static_cast<int>(n);
    ADD_FAILURE() << "no row " << io::Encoding::wide_to_utf8(text);
    return -1;
  }
  // A point inside row n, x from its left edge (the middle of the row's height).
  wxPoint in_row(const int n, const int x = 100)
  {
    list().ScrollToRow(n);
    const wxRect rect = list().GetItemRect(n);
    return wxPoint(rect.x + x, rect.y + rect.height / 2);
  }
  // Right press on the row showing text, or below the rows for ""; the menu is answered with
  // chosen, then `then` queues the answers of what the command asks. The menu's items.
  wxString popup(const std::wstring& text, const int chosen, const std::function<void()>& then = {})
  {
    const wxPoint at = right_press_point(text);
    const std::size_t before = ui.shown().size();
    ui.answer(chosen);
    if (then) then();
    list_test::mouse(list(), wxEVT_RIGHT_DOWN, at.x, at.y);
    if (ui.shown().size() <= before || ui.shown()[before].kind != "popup") return wxString();
    return ui.shown()[before].message;
  }
  wxPoint right_press_point(const std::wstring& text)
  {
    if (text.empty()) return wxPoint(10, list().GetClientSize().y - 2);
    return in_row(row_of(text));
  }
  // Selects the row showing text by a left press and release, as a click does.
  void select(const std::wstring& text)
  {
    const wxPoint at = in_row(row_of(text));
    list_test::mouse(list(), wxEVT_LEFT_DOWN, at.x, at.y);
    list_test::mouse(list(), wxEVT_LEFT_UP, at.x, at.y);
  }
  // The names of the group's glyphs, in order.
  static std::vector<std::wstring> names(const krb::rock::Group& group)
  {
    std::vector<std::wstring> result;
    for (const krb::rock::Glyph& glyph : group) result.push_back(glyph.name());
    return result;
  }
};

}  // namespace rock_list_test
