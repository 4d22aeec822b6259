#include "pane/print_pane.h"

#include <wx/intl.h>
#include <wx/printdlg.h>
#include <wx/prntbase.h>
#include <wx/sizer.h>

#include <gx/print/printer.h>
#include <krb/document/document.h>
#include <krb/options/options.h>

#include "action/print.h"
#include "ctrl/text_value.h"
#include "editor/block/document_editor.h"
#include "entry_point.h"
#include "pane/center/document_page.h"
#include "ui_service.h"

namespace pane {

namespace {

// The toolkit's page setup dialog (GTK's own on Linux) over the printer's paper and
// orientation, run through the UI service; on OK the chosen paper and orientation become the
// printer's settings.
bool page_setup_dialog(wxWindow& parent, gx::print::Printer& printer)
{
  wxPageSetupDialogData data;
  data.GetPrintData().SetPrinterName(printer.name);
  if (printer.dpi.x > 0 && printer.dpi.y > 0)
    data.SetPaperSize(wxSize(int(printer.physical_size.x * 25.4 / printer.dpi.x + 0.5),
                             int(printer.physical_size.y * 25.4 / printer.dpi.y + 0.5)));
  for (const auto& setting : printer.settings)
    if (setting.first == "orientation-requested")
      data.GetPrintData().SetOrientation(setting.second == "4" ? wxLANDSCAPE : wxPORTRAIT);
  const std::unique_ptr<wxPageSetupDialogBase> dialog(
      wxPrintFactory::GetFactory()->CreatePageSetupDialog(&parent, &data));
  if (ui_service().show_modal(*dialog) != wxID_OK) return false;
  const wxPageSetupDialogData& chosen = dialog->GetPageSetupDialogData();
  const wxSize paper = chosen.GetPaperSize();
  gx::print::Printer::Settings settings;
  for (const auto& setting : printer.settings)
    if (setting.first != "media" && setting.first != "orientation-requested")
      settings.push_back(setting);
  if (paper.x > 0 && paper.y > 0)
    settings.emplace_back("media",
                          wxString::Format("custom_%dx%dmm", paper.x, paper.y).ToStdString());
  settings.emplace_back("orientation-requested",
                        chosen.GetPrintData().GetOrientation() == wxLANDSCAPE ? "4" : "3");
  printer.settings = settings;
  printer.update();
  return true;
}

}  // namespace

// --- Layout ------------------------------------------------------------------------------

PrintPaneTemplate::PrintPaneTemplate(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                                     const wxSize& size, const long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  printer_choice = new wxChoice(this, wxID_ANY);
  printer_choice->SetSelection(0);
  sizer->Add(printer_choice, 1, wxALL, 5);
  no_printer_text = new wxStaticText(this, wxID_ANY, _("No printer is installed"));
  no_printer_text->Hide();
  sizer->Add(no_printer_text, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  configure_button = new wxButton(this, wxID_ANY, _("Configure"));
  sizer->Add(configure_button, 0, wxALL, 5);
  print_button = new wxButton(this, wxID_ANY, _("Print"));
  wxFont bold = GetFont();
  bold.SetWeight(wxFONTWEIGHT_BOLD);
  print_button->SetFont(bold);
  sizer->Add(print_button, 0, wxALL, 5);
  SetSizer(sizer);
  Layout();
  sizer->Fit(this);
  bind_events(true);
}

PrintPaneTemplate::~PrintPaneTemplate()
{
  bind_events(false);
}

void PrintPaneTemplate::bind_events(const bool bind)
{
  if (bind) {
    printer_choice->Bind(wxEVT_CHOICE, &PrintPaneTemplate::printer_chosen, this);
    configure_button->Bind(wxEVT_BUTTON, &PrintPaneTemplate::configure_clicked, this);
    print_button->Bind(wxEVT_BUTTON, &PrintPaneTemplate::print_clicked, this);
  } else {
    printer_choice->Unbind(wxEVT_CHOICE, &PrintPaneTemplate::printer_chosen, this);
    configure_button->Unbind(wxEVT_BUTTON, &PrintPaneTemplate::configure_clicked, this);
    print_button->Unbind(wxEVT_BUTTON, &PrintPaneTemplate::print_clicked, this);
  }
}

// --- The pane ----------------------------------------------------------------------------

PrintPane::PrintPane(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
                     const long style)
    : PrintPaneTemplate(parent, id, pos, size, style, wxString())
{
  enable(false);
  // A printer that cannot be opened must not keep the main frame from being built: the pane
  // starts without one and the user may choose another.
  guarded([this] {
    ctrl::set_items(*printer_choice, gx::print::Printer::printers());
    if (printer_choice->IsEmpty()) {
      // An empty list and dead buttons would say nothing: the pane says why instead, and the
      // document can still be exported as PDF.
      printer_choice->Hide();
      no_printer_text->Show();
      Layout();
      return;
    }
    const int found = printer_choice->FindString(gx::print::Printer::default_printer(), false);
    printer_choice->SetSelection(found == wxNOT_FOUND ? 0 : found);
    choose_printer();
  });
}

PrintPane::~PrintPane() = default;

void PrintPane::set_page(center::DocumentPage* page)
{
  m_page = page;
  enable(true);
  update_layout();
}

void PrintPane::enable(const bool on)
{
  m_enabled = on;
  configure_button->Enable(on && m_printer);
  print_button->Enable(on && m_printer && m_page != nullptr);
}

void PrintPane::choose_printer()
{
  const int selection = printer_choice->GetSelection();
  if (selection == wxNOT_FOUND) {
    m_printer.reset();
    return;
  }
  m_printer =
      std::make_unique<gx::print::Printer>(printer_choice->GetString(selection).ToStdWstring());
}

void PrintPane::update_layout()
{
  if (!m_printer || !m_page) return;
  const krb::Document& document = m_page->document();
  const krb::PrintOptions& options = krb::options().print;
  gx::print::Layout layout;
  layout.area = document.bounds();
  layout.area.inflate({options.doc_gap, options.doc_gap});
  const gx::print::Printer& p = *m_printer;
  layout.page_size = {25.4 * (p.physical_size.x - p.physical_offset.x) / p.dpi.x,
                      25.4 * (p.physical_size.y - p.physical_offset.y) / p.dpi.y};
  layout.overlap = options.page_gap;
  layout.update();
  m_page->editor().print_layout = layout;
  m_page->editor().canvas->invalidate();
}

void PrintPane::on_printer_chosen(wxCommandEvent&)
{
  guarded([this] {
    choose_printer();
    update_layout();
  });
  enable(m_enabled);
}

void PrintPane::on_configure(wxCommandEvent&)
{
  guarded([this] {
    if (!m_printer) return;
    page_setup_dialog(*this, *m_printer);
    update_layout();
  });
}

void PrintPane::on_print(wxCommandEvent&)
{
  if (m_printer && m_page) {
    enable(false);
    guarded([this] { action::print_document(*m_printer); });
  }
  enable(true);
}

}  // namespace pane
