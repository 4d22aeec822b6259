/*
 * Builds the start page as one string of HTML and carries out the commands behind its links.
 * Recent and example documents are grouped by folder, turned into links and laid out in a table,
 * which render hands to the HTML window. A clicked link arrives in on_link and goes on to
 * run_link, where the text before the first colon chooses the action. The flag open_view decides
 * whether the documents are offered for opening or as the base of a new one, and a change to it
 * shows only after render or follow. The last HTML set is kept in m_html, so that follow can tell
 * whether anything changed.
 */
#include "pane/center/welcome_page.h"

#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <io/file.h>
#include <io/path.h>
#include <krb/version/version.h>

#include "action/document.h"
#include "action/program.h"
#include "app_paths.h"
#include "entry_point.h"
#include "error.h"
#include "launcher.h"
#include "ui_service.h"

namespace pane::center {

const wxString html_head = wxS("<html><head></head><body>");
const wxString html_tail = wxS("</body></html>");

namespace {

// The maker's site, shown in the page's bottom row.
const wxString SiteAddress = wxS("http://kerrin.example");
const wxString SiteHost = wxS("kerrin.example");

// These strings go into a tag as they stand, so each holds a complete attribute with its own
// quotes.
const wxString TopLeftStyle = wxS("style='background-color: rgb(255, 255, 238)'");
const wxString TopRightStyle = wxS("style='background-color: rgb(238, 255, 255)'");

// The memory: address is looked up in wxWidgets' memory file system, so the picture must be
// registered there under this name before the page is set.
wxString small_picture(const wxString& picture)
{
  return wxString::Format(wxS("<img src='memory:%s' width='%d' height='%d'>"), picture, 16, 16);
}

wxString cell(const wxString& content, const wxString& attributes)
{
  return html_tag(content, wxS("td"), attributes);
}

// The prefix of each address must be one that run_link knows. The update address is the exception:
// run_link can recognise it by comparing the whole link. It is escaped here because it is not a
// literal.
wxString links_column()
{
  return html_link(_("Quick start"), wxS("run:help/user_manual.pdf")) + wxS("<br>") +
         html_link(_("Help"), wxS("help:index.html")) + wxS("<br>") +
         html_link(_("News"), wxS("help:_news.html")) + wxS("<br>") +
         html_link(_("Check for updates"), html_escape(action::update_url())) + wxS("<br><br>") +
         wxS("<img src='memory:logo_small.png'>");
}

// Only one view lists the documents. The other shrinks to a heading whose page: link makes
// run_link switch open_view and render again. The addresses "open:" and "create:" have nothing
// after the colon, which run_link takes as a request to ask for a file.
wxString view_body(const bool open_view, const WelcomePage::Folders& folders)
{
  if (open_view)
    return html_heading_link(_("Create") + wxS(" &gt;&gt;"), wxS("create.png"),
                             wxS("page:create")) +
           wxS("<hr>") + html_heading(_("Open document"), wxS("open.png")) +
           html_folder_list(folders, wxS("open")) + wxS("<br>") + small_picture(wxS("open.png")) +
           html_link(_("Find file..."), wxS("open:"));
  return html_heading(_("Create document based on"), wxS("create.png")) +
         html_folder_list(folders, wxS("create")) + wxS("<br>") + small_picture(wxS("create.png")) +
         html_link(_("Find file..."), wxS("create:")) + wxS("<hr>") +
         html_heading_link(_("Open") + wxS(" &gt;&gt;"), wxS("open.png"), wxS("page:open"));
}

}  // namespace

// --- HTML pieces -------------------------------------------------------------------------

wxString html_escape(const wxString& text)
{
  // Works character by character, so the ampersand of an inserted entity is never escaped again:
  // a'b&c becomes a&#39;b&amp;c. Single quotes matter as much as angle brackets, because html_link
  // encloses addresses in them.
  wxString out;
  out.reserve(text.length());
  for (const wxUniChar c : text) {
    switch (c.GetValue()) {
      case '&':
        out += wxS("&amp;");
        break;
      case '<':
        out += wxS("&lt;");
        break;
      case '>':
        out += wxS("&gt;");
        break;
      case '\'':
        out += wxS("&#39;");
        break;
      case '"':
        out += wxS("&quot;");
        break;
      default:
        out += c;
    }
  }
  return out;
}

wxString html_tag(const wxString& content, const wxString& tag, const wxString& attributes)
{
  // Nothing is escaped here, since content is often markup already; plain text must be escaped by
  // the caller. Empty attributes leave a harmless space, as in <tr >.
  return wxS("<") + tag + wxS(" ") + attributes + wxS(">") + content + wxS("</") + tag + wxS(">");
}

wxString html_row(const wxString& content)
{
  return html_tag(content, wxS("tr"), wxString());
}

// Both parts are inserted as given. An address containing a single quote would end the attribute
// early, so variable addresses must pass through html_escape first.
wxString html_link(const wxString& text, const wxString& address)
{
  return wxS("<a href='") + address + wxS("'>") + text + wxS("</a>");
}

wxString html_heading(const wxString& text, const wxString& picture)
{
  return html_tag(html_row(cell(wxS("<img src='memory:") + picture + wxS("'>"), wxString()) +
                           cell(html_tag(text, wxS("h4"), wxString()), wxString())),
                  wxS("table"), wxString());
}

wxString html_heading_link(const wxString& text, const wxString& picture, const wxString& address)
{
  return html_tag(
      html_row(cell(wxS("<img src='memory:") + picture + wxS("'>"), wxString()) +
               cell(html_link(html_tag(text, wxS("h4"), wxString()), address), wxString())),
      wxS("table"), wxString());
}

// The command serves twice: with "open", the picture is open.png and a file C:\a\b gets the link
// open:C:\a\b. run_link splits at the first colon only, so the colon after the drive letter stays
// in the path.
wxString html_folder_list(const WelcomePage::Folders& folders, const wxString& command)
{
  wxString out;
  for (const WelcomePage::Folder& folder : folders.list) {
    // A folder that does not exist is left out together with its files.
    if (!io::Dir::exists(folder.folder.ToStdWstring())) continue;
    out += html_escape(folder.folder) + wxS("<br>");
    for (const wxString& path : folder.files) {
      out += wxS("&nbsp;&nbsp;&nbsp;&nbsp;") + small_picture(command + wxS(".png")) + wxS("<b>") +
             html_link(html_escape(io::Path::get_name(path.ToStdWstring(), true)),
                       html_escape(command + wxS(":") + path)) +
             wxS("</b><br>");
    }
  }
  return out;
}

// --- Folders -----------------------------------------------------------------------------

WelcomePage::Folder* WelcomePage::Folders::find(const wxString& folder)
{
  // Folders are matched by io::Path::equal and not as plain text, so spellings it holds equal
  // share one group.
  for (Folder& f : list)
    if (io::Path::equal(f.folder.ToStdWstring(), folder.ToStdWstring())) return &f;
  return nullptr;
}

void WelcomePage::Folders::add(const wxString& path)
{
  // A listed file that no longer exists is dropped without a message.
  if (!io::File::exists(path.ToStdWstring())) return;
  // A recent document may also be an example, or be listed under another form of its path:
  // it is shown once, where it was first met.
  for (const Folder& f : list)
    for (const wxString& file : f.files)
      if (io::Path::same_document(file.ToStdWstring(), path.ToStdWstring())) return;
  // Groups and files keep the order in which they were first met: adding a/x, b/y and a/z gives a
  // with x and z, then b with y.
  const wxString folder(io::Path::get_dir(path.ToStdWstring()));
  if (Folder* found = find(folder))
    found->files.push_back(path);
  else
    list.push_back({folder, {path}});
}

void WelcomePage::Folders::add_all(const std::vector<std::wstring>& paths)
{
  for (const std::wstring& path : paths) add(wxString(path));
}

// --- The page ----------------------------------------------------------------------------

WelcomePageTemplate::WelcomePageTemplate(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                                         const wxSize& size, const long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  html_window = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxHW_SCROLLBAR_AUTO, wxS("htmlWindow"));
  sizer->Add(html_window, 1, wxEXPAND | wxALL, 5);
  SetSizer(sizer);
  Layout();
  html_window->Bind(wxEVT_HTML_LINK_CLICKED, &WelcomePageTemplate::on_link_clicked, this);
}

WelcomePageTemplate::~WelcomePageTemplate()
{
  // The window is a child of this panel and is destroyed only by the base class after this body,
  // so the pointer is still valid here.
  html_window->Unbind(wxEVT_HTML_LINK_CLICKED, &WelcomePageTemplate::on_link_clicked, this);
}

WelcomePage::WelcomePage(wxWindow* parent)
    : WelcomePageTemplate(parent, wxID_ANY, wxDefaultPosition, wxSize(500, 300), wxTAB_TRAVERSAL,
                          wxString())
{
  render();
}

wxString WelcomePage::title() const
{
  return _("Welcome");
}

void WelcomePage::render()
{
  // The string is kept for follow to compare with, so the HTML window should be given its page
  // only through here.
  m_html = build_html(open_view);
  html_window->SetPage(m_html);
}

// Builds the whole page again, which also checks the listed files on disk, so a deleted document
// disappears even when the lists themselves are unchanged.
void WelcomePage::follow()
{
  // Set again only when it changed, so that the page keeps its scroll position.
  if (build_html(open_view) != m_html) render();
}

wxString WelcomePage::build_html(const bool open_view)
{
  return build_html(open_view, help_files().recent_files(), help_files().example_files());
}

wxString WelcomePage::build_html(const bool open_view, const std::vector<std::wstring>& recent,
                                 const std::vector<std::wstring>& examples)
{
  Folders folders;
  // Recent documents go in first, so their folders stand above those that only examples bring in.
  folders.add_all(recent);
  folders.add_all(examples);

  // Three rows of two cells each: title and help heading, documents and links, then an empty cell
  // beside the site's link.
  const wxString r1 = html_row(
      cell(html_tag(_("Kerrin") + wxS(" ") + krb::Version().as_string(), wxS("h1"), wxString()),
           TopLeftStyle) +
      cell(html_heading(_("Help"), wxS("help.png")), TopRightStyle));
  const wxString r2 = html_row(cell(view_body(open_view, folders), wxString()) +
                               cell(links_column(), wxS("style='vertical-align: top;'")));
  const wxString r3 = html_row(cell(wxString(), TopLeftStyle) +
                               cell(html_link(SiteHost, SiteAddress), TopRightStyle));
  return html_head + html_tag(r1 + r2 + r3, wxS("table"), wxS("width=100%")) + html_tail;
}

void WelcomePage::on_link(wxHtmlLinkEvent& event)
{
  // The window never follows a link itself: the event is not skipped.
  const wxString link = event.GetLinkInfo().GetHref();
  // A document opened or created while a dialog runs would become the page that the dialog's
  // command then changes: such a link waits until the dialog has closed.
  const wxString command = link.BeforeFirst(':');
  if ((command == wxS("open") || command == wxS("create")) && modal_running()) {
    // The page may be destroyed before the dialog closes, hence the weak reference. The link is
    // copied because the event does not outlive this call.
    action::when_free([page = wxWeakRef<WelcomePage>(this), link] {
      if (page) guarded([&] { page->run_link(link); });
    });
    return;
  }
  // An exception from the command, such as the one for an unknown link, is handled here and does
  // not escape into the toolkit's event loop.
  guarded([&] { run_link(link); });
}

void WelcomePage::run_link(const wxString& link)
{
  // Without a colon the whole link becomes the command and the argument is empty.
  const wxString command = link.BeforeFirst(':');
  const wxString argument = link.AfterFirst(':');
  if (command == wxS("open")) {
    if (argument.empty())
      action::ask_open_documents();
    else
      action::open_document(argument.ToStdWstring());
  } else if (command == wxS("create")) {
    if (argument.empty())
      action::ask_create_document();
    else
      action::create_document_from(argument.ToStdWstring());
  } else if (command == wxS("http")) {
    launcher().browse(link);
  } else if (link == wxString(action::update_url())) {
    // The update page is the page's own link, whatever the scheme of the configured site.
    action::open_update_page();
  } else if (command == wxS("run")) {
    action::open_program_file(argument.ToStdWstring());
  } else if (command == wxS("help")) {
    action::show_help(argument.ToStdWstring());
  } else if (command == wxS("page")) {
    if (argument == wxS("create"))
      open_view = false;
    else if (argument == wxS("open"))
      open_view = true;
    // An argument other than these two leaves the view as it was and just sets the page again.
    render();
  } else {
    throw Error(wxS("Unknown command"));
  }
}

}  // namespace pane::center
