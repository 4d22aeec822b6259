#include "pane/print_pane.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtk/gtk.h>

#include <wx/intl.h>
#include <wx/paper.h>
#include <wx/printdlg.h>
#include <wx/prntbase.h>
#include <wx/sizer.h>

#include <gx/print/printer.h>
#include <krb/document/document.h>
#include <krb/options/options.h>

#include "action/print.h"
#include "action/program.h"
#include "ctrl/text_value.h"
#include "editor/block/document_editor.h"
#include "entry_point.h"
#include "pane/center/document_page.h"
#include "ui_service.h"

namespace pane {

namespace {

// The paper the toolkit's dialog holds, as a media setting the spooler matches by size
// against the printer's papers: the paper database's exact size where the dialog names a
// known paper, else its size in whole millimetres.
std::string media_of(const wxPageSetupDialogData& data)
{
  double w = data.GetPaperSize().x, h = data.GetPaperSize().y;
  // The paper id may be left over from the paper before: it counts only where its size is
  // the size the dialog holds.
  if (const wxPrintPaperType* type = wxThePrintPaperDatabase
                                         ? wxThePrintPaperDatabase->FindPaperType(data.GetPaperId())
                                         : nullptr) {
    const double tw = type->GetWidth() / 10.0, th = type->GetHeight() / 10.0;
    if (data.GetPaperId() != wxPAPER_NONE && std::abs(tw - w) <= 1 && std::abs(th - h) <= 1) {
      w = tw;
      h = th;
    }
  }
  if (!(w > 0) || !(h > 0)) return {};
  return wxString::FromCDouble(std::min(w, h)).ToStdString() + "x" +
         wxString::FromCDouble(std::max(w, h)).ToStdString();
}

// The toolkit's page setup dialog (GTK's own on Linux) over the printer's paper and
// orientation, run through the UI service; on OK the chosen paper and orientation become the
// printer's settings. True when they changed; a paper the printer has nothing like is
// refused and the settings stay. Only the printer changes: the document does not.
bool page_setup_dialog(wxWindow& parent, gx::print::Printer& printer)
{
  wxPageSetupDialogData data;
  data.GetPrintData().SetPrinterName(printer.name);
  if (printer.dpi.x > 0 && printer.dpi.y > 0) {
    // The dialog shows the paper upright and the orientation apart.
    const double w = printer.physical_size.x * 25.4 / printer.dpi.x;
    const double h = printer.physical_size.y * 25.4 / printer.dpi.y;
    data.SetPaperSize(wxSize(int(std::min(w, h) + 0.5), int(std::max(w, h) + 0.5)));
  }
  data.GetPrintData().SetOrientation(printer.landscape() ? wxLANDSCAPE : wxPORTRAIT);
  const std::unique_ptr<wxPageSetupDialogBase> dialog(
      wxPrintFactory::GetFactory()->CreatePageSetupDialog(&parent, &data));
  if (ui_service().show_modal(*dialog) != wxID_OK) return false;
  const wxPageSetupDialogData& chosen = dialog->GetPageSetupDialogData();
  gx::print::Printer::Settings settings;
  for (const auto& setting : printer.settings)
    if (setting.first != "media" && setting.first != "orientation-requested")
      settings.push_back(setting);
  const std::string size = media_of(chosen);
  if (!size.empty()) settings.emplace_back("media", "custom_" + size + "mm");
  settings.emplace_back("orientation-requested",
                        chosen.GetPrintData().GetOrientation() == wxLANDSCAPE ? "4" : "3");
  if (settings == printer.settings) return false;
  const gx::print::Printer::Settings before = printer.settings;
  printer.settings = settings;
  try {
    printer.update();
  } catch (...) {
    printer.settings = before;
    throw;
  }
  return true;
}

[[noreturn]] void throw_service_down()
{
  throw std::runtime_error(_("The print service is not running").utf8_string());
}

// Lists the printers again before acting on one; a print service that cannot be reached is
// the error.
void relist(PrintPane& pane)
{
  try {
    pane.list_printers();
  } catch (const gx::print::ServiceDown&) {
    throw_service_down();
  }
}

// Lists the printers again where a service that is down needs no box: the pane says it.
// False when it is down.
bool relist_quietly(PrintPane& pane)
{
  try {
    pane.list_printers();
    return true;
  } catch (const gx::print::ServiceDown&) {
    return false;
  }
}

// Runs act on the chosen printer; a service found down meanwhile is listed (the pane says so)
// and is the error.
template <class Act>
void on_service(PrintPane& pane, Act act)
{
  try {
    act();
  } catch (const gx::print::ServiceDown&) {
    relist(pane);
    throw_service_down();
  }
}

// GTK's "notify::popup-shown" of the printer list.
void list_popup_changed(GObject* combo, GParamSpec*, gpointer pane)
{
  gboolean shown = FALSE;
  g_object_get(combo, "popup-shown", &shown, nullptr);
  if (shown) static_cast<PrintPane*>(pane)->on_list_opened();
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
  Bind(wxEVT_SHOW, &PrintPane::on_show, this);
  // The toolkit's list tells when its drop-down opens (wx has no event for it on a wxChoice).
  if (GTK_IS_COMBO_BOX(printer_choice->GetHandle()))
    g_signal_connect(printer_choice->GetHandle(), "notify::popup-shown",
                     G_CALLBACK(list_popup_changed), this);
}

PrintPane::~PrintPane()
{
  if (GTK_IS_COMBO_BOX(printer_choice->GetHandle()))
    g_signal_handlers_disconnect_by_data(printer_choice->GetHandle(), this);
}

void PrintPane::on_show(wxShowEvent& event)
{
  event.Skip();
  if (!event.IsShown()) return;
  // The pane says when the service is down; a printer that cannot be opened must not keep the
  // pane from showing: it goes on without one and the user may choose another.
  guarded([this] { relist_quietly(*this); });
  enable(m_enabled);
  guarded([this] { update_layout(); });
}

void PrintPane::on_list_opened()
{
  guarded([this] {
    if (relist_quietly(*this)) update_layout();
  });
}

void PrintPane::show_instead(const wxString& text)
{
  const bool empty = !text.empty();
  if (empty) no_printer_text->SetLabel(text);
  if (printer_choice->IsShown() == !empty && no_printer_text->IsShown() == empty) return;
  printer_choice->Show(!empty);
  no_printer_text->Show(empty);
  Layout();
}

void PrintPane::list_printers()
{
  m_listed = true;
  std::vector<std::wstring> names, entries;
  try {
    names = gx::print::Printer::printers();
    for (const std::wstring& name : names) {
      switch (gx::print::Printer::state(name)) {
        case gx::print::Printer::State::Paused:
          entries.push_back(wxString::Format(_("%s (paused)"), name).ToStdWstring());
          break;
        case gx::print::Printer::State::Rejecting:
          entries.push_back(wxString::Format(_("%s (not accepting jobs)"), name).ToStdWstring());
          break;
        case gx::print::Printer::State::Ready:
          entries.push_back(name);
          break;
      }
    }
  } catch (const gx::print::ServiceDown&) {
    // Nothing can be printed until the service is back: no printer, the pane says why, and
    // the last job's message, which would say the printers were fine, goes.
    m_names.clear();
    ctrl::set_items(*printer_choice, {});
    m_printer.reset();
    show_instead(_("The print service is not running"));
    enable(m_enabled);
    action::show_status(wxString());
    throw;
  }
  // The entries are set again only when they changed: the list may be open.
  std::vector<std::wstring> shown;
  for (unsigned i = 0; i < printer_choice->GetCount(); ++i)
    shown.push_back(printer_choice->GetString(i).ToStdWstring());
  if (shown != entries) ctrl::set_items(*printer_choice, entries);
  m_names = names;
  if (names.empty()) {
    // An empty list and dead buttons would say nothing: the pane says why instead, and the
    // document can still be exported as PDF.
    m_printer.reset();
    show_instead(_("No printer is installed"));
    enable(m_enabled);
    return;
  }
  show_instead(wxString());
  // The printer chosen before, with its settings, while it is listed.
  if (m_printer) {
    const auto at = std::find(names.begin(), names.end(), m_printer->name);
    if (at != names.end()) {
      printer_choice->SetSelection(static_cast<int>(at - names.begin()));
      return;
    }
  }
  // The default printer whatever its letter case; the first without it.
  const wxString fallback = gx::print::Printer::default_printer();
  int found = 0;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (fallback.IsSameAs(names[i], false)) {
      found = static_cast<int>(i);
      break;
    }
  printer_choice->SetSelection(found);
  try {
    choose_printer();
    m_unopened.clear();
  } catch (const gx::print::ServiceDown&) {
    throw;
  } catch (...) {
    enable(m_enabled);
    // Said once: the same printer failing again at the next listing is not news.
    if (m_unopened == names[std::size_t(found)]) return;
    m_unopened = names[std::size_t(found)];
    throw;
  }
  enable(m_enabled);
}

void PrintPane::set_page(center::DocumentPage* page)
{
  // The frame hands a page only to a shown pane, whose show event may come after this.
  if (page && !m_listed) {
    guarded([this] { relist_quietly(*this); });
  }
  const bool other = page != m_page;
  m_page = page;
  // A layout is of its page's document.
  if (other) m_layout = gx::print::Layout();
  enable(true);
  if (other) guarded([this] { apply_document_settings(); });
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
  m_printer = std::make_unique<gx::print::Printer>(m_names.at(static_cast<std::size_t>(selection)));
  apply_document_settings();
}

void PrintPane::apply_document_settings()
{
  if (!m_printer || !m_page) return;
  const gx::print::Printer::Settings& wanted = m_page->editor().print_settings;
  gx::print::Printer& printer = *m_printer;
  if (printer.settings == wanted) return;
  const gx::print::Printer::Settings before = printer.settings;
  printer.settings = wanted;
  try {
    printer.update();
    return;
  } catch (const gx::print::ServiceDown&) {
    printer.settings = before;
    throw;
  } catch (const std::exception&) {
    // A paper this printer does not have: its own paper, in the chosen orientation. The
    // document keeps its paper for the printers that have it.
  }
  printer.settings.clear();
  for (const auto& setting : wanted)
    if (setting.first != "media") printer.settings.push_back(setting);
  try {
    printer.update();
  } catch (...) {
    printer.settings = before;
    printer.update();
    throw;
  }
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
  // The printable area within the margins on both sides: pages that overlap by the page gap
  // then leave no strip of the sheet in a margin the printer cannot print.
  layout.page_size = {25.4 * p.printable_size.x / p.dpi.x, 25.4 * p.printable_size.y / p.dpi.y};
  layout.overlap = options.page_gap;
  layout.update();
  m_layout = layout;
  // The editor draws the page frames from its own copy.
  m_page->editor().print_layout = std::move(layout);
  m_page->editor().canvas->invalidate();
}

void PrintPane::on_printer_chosen(wxCommandEvent&)
{
  guarded([this] {
    on_service(*this, [this] { choose_printer(); });
    update_layout();
  });
  enable(m_enabled);
}

void PrintPane::on_configure(wxCommandEvent&)
{
  guarded([this] {
    if (!m_printer) return;
    // The printer as the system has it now.
    relist(*this);
    if (!m_printer) return;
    on_service(*this, [this] {
      if (page_setup_dialog(*this, *m_printer) && m_page)
        m_page->editor().print_settings = m_printer->settings;
    });
    update_layout();
  });
  enable(m_enabled);
}

action::Printed PrintPane::print()
{
  if (!m_printer || !m_page) return {};
  // The printer as the system has it now: gone, or the service down, nothing is printed.
  const std::wstring chosen = m_printer->name;
  relist(*this);
  if (!m_printer || m_printer->name != chosen) {
    update_layout();
    throw std::runtime_error(
        wxString::Format(_("Nothing was printed: %s is no longer installed"), chosen)
            .utf8_string());
  }
  try {
    return action::print_document(*m_printer, *m_page, m_layout);
  } catch (const gx::print::ServiceDown&) {
    relist(*this);
    throw_service_down();
  } catch (const std::exception& e) {
    throw std::runtime_error(
        wxString::Format(_("Nothing was printed on %s: %s"), chosen, e.what()).utf8_string());
  }
}

void PrintPane::on_print(wxCommandEvent&)
{
  if (m_printer && m_page) {
    enable(false);
    guarded([this] {
      const action::Printed printed = print();
      if (printed.pages == 0) return;
      action::show_status(printed.message);
      if (printed.held)
        ui_service().message_box(printed.message + wxS("."), _("Print"), wxOK | wxICON_WARNING,
                                 this);
    });
  }
  enable(true);
}

}  // namespace pane
