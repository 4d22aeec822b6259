/*
 * Edits ruler marks in a grid that keeps one extra row at its end for new entries. set_up writes
 * the marks out as text, cell edits add or delete rows, and OK parses the rows just to check them
 * before closing. apply parses the grid again and stores the result; the dialog does not change
 * the block before that.
 */
#include "dialog/block/ruller_dlg.h"

#include <cmath>
#include <exception>

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <io/str.h>

#include "ctrl/text_value.h"
#include "dialog/form.h"
#include "entry_point.h"
#include "error.h"
#include "ui_service.h"

namespace dialog::block {

namespace {

// These are grid column indexes, used for labels and cell access alike, so they must match the
// three columns made by CreateGrid.
enum Column { StepCol = 0, SizeCol = 1, TextCol = 2 };

}  // namespace

RullerDlgTemplate::RullerDlgTemplate(wxWindow* parent, const wxWindowID id, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  auto* top = new wxBoxSizer(wxVERTICAL);
  m_grid = new wxGrid(this, wxID_ANY);
  m_grid->CreateGrid(5, 3, wxGrid::wxGridSelectCells);
  m_grid->EnableEditing(true);
  m_grid->EnableGridLines(true);
  m_grid->SetGridLineColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION));
  m_grid->SetColSize(0, 160);
  m_grid->SetColSize(1, 169);
  m_grid->SetColSize(2, 119);
  m_grid->SetColLabelValue(StepCol, _("Step"));
  m_grid->SetColLabelValue(SizeCol, _("Size"));
  m_grid->SetColLabelValue(TextCol, _("Text"));
  m_grid->SetColLabelSize(30);
  m_grid->SetRowLabelSize(80);
  m_grid->SetColLabelAlignment(wxALIGN_CENTER, wxALIGN_CENTER);
  m_grid->SetRowLabelAlignment(wxALIGN_CENTER, wxALIGN_CENTER);
  m_grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_TOP);
  m_grid->EnableDragColSize(true);
  m_grid->EnableDragColMove(false);
  m_grid->EnableDragRowSize(true);
  m_grid->EnableDragGridSize(false);
  m_grid->SetMargins(0, 0);
  top->Add(m_grid, 1, wxALL | wxEXPAND, Border);

  auto* chess = new wxBoxSizer(wxHORIZONTAL);
  m_chess_caption = new wxStaticText(this, wxID_ANY, _("Chess step"));
  m_chess_caption->Wrap(-1);
  chess->Add(m_chess_caption, 1, wxALL | wxALIGN_CENTER_VERTICAL, Border);
  m_chess = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
  chess->Add(m_chess, 0, wxALL, Border);
  top->Add(chess, 0, wxEXPAND, 0);

  m_line = add_line(*this, *top);
  std::tie(m_buttons, m_ok, m_cancel) = add_ok_cancel(this, *top).parts();
  SetSizer(top);

  m_grid->Bind(wxEVT_GRID_CELL_CHANGED, &RullerDlgTemplate::on_cell_changed, this);
  m_ok->Bind(wxEVT_BUTTON, &RullerDlgTemplate::on_ok, this);
}

RullerDlgTemplate::~RullerDlgTemplate()
{
  m_grid->Unbind(wxEVT_GRID_CELL_CHANGED, &RullerDlgTemplate::on_cell_changed, this);
  m_ok->Unbind(wxEVT_BUTTON, &RullerDlgTemplate::on_ok, this);
}

void RullerDlgTemplate::on_cell_changed(wxGridEvent& event)
{
  event.Skip();
}

void RullerDlgTemplate::on_ok(wxCommandEvent& event)
{
  // Skipping lets wxDialog's own OK handling run and close the dialog.
  event.Skip();
}

RullerDlg::RullerDlg(wxWindow* parent) : RullerDlgTemplate(parent, wxID_ANY, _("Ruler"))
{
  m_grid->SetColFormatBool(TextCol);
  // The five rows made by the form give way to a single entry row.
  m_grid->DeleteRows(0, m_grid->GetNumberRows());
  m_grid->AppendRows(1);
  fit_dialog(*this);
}

void RullerDlg::set_up(const krb::BodyRuller& block)
{
  const std::vector<krb::BodyRullerMark>& marks = block.marks().rows;
  if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
  // One row more than there are marks: 3 marks give 4 rows, 0 to 2 filled and row 3 for a new
  // entry.
  m_grid->AppendRows(static_cast<int>(marks.size()) + 1);
  for (std::size_t i = 0; i < marks.size(); ++i) set_row(marks[i], static_cast<int>(i));
  ctrl::set_double(*m_chess, block.chess().step, wxEmptyString);
}

int RullerDlg::show_modal(const krb::BodyRuller& track)
{
  set_up(track);
  return ui_service().show_modal(*this);
}

void RullerDlg::apply(krb::BodyRuller& block)
{
  // Parsing can throw, so it is finished before the first assignment to the block.
  std::vector<krb::BodyRullerMark> marks = build_marks();
  block.marks().rows = std::move(marks);
  // Starting from the block's own value keeps whatever else Chess holds besides the step.
  krb::BodyRuller::Chess chess = block.chess();
  // NaN > 0 is false, so an entry that is no finite number ends as NaN too, just as 0 and -1 do,
  // while 2.5 is kept.
  const double step = finite_number(*m_chess);
  // A step of 0 or below would never get past the first cell.
  chess.step = step > 0 ? step : gx::NaN;
  block.set_chess(chess);
}

std::vector<krb::BodyRullerMark> RullerDlg::build_marks() const
{
  // The entry row is left out, so 4 grid rows give 3 marks. The grid must have at least one row,
  // or the size would wrap to a huge unsigned number; the constructor, set_up and fix_rows all
  // keep one.
  std::vector<krb::BodyRullerMark> marks(static_cast<std::size_t>(m_grid->GetNumberRows() - 1));
  for (std::size_t i = 0; i < marks.size(); ++i) marks[i] = parse_row(static_cast<int>(i));
  return marks;
}

krb::BodyRullerMark RullerDlg::parse_row(const int row) const
{
  krb::BodyRullerMark mark;
  const std::wstring step = m_grid->GetCellValue(row, StepCol).ToStdWstring();
  const std::wstring size = m_grid->GetCellValue(row, SizeCol).ToStdWstring();
  const auto fail = [&](const wxString& message) {
    return Error(wxString::Format(_("Error in row %d '%s'"), row, message));
  };
  // A conversion error is thrown again with the row number added, so the user can find the cell.
  try {
    mark.step = io::Str::to_double(step);
    mark.size = io::Str::to_double(size);
  } catch (const std::exception& e) {
    throw fail(wxString::FromUTF8(e.what()));
  }
  // A step that is not above 0 would never end the ruler's tick loop; a size that is no
  // finite number cannot be drawn.
  if (!std::isfinite(mark.step) || mark.step <= 0)
    throw fail(wxString::Format(_("'%s' is not a step above 0"), wxString(step)));
  // Unlike the step, a size of 0 or below passes.
  if (!std::isfinite(mark.size))
    throw fail(wxString::Format(_("'%s' is not a size"), wxString(size)));
  mark.t = io::Str::to_int(m_grid->GetCellValue(row, TextCol).ToStdWstring(), 0) != 0;
  return mark;
}

void RullerDlg::set_row(const krb::BodyRullerMark& mark, const int row)
{
  m_grid->SetCellValue(row, StepCol, wxString(io::Str::from_double(mark.step, -1, false)));
  m_grid->SetCellValue(row, SizeCol, wxString(io::Str::from_double(mark.size, -1, false)));
  // A bool column in wxGrid stores "1" for a ticked cell and an empty string for a clear one.
  m_grid->SetCellValue(row, TextCol, mark.t ? wxS("1") : wxString());
}

bool RullerDlg::is_last_row(const int row) const
{
  return row == m_grid->GetNumberRows() - 1;
}

bool RullerDlg::is_row_empty(const int row) const
{
  // The Text tick does not count: a row with only its box ticked is still empty, so ticking it in
  // the entry row adds no new row.
  return m_grid->GetCellValue(row, StepCol).empty() && m_grid->GetCellValue(row, SizeCol).empty();
}

void RullerDlg::on_cell_changed(wxGridEvent& event)
{
  // The row is copied out because the event no longer exists when the deferred call runs.
  const int row = event.GetRow();
  // The grid still works on the edited row while its event runs.
  CallAfter([this, row] { fix_rows(row); });
}

void RullerDlg::fix_rows(const int row)
{
  // The grid may have lost rows between the queuing of this call and its run, so the index is
  // checked again.
  if (row < 0 || row >= m_grid->GetNumberRows()) return;
  // With rows 0 to 3, typing a step in row 3 appends row 4, while clearing both Step and Size in
  // row 1 deletes it and moves the rows below up.
  if (is_last_row(row)) {
    if (!is_row_empty(row)) m_grid->AppendRows(1);
  } else if (is_row_empty(row)) {
    m_grid->DeleteRows(row, 1);
  }
}

void RullerDlg::on_ok(wxCommandEvent&)
{
  // A cell still open in its editor counts as typed.
  if (m_grid->IsCellEditControlEnabled()) m_grid->SaveEditControlValue();
  // build_marks runs for its checks alone, and its result is dropped. A bad row throws past
  // end_dialog, so the dialog stays open; the event is not skipped, as wxDialog's own OK handling
  // would close it anyway.
  guarded([&] {
    build_marks();
    end_dialog(*this, wxID_OK);
  });
}

}  // namespace dialog::block
