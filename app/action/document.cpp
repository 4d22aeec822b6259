#include "action/document.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <krb/document/document.h>
#include <krb/options/options.h>
#include <krb/version/version.h>

#include "action/not_built.h"
#include "error.h"
#include "main_frame.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"
#include "ui_service.h"

namespace action {
namespace {

pane::center::Pane& notebook()
{
  auto* frame = dynamic_cast<MainForm*>(main_form);
  if (!frame) throw Error(_("The main window does not exist"));
  return *frame->center;
}

}  // namespace

std::unique_ptr<krb::Document> load_document(const std::wstring& path, const bool keep)
{
  auto document = std::make_unique<krb::Document>(path, keep);
  krb::options().recent_files.append(path);
  return document;
}

void open_document(const std::wstring& path)
{
  pane::center::Pane& pages = notebook();
  if (pane::center::DocumentPage* page = pages.find_page(path)) {
    pages.SetSelection(pages.GetPageIndex(page));
    return;
  }
  std::unique_ptr<krb::Document> document = load_document(path, true);
  if (pane::center::DocumentPage* page = pages.find_page(document->name())) {
    pages.SetSelection(pages.GetPageIndex(page));
    return;
  }
  pages.add_document(std::move(document));
}

void new_document()
{
  not_built(_("Create"));
}
bool ask_open_documents()
{
  not_built(_("Open"));
}
bool save_document(krb::Document&)
{
  not_built(_("Save"));
}
bool save_document_as(krb::Document&)
{
  not_built(_("Save as..."));
}

void check_newer_version()
{
  krb::Options& options = krb::options();
  const krb::Version running;
  if (options.max_version.less(running)) options.max_version = running;
  if (running.less(options.max_version)) {
    const wxString text =
        wxString::Format(_("Version %s already exists.\nPlease update the programm"),
                         options.max_version.as_string());
    ui_service().message_box(text, wxMessageBoxCaptionStr, wxOK | wxCENTRE, main_form);
  }
}

}  // namespace action
