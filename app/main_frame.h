#pragma once
// The main window: the layout plus the status bar, the help viewer, the single-instance link,
// the options (loaded at construction, saved at destruction), the side panes' visibility and
// the refresh after the custom events. The rest of the program reaches it through main_form.

#include <memory>

#include <wx/html/helpctrl.h>

#include "main_form.h"
#include "main_frame_layout.h"

namespace ctrl {
class StatusBar;
}
namespace dde {
class Server;
}
namespace editor {
class Handler;
}
namespace krb {
class Block;
class Document;
}  // namespace krb
namespace pane::center {
class DocumentPage;
}

class MainForm : public MainFormTemplate {
 public:
  MainForm();
  ~MainForm() override;

  // Starts answering later program starts; called once main_form is set, so that no request
  // reaches a frame under construction.
  void start_link();
  // The link once started (null before, or when it could not start).
  const dde::Server* link() const { return m_link.get(); }

  pane::center::DocumentPage* current_page() const;
  krb::Document* current_document() const;
  // The active handler of the current page's canvas; null without one.
  editor::Handler* current_handler() const;
  // The block of the current handler when it is a block handler.
  krb::Block* current_block() const;

  bool is_pane_shown(wxWindow* window);
  // Shows or hides the window's pane; nothing (no layout) when it already is so. A side pane
  // comes back with the size it had when hidden.
  void show_pane(wxWindow* window, bool show);
  void update_tools();
  void update_panes();

  ctrl::StatusBar* status_bar;
  // The help, its book read on first use: reading the book is a noticeable part of a start.
  wxHtmlHelpController& help();

 protected:
  void on_activate(wxActivateEvent& event) override;
  void on_pane_close(wxAuiManagerEvent& event) override;
  void on_close(wxCloseEvent& event) override;

 private:
  wxHtmlHelpController m_help;
  bool m_help_read = false;
  void on_update_ui(wxUpdateUIEvent& event);
  void on_document_changed(wxCommandEvent& event);
  void on_refresh_frame(wxCommandEvent& event);
  void on_handler_changed(wxCommandEvent& event);
  void refresh();

  std::unique_ptr<dde::Server> m_link;

  wxDECLARE_EVENT_TABLE();
};

// main_form as the main frame; null before start-up sets it and while it is another frame
// (tests give some code a plain frame).
MainForm* main_frame();
