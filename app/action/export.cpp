#include "action/export.h"

#include <wx/intl.h>

#include <gx/fmt/pdf_graphics.h>
#include <gx/fmt/png.h>
#include <krb/block/body_rock.h>
#include <krb/document/document.h>
#include <krb/gui/render.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <krb/visitor/visitor.h>

#include "dialog/file_chooser.h"
#include "error.h"

namespace action {

namespace {

// Finds the first EMF glyph that a rock track's layer shows.
class EmfFinder : public krb::ConstSimpleVisitor {
 public:
  void body_rock(const krb::BodyRock& track) override
  {
    if (found) return;
    for (gx::floating::Iterator<gx::floating::Range> range(track.ranges().first_range()); range;
         ++range) {
      const auto* rock = dynamic_cast<const krb::RockRange*>(range->data());
      if (!rock) continue;
      for (const krb::rock::Layer& layer : rock->layers()) {
        if (dynamic_cast<const krb::rock::EmfGlyph*>(layer.glyph())) {
          found = true;
          return;
        }
      }
    }
  }

  bool found = false;
};

// A document without blocks has no size: a page or picture of it would be empty (a 0 x 0
// page, or the 1 x 1 pixel the renderer makes at least).
void require_size(const krb::Document& document)
{
  const gx::Rect& b = document.bounds();
  if (!(b.w > 0) || !(b.h > 0)) throw Error(_("The document is empty: it has no page to export"));
}

// The path the user chose for the document in type's save dialog; empty on Cancel.
std::wstring ask_save_path(const krb::Document& document, const dialog::FileType& type)
{
  dialog::FileChooser chooser;
  chooser.types = {type};
  chooser.paths = {document.name()};
  return chooser.show_save() ? chooser.path() : std::wstring();
}

}  // namespace

bool has_emf_glyphs(const krb::Document& document)
{
  EmfFinder finder;
  document.accept(finder);
  return finder.found;
}

void export_pdf(const krb::Document& document)
{
  require_size(document);
  const std::wstring path = ask_save_path(document, dialog::pdf);
  if (path.empty()) return;
  const gx::Rect& b = document.bounds();
  std::unique_ptr<gx::fmt::PdfGraphics> pdf = gx::gui::Graphics::write_pdf(path, {b.w, b.h});
  krb::gui::Render(*pdf).block(document);
  // Only a whole drawing reaches the disk: an exception above leaves the file untouched.
  pdf->save();
}

void export_png(const krb::Document& document)
{
  require_size(document);
  const std::wstring path = ask_save_path(document, dialog::png);
  if (path.empty()) return;
  // At the screen's pixels per millimetre, as the sheet shows at zoom 1: a tenth of that (an
  // A4 sheet in some 80 x 110 pixels) is too small to read. A sheet too long for cairo's
  // surfaces comes out at the largest smaller scale.
  gx::fmt::Png::write(path, document.to_image(1), gx::fmt::Png::Effort::Quick);
}

}  // namespace action
