// Curves: LAS import (code pages, replace or add, damaged files), kvx layouts, another
// document's curves track, the curve commands with their presets, the table choice and the
// export types.

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <testing/compound_file.h>
#include <testing/testdata.h>

#include <io/encoding.h>
#include <io/file.h>
#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_ruller.h>
#include <krb/block/collect_blocks.h>
#include <krb/curve/kinds.h>
#include <krb/curve/ruller.h>
#include <krb/options/curve_options.h>
#include <krb/options/options.h>
#include <krb/range/curve_range.h>

#include <krb/fmt/txt/export.h>
#include "action/current.h"
#include "action/curves.h"
#include "action/las.h"
#include "action/program.h"
#include "command_test.h"
#include "data/clipboard.h"
#include "dialog/iface/curve_fill.h"
#include "dialog/iface/curves_grid.h"
#include "dialog/iface/export_txt.h"
#include "dialog/iface/las_import.h"
#include "dialog/iface/table_export.h"
#include "dialog/provider.h"
#include "entry_point.h"

namespace {

namespace fs = std::filesystem;
using command_test::krx_form;
using command_test::type_text;

std::vector<std::wstring> names(const krb::BodyCurves& track)
{
  // Keeps the curves' order and repeated names, so a comparison also checks where an import put
  // each curve.
  std::vector<std::wstring> out;
  for (const auto& curve : track.curves()) out.push_back(curve.name());
  return out;
}

// A LAS 2.0 file with a depth column and the given curves (name.unit pairs), 4 rows.
std::string las_text(const std::vector<std::string>& curves, int columns = -1)
{
  std::string text =
      "~Version\nVERS.   2.0 : v\nWRAP.   NO : w\n"
      "~Well\nSTRT.M  100 : s\nSTOP.M  101.5 : s\nSTEP.M  0.5 : s\nNULL.  -999.25 : n\n"
      "~Curve\nDEPT.M  : depth\n";
  for (const auto& c : curves) text += c + "  : curve\n";
  // A negative count means one column for each named curve; another count makes the data disagree
  // with the header, as the tests of damaged files need.
  if (columns < 0) columns = static_cast<int>(curves.size());
  text += "~A\n";
  // Row r lies at 100 + r * 0.5 and column c holds r + c: row 2 is at 101, and its second curve
  // has the value 3. The four rows end at 101.5, the STOP of the header.
  for (int r = 0; r < 4; ++r) {
    text += std::to_string(100 + r * 0.5);
    for (int c = 0; c < columns; ++c) text += " " + std::to_string(r + c);
    text += "\n";
  }
  return text;
}

// What the scripted import dialog answers. The defaults confirm it, read the file in the OEM code
// page and replace the track's curves.
struct LasScript {
  int code = wxID_OK;
  bool ansi = false;
  bool replace = true;
};

// Stands in for the import dialog without a window. It holds a reference to the script, not a
// copy, so the script has to outlive it and a test can change the answers between two imports.
class ScriptedLas : public dialog::LasImport {
 public:
  explicit ScriptedLas(LasScript& s) : m_s(s) {}
  int show_modal() override { return m_s.code; }
  const io::Encoding& encoding() const override
  {
    return m_s.ansi ? io::Encoding::Ansi() : io::Encoding::Oem();
  }
  bool replace() const override { return m_s.replace; }

 private:
  LasScript& m_s;
};

// Opens a document with one curves track that holds a curve, a mark and a range, so that a test
// can see which of them an import keeps. The open page, the undo steps and the queued events come
// from the base fixture, which has to be set up first.
class CurvesTest : public command_test::CommandTest {
 protected:
  void SetUp() override
  {
    CommandTest::SetUp();
    dir = testing_support::scratch_dir("files");
    auto doc = std::make_unique<krb::Document>();
    auto& body = doc->append(std::make_unique<krb::Body>());
    track = &static_cast<krb::BodyCurves&>(body.append(std::make_unique<krb::BodyCurves>()));
    auto* gr = new krb::curve::SDiagramm(L"GR", 1.0);
    // Samples at 1200 to 1204 with the values 0 to 4; the shift and export tests count on these
    // numbers.
    for (int i = 0; i < 5; ++i) gr->edit_data().add(1200 + i, i);
    track->curves().push_back(gr);
    track->marks().emplace_back(1201.0, L"top");
    track->ranges().insert({1200, 1202}, gx::Range::EMPTY, new krb::CurveRange);
    open(std::move(doc));
    // Looked up again through the open document, as the tests do with live().
    track = krb::collect_blocks<krb::BodyCurves>(document()).at(0);
  }
  std::wstring write(const std::string& name, const std::string& bytes)
  {
    const fs::path path = dir / name;
    io::File::write(path.wstring(), bytes.data(), bytes.size());
    return path.wstring();
  }
  // Searches the document on each call, so no reference is held over an import or an undo that may
  // put other blocks in place. at(0) throws when the document has no curves track.
  krb::BodyCurves& live() { return *krb::collect_blocks<krb::BodyCurves>(document()).at(0); }

  fs::path dir;
  krb::BodyCurves* track = nullptr;
  LasScript las;
  // Declared after las and so destroyed before it: no dialog can be made from a script that is
  // gone. The lambda runs for each dialog asked for, so each one sees the script as the test last
  // set it.
  dialog::ScopedProvider<dialog::LasImport> las_provider{
      [this](wxWindow*) { return std::make_unique<ScriptedLas>(las); }};
};

TEST_F(CurvesTest, LasImportGivesOneArrangedCurvePerColumnAfterTheDepth)
{
  // The temporary curve only serves to reach the preset of its name. The preset outlives it, and
  // the SP curve imported below takes its pen from there.
  krb::curve::SDiagramm(L"SP", 1.0).options().pen = gx::Pen(gx::Color::GREEN, 0.7, gx::Pen::Dash);
  const std::wstring path = write("well.las", las_text({"GR.API", "SP.MV", "RT.OHMM"}));
  ui.answer_paths({path});  // through the track's import command and its open dialog
  action::import_curves_data(live());
  EXPECT_EQ(names(live()), (std::vector<std::wstring>{L"GR", L"SP", L"RT"}));
  EXPECT_EQ(live().curves()[1].pen(), gx::Pen(gx::Color::GREEN, 0.7, gx::Pen::Dash));
  EXPECT_EQ(live().curves()[0].depth_range(), gx::Range(100, 101.5));
  // Replacing takes away the old marks and ranges along with the curves.
  EXPECT_TRUE(live().marks().empty());
  EXPECT_EQ(live().ranges().first_edge(), nullptr);
  // The whole import is one undo step and one change event, however many curves the file has.
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(action::undo_name(), L"importing");
  EXPECT_EQ(events(), 1);

  // Added twice: every curve twice, after the ones there.
  las.replace = false;
  action::import_las(live(), path);
  action::import_las(live(), path);
  // Three curves from the first import and three from each of the two added, so the third set
  // starts at index 6.
  EXPECT_EQ(live().curves().size(), 9u);
  EXPECT_EQ(live().curves()[6].name(), L"GR");

  // Cancel: nothing.
  las.code = wxID_CANCEL;
  action::import_las(live(), path);
  EXPECT_EQ(action::undo_count(), 3u);
  // events() counts from its last call: two for the two added imports, none for the cancelled one.
  EXPECT_EQ(events(), 2);
}

TEST_F(CurvesTest, LasCodePagesAreTheOnesChosen)
{
  // The text starts as wide characters and is written in each code page in turn. The same letters
  // have other bytes in the two, so reading with the wrong page would give another name and unit.
  const std::wstring text = io::Encoding::utf8_to_wide(las_text({"ГК.мкР/ч"}));
  struct Case {
    const io::Encoding* file;
    bool ansi;
  };
  for (const Case c : {Case{&io::Encoding::cp866, false}, Case{&io::Encoding::cp1251, true}}) {
    las.ansi = c.ansi;
    const std::wstring path = write("cyr.las", io::Encoding::wide_to_narrow(text, *c.file));
    action::import_las(live(), path);
    // The script still says replace, so the second file does not add to the first one's curve.
    ASSERT_EQ(live().curves().size(), 1u);
    EXPECT_EQ(live().curves()[0].name(), L"ГК") << c.file->name();
    EXPECT_EQ(live().curves()[0].unit(), L"мкР/ч") << c.file->name();
  }
}

const wxString Converted =
    wxS("The LAS file's depths in feet were converted to metres (1 ft = 0.3048 m)");

// Header lines with one space between their parts, as the LAS standard allows; depths from
// 7000 to 7500 in the given unit, every 0.5.
std::string las_in(const std::string& unit)
{
  std::string text = "~Version\nVERS. 2.0 : v\nWRAP. NO : w\n~Well\nSTRT." + unit +
                     " 7000 : s\nSTOP." + unit + " 7500 : s\nSTEP." + unit +
                     " 0.5 : s\nNULL. -999.25 : n\n~Curve\nDEPT." + unit +
                     " : depth\nGR.API : gamma\n~A\n";
  // Both ends are included: 1001 rows, the last at 7000 + 0.5 * 1000 = 7500.
  for (int r = 0; r <= 1000; ++r)
    text += std::to_string(7000 + 0.5 * r) + " " + std::to_string(r % 150) + "\n";
  return text;
}

TEST_F(CurvesTest, LasDepthsInFeetBecomeMetresAndAnUnknownUnitIsNamed)
{
  action::import_las(live(), write("feet.las", las_in("FT")));
  ASSERT_EQ(names(live()), std::vector<std::wstring>{L"GR"});
  const gx::Range feet = live().curves()[0].depth_range();
  // 7000 ft * 0.3048 = 2133.6 m and 7500 ft * 0.3048 = 2286 m. The product is not exact in binary,
  // hence the tolerance.
  EXPECT_NEAR(feet.min, 2133.6, 1e-9);
  EXPECT_NEAR(feet.max, 2286.0, 1e-9);
  EXPECT_TRUE(status_shows(Converted));
  EXPECT_TRUE(ui.shown().empty());

  // Case is ignored; metres and no unit are taken as they are, without a word.
  for (const char* unit : {"feet", "m", ""}) {
    // Clears the message of the import before, which would otherwise pass for one of this import.
    action::show_status(wxString());
    action::import_las(live(), write("unit.las", las_in(unit)));
    const bool in_feet = unit[0] == 'f';
    EXPECT_NEAR(live().curves()[0].depth_range().min, in_feet ? 2133.6 : 7000, 1e-9) << unit;
    EXPECT_EQ(status_shows(Converted), in_feet) << unit;
  }
  EXPECT_TRUE(ui.shown().empty());

  // Another unit: read as metres, after a box that names it.
  ui.answer(wxOK);
  // The answer is queued before the import because the box is modal: the call returns only after
  // it is closed.
  action::import_las(live(), write("seconds.las", las_in("S")));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].kind, "message");
  EXPECT_EQ(ui.shown()[0].caption, wxS("Import LAS file"));
  EXPECT_EQ(ui.shown()[0].message,
            wxS("The depth unit 'S' is not known: the depths are read as metres."));
  EXPECT_EQ(live().curves()[0].depth_range(), gx::Range(7000, 7500));
  // One step for each import: feet, the three units of the loop and seconds. The box about the
  // unit does not stop its import.
  EXPECT_EQ(action::undo_count(), 5u);
}

// The feet message is about the document it was imported into: another document shown, it
// goes; that document shown again, it is back; a later import into it that converts nothing
// takes it away.
TEST_F(CurvesTest, TheFeetMessageBelongsToTheDocumentItWasImportedInto)
{
  MainForm& frame = *this->frame;
  // The page is kept by pointer and its index asked for when needed, since opening another
  // document adds a page.
  pane::center::DocumentPage* feet = action::current_page();
  action::import_las(live(), write("feet.las", las_in("FT")));
  // The status line follows the shown page while the queued events are handled, so each step below
  // handles them before it looks.
  events();
  EXPECT_TRUE(status_shows(Converted));

  auto other = std::make_unique<krb::Document>();
  other->append(std::make_unique<krb::Body>());
  open(std::move(other));
  events();
  EXPECT_FALSE(status_shows(Converted)) << "another document shown";

  frame.center->SetSelection(frame.center->GetPageIndex(feet));
  events();
  EXPECT_TRUE(status_shows(Converted)) << "its document shown again";

  // A message about no document stays where a page has none of its own.
  frame.center->SetSelection(frame.center->GetPageCount() - 1);
  events();
  // Said while the other document is shown, this message belongs to none; going back to the first
  // page must still bring up that page's own message.
  action::show_status(wxS("ready"));
  frame.center->SetSelection(frame.center->GetPageIndex(feet));
  events();
  EXPECT_TRUE(status_shows(Converted));
  // The message of a page is replaced by its next import, even when that one has nothing to say.
  action::import_las(live(), write("metres.las", las_in("m")));
  events();
  EXPECT_FALSE(status_shows(Converted)) << "the next import converted nothing";
}

// The question names depths to the depth ruler's decimals (those of its finest step; one
// without a depth ruler), the data's ends rounded outward.
TEST_F(CurvesTest, TheQuestionWritesDepthsToTheDepthRulersDecimals)
{
  const std::string text =
      "~Version\nVERS. 2.0 : v\nWRAP. NO : w\n~Well\nSTRT.M 543.6108 : s\n"
      "STOP.M 543.9156 : s\nSTEP.M 0.1524 : s\nNULL. -999.25 : n\n~Curve\nDEPT.M : d\n"
      "GR.API : g\n~A\n543.6108 10\n543.7632 20\n543.9156 30\n";
  const std::wstring path = write("short.las", text);
  struct Case {
    std::vector<double> steps;  // the depth ruler's rows; none: no depth ruler
    const char* depths;
  };
  // The data runs from 543.6108 to 543.9156. With one decimal the start goes down to 543.6 and the
  // end up to 544.0, written 544; with none it is 543 to 544; a step of 0.25 needs two decimals,
  // so 543.61 to 543.92.
  const Case cases[] = {
      {{}, "543.6 - 544"},
      {{1, 5, 10}, "543 - 544"},
      {{0.5, 1, 10}, "543.6 - 544"},
      {{0.25, 10}, "543.61 - 543.92"},
  };
  krb::Body& body = dynamic_cast<krb::Body&>(*live().parent());
  for (const Case& c : cases) {
    // Takes out the depth ruler of the case before. remove() gives the iterator to go on from, so
    // the loop steps by itself only over blocks it keeps.
    for (auto it = body.begin(); it != body.end();)
      it = dynamic_cast<krb::BodyRuller*>(&*it) ? body.remove(it) : std::next(it);
    if (!c.steps.empty()) {
      auto ruller = std::make_unique<krb::BodyRuller>();
      // A new ruler may come with rows of its own; they are cleared so that the finest step is the
      // case's.
      ruller->marks().rows.clear();
      for (const double step : c.steps) ruller->marks().rows.push_back({step, 2, true});
      body.append(std::move(ruller));
    }
    // The question is asked only for data outside the sheet's depths, so each case starts with 0
    // to 100 again.
    body.set_depth({0, 100});
    document().update();
    ui.answer(wxNO);
    action::import_las(live(), path);
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_EQ(ui.shown().back().message,
              wxString::Format("The imported data lies at %s m, outside the sheet's depths 0 - "
                               "100 m. Show the data?",
                               c.depths));
    EXPECT_TRUE(body.depth().equal({0, 100})) << "No keeps the depths";
  }
}

// Values and depths of a LAS file that do not read as numbers are missing from the curves, and
// rows whose depth does not read or comes again are left out: one box after the import names
// them, the first few by depth and curve. Every value of a row kept that reads is in the curves.
TEST_F(CurvesTest, LasValuesThatDoNotReadAreNamedAfterTheImport)
{
  // Each damaged line shows one kind of fault: a value that does not read, a depth that does not
  // read, a depth that comes twice, and a value that is not finite.
  const std::string text =
      "~Version\nVERS.   2.0 : v\nWRAP.   NO : w\n"
      "~Well\nSTRT.M  100 : s\nSTOP.M  102 : s\nSTEP.M  0.5 : s\nNULL.  -999.25 : n\n"
      "~Curve\nDEPT.M  : depth\nGR.API  : gamma\nSP.MV  : sp\n"
      "~A\n"
      "100    1        10\n"
      "100.5  12x.450  11\n"
      "16x9.875  3     12\n"
      "101.5  4        13\n"
      "101.5  5        14\n"
      "102    6        inf\n";
  // Rows are counted as the reader's errors count them: the second data line is row 15.
  const std::wstring path = write("damaged.las", text);
  ui.answer(wxOK);
  action::import_las(live(), path);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].kind, "message");
  EXPECT_EQ(ui.shown()[0].caption, wxS("Import LAS file"));
  // Values, unreadable depths and repeated depths are counted apart, each with its own line. The
  // row with the unreadable depth is named by its number, as it has no depth to be named by.
  EXPECT_EQ(ui.shown()[0].message,
            "Parts of '" + wxString(path) +
                "' do not read and are not in the curves:\n"
                "2 values do not read as numbers and are missing: GR at 100.5: '12x.450', SP at "
                "102: 'inf'\n"
                "1 row is left out, its depth does not read as a number: row 16: '16x9.875'\n"
                "1 row is left out for a depth an earlier row has: 101.5");
  ASSERT_EQ(names(live()), (std::vector<std::wstring>{L"GR", L"SP"}));
  // The cast to a reference throws if the import made another kind of curve. The kind expected
  // here keeps a depth with each sample, as the rows kept (100, 100.5, 101.5, 102) are not evenly
  // spaced.
  const auto points = [&](std::size_t i) {
    return dynamic_cast<const krb::curve::DDiagramm&>(live().curves()[i]).data().points();
  };
  const std::map<double, double> gr = points(0), sp = points(1);
  // The four rows kept each give GR a point. The unreadable value at 100.5 lies between others and
  // stays as a NaN point, so the line can break there.
  EXPECT_EQ(gr.size(), 4u);
  EXPECT_EQ(gr.at(100), 1);
  EXPECT_TRUE(std::isnan(gr.at(100.5)));
  // The first row at 101.5 wins; the value 5 of the second is dropped.
  EXPECT_EQ(gr.at(101.5), 4);
  EXPECT_EQ(gr.at(102), 6);
  // SP's missing value is its last one, and no point is left for it at 102.
  EXPECT_EQ(sp, (std::map<double, double>{{100, 10}, {100.5, 11}, {101.5, 13}}));

  // A file that reads whole says nothing.
  action::import_las(live(), write("whole.las", las_text({"GR.API"})));
  // Still the one box of the damaged file: the count did not grow.
  EXPECT_EQ(ui.shown().size(), 1u);
}

TEST_F(CurvesTest, UnreadableLasGivesTheReadersMessageAndNoStep)
{
  const std::string head = las_text({"GR.API"});
  struct Case {
    std::wstring path;
    std::string message;
  };
  // Files that stop the import as a whole: a row with more fields than there are columns, a file
  // with a depth column only, and one that does not exist.
  std::vector<Case> cases = {
      {write("bad.las", head + "100 x y z\n"), "Las read error"},
      {write("depth.las", las_text({}, 0)), "LAS file is corrupted"},
      {(dir / "missing.las").wstring(), ""},
  };
  const fs::path wrapped = testing_support::testdata("las/2.0/sample_2.0_wrapped.las");
  // The wrapped sample is tested only where the test data is installed; the other cases need no
  // such file.
  if (fs::exists(wrapped))
    cases.push_back({wrapped.wstring(), "Las file with wrap not supported yet"});
  const std::string before = krx_form(document());
  for (const Case& c : cases) {
    const std::size_t shown = ui.shown().size();
    // guarded() runs the action as the program does and gives false when it failed, after the
    // error was shown. Each case must add exactly one box.
    EXPECT_FALSE(guarded([&] { action::import_las(live(), c.path); }));
    ASSERT_EQ(ui.shown().size(), shown + 1);
    EXPECT_NE(ui.shown().back().message.utf8_string().find(c.message), std::string::npos)
        << ui.shown().back().message;
  }
  // The reader fails before the document is touched, so there is no step, no event and no
  // difference in the saved form.
  EXPECT_EQ(action::undo_count(), 0u);
  EXPECT_EQ(events(), 0);
  EXPECT_EQ(krx_form(document()), before);
}

TEST_F(CurvesTest, EntryWithoutDataColumnKeepsTheCurvesBeforeItAndUndoes)
{
  const std::string before = krx_form(document());
  // The second curve section names SP, which has no column in the data read before it.
  const std::string text = las_text({"GR.API"}) + "~Curve\nDEPT.M  : d\nGR.API  : g\nSP.MV  : s\n";
  // Unlike a file that cannot be read, this one fails while its curves are being put in the track.
  // The step is already recorded by then, which is what lets undo bring back the old state.
  EXPECT_FALSE(guarded([&] { action::import_las(live(), write("short.las", text)); }));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].message, "LAS file is corrupted");
  EXPECT_EQ(names(live()), std::vector<std::wstring>{L"GR"});
  // The range shows that this GR is the imported one, not the fixture's curve of the same name,
  // which starts at 1200.
  EXPECT_EQ(live().curves()[0].depth_range(), gx::Range(100, 101.5));
  EXPECT_EQ(events(), 1);
  action::undo();
  EXPECT_EQ(krx_form(document()), before);
}

// A kvx layout: the given pages (each one curves panel holding curve 7) and curves 7 (Print)
// and 8 (Control).
std::wstring write_kvx(const fs::path& path, const std::vector<std::string>& pages)
{
  io::Storage s;
  // Both curves have three samples: 100 to 101 by 0.5 and 100 to 102 by 1. Data names the stream
  // that holds them, and the alias, not the name, becomes the imported curve's name: GK arrives as
  // GR.
  s.add_stream(L"CURVES", R"(<Curves>
  <Curve><Name>GK</Name><Alias>GR</Alias><Dimension>API</Dimension><Step>0.5</Step>
    <Status>Print</Status><ID>7</ID><Color R="0" G="0" B="255"/>
    <Range Min="100" Max="101"/><Data>D7</Data></Curve>
  <Curve><Name>SP</Name><Alias>SP</Alias><Step>1</Step><Status>Control</Status><ID>8</ID>
    <Range Min="100" Max="102"/><Data>D8</Data></Curve>
</Curves>)");
  s.add_stream(L"VALUES", "<Values/>");
  std::string list = "<Pages>";
  for (const auto& page : pages) {
    list += "<Page>" + page + "</Page>";
    // The page's name is also the name of its stream, so the list of pages is enough to find them.
    s.add_stream(io::Encoding::utf8_to_wide(page),
                 "<PAGE><Name>" + page +
                     "</Name><CURVES><Bounds X=\"0\" Y=\"0\" Width=\"60\" Height=\"100\"/>"
                     "<CURVE><Bounds X=\"10\" Y=\"0\" Width=\"30\" Height=\"10\"/><ID>7</ID>"
                     "</CURVE></CURVES></PAGE>");
  }
  s.add_stream(L"PAGES", list + "</Pages>");
  // Three samples of four bytes each, stored as raw floats; memcpy puts them in the byte buffer
  // without breaking the aliasing rules.
  std::vector<unsigned char> d7(3 * 4), d8(3 * 4);
  for (int i = 0; i < 3; ++i) {
    const float v = float(i);
    std::memcpy(&d7[i * 4], &v, 4);
    std::memcpy(&d8[i * 4], &v, 4);
  }
  s.add_stream(L"D7", d7);
  s.add_stream(L"D8", d8);
  testing_support::write_compound_file(s, path);
  return path.wstring();
}

TEST_F(CurvesTest, KvxOnePageImportsWithoutAskingAndNoPageGivesThePrintCurves)
{
  // With a single page there is nothing to choose, so an unexpected box would show up in the list
  // checked below.
  action::import_curves_kvx(live(), write_kvx(dir / "one.kvx", {"P1"}));
  EXPECT_EQ(names(live()), std::vector<std::wstring>{L"GR"});
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_TRUE(ui.shown().empty());

  // Several pages: "Select page"; Cancel changes nothing.
  ui.answer(wxID_CANCEL);
  action::import_curves_kvx(live(), write_kvx(dir / "two.kvx", {"P1", "P2"}));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].caption, "Select page");
  EXPECT_EQ(action::undo_count(), 1u);

  // Without pages the curves are taken by their status: curve 7 is Print and comes in, curve 8 is
  // Control and stays out.
  action::import_curves_kvx(live(), write_kvx(dir / "none.kvx", {}));
  EXPECT_EQ(names(live()), std::vector<std::wstring>{L"GR"});
  EXPECT_EQ(live().curves()[0].pen().color, gx::Color(0, 0, 255));
  EXPECT_EQ(live().curves()[0].unit(), L"API");
  EXPECT_TRUE(live().marks().empty());
  EXPECT_EQ(live().ranges().first_edge(), nullptr);
  EXPECT_EQ(action::undo_count(), 2u);
  // Two imports went through, the first and the last; the cancelled one queued nothing.
  EXPECT_EQ(events(), 2);
}

TEST_F(CurvesTest, DocumentImportKeepsRangesAndTakesMarksGridAndRullerStyle)
{
  // This document is never opened: the import reads from it directly.
  krb::Document other;
  auto& body = other.append(std::make_unique<krb::Body>());
  auto& source = static_cast<krb::BodyCurves&>(body.append(std::make_unique<krb::BodyCurves>()));
  source.curves().push_back(new krb::curve::SDiagramm(L"SP", 1.0));
  source.grid().push_back(
      gx::Gridline(gx::Gridline::VERTICAL, 5, gx::Pen(gx::Color::BLACK, 0.2, gx::Pen::Solid)));
  source.ruller_style().step = 7;
  action::import_curves_from(live(), other);
  EXPECT_EQ(names(live()), std::vector<std::wstring>{L"SP"});
  // The source track has no marks, and that replaces the fixture's mark.
  EXPECT_TRUE(live().marks().empty());
  EXPECT_EQ(live().grid().size(), 1u);
  EXPECT_EQ(live().ruller_style().step, 7);
  // The fixture's range is still there with its payload, whereas a LAS import that replaces the
  // curves takes the ranges away.
  ASSERT_NE(live().ranges().first_range(), nullptr);
  EXPECT_NE(dynamic_cast<krb::CurveRange*>(live().ranges().first_range()->data()), nullptr);
  EXPECT_EQ(action::undo_count(), 1u);

  // A document without curves tracks: nothing.
  action::import_curves_from(live(), krb::Document());
  EXPECT_EQ(action::undo_count(), 1u);
  // One that cannot be read: its error before any step.
  EXPECT_FALSE(
      guarded([&] { action::import_curves_from_document(live(), write("bad.krx", "not a zip")); }));
  EXPECT_EQ(action::undo_count(), 1u);
}

TEST_F(CurvesTest, RenameCountsCaseAndShiftRecordsEvenWhenCancelled)
{
  struct Case {
    const char* answer;  // null: Cancel
    bool renamed;
  };
  // The order matters: the last case really renames the curve, and the ones before it expect the
  // name GR.
  for (const Case c :
       {Case{"GR", false}, Case{"", false}, Case{nullptr, false}, Case{"gr", true}}) {
    const unsigned steps = action::undo_count();
    // The answer has to be waiting before the command opens its dialog.
    c.answer ? ui.answer(type_text(c.answer)) : ui.answer(wxID_CANCEL);
    EXPECT_EQ(action::rename_curve(live().curves()[0]), c.renamed) << (c.answer ? c.answer : "-");
    EXPECT_EQ(action::undo_count(), steps + (c.renamed ? 1 : 0));
  }
  EXPECT_EQ(live().curves()[0].name(), L"gr");

  ui.answer(wxID_CANCEL);
  // Cancelling leaves the depth as it is but still counts as done, with a step named after the
  // unchanged start of 1200.
  EXPECT_TRUE(action::shift_curve_depth(live().curves()[0]));
  EXPECT_EQ(action::undo_name(), L"Shift depth 1200");
  ui.answer(type_text("1250"));
  EXPECT_TRUE(action::shift_curve_depth(live().curves()[0]));
  EXPECT_EQ(action::undo_name(), L"Shift depth 1250");
  EXPECT_EQ(live().curves()[0].depth_range().min, 1250);
  action::undo();
  // One undo takes back the shift to 1250 only; the step before it moved nothing, so the curve
  // starts at 1200 either way.
  EXPECT_EQ(live().curves()[0].depth_range().min, 1200);
}

TEST_F(CurvesTest, ScaleListIsAPresetSettingAndRefusesUnusableParts)
{
  krb::curve::Curve& gr = live().curves()[0];
  gr.options().set_scales({1, 2, 5});
  wxString shown;
  // Reads the text the dialog opened with and confirms it unchanged, which counts as no edit.
  ui.answer([&shown](wxDialog& dialog) {
    shown = dynamic_cast<wxTextEntryDialog&>(dialog).GetValue();
    return wxID_OK;
  });
  EXPECT_FALSE(action::edit_curve_scales(gr));
  EXPECT_EQ(shown, "1,2,5");
  // A scale has to be a finite number above zero. One bad part refuses the whole list, so the
  // preset keeps its old scales.
  for (const char* bad : {"1,x", "1,0", "1,-2", "1,inf", "1,,2"}) {
    ui.answer(type_text(bad));
    EXPECT_FALSE(guarded([&] { action::edit_curve_scales(gr); })) << bad;
    EXPECT_EQ(gr.options().scales(), (std::vector<double>{1, 2, 5})) << bad;
  }
  // Dialogs and errors share one list: 0 is the dialog confirmed unchanged, 1 the one answered
  // with 1,x and 2 the error about it.
  EXPECT_EQ(ui.shown()[2].message, "'x' is not a number");
  ui.answer(type_text("1,2,5,10"));
  EXPECT_TRUE(action::edit_curve_scales(gr));
  EXPECT_EQ(gr.options().scales(), (std::vector<double>{1, 2, 5, 10}));
  // The scales belong to the preset and not to the document, so there is nothing to undo and no
  // change to announce.
  EXPECT_EQ(action::undo_count(), 0u);
  EXPECT_EQ(events(), 0);
}

// The fill dialog: confirmed with the fill value given (NaN: switched off).
struct FillScript {
  int code = wxID_OK;
  double value = 5;
};
// Ignores the curve it is set up with and always applies the same brushes and pen; only the fill
// value and the answer come from the script.
class ScriptedFill : public dialog::CurveFill {
 public:
  explicit ScriptedFill(FillScript& s) : m_s(s) {}
  void set_up(const krb::curve::Curve&) override {}
  int show_modal() override { return m_s.code; }
  void apply(krb::curve::Curve& curve) const override
  {
    curve.set_fill_value(m_s.value);
    curve.set_lo_brush(gx::Brush(gx::Color::GREEN, 3));
    curve.set_hi_brush(gx::Brush(gx::Color::WHITE, 4));
    curve.set_fill_pen(gx::Pen(gx::Color::BLACK, 0.2, gx::Pen::Transparent));
  }

 private:
  FillScript& m_s;
};

TEST_F(CurvesTest, FillReachesThePresetButNotItsValueAndSurvivesUndo)
{
  FillScript fill;
  dialog::ScopedProvider<dialog::CurveFill> provider(
      [&fill](wxWindow*) { return std::make_unique<ScriptedFill>(fill); });
  krb::CurveOptions& preset = live().curves()[0].options();
  // A copy, while preset is a reference that sees each later change.
  const krb::CurveOptions::Fill original = preset.fill;

  // NaN switches the fill off: the document gets a step, but the brushes applied with it do not
  // reach the preset.
  fill.value = gx::NaN;
  EXPECT_TRUE(action::edit_curve_fill(live().curves()[0]));
  EXPECT_EQ(action::undo_name(), L"changing brush");
  EXPECT_EQ(preset.fill.lo, original.lo);

  fill.value = 5;
  EXPECT_TRUE(action::edit_curve_fill(live().curves()[0]));
  EXPECT_EQ(preset.fill.lo, gx::Brush(gx::Color::GREEN, 3));
  EXPECT_EQ(preset.fill.hi, gx::Brush(gx::Color::WHITE, 4));
  EXPECT_EQ(preset.fill.pen, gx::Pen(gx::Color::BLACK, 0.2, gx::Pen::Transparent));
  // The fill value belongs to the one curve, so the preset keeps its NaN although the curve now
  // has 5.
  EXPECT_TRUE(std::isnan(preset.fill.value));
  action::undo();
  // Undo restores the document and leaves the preset with the brushes last chosen.
  EXPECT_EQ(preset.fill.lo, gx::Brush(gx::Color::GREEN, 3));

  fill.code = wxID_CANCEL;
  EXPECT_FALSE(action::edit_curve_fill(live().curves()[0]));
  // Two edits less one undo; the cancelled dialog adds no step.
  EXPECT_EQ(action::undo_count(), 1u);
}

TEST_F(CurvesTest, RullerKeepsItsPositionAndNoneClearsThePresetKind)
{
  auto classic = std::make_unique<krb::curve::ClassicRuller>();
  // A position unlike the default, so that the check below shows it was carried over to the new
  // ruler. Set directly on the curve, it makes no undo step.
  classic->set_position({0, 7});
  live().curves()[0].set_ruller(std::move(classic));
  action::set_curve_ruller(live().curves()[0], std::make_unique<krb::curve::NoZeroRuller>());
  ASSERT_NE(live().curves()[0].ruller(), nullptr);
  EXPECT_EQ(live().curves()[0].ruller()->position(), gx::Point2(0, 7));
  EXPECT_EQ(live().curves()[0].options().ruller.type, 2u);
  action::set_curve_ruller(live().curves()[0], nullptr);
  EXPECT_EQ(live().curves()[0].ruller(), nullptr);
  EXPECT_EQ(live().curves()[0].options().ruller.type, 0u);
  EXPECT_EQ(action::undo_count(), 2u);
  EXPECT_EQ(action::undo_name(), L"changing ruler");
}

// The table choice: the first table, or none.
class ScriptedTableExport : public dialog::TableExport {
 public:
  // Only the address is kept: the tables have to live until the choice is read. set_up() comes
  // first, then run(), and selected() counts on run() having found a table.
  void set_up(krb::fmt::txt::Export& tables) override { m_tables = &tables; }
  bool run() override { return !m_tables->handlers.empty(); }
  const krb::Table& selected() const override { return m_tables->handlers[0]; }

 private:
  const krb::fmt::txt::Export* m_tables = nullptr;
};

class TabExportTxt : public dialog::ExportTxt {
 public:
  void set_up(wchar_t) override {}
  int show_modal() override { return wxID_OK; }
  wchar_t separator() const override { return L'\t'; }
  std::wstring empty_text() const override { return L""; }
};

TEST_F(CurvesTest, ExportWritesTextForTableTypesAndRefusesOthers)
{
  dialog::ScopedProvider<dialog::TableExport> choice(
      [](wxWindow*) { return std::make_unique<ScriptedTableExport>(); });
  dialog::ScopedProvider<dialog::ExportTxt> options(
      [](wxWindow*) { return std::make_unique<TabExportTxt>(); });
  ui.answer_paths({(dir / "well.xls").wstring()});
  action::export_curves_data(live());
  const auto bytes = io::File::read((dir / "well.xls").wstring());
  // The file has a spreadsheet's extension but holds plain text: depth, tab and value of the first
  // sample.
  EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("1200\t0\n"), std::string::npos);

  ui.answer_paths({(dir / "well.dat").wstring()});
  // The type is refused before a file is made, so none is left behind.
  EXPECT_FALSE(guarded([&] { action::export_curves_data(live()); }));
  EXPECT_FALSE(fs::exists(dir / "well.dat"));
  EXPECT_EQ(ui.shown().back().kind, "error");

  // Copying takes the same way through the two scripted dialogs and ends in the clipboard instead
  // of a file.
  action::copy_curves_data(live());
  EXPECT_NE(data::paste_text().find(L"1201\t1\n"), std::wstring::npos);
  EXPECT_EQ(action::undo_count(), 0u);
}

}  // namespace

namespace {

// Gives back the grid it was shown while its answer is empty, which is how a user confirms without
// a change.
class ScriptedGrid : public dialog::CurvesGrid {
 public:
  explicit ScriptedGrid(gx::Grid answer) : m_answer(std::move(answer)) {}
  void set_up(const gx::Grid& grid) override { m_shown = grid; }
  int show_modal() override { return wxID_OK; }
  gx::Grid grid() const override { return m_answer.empty() ? m_shown : m_answer; }

 private:
  gx::Grid m_answer;
  gx::Grid m_shown;
};

TEST_F(CurvesTest, TextsGridAndDimensionRecordWhatTheyShould)
{
  gx::Grid answer;
  // The lambda refers to answer, but each dialog copies it when made, so a line added later counts
  // from the next dialog on.
  dialog::ScopedProvider<dialog::CurvesGrid> provider(
      [&answer](wxWindow*) { return std::make_unique<ScriptedGrid>(answer); });
  EXPECT_FALSE(action::edit_curves_grid(live()));  // confirmed unchanged
  answer.push_back(gx::Gridline(gx::Gridline::HORIZONTAL, 10, gx::Pen()));
  EXPECT_TRUE(action::edit_curves_grid(live()));
  EXPECT_EQ(action::undo_name(), L"changing grid");
  EXPECT_EQ(live().grid().size(), 1u);

  // A mark's text without its own step: nothing recorded, nothing queued.
  events();
  ui.answer(wxID_OK);
  EXPECT_TRUE(action::edit_mark_text(live().marks()[0], false));
  // Still only the grid's step, though the edit returned true: with false the caller is left to
  // record the change.
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(events(), 0);
  ui.answer(wxID_CANCEL);
  EXPECT_FALSE(action::edit_mark_text(live().marks()[0], true));

  // A range without a title gets one; a titled range keeps its payload.
  gx::floating::Range* gap = live().ranges().insert({1202, 1204}, gx::Range::EMPTY, nullptr);
  ui.answer(wxID_OK);
  EXPECT_TRUE(action::edit_curve_range(*gap));
  EXPECT_NE(dynamic_cast<krb::CurveRange*>(gap->data()), nullptr);
  EXPECT_EQ(action::undo_name(), L"renaming");

  live().curves()[0].set_unit(L"API");
  ui.answer(wxID_OK);
  EXPECT_TRUE(action::edit_curve_dimension(live().curves()[0]));
  EXPECT_EQ(action::undo_name(), L"changing dimension");
  // The unit goes to the curve's preset as well, even when the dialog is confirmed as it stands.
  EXPECT_EQ(live().curves()[0].options().dim, L"API");
  // One step each for the grid, the range and the dimension; neither of the mark's two edits added
  // any.
  EXPECT_EQ(action::undo_count(), 3u);
}

TEST_F(CurvesTest, SampleLasFileOfAnotherProgramImports)
{
  const fs::path sample = testing_support::testdata("las/2.0/sample_2.0.las");
  if (!fs::exists(sample)) GTEST_SKIP() << "no test data at " << sample;
  action::import_las(live(), sample.wstring());
  // The curves come in the order of the file's columns, and the depth column is not among them.
  EXPECT_EQ(names(live()),
            (std::vector<std::wstring>{L"DT", L"RHOB", L"NPHI", L"SFLU", L"SFLA", L"ILM", L"ILD"}));
  EXPECT_EQ(live().curves()[0].depth_range(), gx::Range(1669.75, 1670));
}

}  // namespace
