#pragma once
// The side pane "Print": the printer list, the printer's settings and printing. While it is
// shown it lays the current document out on printer pages and gives the page's editor a copy
// of the layout, which draws the page frames; Print hands the page and the layout to the print
// command.

#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "pane/center/document_page.h"

#include <gx/print/printer.h>

#include "action/print.h"

namespace pane::center {
class DocumentPage;
}

namespace pane {

class PrintPaneTemplate : public wxPanel {
 public:
  PrintPaneTemplate(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                    long style, const wxString& name);
  ~PrintPaneTemplate() override;

  wxChoice* printer_choice;
  // Shown in place of the list when the system has no printer, or its print service is not
  // running.
  wxStaticText* no_printer_text;
  wxButton* configure_button;
  wxButton* print_button;
  // Shown when the chosen printer has not the paper chosen for the document.
  wxStaticText* paper_note;

 protected:
  virtual void on_printer_chosen(wxCommandEvent& event) = 0;
  virtual void on_configure(wxCommandEvent& event) = 0;
  virtual void on_print(wxCommandEvent& event) = 0;

 private:
  void bind_events(bool bind);
  void printer_chosen(wxCommandEvent& event) { on_printer_chosen(event); }
  void configure_clicked(wxCommandEvent& event) { on_configure(event); }
  void print_clicked(wxCommandEvent& event) { on_print(event); }
};

class PrintPane : public PrintPaneTemplate {
 public:
  // The printers are listed when the pane is first shown, not with the frame: asking the
  // printing system loads its libraries, which a start without printing does not need. They
  // are listed again at every showing, when the list is opened and before Print and Configure
  // act, so printers that come and go, and their states, are seen without a restart. The list
  // starts with the default printer (or the first) and keeps the chosen one while it is
  // listed; a printer that cannot be opened is reported once and the pane goes on without
  // one. Without any printer, or without the print service, the pane says so in place of the
  // list. A paused printer, or one refusing jobs, says so after its name.
  PrintPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
  ~PrintPane() override;

  // Binds the pane to the page (not owned; null: none) and lays its document out.
  void set_page(center::DocumentPage* page);
  center::DocumentPage* page() const { return m_page; }
  gx::print::Printer* printer() const { return m_printer.get(); }

  // Configure needs a printer, Print a printer with the document's paper and a page: without
  // them they stay disabled.
  void enable(bool on);
  // The printer names, in the list's order (the list's entries may add the printer's state).
  const std::vector<std::wstring>& printer_names() const { return m_names; }
  // The printer of the list's selection, with the paper and orientation chosen for the
  // page's document; none without one. A printer that cannot be opened raises and the
  // current one stays.
  void choose_printer();
  // Reads the printer list again (see the constructor); throws gx::print::ServiceDown, after
  // the pane says so, when the print service cannot be reached.
  void list_printers();
  // The list's drop-down is about to open (the toolkit's list calls it): the list is read
  // again first. Whether it may open: false when the list is gone (no printer, no service).
  bool before_list_opens();
  // The list's drop-down has opened (called after the toolkit's notification): a list not
  // read just before is read now.
  void on_list_opened();
  // Lays the page's document out on the printer's pages and gives the editor a copy.
  void update_layout();
  // Prints the page with the layout on the printer, as the system lists it now, and says what
  // was sent; nothing without a printer or a page. A failure throws with the text the user
  // reads ("Nothing was printed on <printer>: <why>", the print service not running).
  action::Printed print();

 protected:
  void on_printer_chosen(wxCommandEvent& event) override;
  void on_configure(wxCommandEvent& event) override;
  void on_print(wxCommandEvent& event) override;

 private:
  void on_show(wxShowEvent& event);
  // Asks whether the last job sent has ended; its message leaves the status bar once it has.
  void watch_job();
  // The last job's message leaves its document's page, and the job is no longer watched.
  void end_job_message();
  // The pane's text in place of the list, or the list when empty.
  void show_instead(const wxString& text);
  // The list's entries, set only when they differ.
  void set_entries(const std::vector<std::wstring>& entries);
  // Closes the list's drop-down when it is open.
  void close_list();
  // The printer takes the paper and orientation chosen for the page's document: the paper
  // where the printer has it, else the printer's own, and the pane says the chosen one is
  // missing (Print stays off).
  void apply_document_settings();
  // Says that the chosen printer has not the paper (as the user reads it); empty: it has.
  void note_missing_paper(const wxString& paper);

  std::vector<std::wstring> m_names;
  std::unique_ptr<gx::print::Printer> m_printer;
  center::DocumentPage* m_page = nullptr;
  // The page's document on the printer's pages; empty until laid out.
  gx::print::Layout m_layout;
  bool m_enabled = false;
  // The document's paper that the printer has not; empty when it has it.
  wxString m_missing_paper;
  bool m_listed = false;
  // The list was read for the drop-down about to open.
  bool m_read_for_opening = false;
  // The printer that could not be opened and was reported: listing again does not report it
  // again.
  std::wstring m_unopened;
  // The last job sent, and what the status bar says of it until it ends.
  struct Job {
    std::wstring printer;
    int id = 0;
    wxString message;
    wxWeakRef<center::DocumentPage> page;  // whose document was printed
  };
  Job m_job;
  // A job that ends at once (a file written, an idle queue) keeps its message long enough to
  // be read; then the job is asked about every JobWatchMs.
  static constexpr int JobMessageShownMs = 5000;
  static constexpr int JobWatchMs = 1000;
  wxTimer m_job_watch;
};

}  // namespace pane
