#include "dialog/rock/glyph_editors.h"

#include <wx/intl.h>

#include <krb/rock/glyph.h>

#include "dialog/rock/emf_dialog.h"
#include "dialog/rock/fill_dialog.h"
#include "dialog/rock/hatch_dialog.h"
#include "dialog/rock/image_dialog.h"
#include "error.h"
#include "ui_service.h"

namespace dialog::rock {

namespace {

// Runs the dialog of the glyph's kind. The dialogs have no parent: the toolkit puts a modal
// dialog over the active window.
template <class Dialog, class Kind>
int run(Kind* glyph)
{
  Dialog dialog(glyph);
  return ui_service().show_modal(dialog);
}

}  // namespace

int GlyphEditors::edit(krb::rock::Glyph& glyph)
{
  if (auto* fill = dynamic_cast<krb::rock::FillGlyph*>(&glyph)) return run<FillDialog>(fill);
  if (auto* hatch = dynamic_cast<krb::rock::HatchGlyph*>(&glyph)) return run<HatchDialog>(hatch);
  if (auto* emf = dynamic_cast<krb::rock::EmfGlyph*>(&glyph)) return run<EmfDialog>(emf);
  if (auto* shape = dynamic_cast<krb::rock::ShapeGlyph*>(&glyph)) return run<ImageDialog>(shape);
  throw Error(_("Unknown glyph type"));
}

}  // namespace dialog::rock
