#include "editor/block/drop_target.h"

#include <cmath>
#include <exception>
#include <vector>

#include <wx/dataobj.h>
#include <wx/intl.h>

#include <gx/floating/ranges.h>
#include <krb/block/body_rock.h>
#include <krb/block/header.h>
#include <krb/document/document.h>
#include <krb/fmt/serialize.h>
#include <krb/range/rock_range.h>
#include <krb/rock/rock.h>

#include "action/document.h"
#include "action/undo.h"
#include "data/data_objects.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"
#include "entry_point.h"
#include "error.h"

namespace editor::block {
namespace {

// The icon of a new header glyph, mm.
constexpr gx::Point2 GlyphIconMm{15.0, 10.0};

// Inserts an edge at value unless it is no number or the chain has one there already (the
// depth then lies outside the column and the lookup that follows says so).
void insert_edge(gx::floating::Ranges& ranges, const double value)
{
  constexpr double Same = 1e-9;
  if (std::isnan(value) || ranges.find_edge_value(value, Same)) return;
  ranges.insert(value, nullptr);
}

// The two payloads; remembers whether the bytes received could be UTF-16 text at all.
class Payloads : public wxDataObjectComposite {
 public:
  using wxDataObjectComposite::SetData;
  bool SetData(const wxDataFormat& format, size_t len, const void* buf) override
  {
    whole = len % 2 == 0;
    return wxDataObjectComposite::SetData(format, len, buf);
  }

  bool whole = true;
};

}  // namespace

DropTarget::DropTarget(DocumentEditor* editor_) : wxDropTarget(nullptr), editor(editor_)
{
  auto* composite = new Payloads;
  composite->Add(new data::GlyphObject, true);
  composite->Add(new data::GuideObject);
  // Files from the file manager open as documents, as on the rest of the notebook.
  composite->Add(new data::DroppedFiles);
  SetDataObject(composite);
}

wxDragResult DropTarget::OnData(const wxCoord x, const wxCoord y, const wxDragResult def)
{
  try {
    if (!GetData()) return wxDragNone;
  } catch (...) {
    return wxDragNone;
  }
  return receive(x, y, def);
}

wxDragResult DropTarget::receive(const wxCoord x, const wxCoord y, const wxDragResult def)
{
  try {
    return deliver(x, y, def);
  } catch (...) {
    // A modal box inside the toolkit's drag-and-drop callback would run while the drag is
    // still being finished: the error is shown once the drop is over.
    std::exception_ptr error = std::current_exception();
    editor->canvas->CallAfter([error] {
      try {
        std::rethrow_exception(error);
      } catch (...) {
        report_current_exception();
      }
    });
  }
  return wxDragNone;
}

wxDragResult DropTarget::deliver(const wxCoord x, const wxCoord y, const wxDragResult def)
{
  auto* composite = dynamic_cast<Payloads*>(GetDataObject());
  if (!composite) return def;
  wxDataObjectSimple* received = composite->GetObject(composite->GetReceivedFormat());
  if (!received) return wxDragNone;
  if (auto* files = dynamic_cast<data::DroppedFiles*>(received)) {
    std::vector<std::wstring> paths;
    for (const wxString& path : files->GetFilenames()) paths.push_back(path.ToStdWstring());
    if (paths.empty() && files->not_local().empty()) return wxDragNone;
    action::open_dropped_files(std::move(paths), files->not_local());
    return def;
  }
  // A payload cut short is not the program's.
  if (!composite->whole) return wxDragNone;
  const gx::Point2 point = editor->canvas->to_page(wxPoint(x, y));
  if (auto* glyph = dynamic_cast<data::GlyphObject*>(received)) {
    if (!editor->document) return wxDragNone;
    // Text that is no glyph of this document (another program's bytes, a glyph of another
    // catalogue) would add a block or layer that draws nothing: refused.
    const std::wstring name = krb::fmt::Unserialize::glyph_name(glyph->text);
    if (name.empty() || !editor->document->rock().find_glyph(name)) return wxDragNone;
    drop_glyph(point, name);
    return def;
  }
  if (auto* guide = dynamic_cast<data::GuideObject*>(received)) {
    if (guide->text != L"H" && guide->text != L"V" && guide->text != L"C") return wxDragNone;
    const Canvas& canvas = *editor->canvas;
    add_guide(guide->guide(gx::Point2{canvas.snap(point.x), canvas.snap(point.y)}));
    return def;
  }
  return wxDragNone;
}

void DropTarget::drop_glyph(const gx::Point2& point, const std::wstring& name)
{
  // The new block or layer may invalidate what the active handler points to.
  editor->canvas->set_handler(nullptr);
  if (!editor->document) return;
  GlyphDropper dropper(name, point);
  editor->document->accept(static_cast<krb::Visitor&>(dropper));
}

void DropTarget::add_guide(const gx::Guide& guide)
{
  if (!editor->document) return;
  const action::Change change(_("adding guide"));
  editor->document->guides().push_back(guide);
}

void GlyphDropper::header(krb::Header& hdr)
{
  if (!hdr.bounds().contains(point)) return;
  const action::Change change(_("Adding glyph"));
  auto* glyph = new krb::HeaderGlyph(name, GlyphIconMm);
  hdr.append(glyph);
  const gx::Rect& b = glyph->bounds();
  glyph->set_bounds(gx::Rect{point.x - b.w / 2, point.y - b.h / 2, b.w, b.h});
}

void GlyphDropper::body_rock(krb::BodyRock& b)
{
  if (!b.bounds().contains(point)) return;
  const double depth = b.scaler().from_mm(point.y);
  krb::RockRange* payload = rock_range_at(b, depth);
  if (!payload) return;
  const action::Change change(_("adding glyph"));
  const gx::Range borders = payload->range()->borders();
  const double top = b.scaler().to_mm(borders.min);
  const double bottom = b.scaler().to_mm(borders.max);
  const double mid = top + (bottom - top) * 0.5;
  const double cx = b.bounds().x + b.bounds().w * 0.5;
  krb::rock::Layer layer(name);
  layer.push_back(gx::Point2{point.x - cx, point.y - mid});
  payload->layers().append(layer);
  b.update();
  payload->layers().spread();
}

krb::RockRange* rock_range_at(krb::BodyRock& b, const double depth)
{
  const gx::Range span = b.scaler().range();
  gx::floating::Ranges& ranges = b.ranges();
  if (!ranges.first_edge()) ranges.insert(span, gx::Range{gx::NaN, gx::NaN}, nullptr);
  if (ranges.last_edge()) {
    if (ranges.first_edge()->value() > depth)
      insert_edge(ranges, span.min);
    else if (depth > ranges.last_edge()->value())
      insert_edge(ranges, span.max);
  }
  gx::floating::Range* range = ranges.find_range_border(depth);
  if (!range) throw Error(wxString(L"You dropped glyph outside of borders"));
  if (auto* rock = dynamic_cast<krb::RockRange*>(range->data())) return rock;
  auto* rock = new krb::RockRange;
  range->set(rock);
  return rock;
}

}  // namespace editor::block
