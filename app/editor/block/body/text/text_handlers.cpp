/*
 * Answers clicks and popup menus on a text track, its intervals and its edges, passing the edits
 * on to functions in action; only the font is set here directly. RangeHandler derives from
 * DataHandler, so an interval's popup shows its own items first and then runs on into the track's
 * menu. EdgeHandler stands apart and falls back on the generic edge handler. Each menu asks for
 * its items in turn and acts on the one whose call returns true.
 */
#include "editor/block/body/text/text_handlers.h"

#include <wx/intl.h>

#include <gx/floating/ranges.h>
#include <krb/block/body_text.h>
#include <krb/gui/render.h>
#include <krb/range/text_range.h>

#include "action/block.h"
#include "action/text.h"
#include "action/undo.h"
#include "editor/block/body/popup.h"

namespace editor::block::body::text {

namespace {

// The track's own items, after the data items.
enum Id {
  // RangeHandler and DataHandler put items into the same popup, so these numbers must stay
  // distinct from each other and from the data items.
  ID_CLEAR_RANGE = 6004,
  ID_DISTRIBUTE = 6005,
  ID_UNDISTRIBUTE = 6006,
  ID_WRAP = 6007,
  ID_ADD_DESCRIPTION = 6008,
  ID_EDIT_TEXT = 6009,
  ID_EDIT_DESCRIPTION = 6010,
  ID_OPTIONS = 6011,
  // The edge's menu has this one item.
  ID_EDGE_TEXT = 5999,
};

bool install_data_handler(DocumentEditor* editor, krb::BodyText* block)
{
  return install_handler<DataHandler>(editor, block);
}

}  // namespace

DataHandler::DataHandler(DocumentEditor* editor, krb::BodyText* block)
    : BlockHandler(editor, block), text(block)
{
}

bool DataHandler::menu(Menu& m)
{
  // The callbacks capture these local copies instead of this, so they do not reach through a
  // handler that an action may have replaced.
  DocumentEditor* const e = editor;
  krb::BodyText* const b = text;
  if (b->ranges().first_edge()) {
    const DataItems items{
        *b,
        [b] { action::import_text_data(*b); },
        [b] { return action::export_text_data(*b); },
        [b] { action::copy_text_data(*b); },
        [b] { action::clear_ranges(*b); },
        [e, b] { return install_data_handler(e, b); },
    };
    // True means this handler may already be replaced, so the menu ends here without touching its
    // members again.
    if (data_items(m, items)) return true;
    if (m.item(ID_DISTRIBUTE, _("Distribute"))) action::distribute_ranges(*b);
    if (m.item(ID_UNDISTRIBUTE, _("Undistribute"))) action::undistribute_ranges(*b);
  } else {
    // The popup's point is in page millimetres; the track's scaler turns its y into the depth
    // where the new text or description goes.
    const double depth = b->scaler().from_mm(m.point().y);
    if (m.item(ID_ADD_DESCRIPTION, _("Edit description")))
      return action::add_description(*b, depth);
    if (m.item(ID_EDIT_TEXT, _("Edit text"))) return action::add_text(*b, depth);
    m.separator();
    if (m.item(ID_IMPORT, _("Import"))) action::import_text_data(*b);
    if (m.item(ID_PASTE, _("Paste"))) action::paste_block_data(*b);
  }
  m.separator();
  if (m.item(ID_OPTIONS, _("Description options"))) action::edit_text_options(*b);
  // Read once, so that the label shown and the value set by the choice agree.
  const bool wrap = b->wrap();
  if (m.item(ID_WRAP, wrap ? _("Do not wrap text") : _("Wrap text"))) {
    action::set_text_wrap(*b, !wrap);
    return false;
  }
  return false;
}

void DataHandler::set_font(const gx::Font& font)
{
  // Lives to the end of the function, so the font and the new layout fall into the same step.
  const action::Change change(_("changing font"));
  text->set_font(font);
  text->update();
}

const gx::Font& DataHandler::font()
{
  return text->font();
}

RangeHandler::RangeHandler(DocumentEditor* editor, krb::BodyText* block, gx::floating::Range* range)
    : DataHandler(editor, block), range(range)
{
}

void RangeHandler::draw(gx::gui::Graphics& g) const
{
  krb::gui::Render(g).range(*text, *range);
}

bool RangeHandler::mouse(const Mouse& m)
{
  if (m.kind != Mouse::LEFT_DCLICK) return false;
  return action::edit_range(*text, *range);
}

bool RangeHandler::menu(Menu& m)
{
  const gx::floating::RangeData* payload = range->data();
  // The first cast that succeeds decides the items, so a payload fitting both types is treated as
  // SmartTextRange. An interval with no payload fails both casts and reaches the last branch,
  // which offers a description as well as a text.
  if (dynamic_cast<const krb::SmartTextRange*>(payload)) {
    if (m.item(ID_EDIT_DESCRIPTION, _("Edit description")))
      return action::edit_range_description(*text, *range);
    if (m.item(ID_CLEAR_RANGE, _("Clear range"))) {
      action::clear_range(*range);
      return true;
    }
  } else if (dynamic_cast<const krb::TextRange*>(payload)) {
    if (m.item(ID_EDIT_TEXT, _("Edit text"))) return action::edit_range_text(*range);
    if (m.item(ID_CLEAR_RANGE, _("Clear range"))) {
      action::clear_range(*range);
      return true;
    }
  } else {
    if (m.item(ID_EDIT_DESCRIPTION, _("Edit description")))
      return action::edit_range_description(*text, *range);
    if (m.item(ID_EDIT_TEXT, _("Edit text"))) return action::edit_range_text(*range);
  }
  m.separator();
  // Reached when none of the interval's own items returned; the track's result becomes the result
  // of the whole popup.
  return DataHandler::menu(m);
}

EdgeHandler::EdgeHandler(DocumentEditor* editor, krb::BodyText* block, gx::floating::Edge* edge)
    : VisibleEdgeHandler(editor, block, edge), text(block)
{
}

bool EdgeHandler::mouse(const Mouse& m)
{
  // Taken before the base class sees it, so a double click edits the text and other events keep
  // their generic handling.
  if (m.kind == Mouse::LEFT_DCLICK) {
    action::edit_edge_text(*m_edge);
    return true;
  }
  return VisibleEdgeHandler::mouse(m);
}

bool EdgeHandler::menu(Menu& m)
{
  if (m.item(ID_EDGE_TEXT, _("Edit text"))) action::edit_edge_text(*m_edge);
  return false;
}

}  // namespace editor::block::body::text
