#pragma once
// The program's own commands (options, help, the manual, the update page) that the
// menu dispatches.

#include <string>

#include <wx/string.h>

class wxHtmlHelpController;

namespace krb {
class Document;
class Version;
}  // namespace krb
namespace pane::center {
class DocumentPage;
}

namespace action {

// The maker's update page for the running version: the configured site, "/update.php" and the
// query "app=kr2&ver=<second number>&build=<third number>".
std::wstring update_url();
std::wstring update_url(const krb::Version& version);
// Hands update_url() to the web browser; Error when none could be started.
void open_update_page();

// Runs the options dialog; after OK the main frame's side panes take the options again.
void show_options();

// Opens a page of the help book ("index.html", "body/table_options.html" ...) in the main
// frame's help window. Error when the book could not be loaded or has no such page.
void show_help(const std::wstring& section);
void show_help(wxHtmlHelpController& help, const std::wstring& section);

// Opens a file below the program folder with the desktop's application for its type. name
// is relative, "/" or "\" separated ("help/user_manual.pdf"). Error, and nothing started,
// for an absolute name, one with a ".." component, a file that does not exist, or when no
// application could be started.
void open_program_file(const std::wstring& name);
void open_program_file(const wxString& folder, const std::wstring& name);

// Writes text into the main frame's status bar, about no document in particular: it stays until
// another message or a page's own message takes its place.
void show_status(const wxString& text);
// A message about document (an import's, a print job's) belongs to the page that shows it: the
// status bar shows it while that page is shown, not while another is, and again whenever the
// page is shown again, until another message for the page replaces it (an empty one takes it
// away) or the page closes. Nothing when no page shows document.
void show_status(const krb::Document& document, const wxString& text);
// The status bar follows the page now shown (null for none): its message, or none in place of
// another page's. The main frame calls it on every refresh.
void show_status_of(const pane::center::DocumentPage* page);
// Queues a menu command with this id and string on the main frame.
void post_menu_command(int id, const wxString& text);

}  // namespace action
