#pragma once
// The start page, the notebook's first tab; it never closes. An HTML page rebuilt as one text
// at every render: the recent and example documents grouped by folder, with links that open
// them (open view) or create a new document from them (create view), and links to the manual,
// the help, the news and the maker's site. The page runs its links' commands itself.

#include <string>
#include <vector>

#include <wx/html/htmlwin.h>
#include <wx/panel.h>

#include "pane/center/page.h"

namespace pane::center {

extern const wxString html_head;
extern const wxString html_tail;

// The generated layout: the HTML window filling the panel, its link clicks bound to on_link.
class WelcomePageTemplate : public wxPanel {
 public:
  WelcomePageTemplate(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                      long style, const wxString& name);
  ~WelcomePageTemplate() override;

  wxHtmlWindow* html_window;

 protected:
  virtual void on_link(wxHtmlLinkEvent& event) = 0;

 private:
  void on_link_clicked(wxHtmlLinkEvent& event) { on_link(event); }
};

class WelcomePage : public WelcomePageTemplate, public Page {
 public:
  // One folder of the document lists: its path as the first document gave it, and its
  // documents in the order added (never empty).
  struct Folder {
    wxString folder;
    std::vector<wxString> files;
  };
  // The folders in the order first met; equal folders (io::Path::equal) share one record.
  struct Folders {
    std::vector<Folder> list;

    Folder* find(const wxString& folder);
    // Files an existing document under its folder; nothing for a path that is no file or a
    // document listed already (io::Path::same_document).
    void add(const wxString& path);
    void add_all(const std::vector<std::wstring>& paths);
  };

  explicit WelcomePage(wxWindow* parent);

  // The tab's text.
  wxString title() const override;
  // Shows the page again from the current recent and example documents.
  void render();
  // Renders when the documents to list changed since the last render.
  void follow();
  // The page text of a view from the program's recent and example documents.
  static wxString build_html(bool open_view);
  // The same from these lists: recent first, then examples.
  static wxString build_html(bool open_view, const std::vector<std::wstring>& recent,
                             const std::vector<std::wstring>& examples);

  bool open_view = true;  // false: the create view

 protected:
  // Runs the link's command; errors are shown, the page stays as it was.
  void on_link(wxHtmlLinkEvent& event) override;

 private:
  void run_link(const wxString& link);

  wxString m_html;  // as last rendered
};

// Pieces of the page's HTML. Texts put into the page go through html_escape first, so no
// name or path can add markup or links.
wxString html_escape(const wxString& text);
wxString html_tag(const wxString& content, const wxString& tag, const wxString& attributes);
wxString html_row(const wxString& content);
wxString html_link(const wxString& text, const wxString& address);
wxString html_heading(const wxString& text, const wxString& picture);
wxString html_heading_link(const wxString& text, const wxString& picture, const wxString& address);
// The documents of folders, each as a link command + ":" + path under its folder's line;
// folders that no longer exist are left out.
wxString html_folder_list(const WelcomePage::Folders& folders, const wxString& command);

}  // namespace pane::center
