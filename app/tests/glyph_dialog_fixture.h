#pragma once
// What the glyph editor tests share: a page whose document has a catalogue of one glyph of
// each kind, a rock column and a header glyph that use them by name, and a run of an editor
// through dialog::GlyphEditor in which a script types a name and presses the dialog's buttons.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include <krb/block/body.h>
#include <krb/block/body_rock.h>
#include <krb/block/header.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include "block_dialog_fixture.h"
#include "command_steps.h"
#include "dialog/iface/glyph_editor.h"
#include "dialog/install.h"
#include "dialog/provider.h"

namespace glyph_dialog_test {

using block_dialog_test::drive;
using block_dialog_test::press;
using block_dialog_test::type;

// "Rocks": the fill Sand, the hatch Clay, the picture Shell and the metafile Coal; "Other":
// the fill Fill. The rock column's one interval, 10 to 20, has a layer of each glyph; the
// header shows the glyph "sand".
inline std::unique_ptr<krb::Document> sample_document()
{
  auto doc = std::make_unique<krb::Document>();
  krb::rock::Group& rocks = doc->rock().insert(L"Rocks");
  const auto put = [](krb::rock::Group& group, krb::rock::Glyph* glyph) {
    std::unique_ptr<krb::rock::Glyph> owned(glyph);
    group.insert(owned, nullptr);
  };
  put(rocks, new krb::rock::FillGlyph(L"Sand"));
  put(rocks, new krb::rock::HatchGlyph(L"Clay"));
  put(rocks, new krb::rock::ShapeGlyph(L"Shell"));
  put(rocks, new krb::rock::EmfGlyph(L"Coal", nullptr, 0));
  put(doc->rock().insert(L"Other"), new krb::rock::FillGlyph(L"Fill"));

  auto& header = command_test::add<krb::Header>(*doc);
  command_test::add<krb::HeaderGlyph>(header, L"sand", gx::Point2(10, 5));
  auto& body = command_test::add<krb::Body>(*doc);
  auto& column = command_test::add<krb::BodyRock>(body);
  auto* payload = new krb::RockRange;
  for (const wchar_t* name : {L"Sand", L"Clay", L"Shell", L"Coal", L"Fill"})
    payload->layers().append(krb::rock::Layer(name));
  column.ranges().insert({10, 20}, gx::Range::EMPTY, payload);
  return doc;
}

// The names of the layers of the rock column's interval, and the header glyph's name.
inline std::vector<std::wstring> uses(const krb::Document& doc)
{
  std::vector<std::wstring> names;
  for (const krb::BodyRock* column : command_test::tracks<const krb::BodyRock>(doc)) {
    const auto& payload =
        static_cast<const krb::RockRange&>(*column->ranges().first_range()->data());
    for (const krb::rock::Layer& layer : payload.layers()) names.push_back(layer.name());
  }
  for (const krb::HeaderGlyph* glyph : command_test::tracks<const krb::HeaderGlyph>(doc))
    names.push_back(glyph->name());
  return names;
}

class GlyphDialogTest : public command_test::StepsTest {
 protected:
  void SetUp() override
  {
    StepsTest::SetUp();
    dialog::install_glyph_editors();
  }

  krb::rock::Glyph& glyph(const std::wstring& name)
  {
    return *page->document().rock().find_glyph(name);
  }

  // Opens the editor of glyph as the glyph list does and lets act drive the dialog of kind D
  // (shown over the frame); Cancel ends it when act left it open. The editor's result.
  template <class D>
  int edit(krb::rock::Glyph& glyph, std::function<void(D&)> act)
  {
    ui.answer(drive<D>([act](D& dialog) {
      act(dialog);
      if (!dialog.IsShown()) return dialog.GetReturnCode();
      return press(dialog, wxID_CANCEL);
    }));
    return dialog::Provider<dialog::GlyphEditor>::make(nullptr, _("Glyph"))->edit(glyph);
  }

  // Types name and presses the buttons in order.
  template <class D>
  int edit(krb::rock::Glyph& glyph, const wxString& name, const std::vector<int>& buttons)
  {
    return edit<D>(glyph, [name, buttons](D& dialog) {
      type(*dialog.name_field(), name);
      for (const int id : buttons)
        if (press(dialog, id) != 0) break;
    });
  }

  // The messages of the "Error" boxes shown since the last call.
  std::vector<wxString> errors()
  {
    std::vector<wxString> found;
    for (std::size_t i = m_seen; i < ui.shown().size(); ++i)
      if (ui.shown()[i].kind == "error") found.push_back(ui.shown()[i].message);
    m_seen = ui.shown().size();
    return found;
  }

 private:
  std::size_t m_seen = 0;
};

}  // namespace glyph_dialog_test
