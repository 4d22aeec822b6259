#pragma once
// The side pane "Statistics": while the canvas's active handler is a statistics interval of a
// curves track (or its title), one read-only row per curve of the track with Min, Max, Mx,
// Sigma, Mediana and Mod of the curve's values inside the interval; otherwise an empty,
// disabled grid. The main frame writes handler and calls refresh() after every change.

#include <string>

#include <wx/panel.h>

class wxGrid;
class wxGridEvent;

namespace gx {
class CurveStats;
struct Range;
}  // namespace gx
namespace krb {
class BodyCurves;
}
namespace editor {
class Handler;
}

namespace pane {

// The layout: one grid of six statistics columns.
class StatsPanelTemplate : public wxPanel {
 public:
  StatsPanelTemplate(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style);
  ~StatsPanelTemplate() override;

  wxGrid* grid() const { return m_grid; }

 protected:
  virtual void on_cell_dclick(wxGridEvent& event);

  wxGrid* m_grid;
};

class StatsPane : public StatsPanelTemplate {
 public:
  StatsPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  // Recomputes the rows from handler, all within one grid batch.
  void refresh();

  // Set by the owner before refresh() (not owned; null: none).
  editor::Handler* handler = nullptr;

 protected:
  // Consumed: the cells are never edited.
  void on_cell_dclick(wxGridEvent& event) override;

 private:
  void fill(const krb::BodyCurves& track, const gx::Range& depths);
  void add_row(const std::wstring& label, const gx::CurveStats& stats);
};

}  // namespace pane
