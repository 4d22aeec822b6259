/*
 * Lays out the options form and moves values between its controls and krb::options(). The
 * template's constructor creates the controls, then the OptionsDlg constructor fills them from the
 * live options. A click on OK goes through on_ok_clicked to on_ok, which runs store() under
 * guarded() and lets the event travel on only after success. store() writes field by field into
 * the live options, so a refused field does not hold up the others, and fields written before an
 * exception stay written.
 */
#include "dialog/options_dlg.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <wx/aui/auibar.h>
#include <wx/intl.h>
#include <wx/statbox.h>

#include <krb/options/options.h>

#include "ctrl/catalog/list_box.h"
#include "ctrl/text_value.h"
#include "dialog/form.h"
#include "entry_point.h"
#include "tool/pen_toolbar.h"

namespace dialog {

namespace {

// Cells fill row by row, two to a row, so a label and its field must be added one straight after
// the other. On the "Common" page three such pairs fill three rows, and the two editor groups then
// stand side by side in the fourth.
wxFlexGridSizer* two_columns()
{
  auto* grid = new wxFlexGridSizer(2, 0, 0);
  grid->SetFlexibleDirection(wxBOTH);
  grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
  return grid;
}

wxStaticText* add_label(wxWindow* parent, wxSizer* sizer, const wxString& text)
{
  auto* label = new wxStaticText(parent, wxID_ANY, text);
  // A width of -1 turns wrapping off, so the label keeps to the lines of its text.
  label->Wrap(-1);
  sizer->Add(label, 0, wxALL, Border);
  return label;
}

wxTextCtrl* add_text(wxWindow* parent, wxSizer* sizer, const int flags)
{
  auto* text = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0);
  sizer->Add(text, 0, flags | wxALL, Border);
  return text;
}

// One editor's group on the "Common" page: its snap step and its selection line.
struct EditorGroup {
  wxStaticText* snap_label;
  wxTextCtrl* snap_text;
  wxStaticText* pen_label;
  tool::PenToolbar* pen;
};

EditorGroup add_editor_group(wxWindow* page, wxSizer* sizer, const wxString& title)
{
  auto* box = new wxStaticBoxSizer(new wxStaticBox(page, wxID_ANY, title), wxVERTICAL);
  // The controls in the group are made children of the static box, not of the page, as wxWidgets
  // advises for the contents of a wxStaticBoxSizer.
  wxStaticBox* parent = box->GetStaticBox();
  wxFlexGridSizer* grid = two_columns();
  // The pointers start without a value; all four are set below before the group is returned.
  EditorGroup group;
  group.snap_label = add_label(parent, grid, _("Snap, mm"));
  group.snap_text = add_text(parent, grid, 0);
  group.pen_label = add_label(parent, grid, _("Selection line"));
  group.pen = new tool::PenToolbar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxAUI_TB_HORZ_LAYOUT);
  // Realize lays out the bar's tools, so it comes before the sizers measure the bar.
  group.pen->Realize();
  grid->Add(group.pen, 0, wxALL, Border);
  box->Add(grid, 1, wxEXPAND, Border);
  sizer->Add(box, 1, wxEXPAND | wxALL, Border);
  return group;
}

void add_page(wxNotebook* notebook, wxPanel* page, wxSizer* sizer, const wxString& title)
{
  // The page takes ownership of the sizer here. The page itself must already be a child of the
  // notebook, which is how the constructor below creates it.
  page->SetSizer(sizer);
  page->Layout();
  sizer->Fit(page);
  // The first page added is the one selected.
  notebook->AddPage(page, title, notebook->GetPageCount() == 0);
}

}  // namespace

OptionsDlgTemplate::OptionsDlgTemplate(wxWindow* parent, const wxWindowID id, const wxString& title,
                                       const wxPoint& pos, const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  auto* top = new wxBoxSizer(wxVERTICAL);
  m_notebook = new wxNotebook(this, wxID_ANY);

  m_common_page =
      new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  wxFlexGridSizer* common = two_columns();
  m_recent_label = add_label(m_common_page, common, _("Recent files count"));
  m_recent_text = add_text(m_common_page, common, wxEXPAND);
  m_undo_label = add_label(m_common_page, common, _("Max undo count"));
  m_undo_text = add_text(m_common_page, common, wxEXPAND);
  m_tolerance_label = add_label(m_common_page, common, _("Mouse tolerance"));
  m_tolerance_text = add_text(m_common_page, common, wxEXPAND);
  // The group only carries the pointers out of the helper. They are copied into members because
  // OptionsDlg fills these controls and reads them again in store().
  const EditorGroup doc = add_editor_group(m_common_page, common, _("Document editor"));
  m_doc_snap_label = doc.snap_label;
  m_doc_snap_text = doc.snap_text;
  m_doc_pen_label = doc.pen_label;
  m_doc_pen = doc.pen;
  const EditorGroup shape = add_editor_group(m_common_page, common, _("Image editor"));
  m_shape_snap_label = shape.snap_label;
  m_shape_snap_text = shape.snap_text;
  m_shape_pen_label = shape.pen_label;
  m_shape_pen = shape.pen;
  add_page(m_notebook, m_common_page, common, _("Common"));

  m_print_page =
      new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  wxFlexGridSizer* print = two_columns();
  m_doc_gap_label = add_label(m_print_page, print, _("Document gap"));
  m_doc_gap_text = add_text(m_print_page, print, 0);
  m_page_gap_label = add_label(m_print_page, print, _("Page gap"));
  m_page_gap_text = add_text(m_print_page, print, 0);
  add_page(m_notebook, m_print_page, print, _("Print"));

  m_catalog_page =
      new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  auto* catalog = new wxBoxSizer(wxVERTICAL);
  m_catalog = new ctrl::catalog::ListBox(m_catalog_page, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                         0, nullptr, 0);
  catalog->Add(m_catalog, 1, wxEXPAND | wxALL, Border);
  add_page(m_notebook, m_catalog_page, catalog, _("Description catalog"));

  top->Add(m_notebook, 1, wxEXPAND | wxALL, Border);

  std::tie(m_buttons, m_buttons_ok, m_buttons_cancel) = add_ok_cancel(this, *top).parts();

  set_form_sizer(*this, top);

  // Bound to a plain method that calls the virtual on_ok, so the derived class's version runs
  // although the binding is made in the base. The pure virtual cannot be reached during
  // construction, as no click arrives before the dialog is shown.
  m_buttons_ok->Bind(wxEVT_BUTTON, &OptionsDlgTemplate::on_ok_clicked, this);
}

OptionsDlgTemplate::~OptionsDlgTemplate()
{
  // Mirrors the Bind in the constructor, while the button still exists: child windows go only when
  // the wxDialog base is destroyed.
  m_buttons_ok->Unbind(wxEVT_BUTTON, &OptionsDlgTemplate::on_ok_clicked, this);
}

OptionsDlg::OptionsDlg()
    : OptionsDlgTemplate(nullptr, wxID_ANY, _("Options"), wxDefaultPosition, wxDefaultSize,
                         wxDEFAULT_DIALOG_STYLE)
{
  // Only read here; the live options change in store() alone, which is what makes Cancel leave
  // them as they were.
  const krb::Options& options = krb::options();
  ctrl::set_double(*m_recent_text, options.recent_files.max_size, wxString());
  ctrl::set_double(*m_undo_text, options.gui.undo_max, wxString());
  ctrl::set_double(*m_tolerance_text, options.gui.mouse_tolerance, wxString());
  ctrl::set_double(*m_doc_snap_text, options.gui.doc_editor.snap, wxString());
  ctrl::set_double(*m_shape_snap_text, options.gui.shape_editor.snap, wxString());
  m_doc_pen->set_pen(options.gui.doc_editor.sel_pen);
  m_shape_pen->set_pen(options.gui.shape_editor.sel_pen);
  ctrl::set_double(*m_doc_gap_text, options.print.doc_gap, wxString());
  ctrl::set_double(*m_page_gap_text, options.print.page_gap, wxString());
  m_catalog->catalog = options.catalog;
  // Follows the assignment so that the list is built from the catalogue just set.
  m_catalog->update_items();
}

// Skipping the event passes the click on to wxDialog's own handling of wxID_OK, which ends the
// dialog.
void OptionsDlg::on_ok(wxCommandEvent& event)
{
  // Not skipped after a failure, so the dialog stays open.
  if (guarded([this] { store(); })) event.Skip();
}

namespace {

// A snap step the editors can round to.
void store_step(const wxTextEntry& entry, double& step)
{
  // The present step is the fallback for text that is no number, so storing it again changes
  // nothing. An entry of 2.5 is stored, while 0, -1, infinity and NaN leave the step alone.
  const double value = ctrl::get_double(entry, step);
  if (std::isfinite(value) && value > 0) step = value;
}

// A gap the layouts can use: finite and not negative.
void store_gap(const wxTextEntry& entry, double& gap)
{
  // Works like store_step except that 0 is accepted: 0 is stored, -1 keeps the old gap.
  const double value = ctrl::get_double(entry, gap);
  if (std::isfinite(value) && value >= 0) gap = value;
}

}  // namespace

void OptionsDlg::store()
{
  krb::Options& options = krb::options();
  krb::RecentFiles& recent = options.recent_files;
  recent.set_maxsize(ctrl::get_uint(*m_recent_text, static_cast<int>(recent.max_size)));

  // The undo history keeps 1 to 255 steps: a count the 8-bit field cannot hold, or 0, is
  // refused like text that is no number.
  const int undo = ctrl::get_uint(*m_undo_text, options.gui.undo_max);
  // The count stays an int until its range is known: 300 is refused here, whereas the cast alone
  // would turn it into 44. 255 is the largest count stored.
  if (undo >= 1 && undo <= std::numeric_limits<std::uint8_t>::max())
    options.gui.undo_max = static_cast<std::uint8_t>(undo);

  options.gui.mouse_tolerance = ctrl::get_uint(*m_tolerance_text, options.gui.mouse_tolerance);
  store_step(*m_doc_snap_text, options.gui.doc_editor.snap);
  store_step(*m_shape_snap_text, options.gui.shape_editor.snap);
  // The pens come from the tool bars as values, not as typed text, so there is nothing to parse or
  // refuse.
  options.gui.doc_editor.sel_pen = m_doc_pen->m_pen;
  options.gui.shape_editor.sel_pen = m_shape_pen->m_pen;
  store_gap(*m_doc_gap_text, options.print.doc_gap);
  store_gap(*m_page_gap_text, options.print.page_gap);
  // Changes made on the catalogue page reach the options with this assignment.
  options.catalog = m_catalog->catalog;
}

}  // namespace dialog
