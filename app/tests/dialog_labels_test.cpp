// Dialogs size themselves to what they show: at the default font and at a font one step
// larger, every label, button, box title and grid column title of a dialog is shown whole
// inside the dialog, and the dialog is wide enough for its title bar to show its title.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <krb/block/body_curves.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include "dialog/about_dlg.h"
#include "dialog/block/column_color_dlg.h"
#include "dialog/block/curve_fill_dlg.h"
#include "dialog/block/curves_grid_dlg.h"
#include "dialog/block/las_import_dlg.h"
#include "dialog/block/rock_rename_dlg.h"
#include "dialog/block/ruller_dlg.h"
#include "dialog/block/smart_text_dlg.h"
#include "dialog/block/table_struct_dlg.h"
#include "dialog/block/text_options_dlg.h"
#include "dialog/document/add_block_dlg.h"
#include "dialog/document/values_dlg.h"
#include "dialog/font_dlg.h"
#include "dialog/form.h"
#include "dialog/options_dlg.h"
#include "dialog/rock/fill_dialog.h"
#include "dialog/rock/hatch_dialog.h"
#include "dialog/rock/image_dialog.h"
#include "dialog/rock/rock_import_dlg.h"
#include "dialog/table/export_txt_dlg.h"
#include "harness/gui_test.h"

namespace {

// The system font for the life of the object: GTK's font setting, which windows made
// afterwards take.
class ScopedSystemFont {
 public:
  explicit ScopedSystemFont(int points)
  {
    GtkSettings* settings = gtk_settings_get_default();
    gchar* name = nullptr;
    g_object_get(settings, "gtk-font-name", &name, nullptr);
    m_old = name ? name : "";
    g_free(name);
    const std::string family = m_old.substr(0, m_old.find_last_of(' '));
    g_object_set(settings, "gtk-font-name", (family + " " + std::to_string(points)).c_str(),
                 nullptr);
  }
  ~ScopedSystemFont()
  {
    g_object_set(gtk_settings_get_default(), "gtk-font-name", m_old.c_str(), nullptr);
  }

 private:
  std::string m_old;
};

bool shown_within(const wxWindow& window, const wxWindow& top)
{
  for (const wxWindow* w = &window; w && w != &top; w = w->GetParent())
    if (!w->IsShown()) return false;
  return true;
}

// Everything of the dialog that shows a text and is cut when it does not fit, described for
// failure messages.
struct Problems {
  std::vector<std::string> lines;
  void add(const wxWindow& w, const std::string& what)
  {
    lines.push_back(wxString(w.GetClassInfo()->GetClassName()).utf8_string() + " '" +
                    w.GetLabel().utf8_string() + "': " + what);
  }
};

std::string size_text(const wxSize& size)
{
  return std::to_string(size.x) + "x" + std::to_string(size.y);
}

void check_window(const wxWindow& w, const wxDialog& dialog, Problems& problems)
{
  const bool labelled = wxDynamicCast(&w, wxStaticText) || wxDynamicCast(&w, wxButton) ||
                        wxDynamicCast(&w, wxCheckBox) || wxDynamicCast(&w, wxRadioButton) ||
                        wxDynamicCast(&w, wxRadioBox);
  if (labelled && !w.GetLabel().empty()) {
    const wxSize size = w.GetSize();
    const wxSize best = w.GetBestSize();
    if (size.x < best.x || size.y < best.y)
      problems.add(w, "size " + size_text(size) + " below its best " + size_text(best));
  }
  if (const auto* box = wxDynamicCast(&w, wxStaticBox)) {
    // What GTK's frame needs to draw its title whole.
    int needed = 0;
    gtk_widget_get_preferred_width(box->GetHandle(), &needed, nullptr);
    if (box->GetSize().x < needed)
      problems.add(w, "width " + std::to_string(box->GetSize().x) + " below its title's " +
                          std::to_string(needed));
  }
  if (const auto* grid = wxDynamicCast(&w, wxGrid)) {
    for (int c = 0; c < grid->GetNumberCols(); ++c) {
      const int width = grid->GetColSize(c);
      if (width <= 0) continue;
      int text_w = 0;
      int text_h = 0;
      const wxFont font = grid->GetLabelFont();
      grid->GetTextExtent(grid->GetColLabelValue(c), &text_w, &text_h, nullptr, nullptr, &font);
      if (width < text_w + 4)
        problems.add(w, "column " + std::to_string(c) + " '" +
                            grid->GetColLabelValue(c).utf8_string() + "' " + std::to_string(width) +
                            " wide, its title " + std::to_string(text_w));
    }
  }
  // Inside the dialog's client area, so nothing of it is cut at the dialog's edge.
  wxPoint at;
  for (const wxWindow* p = &w; p && p != &dialog; p = p->GetParent())
    at += p->GetPosition() + p->GetParent()->GetClientAreaOrigin();
  if ((labelled || wxDynamicCast(&w, wxStaticBox) || wxDynamicCast(&w, wxGrid)) &&
      !dialog.GetClientRect().Contains(wxRect(at, w.GetSize())))
    problems.add(w, "beyond the dialog's client area " + size_text(dialog.GetClientSize()));
}

void check_tree(const wxWindow& parent, const wxDialog& dialog, Problems& problems)
{
  for (const wxWindow* child : parent.GetChildren()) {
    if (!shown_within(*child, dialog) || child->IsTopLevel()) continue;
    check_window(*child, dialog, problems);
    check_tree(*child, dialog, problems);
  }
}

struct Maker {
  const char* name;
  std::function<wxDialog*()> make;
};

// Glyphs that the glyph editors edit, alive for the whole test program.
krb::rock::HatchGlyph& hatch()
{
  static krb::rock::HatchGlyph glyph(L"Clay");
  return glyph;
}
krb::rock::FillGlyph& fill()
{
  static krb::rock::FillGlyph glyph(L"Sand");
  return glyph;
}
krb::rock::ShapeGlyph& shape()
{
  static krb::rock::ShapeGlyph glyph(L"Shell");
  return glyph;
}

const Maker makers[] = {
    {"Column color", [] { return new dialog::block::ColumnColorDlg(); }},
    {"Text column options", [] { return new dialog::block::TextOptionsDlg(); }},
    {"Hatch glyph", [] { return new dialog::rock::HatchDialog(&hatch()); }},
    {"Fill glyph", [] { return new dialog::rock::FillDialog(&fill()); }},
    {"Image glyph", [] { return new dialog::rock::ImageDialog(&shape()); }},
    {"Rock import", [] { return new dialog::rock::RockImportDlg(); }},
    {"Search and replace", [] { return new dialog::block::RockRenameDlg(); }},
    {"Ruler", [] { return new dialog::block::RullerDlg(); }},
    {"Table structure", [] { return new dialog::block::BodyTableStructDlg(); }},
    {"Curve fill", [] { return new dialog::block::CurveFillDlg(); }},
    {"Curves grid", [] { return new dialog::block::CurvesGridDlg(); }},
    {"LAS import", [] { return new dialog::block::LasImportDlg(); }},
    {"Smart text", [] { return new dialog::block::SmartTextDlg(); }},
    {"Add block", [] { return new dialog::document::AddBlockDlg(); }},
    {"Values", [] { return new dialog::document::ValuesDlg(); }},
    {"Text export", [] { return new dialog::table::ExportTxtDlg(); }},
    {"Options", [] { return new dialog::OptionsDlg(); }},
    {"Font", [] { return new dialog::FontDlg(nullptr, gx::Font()); }},
    {"About", [] { return new dialog::AboutDlg(nullptr); }},
};

// The dialog as it comes up, checked; its screenshot saved under name.
std::vector<std::string> problems_of(const Maker& maker, const std::string& shot)
{
  wxDialog* dialog = maker.make();
  dialog->Show();
  // Checked as the toolkit laid it out, with the window manager's frame around it.
  EXPECT_TRUE(gui_test::wait_until_laid_out(*dialog)) << maker.name;
  gui_test::process_events();
  Problems problems;
  const int title = dialog::title_width(*dialog);
  if (dialog->GetSize().x < title)
    problems.add(*dialog, "width " + std::to_string(dialog->GetSize().x) + " below its title's " +
                              std::to_string(title));
  const wxSize best = dialog->GetBestSize();
  if (dialog->GetSize().x < best.x || dialog->GetSize().y < best.y)
    problems.add(*dialog,
                 "size " + size_text(dialog->GetSize()) + " below its best " + size_text(best));
  check_tree(*dialog, *dialog, problems);
  std::string file = shot;
  std::replace(file.begin(), file.end(), ' ', '_');
  // With the window manager's frame, whose title bar shows the title.
  const wxRect frame = dialog->GetScreenRect();
  const int bar = 2 * dialog->GetCharHeight();
  const std::string path =
      (std::filesystem::path(KERRIN_BINARY_DIR) / "screenshots" / (file + ".png")).string();
  gui_test::run("import -window root -crop " + std::to_string(frame.width + 8) + "x" +
                std::to_string(frame.height + bar + 8) + "+" + std::to_string(frame.x - 4) + "+" +
                std::to_string(std::max(0, frame.y - bar - 4)) + " +repage '" + path + "'");
  dialog->Destroy();
  gui_test::process_events();
  return problems.lines;
}

class DialogLabelsTest : public gui_test::GuiTest {};

// Each dialog on its own screen: a test of them all together took minutes on a loaded machine.
class EachDialogLabelsTest : public gui_test::GuiTest,
                             public ::testing::WithParamInterface<std::size_t> {};

std::string test_name(const ::testing::TestParamInfo<std::size_t>& info)
{
  std::string name;
  for (const char c : std::string(makers[info.param].name))
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
}

}  // namespace

TEST_P(EachDialogLabelsTest, FitsAtTheDefaultFont)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  const Maker& maker = makers[GetParam()];
  EXPECT_EQ(problems_of(maker, std::string("labels_default_font_") + maker.name),
            std::vector<std::string>());
}

TEST_P(EachDialogLabelsTest, FitsAtAFontOneStepLarger)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  const int points = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize();
  const ScopedSystemFont larger(points + 1);
  ASSERT_EQ(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize(), points + 1);
  const Maker& maker = makers[GetParam()];
  EXPECT_EQ(problems_of(maker, std::string("labels_larger_font_") + maker.name),
            std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EachDialogLabelsTest,
                         ::testing::Range<std::size_t>(0, std::size(makers)), test_name);

// The first dialog a program shows, once its main frame is up: the toolkit learns the window
// manager's frame of a dialog only then, and a dialog sized before must still keep its
// buttons whole.
TEST_F(DialogLabelsTest, TheFirstDialogAfterTheFrameKeepsEveryButtonWhole)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  // Shown as the program shows its main frame.
  auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Kerrin 2"));
  frame->SetClientSize(frame->GetClientSize());
  frame->Maximize();
  frame->Show();
  ASSERT_TRUE(gui_test::wait_until_laid_out(*frame));
  auto* dialog = new dialog::block::LasImportDlg(frame);
  dialog->Show();
  ASSERT_TRUE(gui_test::wait_until_laid_out(*dialog));
  gui_test::process_events();
  Problems problems;
  check_tree(*dialog, *dialog, problems);
  EXPECT_EQ(problems.lines, std::vector<std::string>());
  dialog->Destroy();
  frame->Destroy();
  gui_test::process_events();
}
