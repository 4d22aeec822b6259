#include "editor/block/body/curves/data_handler.h"

#include <cmath>

#include <wx/dataobj.h>
#include <wx/defs.h>
#include <wx/intl.h>

#include <krb/block/body_curves.h>
#include <krb/depth_mark.h>

#include "action/block.h"
#include "action/curves.h"
#include "action/undo.h"
#include "data/clipboard.h"
#include "editor/block/body/frame/steps.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::body::curves {

namespace {

enum Id {
  ID_IMPORT = 5999,
  ID_EXPORT = 6000,
  ID_CLEAR = 6001,
  ID_AUTO_ARRANGE = 6002,
  ID_SAVE_ARRANGE = 6003,
  ID_ADD_MARK = 6004,
  ID_EDIT_GRID = 6008,
};

}  // namespace

DataHandler::DataHandler(DocumentEditor* editor, krb::BodyCurves* track)
    : BlockHandler(editor, track), track(track)
{
}

namespace {

// A fresh data handler of the track becomes the active one; the handler whose menu ran is
// gone when it was active, so only the locals are used.
bool replace_by_data_handler(DocumentEditor* editor, krb::BodyCurves* track)
{
  editor->canvas->set_handler(new DataHandler(editor, track));
  return true;
}

// "Add mark": a mark at the popup point's depth on the depth step, its line starting at the
// point; nothing when the text dialog is cancelled.
void add_mark(krb::BodyCurves& track, const gx::Point2& point)
{
  const double depth = frame::round_depth(track.scaler().from_mm(point.y));
  const double shift = point.x - track.bounds().x;
  if (!std::isfinite(depth) || !std::isfinite(shift)) return;
  krb::DepthMark mark(depth, L"");
  const gx::Range line = mark.extent();
  mark.set_extent({line.min + shift, line.max + shift});
  if (!action::edit_mark_text(mark, false)) return;
  const action::Change change(_("adding mark"));
  track.marks().push_back(mark);
}

}  // namespace

bool DataHandler::menu(Menu& m)
{
  DocumentEditor* const e = editor;
  krb::BodyCurves* const t = track;
  if (m.item(ID_IMPORT, _("Import"))) {
    action::import_curves_data(*t);
    return replace_by_data_handler(e, t);
  }
  if (m.item(ID_EXPORT, _("Export"))) action::export_curves_data(*t);
  m.separator();
  if (m.item(wxID_COPY, _("Copy"))) action::copy_curves_data(*t);
  if (data::clipboard_supports(wxDF_UNICODETEXT) && m.item(wxID_PASTE, _("Paste"))) {
    action::paste_block_data(*t);
    return replace_by_data_handler(e, t);
  }
  m.separator();
  if (m.item(ID_CLEAR, _("Clear"))) {
    action::clear_curves(*t);
    return replace_by_data_handler(e, t);
  }
  m.separator();
  if (m.item(ID_ADD_MARK, _("Add mark"))) add_mark(*t, m.point());
  m.separator();
  if (m.item(ID_AUTO_ARRANGE, _("Auto arrange"))) {
    const action::Change change(_("arranging"));
    t->arrange();
  }
  // The presets are settings, not the document: no step.
  if (m.item(ID_SAVE_ARRANGE, _("Save arrange"))) t->arrange_save();
  m.separator();
  if (m.item(ID_EDIT_GRID, _("Edit grid"))) action::edit_curves_grid(*t);
  return false;
}

void DataHandler::set_font(const gx::Font& font)
{
  const action::Change change(_("changing font"));
  track->ruller_style().font = font;
}

const gx::Font& DataHandler::font()
{
  return track->ruller_style().font;
}

}  // namespace editor::block::body::curves
