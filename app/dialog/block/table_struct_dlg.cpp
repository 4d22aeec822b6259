/*
 * Moves a table track's column settings through a form with two pages. set_up copies the track
 * into the controls, update_controls keeps their ranges and enabled states in step while the user
 * edits, and apply writes the controls into a track. The form numbers columns from 1 and the track
 * from 0, so one is added on the way in and taken off on the way out. No track is remembered
 * between the calls, and set_up has to come before show_modal for the form to show the table's own
 * values.
 */
#include "dialog/block/table_struct_dlg.h"

#include <algorithm>
#include <memory>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <krb/block/body_colors.h>
#include <krb/block/body_table.h>

#include "action/program.h"
#include "dialog/form.h"
#include "entry_point.h"
#include "ui_service.h"

namespace dialog::block {

namespace {

// Two is the least count at which From and To can differ, which update_controls demands before it
// enables OK.
constexpr int MinColumns = 2;
constexpr int MaxColumns = 100;

wxFlexGridSizer* field_grid()
{
  // Zero rows means that the grid adds rows as fields come. Only the second column grows, so extra
  // width goes to the controls and not to the labels.
  auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
  grid->AddGrowableCol(1);
  grid->SetFlexibleDirection(wxBOTH);
  return grid;
}

void add_field(wxWindow* page, wxFlexGridSizer* grid, const wxString& label, wxWindow* control)
{
  grid->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALL | wxALIGN_CENTER_VERTICAL, Border);
  grid->Add(control, 0, wxALL | wxEXPAND, Border);
}

wxSpinCtrl* spin(wxWindow* page, const int min, const int max, const int value)
{
  return new wxSpinCtrl(page, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                        wxSP_ARROW_KEYS, min, max, value);
}

// Sets the range, bringing a value above max down to it; a spin control sends no event for
// either.
void set_range(wxSpinCtrl& control, const int min, const int max)
{
  control.SetRange(min, max);
  // With a range of 1 to 4, a value of 7 becomes 4 and a value of 0 becomes 1.
  if (control.GetValue() > max) control.SetValue(max);
  if (control.GetValue() < min) control.SetValue(min);
}

}  // namespace

BodyTableStructDlgTemplate::BodyTableStructDlgTemplate(wxWindow* parent, const wxWindowID id,
                                                       const wxString& title, const wxPoint& pos,
                                                       const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  auto* top = new wxBoxSizer(wxVERTICAL);
  m_pages = new wxNotebook(this, wxID_ANY);

  auto* columns = new wxPanel(m_pages, wxID_ANY);
  auto* columns_grid = field_grid();
  m_count = spin(columns, MinColumns, MaxColumns, 2);
  add_field(columns, columns_grid, _("Column count"), m_count);
  m_from = spin(columns, 1, MaxColumns, 1);
  add_field(columns, columns_grid, _("Column \"From\""), m_from);
  m_to = spin(columns, 1, MaxColumns, 2);
  add_field(columns, columns_grid, _("Column \"To\""), m_to);
  columns->SetSizer(columns_grid);
  m_pages->AddPage(columns, _("Columns"), true);

  auto* samples = new wxPanel(m_pages, wxID_ANY);
  auto* samples_top = new wxBoxSizer(wxVERTICAL);
  m_samples = new wxCheckBox(samples, wxID_ANY, _("Use samples line"));
  samples_top->Add(m_samples, 0, wxALL, Border);
  auto* samples_grid = field_grid();
  m_sample_col = spin(samples, 0, 10, 0);
  add_field(samples, samples_grid, _("Sample name column"), m_sample_col);
  m_chess_mask = new wxTextCtrl(samples, wxID_ANY, wxEmptyString);
  add_field(samples, samples_grid, _("Chess mask"), m_chess_mask);
  m_dots_mask = new wxTextCtrl(samples, wxID_ANY, wxEmptyString);
  add_field(samples, samples_grid, _("Dots mask"), m_dots_mask);
  samples_top->Add(samples_grid, 1, wxEXPAND, 0);
  samples->SetSizer(samples_top);
  m_pages->AddPage(samples, _("Samples line"), false);
  top->Add(m_pages, 1, wxEXPAND | wxALL, Border);

  add_line(*this, *top);
  const OkCancelRow buttons =
      add_ok_cancel_row(*this, *top, {RowStyle::Spacer::Bare, true, RowStyle::Help::Last});
  std::tie(m_ok, m_cancel) = buttons.buttons();
  m_help = buttons.help;
  SetSizer(top);

  // A pointer to a virtual member calls the override of the object's real class, so the derived
  // dialog handles these events although the base binds them. The destructor undoes the same list;
  // a control added here belongs there too.
  for (wxSpinCtrl* control : {m_count, m_from, m_to})
    control->Bind(wxEVT_SPINCTRL, &BodyTableStructDlgTemplate::on_spin, this);
  m_samples->Bind(wxEVT_CHECKBOX, &BodyTableStructDlgTemplate::on_use_samples, this);
  m_help->Bind(wxEVT_BUTTON, &BodyTableStructDlgTemplate::on_help, this);
}

BodyTableStructDlgTemplate::~BodyTableStructDlgTemplate()
{
  // The controls are still alive here, as the wxWindow base destroys its children later. By then
  // the derived overrides are gone, so no event may reach these handlers any more.
  for (wxSpinCtrl* control : {m_count, m_from, m_to})
    control->Unbind(wxEVT_SPINCTRL, &BodyTableStructDlgTemplate::on_spin, this);
  m_samples->Unbind(wxEVT_CHECKBOX, &BodyTableStructDlgTemplate::on_use_samples, this);
  m_help->Unbind(wxEVT_BUTTON, &BodyTableStructDlgTemplate::on_help, this);
}

BodyTableStructDlg::BodyTableStructDlg(wxWindow* parent)
    : BodyTableStructDlgTemplate(parent, wxID_ANY, _("Table properties"))
{
  fit_dialog(*this);
  // With the starting values this leaves OK enabled, since From is 1 and To is 2, and the samples
  // fields disabled, since their box is off.
  update_controls();
}

void BodyTableStructDlg::set_up(const krb::BodyTable& track)
{
  // A table of 1 column gives the count spin the range 1 to 100, and one of 120 columns the range
  // 2 to 120.
  const int count = static_cast<int>(track.cols().sizes.size());
  // The count's range always holds the table's own count, so OK never drops or adds columns
  // that the user did not ask for.
  m_count->SetRange(std::min(MinColumns, count), std::max(MaxColumns, count));
  m_count->SetValue(count);
  set_range(*m_sample_col, 1, std::max(1, count));
  // From and To get a wide range before their values are set, so limits left by an earlier,
  // smaller table can't cut them. The update_controls call at the end narrows them to the count.
  set_range(*m_from, 1, std::max(MaxColumns, count));
  set_range(*m_to, 1, std::max(MaxColumns, count));
  m_from->SetValue(track.column_range().min + 1);
  m_to->SetValue(track.column_range().max + 1);
  bool samples = false;
  // A samples line has no flag of its own: it exists when one of the track's direct children is a
  // BodyColors. apply uses the same test.
  for (const krb::Block& child : track)
    if (dynamic_cast<const krb::BodyColors*>(&child)) samples = true;
  m_samples->SetValue(samples);
  m_sample_col->SetValue(static_cast<int>(track.col()) + 1);
  m_chess_mask->ChangeValue(wxString(track.chess_mask()));
  m_dots_mask->ChangeValue(wxString(track.dots_mask()));
  // Values set from code don't raise the spin and check box events, so the ranges and enabled
  // states have to be refreshed by hand.
  update_controls();
}

int BodyTableStructDlg::show_modal()
{
  return ui_service().show_modal(*this);
}

gx::IntRange BodyTableStructDlg::depth_cols() const
{
  // The pair keeps the order of the fields: From 3 and To 1 are passed on as 2 and 0.
  return {m_from->GetValue() - 1, m_to->GetValue() - 1};
}

BodyTableStructDlg::Chess BodyTableStructDlg::chess() const
{
  // The fields are read even while the samples box is off and they are disabled, so apply stores
  // the masks and the column in either case.
  Chess chess;
  chess.col = m_sample_col->GetValue() - 1;
  chess.chess_mask = m_chess_mask->GetValue().ToStdWstring();
  chess.dots_mask = m_dots_mask->GetValue().ToStdWstring();
  return chess;
}

void BodyTableStructDlg::update_controls()
{
  // A table without columns has count 0; the limit of 1 keeps the ranges below from ending before
  // they start.
  const int count = std::max(1, m_count->GetValue());
  set_range(*m_from, 1, count);
  set_range(*m_to, 1, count);
  set_range(*m_sample_col, 1, count);
  const bool samples = m_samples->GetValue();
  m_sample_col->Enable(samples);
  m_chess_mask->Enable(samples);
  m_dots_mask->Enable(samples);
  // This test must follow the range changes, which can make the two equal: with From 3 and To 5,
  // lowering the count to 3 turns To into 3, and OK goes off.
  m_ok->Enable(m_from->GetValue() != m_to->GetValue());
}

void BodyTableStructDlg::apply(krb::BodyTable& track)
{
  std::vector<double>& widths = track.cols().sizes;
  const auto count = static_cast<std::size_t>(std::max(0, m_count->GetValue()));
  // Columns are added or dropped at the right end and the other widths stay: widths 20, 30, 40
  // with a count of 2 become 20, 30, and with a count of 4 they gain one default width.
  widths.resize(count, track.cols().default_size);
  const gx::IntRange cols = depth_cols();
  track.set_column_range(cols);
  const Chess samples = chess();
  // The track's column is unsigned, where -1 would turn into a huge number, so a negative value is
  // held at 0.
  track.set_col(static_cast<std::uint32_t>(std::max(0, samples.col)));
  track.set_chess_mask(samples.chess_mask);
  track.set_dots_mask(samples.dots_mask);

  // The search result serves twice: it tells whether there is a samples line and marks the one to
  // remove.
  auto line = track.begin();
  while (line != track.end() && !dynamic_cast<const krb::BodyColors*>(&*line)) ++line;
  if (m_samples->GetValue()) {
    // An existing line is kept as it is, so applying again with the box on adds no second one.
    if (line != track.end()) return;
    krb::Block& added = track.append(std::make_unique<krb::BodyColors>());
    const gx::Rect& bounds = track.bounds();
    // The new line takes the track's top and height. Its offset from the left edge is worked out
    // from the widths resized above, so the resize must come first.
    added.set_bounds(
        gx::Rect{bounds.x + track.cols().total_size(samples.col), bounds.y, 1.0, bounds.h});
  } else if (line != track.end()) {
    track.remove(line);
  }
}

void BodyTableStructDlg::on_spin(wxSpinEvent&)
{
  // A new count can pull From, To and the sample column down with it; a new From or To can only
  // change whether OK is enabled.
  update_controls();
}

void BodyTableStructDlg::on_use_samples(wxCommandEvent&)
{
  update_controls();
}

void BodyTableStructDlg::on_help(wxCommandEvent&)
{
  guarded([] { action::show_help(L"body/table_options.html"); });
}

}  // namespace dialog::block
