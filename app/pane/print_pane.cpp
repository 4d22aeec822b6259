#include "pane/print_pane.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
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

// The toolkit's paper nearest to the size (mm, upright), within a millimetre; null when none.
const wxPrintPaperType* paper_type(const double w, const double h)
{
  if (!wxThePrintPaperDatabase) return nullptr;
  for (std::size_t i = 0; i < wxThePrintPaperDatabase->GetCount(); ++i) {
    const wxPrintPaperType* type = wxThePrintPaperDatabase->Item(i);
    if (std::abs(type->GetWidth() / 10.0 - w) <= 1 && std::abs(type->GetHeight() / 10.0 - h) <= 1)
      return type;
  }
  return nullptr;
}

// The paper the toolkit's dialog was left on, upright, mm: the dialog names a paper by its id
// and leaves the size it was given as it was, so the id's size counts first; a paper of its own
// size has no id.
std::pair<double, double> chosen_paper(const wxPageSetupDialogData& data)
{
  const wxPrintPaperType* type = data.GetPaperId() == wxPAPER_NONE || !wxThePrintPaperDatabase
                                     ? nullptr
                                     : wxThePrintPaperDatabase->FindPaperType(data.GetPaperId());
  const double w = type ? type->GetWidth() / 10.0 : data.GetPaperSize().x;
  const double h = type ? type->GetHeight() / 10.0 : data.GetPaperSize().y;
  return {std::min(w, h), std::max(w, h)};
}

// The paper as a media setting that the spooler matches by size against the printer's papers.
std::string media_of(const std::pair<double, double>& paper)
{
  if (!(paper.first > 0) || !(paper.second > 0)) return {};
  return "custom_" + wxString::FromCDouble(paper.first).ToStdString() + "x" +
         wxString::FromCDouble(paper.second).ToStdString() + "mm";
}

// The paper a media setting of media_of names, as the user reads it: the toolkit's name of the
// paper of that size, else the size.
wxString paper_text(const std::string& media)
{
  double w = 0, h = 0;
  if (std::sscanf(media.c_str(), "custom_%lfx%lfmm", &w, &h) != 2) return wxString::FromUTF8(media);
  if (const wxPrintPaperType* type = paper_type(w, h)) return type->GetName();
  return wxString::Format(_("%s x %s mm"), wxString::FromCDouble(w), wxString::FromCDouble(h));
}

// The toolkit's page setup dialog (GTK's own on Linux) over the printer's paper and
// orientation, run through the UI service and attached to parent's main window. The settings
// chosen, the printer's other settings kept; none when cancelled.
std::optional<gx::print::Printer::Settings> page_setup_dialog(wxWindow& parent,
                                                              const gx::print::Printer& printer)
{
  wxPageSetupDialogData data;
  data.GetPrintData().SetPrinterName(printer.name);
  if (printer.dpi.x > 0 && printer.dpi.y > 0) {
    // The dialog shows the paper upright and the orientation apart, and a paper it knows by
    // its id.
    const double w = printer.physical_size.x * 25.4 / printer.dpi.x;
    const double h = printer.physical_size.y * 25.4 / printer.dpi.y;
    const wxPrintPaperType* type = paper_type(std::min(w, h), std::max(w, h));
    data.SetPaperSize(type ? type->GetSizeMM()
                           : wxSize(int(std::min(w, h) + 0.5), int(std::max(w, h) + 0.5)));
    if (type) data.SetPaperId(type->GetId());
  }
  data.GetPrintData().SetOrientation(printer.landscape() ? wxLANDSCAPE : wxPORTRAIT);
  const std::unique_ptr<wxPageSetupDialogBase> dialog(
      wxPrintFactory::GetFactory()->CreatePageSetupDialog(wxGetTopLevelParent(&parent), &data));
  if (ui_service().show_modal(*dialog) != wxID_OK) return std::nullopt;
  const wxPageSetupDialogData& chosen = dialog->GetPageSetupDialogData();
  gx::print::Printer::Settings settings;
  for (const auto& setting : printer.settings)
    if (setting.first != "media" && setting.first != "orientation-requested")
      settings.push_back(setting);
  const std::string media = media_of(chosen_paper(chosen));
  if (!media.empty()) settings.emplace_back("media", media);
  settings.emplace_back("orientation-requested",
                        chosen.GetPrintData().GetOrientation() == wxLANDSCAPE ? "4" : "3");
  return settings;
}

// The media a printer's settings name; empty for none.
std::string media_setting(const gx::print::Printer::Settings& settings)
{
  for (const auto& [name, value] : settings)
    if (name == "media") return value;
  return {};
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

bool popup_shown(wxChoice& list)
{
  if (!GTK_IS_COMBO_BOX(list.GetHandle())) return false;
  gboolean shown = FALSE;
  g_object_get(list.GetHandle(), "popup-shown", &shown, nullptr);
  return shown;
}

// GTK's "event" of the list's own button, before the button sees it: a press opens the
// drop-down, so the list is read first; a list that is gone by then opens nothing.
gboolean list_button_event(GtkWidget*, GdkEvent* event, gpointer data)
{
  if (event->type != GDK_BUTTON_PRESS || event->button.button != GDK_BUTTON_PRIMARY) return FALSE;
  return static_cast<PrintPane*>(data)->before_list_opens() ? FALSE : TRUE;
}

// GTK's "popup" of the list, the keys' way of opening it.
void list_popup(GtkComboBox* combo, gpointer data)
{
  if (!static_cast<PrintPane*>(data)->before_list_opens())
    g_signal_stop_emission_by_name(combo, "popup");
}

// GTK's "notify::popup-shown" of the printer list, whoever opened it. The list is read
// again, if it was not just before, only once the notification is over: changing or hiding a
// list from inside it leaves GTK's hold on the pointer and keyboard behind with a drop-down
// that no longer shows.
void list_popup_changed(GObject*, GParamSpec*, gpointer data)
{
  auto* pane = static_cast<PrintPane*>(data);
  if (popup_shown(*pane->printer_choice)) pane->on_list_opened();
}

void find_toggle_button(GtkWidget* widget, gpointer found)
{
  auto& button = *static_cast<GtkWidget**>(found);
  if (button) return;
  if (GTK_IS_TOGGLE_BUTTON(widget))
    button = widget;
  else if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(GTK_CONTAINER(widget), find_toggle_button, found);
}

// The button inside GTK's combo box that opens its drop-down; null when it has none.
GtkWidget* list_button(wxChoice& list)
{
  GtkWidget* button = nullptr;
  if (GTK_IS_CONTAINER(list.GetHandle()))
    gtk_container_forall(GTK_CONTAINER(list.GetHandle()), find_toggle_button, &button);
  return button;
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
  paper_note = new wxStaticText(this, wxID_ANY, wxString());
  paper_note->Hide();
  sizer->Add(paper_note, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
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
  m_job_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { watch_job(); });
  // The toolkit's list tells when its drop-down is about to open and when it has (wx has no
  // event for it on a wxChoice).
  if (GTK_IS_COMBO_BOX(printer_choice->GetHandle())) {
    g_signal_connect(printer_choice->GetHandle(), "notify::popup-shown",
                     G_CALLBACK(list_popup_changed), this);
    g_signal_connect(printer_choice->GetHandle(), "popup", G_CALLBACK(list_popup), this);
  }
  if (GtkWidget* button = list_button(*printer_choice))
    g_signal_connect(button, "event", G_CALLBACK(list_button_event), this);
}

PrintPane::~PrintPane()
{
  if (GTK_IS_COMBO_BOX(printer_choice->GetHandle()))
    g_signal_handlers_disconnect_by_data(printer_choice->GetHandle(), this);
  if (GtkWidget* button = list_button(*printer_choice))
    g_signal_handlers_disconnect_by_data(button, this);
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

bool PrintPane::before_list_opens()
{
  guarded([this] {
    if (relist_quietly(*this)) update_layout();
  });
  m_read_for_opening = printer_choice->IsShown() && printer_choice->GetCount() > 0;
  return m_read_for_opening;
}

void PrintPane::on_list_opened()
{
  // Read just before it opened.
  if (m_read_for_opening) {
    m_read_for_opening = false;
    return;
  }
  // Opened another way: read once the notification is over. A list that changed closes
  // (set_entries), so that it is never changed under the pointer; it opens on its new entries
  // the next time.
  CallAfter([this] {
    if (!popup_shown(*printer_choice)) return;
    guarded([this] {
      if (relist_quietly(*this)) update_layout();
    });
  });
}

void PrintPane::close_list()
{
  if (popup_shown(*printer_choice))
    gtk_combo_box_popdown(GTK_COMBO_BOX(printer_choice->GetHandle()));
}

void PrintPane::set_entries(const std::vector<std::wstring>& entries)
{
  std::vector<std::wstring> shown;
  for (unsigned i = 0; i < printer_choice->GetCount(); ++i)
    shown.push_back(printer_choice->GetString(i).ToStdWstring());
  if (shown == entries) return;
  // An open drop-down goes before its entries change, and its hold on the pointer with it.
  close_list();
  ctrl::set_items(*printer_choice, entries);
}

void PrintPane::show_instead(const wxString& text)
{
  const bool empty = !text.empty();
  if (empty) no_printer_text->SetLabel(text);
  if (printer_choice->IsShown() == !empty && no_printer_text->IsShown() == empty) return;
  // A hidden list's drop-down would keep the pointer and keyboard to itself.
  if (empty) close_list();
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
    set_entries({});
    m_printer.reset();
    show_instead(_("The print service is not running"));
    note_missing_paper(wxString());
    end_job_message();
    throw;
  }
  set_entries(entries);
  m_names = names;
  if (names.empty()) {
    // An empty list and dead buttons would say nothing: the pane says why instead, and the
    // document can still be exported as PDF.
    m_printer.reset();
    show_instead(_("No printer is installed"));
    note_missing_paper(wxString());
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
  const bool other = page != m_page;
  // The frame hands a page only to a shown pane, whose show event may come after this. Another
  // page shown reads the printers again, so the pane follows a print service that came back.
  if (page && (!m_listed || other)) {
    guarded([this] { relist_quietly(*this); });
  }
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
  // Nothing is printed on another paper than the one chosen.
  print_button->Enable(on && m_printer && m_page != nullptr && m_missing_paper.empty());
}

void PrintPane::choose_printer()
{
  const int selection = printer_choice->GetSelection();
  if (selection == wxNOT_FOUND) {
    m_printer.reset();
    note_missing_paper(wxString());
    return;
  }
  m_printer = std::make_unique<gx::print::Printer>(m_names.at(static_cast<std::size_t>(selection)));
  apply_document_settings();
}

void PrintPane::apply_document_settings()
{
  if (!m_printer || !m_page) {
    note_missing_paper(wxString());
    return;
  }
  const gx::print::Printer::Settings& wanted = m_page->editor().print_settings;
  gx::print::Printer& printer = *m_printer;
  if (printer.settings == wanted) {
    note_missing_paper(wxString());
    return;
  }
  const gx::print::Printer::Settings before = printer.settings;
  printer.settings = wanted;
  try {
    printer.update();
    note_missing_paper(wxString());
    return;
  } catch (const gx::print::ServiceDown&) {
    printer.settings = before;
    throw;
  } catch (const std::exception&) {
    // A paper this printer does not have: the pages are laid out on its own paper, in the
    // chosen orientation, and the pane says that the chosen one is missing; the document
    // keeps its paper for the printers that have it.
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
  note_missing_paper(paper_text(media_setting(wanted)));
}

void PrintPane::note_missing_paper(const wxString& paper)
{
  m_missing_paper = paper;
  const bool shown = !paper.empty() && m_printer;
  if (shown)
    paper_note->SetLabel(wxString::Format(
        _("%s has no paper %s: choose another printer, or another paper in Configure"),
        m_printer->name, paper));
  if (paper_note->IsShown() != shown) {
    paper_note->Show(shown);
    Layout();
  }
  enable(m_enabled);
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
      const auto chosen = page_setup_dialog(*this, *m_printer);
      if (!chosen) return;
      // The paper and orientation belong to the document; without one, to the printer alone.
      if (m_page) {
        m_page->editor().print_settings = *chosen;
        apply_document_settings();
        return;
      }
      const gx::print::Printer::Settings before = m_printer->settings;
      m_printer->settings = *chosen;
      try {
        m_printer->update();
      } catch (...) {
        m_printer->settings = before;
        throw;
      }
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
      end_job_message();
      action::show_status(m_page->document(), printed.message);
      m_job = {m_printer->name, printed.job, printed.message, m_page};
      m_job_watch.StartOnce(JobMessageShownMs);
      if (printed.held)
        ui_service().message_box(printed.message + wxS("."), _("Print"), wxOK | wxICON_WARNING,
                                 this);
    });
  }
  enable(true);
}

void PrintPane::watch_job()
{
  bool ended = true;
  try {
    ended = gx::print::Printer::job_ended(m_job.printer, m_job.id);
  } catch (...) {
    // Nothing more can be learnt of the job (the service went away): its message no longer
    // holds.
  }
  if (!ended) {
    if (m_job_watch.IsOneShot()) m_job_watch.Start(JobWatchMs);
    return;
  }
  end_job_message();
}

void PrintPane::end_job_message()
{
  m_job_watch.Stop();
  // Only while the page still says it: another message about the document may have come.
  if (m_job.page && m_job.page->status() == m_job.message)
    action::show_status(m_job.page->document(), wxString());
  m_job = Job();
}

}  // namespace pane
