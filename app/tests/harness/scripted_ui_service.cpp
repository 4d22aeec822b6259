#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include <krb/options/options.h>

#include "data/format/string_data_object.h"
#include "harness/gui_test.h"

namespace gui_test {

void ScriptedUiService::show_error(const wxString& message)
{
  const ModalScope modal;
  m_shown.push_back({"error", _("Error"), message, 0, nullptr, wxString(), -1});
}

int ScriptedUiService::message_box(const wxString& message, const wxString& caption, long style,
                                   wxWindow* parent)
{
  const ModalScope modal;
  // wxGTK leaves the title empty for the default caption, as for an empty one.
  if (caption.empty() || caption == wxMessageBoxCaptionStr)
    ADD_FAILURE() << "a message box without a title: " << message.utf8_str().data();
  m_shown.push_back({"message", caption, message, style, parent, wxString(), -1});
  return next_code(m_shown.back()).value_or(wxCANCEL);
}

int ScriptedUiService::show_modal(wxDialog& dialog)
{
  const ModalScope modal;
  m_shown.push_back({"dialog", dialog.GetTitle(), wxString(), dialog.GetWindowStyleFlag(),
                     dialog.GetParent(), wxString(), -1});
  const std::optional<Answer> next = next_answer(m_shown.back());
  if (!next) return wxID_CANCEL;
  return next->act ? next->act(dialog) : next->code;
}

int ScriptedUiService::choose_files(wxFileDialog& dialog, std::vector<std::wstring>& paths)
{
  const ModalScope modal;
  // A file dialog's message is the path it starts on, as it was given (GTK's own getters read
  // the live chooser).
  wxString start = dialog.GetDirectory();
  if (!dialog.HasFlag(wxFD_MULTIPLE)) {
    const wxString name = dialog.wxFileDialogBase::GetFilename();
    if (!name.empty()) start = start.empty() ? name : start + wxS("/") + name;
  }
  // GTK shows a file dialog's message as its title.
  if (dialog.GetMessage().empty())
    ADD_FAILURE() << "a file dialog without a title: " << start.utf8_str().data();
  m_shown.push_back({"files", dialog.GetMessage(), start, dialog.GetWindowStyleFlag(),
                     dialog.GetParent(), dialog.GetWildcard(), dialog.GetFilterIndex()});
  const std::optional<Answer> next = next_answer(m_shown.back());
  if (!next) return wxID_CANCEL;
  if (next->act) {
    ADD_FAILURE() << "a dialog's answer was scripted for a file dialog";
    return wxID_CANCEL;
  }
  if (next->code == wxID_OK) paths = next->paths;
  return next->code;
}

wxDragResult ScriptedUiService::drag(wxDataObject& data, wxWindow*, int flags)
{
  const ModalScope modal;
  wxString text;
  if (auto* text_object = dynamic_cast<wxTextDataObject*>(&data)) text = text_object->GetText();
  if (auto* private_object = dynamic_cast<data::format::StringDataObject*>(&data))
    text = private_object->text;
  m_shown.push_back({"drag", wxString(), text, flags, nullptr, wxString(), -1});
  return static_cast<wxDragResult>(next_code(m_shown.back()).value_or(wxDragCancel));
}

namespace {

// One line per item; a submenu's items follow its own line, indented by two blanks.
void list_items(const wxMenu& menu, const wxString& indent, wxString& items)
{
  for (const wxMenuItem* item : menu.GetMenuItems()) {
    if (!items.empty()) items += wxS("\n");
    items += indent;
    if (item->IsSeparator()) {
      items += wxS("-");
      continue;
    }
    if (item->IsCheckable()) items += item->IsChecked() ? wxS("[x] ") : wxS("[ ] ");
    items += item->GetItemLabelText();
    if (const wxMenu* sub = item->GetSubMenu()) list_items(*sub, indent + wxS("  "), items);
  }
}

}  // namespace

void ScriptedUiService::popup_menu(wxMenu& menu, wxWindow& window, const wxPoint&)
{
  const ModalScope modal;
  wxString items;
  list_items(menu, wxString(), items);
  m_shown.push_back({"popup", menu.GetTitle(), items, 0, &window, wxString(), -1});
  const std::optional<int> chosen = next_code(m_shown.back());
  if (!chosen) return;
  wxMenu* holder = nullptr;
  const wxMenuItem* item = menu.FindItem(*chosen, &holder);
  if (!item || item->IsSeparator() || !item->IsEnabled()) return;
  // As a real menu: a check item toggles, and its command carries the new state.
  wxCommandEvent event(wxEVT_MENU, *chosen);
  event.SetEventObject(holder);
  if (item->IsCheckable()) event.SetInt(item->IsChecked() ? 0 : 1);
  // As the toolkit: the menu holding the item, then its parent menus, then the window.
  for (wxMenu* m = holder; m; m = m->GetParent()) {
    event.SetWillBeProcessedAgain();
    if (m->GetEventHandler()->SafelyProcessEvent(event)) return;
  }
  window.GetEventHandler()->ProcessEvent(event);
}

std::optional<ScriptedUiService::Answer> ScriptedUiService::next_answer(const Shown& shown)
{
  if (m_answers.empty()) {
    ADD_FAILURE() << "no scripted answer for the " << shown.kind << " \""
                  << (shown.kind == "dialog" ? shown.caption : shown.message).utf8_string() << "\"";
    return std::nullopt;
  }
  Answer answer = std::move(m_answers.front());
  m_answers.pop_front();
  return answer;
}

std::optional<int> ScriptedUiService::next_code(const Shown& shown)
{
  const std::optional<Answer> next = next_answer(shown);
  if (!next) return std::nullopt;
  if (next->act) {
    ADD_FAILURE() << "a dialog's answer was scripted for the " << shown.kind << " \""
                  << shown.message.utf8_string() << "\"";
    return std::nullopt;
  }
  if (next->meanwhile) next->meanwhile();
  return next->code;
}

void GuiTest::SetUp()
{
  set_ui_service(&ui);
  // Each test's file dialogs start where its own choices left them.
  krb::options().gui.folders = {};
}

void GuiTest::TearDown()
{
  set_ui_service(nullptr);
  EXPECT_EQ(ui.unanswered(), 0u) << "scripted answers left unused";
}

}  // namespace gui_test
