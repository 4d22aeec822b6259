#include "editor/block/body/curves/data_handler.h"

#include <cmath>

#include <wx/defs.h>
#include <wx/intl.h>

#include <krb/block/body_curves.h>
#include <krb/depth_mark.h>

#include "action/block.h"
#include "action/curves.h"
#include "action/undo.h"
#include "editor/block/body/frame/steps.h"
#include "editor/block/body/popup.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::body::curves {

namespace {

// The track's own items, after the data items (whose Copy, Paste and Clear it numbers
// otherwise).
enum Id {
  ID_CLEAR_CURVES = 6001,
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
  DataItems items{
      *t,
      [t] { action::import_curves_data(*t); },
      [t] {
        action::export_curves_data(*t);
        return false;
      },
      [t] { action::copy_curves_data(*t); },
      [t] { action::clear_curves(*t); },
      [e, t] { return replace_by_data_handler(e, t); },
  };
  items.copy_id = wxID_COPY;
  items.paste_id = wxID_PASTE;
  items.clear_id = ID_CLEAR_CURVES;
  if (data_items(m, items)) return true;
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
