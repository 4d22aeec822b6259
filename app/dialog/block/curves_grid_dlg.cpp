/*
 * Edits up to two vertical and two horizontal grid lines and previews them as they change. Each of
 * the four rows ties a step box and a pen bar together through a LineHandler, which holds the
 * row's gx::Gridline. A chosen step arrives through on_step_selected and a new pen through
 * LineHandler::set_pen; both end in update_preview, which shows what grid() builds from the rows.
 * The caller gets its result from the same grid().
 */
#include "dialog/block/curves_grid_dlg.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <io/str.h>

#include "ctrl/text_value.h"
#include "dialog/form.h"
#include "editor/grid/grid_preview.h"
#include "tool/pen_toolbar.h"
#include "ui_service.h"

namespace dialog::block {

namespace {

// The box starts without choices; the LineHandler that takes it over fills them in. Inside
// CurvesGridDlg the members step_box and pen_bar hide these two functions, so they serve the
// template's constructor.
wxComboBox* step_box(wxWindow* parent, const int id)
{
  return new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
}

tool::PenToolbar* pen_bar(wxWindow* parent)
{
  return new tool::PenToolbar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxAUI_TB_HORZ_LAYOUT);
}

}  // namespace

CurvesGridDlgTemplate::CurvesGridDlgTemplate(wxWindow* parent, const wxWindowID id,
                                             const wxString& title, const wxPoint& pos,
                                             const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* cells = new wxFlexGridSizer(2, 2, 0, 0);
  cells->AddGrowableCol(1);
  cells->AddGrowableRow(1);
  cells->SetFlexibleDirection(wxBOTH);

  // The sizer fills its cells row by row, so this empty panel takes the top left one: the vertical
  // lines stand above the preview and the horizontal lines to its left.
  m_corner = new wxPanel(this, wxID_ANY);
  cells->Add(m_corner, 1, wxEXPAND | wxALL, Border);

  auto* vertical = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Vertical lines"));
  // The controls of a static box sizer are made children of the box itself, not of the dialog.
  wxWindow* vbox = vertical->GetStaticBox();
  m_vertical_step1 = step_box(vbox, ID_VERTICAL_1);
  m_vertical_pen1 = pen_bar(vbox);
  m_vertical_step2 = step_box(vbox, ID_VERTICAL_2);
  m_vertical_pen2 = pen_bar(vbox);
  for (wxWindow* w :
       {static_cast<wxWindow*>(m_vertical_step1), static_cast<wxWindow*>(m_vertical_pen1),
        static_cast<wxWindow*>(m_vertical_step2), static_cast<wxWindow*>(m_vertical_pen2)})
    vertical->Add(w, 0, wxALL | wxALIGN_CENTER_VERTICAL, Border);
  cells->Add(vertical, 0, wxEXPAND | wxALL, Border);

  auto* horizontal = new wxStaticBoxSizer(wxVERTICAL, this, _("Horizontal lines"));
  wxWindow* hbox = horizontal->GetStaticBox();
  m_horizontal_step1 = step_box(hbox, ID_HORIZONTAL_1);
  m_horizontal_pen1 = pen_bar(hbox);
  m_horizontal_step2 = step_box(hbox, ID_HORIZONTAL_2);
  m_horizontal_pen2 = pen_bar(hbox);
  for (wxWindow* w :
       {static_cast<wxWindow*>(m_horizontal_step1), static_cast<wxWindow*>(m_horizontal_pen1),
        static_cast<wxWindow*>(m_horizontal_step2), static_cast<wxWindow*>(m_horizontal_pen2)})
    horizontal->Add(w, 0, wxALL | wxEXPAND, Border);
  cells->Add(horizontal, 0, wxEXPAND | wxALL, Border);

  m_preview = new editor::grid::GridPreview(this);
  m_preview->SetMinSize(FromDIP(wxSize(300, 240)));
  cells->Add(m_preview, 1, wxEXPAND | wxALL, Border);
  top->Add(cells, 1, wxEXPAND | wxALL, Border);

  std::tie(m_buttons, m_ok, m_cancel) = add_ok_cancel(this, *top).parts();
  SetSizer(top);

  for (wxComboBox* box :
       {m_vertical_step1, m_vertical_step2, m_horizontal_step1, m_horizontal_step2})
    box->Bind(wxEVT_COMBOBOX, &CurvesGridDlgTemplate::on_step_selected, this);
}

CurvesGridDlgTemplate::~CurvesGridDlgTemplate()
{
  // The rows that the handler works on went with the derived part, while the boxes live until the
  // window base destroys its children.
  for (wxComboBox* box :
       {m_vertical_step1, m_vertical_step2, m_horizontal_step1, m_horizontal_step2})
    box->Unbind(wxEVT_COMBOBOX, &CurvesGridDlgTemplate::on_step_selected, this);
}

// A row begins switched off, with step 0, but already has a grey dotted pen for the moment a step
// is chosen.
CurvesGridDlg::LineHandler::LineHandler(CurvesGridDlg* dialog, wxComboBox* step_box,
                                        tool::PenToolbar* pen_bar,
                                        const gx::Gridline::Dir direction)
    : m_line(direction, 0, gx::Pen(gx::Color(192, 192, 192), 0.5, gx::Pen::Dot)),
      m_dialog(dialog),
      m_step_box(step_box),
      m_pen_bar(pen_bar)
{
  // The list is split at commas, so a translation of "<None>" must not contain one. That item
  // stands for step 0.
  ctrl::fill_items(*m_step_box, (_("<None>") + wxS(",5,10,20,25,50,100")).ToStdWstring(), L',');
  m_step_box->SetSelection(0);
  m_pen_bar->set_handler(nullptr);
}

void CurvesGridDlg::LineHandler::set_line(const gx::Gridline& line)
{
  m_line = line;
  ctrl::set_double(*m_step_box, m_line.step, wxEmptyString);
  bind_pen_bar();
}

void CurvesGridDlg::LineHandler::read_step()
{
  // "25" gives step 25, while "<None>" is no number and falls back to 0. The pen stays in m_line
  // either way, so a row switched off and on again keeps it.
  m_line.step = static_cast<std::uint32_t>(ctrl::get_uint(*m_step_box, 0));
  bind_pen_bar();
}

void CurvesGridDlg::LineHandler::changed()
{
  m_dialog->update_preview();
}

void CurvesGridDlg::LineHandler::set_pen(const gx::Pen& pen)
{
  // Stored before changed runs, because the preview is rebuilt from m_line.
  m_line.pen = pen;
  changed();
}

const gx::Pen& CurvesGridDlg::LineHandler::pen()
{
  return m_line.pen;
}

void CurvesGridDlg::LineHandler::bind_pen_bar()
{
  // The bar is tied to the row only while the row has a step, so m_line.step has to be set before
  // this call.
  m_pen_bar->set_handler(m_line.step != 0 ? this : nullptr);
}

// The base class has made all boxes and bars by the time the rows are constructed, so they can be
// handed over here. set_grid waits for the body because it needs all four rows.
CurvesGridDlg::CurvesGridDlg(wxWindow* parent, const gx::Grid& grid)
    : CurvesGridDlgTemplate(parent, wxID_ANY, _("Grid")),
      m_vertical1(this, m_vertical_step1, m_vertical_pen1, gx::Gridline::VERTICAL),
      m_vertical2(this, m_vertical_step2, m_vertical_pen2, gx::Gridline::VERTICAL),
      m_horizontal1(this, m_horizontal_step1, m_horizontal_pen1, gx::Gridline::HORIZONTAL),
      m_horizontal2(this, m_horizontal_step2, m_horizontal_pen2, gx::Gridline::HORIZONTAL)
{
  fit_dialog(*this);
  set_grid(grid);
}

// The rows are members and die right after this body; the bars go later, with the base's child
// windows.
CurvesGridDlg::~CurvesGridDlg()
{
  // The bars must not point to the rows while they go.
  for (int row = 0; row < 4; ++row) pen_bar(row)->set_handler(nullptr);
}

void CurvesGridDlg::set_up(const gx::Grid& grid)
{
  set_grid(grid);
}

int CurvesGridDlg::show_modal()
{
  return ui_service().show_modal(*this);
}

gx::Grid CurvesGridDlg::grid() const
{
  gx::Grid out;
  for (const LineHandler* row : {&m_vertical1, &m_vertical2, &m_horizontal1, &m_horizontal2}) {
    const gx::Gridline& line = row->line();
    // A row counts only with a step and a pen that draws. Vertical steps 10 and "<None>" with
    // horizontal steps 5 and "<None>" give two lines, the vertical one first.
    if (line.step != 0 && line.pen.style.count > 0) out.push_back(line);
  }
  return out;
}

void CurvesGridDlg::set_grid(const gx::Grid& grid)
{
  const gx::Grid vertical = grid.get_direction(gx::Gridline::VERTICAL);
  const gx::Grid horizontal = grid.get_direction(gx::Gridline::HORIZONTAL);
  // A direction has two rows, so a third line of it is neither shown nor returned by grid(). The
  // size tests guard the indexing, and a row without a line stays as it is.
  if (vertical.size() > 0) m_vertical1.set_line(vertical[0]);
  if (vertical.size() > 1) m_vertical2.set_line(vertical[1]);
  if (horizontal.size() > 0) m_horizontal1.set_line(horizontal[0]);
  if (horizontal.size() > 1) m_horizontal2.set_line(horizontal[1]);
  update_preview();
}

void CurvesGridDlg::update_preview()
{
  m_preview->grid = grid();
  m_preview->invalidate();
  // Refresh only asks for a repaint, which comes later, so the preview already holds the new grid
  // when it draws.
  m_preview->Refresh(true);
}

wxComboBox* CurvesGridDlg::step_box(const int row) const
{
  // Rows count from 0 to 3, the two vertical ones first, and pen_bar keeps the same order. The
  // number is not checked, so the caller must stay in that range.
  wxComboBox* const boxes[] = {m_vertical_step1, m_vertical_step2, m_horizontal_step1,
                               m_horizontal_step2};
  return boxes[row];
}

tool::PenToolbar* CurvesGridDlg::pen_bar(const int row) const
{
  tool::PenToolbar* const bars[] = {m_vertical_pen1, m_vertical_pen2, m_horizontal_pen1,
                                    m_horizontal_pen2};
  return bars[row];
}

CurvesGridDlg::LineHandler* CurvesGridDlg::row_of(const int id)
{
  switch (id) {
    case ID_VERTICAL_1:
      return &m_vertical1;
    case ID_VERTICAL_2:
      return &m_vertical2;
    case ID_HORIZONTAL_1:
      return &m_horizontal1;
    case ID_HORIZONTAL_2:
      return &m_horizontal2;
    default:
      return nullptr;
  }
}

void CurvesGridDlg::on_step_selected(wxCommandEvent& event)
{
  LineHandler* row = row_of(event.GetId());
  if (!row) return;
  // The step goes into the row first, because update_preview reads the rows and not the boxes.
  row->read_step();
  update_preview();
}

}  // namespace dialog::block
