// The options dialog: what it shows on fresh options, what OK stores (every field, with the
// values the options cannot hold refused), that Cancel stores nothing, and that OK on an
// untouched dialog leaves the option files byte for byte as they were.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/notebook.h>

#include <krb/options/options.h>

#include "ctrl/catalog/list_box.h"
#include "dialog/options_dlg.h"
#include "harness/gui_test.h"
#include "tool/pen_toolbar.h"

namespace {

namespace fs = std::filesystem;

// The dialog with its controls in reach.
struct Dialog : dialog::OptionsDlg {
  using OptionsDlgTemplate::m_catalog;
  using OptionsDlgTemplate::m_doc_gap_text;
  using OptionsDlgTemplate::m_doc_pen;
  using OptionsDlgTemplate::m_doc_snap_text;
  using OptionsDlgTemplate::m_notebook;
  using OptionsDlgTemplate::m_page_gap_text;
  using OptionsDlgTemplate::m_recent_text;
  using OptionsDlgTemplate::m_shape_pen;
  using OptionsDlgTemplate::m_shape_snap_text;
  using OptionsDlgTemplate::m_tolerance_text;
  using OptionsDlgTemplate::m_undo_text;

  // A click on OK, as the button sends it.
  void press_ok()
  {
    // The click enters at the button itself and, as a command event, travels up from there to the
    // dialog if the button does not handle it. ProcessEvent runs the handlers before it returns,
    // so a test can check the options right after press_ok().
    wxWindow* ok = FindWindow(wxID_OK);
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(ok);
    ok->GetEventHandler()->ProcessEvent(click);
  }
};

// Colour and width are compared exactly, without tolerance, so a pen that loses precision on its
// way through the dialog counts as different.
bool same_pen(const gx::Pen& a, const gx::Pen& b)
{
  return a.color == b.color && a.width == b.width && a.style.equal(b.style);
}

// Binary mode keeps line ends untranslated, which a byte for byte comparison needs. A file that
// cannot be opened reads as an empty string, so it differs from a counterpart with content.
std::string read_file(const fs::path& path)
{
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// krb::options() is state shared by the whole process. It is reset before each test, so that the
// defaults the tests count on hold, and again afterwards, so that edits do not leak into other
// tests.
class OptionsDlgTest : public gui_test::GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    krb::options() = krb::Options();
  }
  void TearDown() override
  {
    krb::options() = krb::Options();
    GuiTest::TearDown();
  }
};

TEST_F(OptionsDlgTest, FreshOptionsAreShownAsTheyAre)
{
  Dialog dlg;
  EXPECT_EQ(dlg.GetTitle(), wxS("Options"));
  EXPECT_EQ(dlg.m_recent_text->GetValue(), wxS("8"));
  EXPECT_EQ(dlg.m_undo_text->GetValue(), wxS("10"));
  EXPECT_EQ(dlg.m_tolerance_text->GetValue(), wxS("5"));
  EXPECT_EQ(dlg.m_doc_snap_text->GetValue(), wxS("0.5"));
  EXPECT_EQ(dlg.m_shape_snap_text->GetValue(), wxS("0.5"));
  EXPECT_EQ(dlg.m_doc_gap_text->GetValue(), wxS("5"));
  EXPECT_EQ(dlg.m_page_gap_text->GetValue(), wxS("10"));
  // Both pen tools must start from this same dashed blue pen.
  const double dashes[] = {5, 5};
  const gx::Pen selection(gx::Color::BLUE, -2, gx::PenStyle(2, dashes));
  for (const tool::PenToolbar* bar : {dlg.m_doc_pen, dlg.m_shape_pen}) {
    EXPECT_TRUE(same_pen(bar->m_pen, selection));
    EXPECT_TRUE(bar->GetToolEnabled(tool::PenToolbar::ID_COLOR));
  }
  EXPECT_TRUE(dlg.m_catalog->catalog.empty());
  EXPECT_EQ(dlg.m_notebook->GetPageCount(), 3u);
  EXPECT_EQ(dlg.m_notebook->GetSelection(), 0);
  EXPECT_EQ(dlg.m_notebook->GetPageText(0), wxS("Common"));
  EXPECT_EQ(dlg.m_notebook->GetPageText(1), wxS("Print"));
  EXPECT_EQ(dlg.m_notebook->GetPageText(2), wxS("Description catalog"));

  dlg.Show();
  // Show() does not block, so the dialog has to be on screen and its pending events handled before
  // the picture is taken.
  gui_test::wait_until([&] { return dlg.IsShownOnScreen(); });
  gui_test::process_events();
  const wxImage shot = gui_test::screenshot(dlg, "options_dialog");
  ASSERT_TRUE(shot.IsOk());
  // Each pixel's three bytes are packed into one number, so (1, 2, 3) becomes 0x010203, and the
  // set's size is the number of distinct colours.
  std::set<unsigned long> colours;
  const unsigned char* rgb = shot.GetData();
  for (int i = 0; i < shot.GetWidth() * shot.GetHeight(); ++i, rgb += 3)
    colours.insert((rgb[0] << 16) | (rgb[1] << 8) | rgb[2]);
  // Labels, fields, tabs and the two blue pen tools: far more than a blank window's colour.
  EXPECT_GT(colours.size(), 20u);
}

// The options are saved once before the dialog and once after its OK, into two folders. The
// numbers set here differ from the defaults (33 against 10 undo steps, 7 against 5 for the
// tolerance), so a field that OK put back to its default would show up as a changed file.
TEST_F(OptionsDlgTest, OkWithoutChangeKeepsTheOptionFilesByteForByte)
{
  krb::Options& options = krb::options();
  for (const wchar_t* path : {L"/w/a.krx", L"/w/b.krx", L"/w/c.krx"})
    options.recent_files.append(path);
  options.gui.undo_max = 33;
  options.gui.mouse_tolerance = 7;
  options.gui.doc_editor.snap = 0.25;
  options.gui.shape_editor.sel_pen = gx::Pen(gx::Color(1, 2, 3), 0.35, gx::Pen::DashDot);
  options.print.doc_gap = 2.5;
  options.catalog.push_back(krb::TextGroup{{L"sand", L"clay"}, L"Rocks"});

  // The process id keeps test processes running side by side out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("options-ok-" + std::to_string(::getpid()));
  fs::create_directories(root / "before");
  fs::create_directories(root / "after");
  options.folder = (root / "before").wstring() + L"/";
  options.save();
  {
    Dialog dlg;
    dlg.press_ok();
  }
  options.folder = (root / "after").wstring() + L"/";
  options.save();
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(root / "before")) {
    ++files;
    EXPECT_EQ(read_file(entry.path()), read_file(root / "after" / entry.path().filename()))
        << entry.path();
  }
  // Without this count an empty folder would pass, since the loop would have compared nothing.
  EXPECT_EQ(files, 5);
  fs::remove_all(root);
}

// Each field is judged on its own: in the row "1", "255", "0" the recent count is refused and
// stays 8, while 255 and 0 are stored. Undo takes 1 and 255 but not 0 or 256. Spaces around a
// number are accepted, as in " 20 ", but a fraction such as "3.5" is not.
TEST_F(OptionsDlgTest, CountsOutsideWhatTheOptionsHoldAreRefused)
{
  struct Case {
    const char* recent;
    const char* undo;
    const char* tolerance;
    std::size_t max_size;
    unsigned undo_max;
    int tolerance_px;
  };
  // Starting from 8, 10 and 5.
  const Case cases[] = {
      {"3", "1", "12", 3, 1, 12},  {"1", "255", "0", 8, 255, 0}, {"0", "256", "-4", 8, 10, 5},
      {"ten", "0", "x", 8, 10, 5}, {"-3", "-1", "", 8, 10, 5},   {" 20 ", "20", "3.5", 20, 20, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.recent) + " / " + c.undo + " / " + c.tolerance);
    // The reset has to come before the dialog is built, because the dialog fills its fields from
    // the options.
    krb::options() = krb::Options();
    Dialog dlg;
    dlg.m_recent_text->SetValue(c.recent);
    dlg.m_undo_text->SetValue(c.undo);
    dlg.m_tolerance_text->SetValue(c.tolerance);
    dlg.press_ok();
    EXPECT_EQ(krb::options().recent_files.max_size, c.max_size);
    EXPECT_EQ(krb::options().gui.undo_max, c.undo_max);
    EXPECT_EQ(krb::options().gui.mouse_tolerance, c.tolerance_px);
  }
}

TEST_F(OptionsDlgTest, RecentCountTrimsTheListAtOnce)
{
  krb::RecentFiles& recent = krb::options().recent_files;
  for (const wchar_t* path : {L"/w/1.krx", L"/w/2.krx", L"/w/3.krx", L"/w/4.krx", L"/w/5.krx"})
    recent.append(path);
  // Refused counts must leave the list alone as well as the limit, so all five files are still
  // there after each OK.
  for (const char* ignored : {"1", "0"}) {
    Dialog dlg;
    dlg.m_recent_text->SetValue(ignored);
    dlg.press_ok();
    EXPECT_EQ(recent.files.size(), 5u) << ignored;
  }
  Dialog dlg;
  dlg.m_recent_text->SetValue("3");
  dlg.press_ok();
  // The newest file comes first, so cutting the list to three drops 1 and 2, the ones appended
  // earliest.
  EXPECT_EQ(std::vector<std::wstring>(recent.files.begin(), recent.files.end()),
            (std::vector<std::wstring>{L"/w/5.krx", L"/w/4.krx", L"/w/3.krx"}));
}

// A snap step must be above zero while a gap may be zero, so "0" leaves the snap at 0.5 but stores
// a gap of 0. Negative, infinite, empty and non-numeric text is refused for both.
TEST_F(OptionsDlgTest, StepsAndGapsTheEditorsCannotUseAreRefused)
{
  struct Case {
    const char* text;
    double snap;  // stored from 0.5
    double gap;   // stored from 5
  };
  const Case cases[] = {
      {"1", 1, 1},     {"0", 0.5, 0}, {"-1", 0.5, 5},       {"inf", 0.5, 5},
      {"abc", 0.5, 5}, {"", 0.5, 5},  {"0.05", 0.05, 0.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    krb::options() = krb::Options();
    Dialog dlg;
    for (wxTextCtrl* field : {dlg.m_doc_snap_text, dlg.m_shape_snap_text}) field->SetValue(c.text);
    dlg.m_doc_gap_text->SetValue(c.text);
    dlg.press_ok();
    EXPECT_EQ(krb::options().gui.doc_editor.snap, c.snap);
    EXPECT_EQ(krb::options().gui.shape_editor.snap, c.snap);
    EXPECT_EQ(krb::options().print.doc_gap, c.gap);
    // The page gap field is not edited, so its default of 10 shows that the document gap does not
    // spill into it.
    EXPECT_EQ(krb::options().print.page_gap, 10);
  }
}

TEST_F(OptionsDlgTest, PensAndCatalogueReachTheOptionsOnlyOnOk)
{
  const gx::Pen edited(gx::Color::RED, 0.4, gx::Pen::DashDot);
  // This is a copy, taken before any dialog exists, so later changes to the options cannot alter
  // what the checks compare against.
  const gx::Pen original = krb::options().gui.doc_editor.sel_pen;
  const krb::TextGroup group{{L"sand"}, L"Rocks"};
  {
    Dialog dlg;  // Cancel: destroyed without OK
    // The pen and the catalogue are changed directly in the controls, with no event sent, so OK
    // has to collect them from there.
    dlg.m_doc_pen->m_pen = edited;
    dlg.m_catalog->catalog.push_back(group);
    dlg.m_recent_text->SetValue("3");
  }
  EXPECT_TRUE(same_pen(krb::options().gui.doc_editor.sel_pen, original));
  EXPECT_TRUE(krb::options().catalog.empty());
  EXPECT_EQ(krb::options().recent_files.max_size, 8u);

  Dialog dlg;
  dlg.m_doc_pen->m_pen = edited;
  dlg.m_catalog->catalog.push_back(group);
  dlg.press_ok();
  EXPECT_TRUE(same_pen(krb::options().gui.doc_editor.sel_pen, edited));
  // Only the document pen was edited; the shape pen keeping its original value shows that the two
  // are not mixed up.
  EXPECT_TRUE(same_pen(krb::options().gui.shape_editor.sel_pen, original));
  // This must stop the test on a mismatch, since the next line indexes the first group.
  ASSERT_EQ(krb::options().catalog.size(), 1u);
  EXPECT_EQ(krb::options().catalog[0].texts, group.texts);
}

}  // namespace
