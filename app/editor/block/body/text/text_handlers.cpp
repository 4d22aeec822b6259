#include "editor/block/body/text/text_handlers.h"

#include <wx/dataobj.h>
#include <wx/intl.h>

#include <gx/floating/ranges.h>
#include <krb/block/body_text.h>
#include <krb/gui/render.h>
#include <krb/range/text_range.h>

#include "action/block.h"
#include "action/text.h"
#include "action/undo.h"
#include "data/clipboard.h"

namespace editor::block::body::text {

namespace {

enum Id {
  IdImport = 5999,
  IdExport = 6000,
  IdCopy = 6001,
  IdPaste = 6002,
  IdClear = 6003,
  IdClearRange = 6004,
  IdDistribute = 6005,
  IdUndistribute = 6006,
  IdWrap = 6007,
  IdAddDescription = 6008,
  IdEditText = 6009,
  IdEditDescription = 6010,
  IdOptions = 6011,
  // The edge's menu has this one item.
  IdEdgeText = 5999,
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
  DocumentEditor* const e = editor;
  krb::BodyText* const b = text;
  if (b->ranges().first_edge()) {
    if (m.item(IdImport, _("Import"), false)) {
      action::import_text_data(*b);
      return install_data_handler(e, b);
    }
    if (m.item(IdExport, _("Export"), false)) return action::export_text_data(*b);
    m.separator();
    if (m.item(IdCopy, _("Copy"), false)) action::copy_text_data(*b);
    if (data::clipboard_supports(wxDF_UNICODETEXT) && m.item(IdPaste, _("Paste"), false)) {
      action::paste_block_data(*b);
      return install_data_handler(e, b);
    }
    m.separator();
    if (m.item(IdClear, _("Clear"), false)) {
      action::clear_ranges(*b);
      return install_data_handler(e, b);
    }
    m.separator();
    if (m.item(IdDistribute, _("Distribute"), false)) action::distribute_ranges(*b);
    if (m.item(IdUndistribute, _("Undistribute"), false)) action::undistribute_ranges(*b);
  } else {
    const double depth = b->scaler().from_mm(m.point().y);
    if (m.item(IdAddDescription, _("Edit description"), false))
      return action::add_description(*b, depth);
    if (m.item(IdEditText, _("Edit text"), false)) return action::add_text(*b, depth);
    m.separator();
    if (m.item(IdImport, _("Import"), false)) action::import_text_data(*b);
    if (m.item(IdPaste, _("Paste"), false)) action::paste_block_data(*b);
  }
  m.separator();
  if (m.item(IdOptions, _("Description options"), false)) action::edit_text_options(*b);
  const bool wrap = b->wrap();
  if (m.item(IdWrap, wrap ? _("Do not wrap text") : _("Wrap text"), false)) {
    action::set_text_wrap(*b, !wrap);
    return false;
  }
  return false;
}

void DataHandler::set_font(const gx::Font& font)
{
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
  if (dynamic_cast<const krb::SmartTextRange*>(payload)) {
    if (m.item(IdEditDescription, _("Edit description"), false))
      return action::edit_range_description(*text, *range);
    if (m.item(IdClearRange, _("Clear range"), false)) {
      action::clear_range(*range);
      return true;
    }
  } else if (dynamic_cast<const krb::TextRange*>(payload)) {
    if (m.item(IdEditText, _("Edit text"), false)) return action::edit_range_text(*range);
    if (m.item(IdClearRange, _("Clear range"), false)) {
      action::clear_range(*range);
      return true;
    }
  } else {
    if (m.item(IdEditDescription, _("Edit description"), false))
      return action::edit_range_description(*text, *range);
    if (m.item(IdEditText, _("Edit text"), false)) return action::edit_range_text(*range);
  }
  m.separator();
  return DataHandler::menu(m);
}

EdgeHandler::EdgeHandler(DocumentEditor* editor, krb::BodyText* block, gx::floating::Edge* edge)
    : VisibleEdgeHandler(editor, block, edge), text(block)
{
}

bool EdgeHandler::mouse(const Mouse& m)
{
  if (m.kind == Mouse::LEFT_DCLICK) {
    action::edit_edge_text(*m_edge);
    return true;
  }
  return VisibleEdgeHandler::mouse(m);
}

bool EdgeHandler::menu(Menu& m)
{
  if (m.item(IdEdgeText, _("Edit text"), false)) action::edit_edge_text(*m_edge);
  return false;
}

}  // namespace editor::block::body::text
