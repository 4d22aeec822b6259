// The table of body track kinds: every row has its "Add" item in the Structure menu and its new
// track, the handler Data mode offers on its track with its popup menu, for a kind that takes a
// table the import dialog's mapping panel and the no-data handler, and its krx form read back
// as the same kind.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <pugixml.hpp>

#include <io/xml.h>
#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_graphics.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_ruller.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/fmt/xml.h>

#include "body_fixture.h"
#include "dialog/table/import_panel.h"
#include "editor/block/body/frame/no_data_handler.h"
#include "editor/block/body/frame/struct_handlers.h"
#include "editor/block/body/kinds.h"
#include "editor/block/mode/mode.h"

namespace {

namespace body = editor::block::body;
using body_test::Item;
using body_test::RecordingMenu;

class TrackKinds : public body_test::BodyTest {};

// The type krx writes a track under; empty for a kind this table does not know yet.
std::wstring krx_type_of(const krb::BodyBlock& track)
{
  using Type = krb::fmt::Xml::BlockType;
  static const std::map<std::type_index, std::wstring> types{
      {typeid(krb::BodyText), Type::BodyText},         {typeid(krb::BodyTable), Type::BodyTable},
      {typeid(krb::BodyCurves), Type::BodyCurves},     {typeid(krb::BodyRock), Type::BodyRock},
      {typeid(krb::BodyGraphics), Type::BodyGraphics}, {typeid(krb::BodyRuller), Type::BodyRuller},
  };
  const auto found = types.find(typeid(track));
  return found == types.end() ? std::wstring() : found->second;
}

TEST_F(TrackKinds, EveryRowHasItsAddItemTrackHandlersMenuImportAndKrxForm)
{
  show_body(gx::Range{0, 20});
  RecordingMenu structure;
  body::frame::add_block_items(structure, body(), nullptr);
  ASSERT_FALSE(body::track_kinds().empty());
  for (const body::TrackKind* kind : body::track_kinds()) {
    SCOPED_TRACE(kind->add.label);

    // Its "Add" item, and choosing it adds a track of the kind; so does its new track.
    const Item add{kind->add.id, wxGetTranslation(kind->add.label).utf8_string(), false};
    EXPECT_NE(std::find(structure.items.begin(), structure.items.end(), add),
              structure.items.end());
    editor::MenuHandler choose(kind->add.id, {0, 0});
    ASSERT_TRUE(body::frame::add_block_items(choose, body(), nullptr));
    auto& track = dynamic_cast<krb::BodyBlock&>(body()[body().count() - 1]);
    EXPECT_EQ(body::kind_of(track), kind);
    EXPECT_EQ(body::kind_of(*kind->make_track()), kind);

    // Its track's handler, whose popup offers the kind's menu, is what Data mode offers inside
    // the empty track.
    const std::unique_ptr<editor::Handler> handler(kind->data_handler(&editor(), track));
    ASSERT_NE(handler, nullptr);
    RecordingMenu menu;
    handler->menu(menu);
    EXPECT_FALSE(menu.items.empty());
    page->document().update();
    const gx::Rect& bounds = track.bounds();
    editor::block::mode::DataSelector data(&editor(), {bounds.x + bounds.w / 2, bounds.y + 1});
    track.accept(static_cast<krb::Visitor&>(data));
    ASSERT_NE(data.candidate, nullptr);
    EXPECT_EQ(typeid(*data.candidate), typeid(*handler));

    // A kind that takes a table: the dialog's mapping panel, and the no-data handler.
    if (const body::TableKind* table = body::table_kind_of(track)) {
      auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("import"));
      wxWindow* panel = table->import_panel(frame, track);
      ASSERT_NE(panel, nullptr);
      EXPECT_EQ(panel->GetId(), dialog::table::ID_BLOCK_PANEL);
      EXPECT_NE(dynamic_cast<dialog::table::ImportBlockPanel*>(panel), nullptr);
      frame->Destroy();
      const std::unique_ptr<editor::Handler> no_data(table->no_data_handler(&editor(), track));
      EXPECT_NE(dynamic_cast<body::frame::NoDataHandler*>(no_data.get()), nullptr);
    }

    // Its krx form names its type and reads back as the same kind.
    pugi::xml_document xml;
    pugi::xml_node node = xml.append_child("block");
    krb::fmt::Xml::write(node, track);
    const std::wstring type = krx_type_of(track);
    ASSERT_FALSE(type.empty());
    EXPECT_EQ(io::Xml::read_attr(node, "type", L""), type);
    const std::unique_ptr<krb::Block> back = krb::fmt::Xml::read(node, true);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(body::kind_of(*back), kind);
  }
}

}  // namespace
