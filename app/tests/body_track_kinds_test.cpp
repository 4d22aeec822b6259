// The table of body track kinds: every kind in it has the handlers Data mode offers on its track
// with their popup menu, its "Add" item in the Structure menu, the import dialog's mapping panel
// where it imports a table, and its krx form read back as the same kind.

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <pugixml.hpp>

#include <io/xml.h>
#include <krb/block/body.h>
#include <krb/fmt/xml.h>

#include "body_fixture.h"
#include "dialog/table/import_panel.h"
#include "editor/block/body/frame/struct_handlers.h"
#include "editor/block/body/handlers.h"
#include "editor/block/body/kinds.h"

namespace {

namespace body = editor::block::body;
using body_test::Item;
using body_test::RecordingMenu;

class TrackKinds : public body_test::BodyTest {};

TEST_F(TrackKinds, EveryKindHasItsHandlersMenuAddItemImportPanelAndKrxForm)
{
  show_body(gx::Range{0, 20});
  RecordingMenu structure;
  body::frame::add_block_items(structure, body(), nullptr);
  ASSERT_FALSE(body::track_kinds().empty());
  for (const body::TrackKind* kind : body::track_kinds()) {
    const std::string name = wxString(kind->xml_type).utf8_string();
    SCOPED_TRACE(name);

    // Its "Add" item, and choosing it adds a track of the kind.
    const Item add{kind->add_id, wxGetTranslation(kind->add_label).utf8_string(), false};
    EXPECT_NE(std::find(structure.items.begin(), structure.items.end(), add),
              structure.items.end());
    editor::MenuHandler choose(kind->add_id, {0, 0});
    ASSERT_TRUE(body::frame::add_block_items(choose, body(), nullptr));
    auto& track = dynamic_cast<krb::BodyBlock&>(body()[body().count() - 1]);
    EXPECT_EQ(body::kind_of(track), kind);

    // The installed makers give its handler, whose popup offers the kind's menu.
    const std::unique_ptr<editor::Handler> handler(
        kind->data_handler(body::handlers(), &editor(), track));
    ASSERT_NE(handler, nullptr);
    RecordingMenu menu;
    handler->menu(menu);
    EXPECT_FALSE(menu.items.empty());

    // A kind that imports from a file takes a table: the dialog's mapping panel.
    EXPECT_EQ(kind->import != nullptr, kind->import_panel != nullptr);
    if (kind->import_panel) {
      auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("import"));
      wxWindow* panel = kind->import_panel(frame, track);
      ASSERT_NE(panel, nullptr);
      EXPECT_EQ(panel->GetId(), dialog::table::ID_BLOCK_PANEL);
      EXPECT_NE(dynamic_cast<dialog::table::ImportBlockPanel*>(panel), nullptr);
      frame->Destroy();
    }

    // Its krx form names its type and reads back as the same kind.
    pugi::xml_document xml;
    pugi::xml_node node = xml.append_child("block");
    krb::fmt::Xml::write(node, track);
    EXPECT_EQ(io::Xml::read_attr(node, "type", L""), kind->xml_type);
    const std::unique_ptr<krb::Block> back = krb::fmt::Xml::read(node, true);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(body::kind_of(*back), kind);
  }
}

}  // namespace
