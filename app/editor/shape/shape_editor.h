#pragma once
// The canvas on which a picture glyph's vector picture is drawn. It holds the picture, the
// number of its mode and the pen, brush and font of new shapes. Modes and handlers edit the
// picture in place and announce each change (and each zoom step) with EVT_SHAPE_CHANGED,
// queued on the editor; the host copies the picture back then. No undo of its own.

#include <memory>

#include <wx/event.h>

#include <gx/core/style.h>
#include <gx/shape2/shape.h>

#include "editor/canvas.h"

wxDECLARE_EVENT(EVT_SHAPE_CHANGED, wxCommandEvent);

namespace editor::shape {

// Mode numbers of set_mode.
enum ModeNumber : int {
  MODE_EDIT = 0,
  MODE_RECT = 1,
  MODE_POLYLINE = 2,
  MODE_ELLIPSE = 3,
  MODE_TEXT = 4,
  MODE_HAND = 5,
};

// Any of the four is NaN: an emptied picture's bounds, a rectangle not drawn yet.
bool has_nan(const gx::Rect& r);

class ShapeEditor : public Canvas, public ViewPainter {
 public:
  explicit ShapeEditor(wxWindow* parent);
  ~ShapeEditor() override;

  // The picture, in page millimetres; never null.
  gx::shape2::Group& group() { return *m_group; }
  const gx::shape2::Group& group() const { return *m_group; }
  // Takes a new picture and deletes the previous one, dropping the handlers that pointed
  // into it; neither repaints nor posts. The caller fits afterwards.
  void set_group(gx::shape2::Group* group);

  int mode() const { return m_mode; }
  // 0 edit, 1 rectangle, 2 polyline, 3 ellipse, 4 text, 5 pan. Another number is only
  // stored: the installed mode stays and nothing is queued.
  void set_mode(int number);

  void zoom_in();
  void zoom_out();
  // Centres the picture's bounds at 0.8 of the view (a 20 mm square while they are
  // undefined). Skipped while the view has no width or height; a ratio that is not finite
  // gives the zoom range's maximum.
  void zoom_to_fit();

  // Queues EVT_SHAPE_CHANGED (id 0) on the editor; once after every change of the picture.
  void post_changed();

  // The canvas's pick tolerance, mm.
  double tolerance() const { return pick_tolerance(); }
  // Both coordinates snapped to the snap step.
  gx::Point2 snap_point(const gx::Point2& p) const;

  void paint(gx::gui::Graphics& g) override;

  double preview_width = 20.0;  // mm; the width of one glyph tile, drawn as a guide line
  gx::Pen pen;                  // of new polylines, rectangles and ellipses
  gx::Brush brush;              // of new shapes
  gx::Font font;                // of new texts

 private:
  // The mode object of a number, null for an unknown number.
  Handler* make_mode(int number);
  void zoom_by(double factor);
  void on_shape_changed(wxCommandEvent& event);
  void on_size(wxSizeEvent& event);

  std::unique_ptr<gx::shape2::Group> m_group;
  int m_mode = MODE_EDIT;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace editor::shape
