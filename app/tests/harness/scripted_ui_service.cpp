#include <wx/dataobj.h>
#include <wx/intl.h>

#include "data/format/string_data_object.h"
#include "harness/gui_test.h"

namespace gui_test {

void ScriptedUiService::show_error(const wxString& message)
{
  m_shown.push_back({"error", _("Error"), message, 0});
}

int ScriptedUiService::message_box(const wxString& message, const wxString& caption, long style,
                                   wxWindow*)
{
  m_shown.push_back({"message", caption, message, style});
  return next_answer(m_shown.back()).value_or(wxCANCEL);
}

wxDragResult ScriptedUiService::drag(wxDataObject& data, wxWindow*, int flags)
{
  wxString text;
  if (auto* text_object = dynamic_cast<wxTextDataObject*>(&data)) text = text_object->GetText();
  if (auto* private_object = dynamic_cast<data::format::StringDataObject*>(&data))
    text = private_object->text;
  m_shown.push_back({"drag", wxString(), text, flags});
  return static_cast<wxDragResult>(next_answer(m_shown.back()).value_or(wxDragCancel));
}

std::optional<int> ScriptedUiService::next_answer(const Shown& shown)
{
  if (m_answers.empty()) {
    ADD_FAILURE() << "no scripted answer for the " << shown.kind << " \""
                  << shown.message.utf8_string() << "\"";
    return std::nullopt;
  }
  const int code = m_answers.front();
  m_answers.pop_front();
  return code;
}

void GuiTest::SetUp()
{
  set_ui_service(&ui);
}

void GuiTest::TearDown()
{
  set_ui_service(nullptr);
  EXPECT_EQ(ui.unanswered(), 0u) << "scripted answers left unused";
}

}  // namespace gui_test
