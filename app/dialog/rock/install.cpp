#include "dialog/rock/install.h"

#include <memory>

#include <wx/intl.h>

#include <krb/rock/glyph.h>

#include "dialog/iface/glyph_editor.h"
#include "dialog/provider.h"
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

class GlyphEditors : public GlyphEditor {
 public:
  int edit(krb::rock::Glyph& glyph) override
  {
    if (auto* fill = dynamic_cast<krb::rock::FillGlyph*>(&glyph)) return run<FillDialog>(fill);
    if (auto* hatch = dynamic_cast<krb::rock::HatchGlyph*>(&glyph)) return run<HatchDialog>(hatch);
    if (auto* emf = dynamic_cast<krb::rock::EmfGlyph*>(&glyph)) return run<EmfDialog>(emf);
    if (auto* shape = dynamic_cast<krb::rock::ShapeGlyph*>(&glyph)) return run<ImageDialog>(shape);
    throw Error(_("Unknown glyph type"));
  }
};

}  // namespace

void install_glyph_editors()
{
  Provider<GlyphEditor>::install(
      [](wxWindow*) -> std::unique_ptr<GlyphEditor> { return std::make_unique<GlyphEditors>(); });
}

}  // namespace dialog::rock
