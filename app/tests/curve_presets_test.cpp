// The curve presets a new user starts with: the program's default options, read because the
// user's folder has no curves file yet, give a LAS import the scales, pens, rulers and log
// scales of usual log displays, found by the curve's name without regard to letter case.

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <testing/testdata.h>

#include <io/file.h>
#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/collect_blocks.h>
#include <krb/curve/curve.h>
#include <krb/curve/ruller.h>
#include <krb/document/document.h>
#include <krb/options/options.h>

#include "action/las.h"
#include "app_paths.h"
#include "block_dialog_fixture.h"
#include "dialog/block/las_import_dlg.h"

namespace {

namespace fs = std::filesystem;
using namespace block_dialog_test;
using dialog::block::LasImportDlg;

// An empty curves track 50 mm wide, the width the presets fill.
class CurvePresetsTest : public BlockDialogTest {
 protected:
  void SetUp() override
  {
    BlockDialogTest::SetUp();
    auto doc = std::make_unique<krb::Document>();
    auto& body = doc->append(std::make_unique<krb::Body>());
    auto track = std::make_unique<krb::BodyCurves>();
    track->set_size(50);
    body.append(std::move(track));
    open(std::move(doc));
  }
  krb::BodyCurves& track() { return *krb::collect_blocks<krb::BodyCurves>(document()).at(0); }
  void import(const fs::path& path)
  {
    ui.answer(drive<LasImportDlg>([](LasImportDlg& d) { return press(d, wxID_OK); }));
    action::import_las(track(), path.wstring());
    ASSERT_TRUE(errors().empty()) << errors()[0];
  }
  const krb::curve::Curve& curve(const std::wstring& name)
  {
    for (const krb::curve::Curve& c : track().curves())
      if (c.name() == name) return c;
    ADD_FAILURE() << "no curve named " << std::string(name.begin(), name.end());
    return track().curves().front();
  }
};

struct Look {
  const wchar_t* name;
  gx::Color color;
  double scale;       // value units per cm, or tens of mm per decade on a log scale
  int log_base;       // 0: linear
  const char* ruler;  // "classic", "no-zero"
};

std::string ruler_kind(const krb::curve::Curve& c)
{
  if (dynamic_cast<const krb::curve::NoZeroRuller*>(c.ruller())) return "no-zero";
  if (dynamic_cast<const krb::curve::ClassicRuller*>(c.ruller())) return "classic";
  return "none";
}

void expect_look(const krb::curve::Curve& c, const Look& look)
{
  const std::string name(c.name().begin(), c.name().end());
  EXPECT_EQ(c.pen().color, look.color) << name;
  EXPECT_FLOAT_EQ(c.value_scaler().scale(), static_cast<float>(look.scale)) << name;
  EXPECT_EQ(c.value_scaler().log_base(), look.log_base) << name;
  EXPECT_EQ(ruler_kind(c), look.ruler) << name;
}

const gx::Color Green(0, 150, 0), Blue(0, 60, 210), Black(0, 0, 0), Red(210, 0, 0),
    LightBlue(0, 120, 255);

TEST_F(CurvePresetsTest, TheSharedLasFileTakesTheDefaultPresets)
{
  const fs::path las = testing_support::testdata("las/6038187_v1.2.las");
  KERRIN_REQUIRE_TESTDATA(las);
  // A new user: the curves file is the program's, not yet one of the user's own.
  EXPECT_FALSE(fs::exists(fs::path(paths().user_dir.utf8_string()) / "curves.xml"));
  ASSERT_EQ(krb::options().curves.count(L"GR"), 1u) << "the defaults were not read";

  import(las);
  ASSERT_EQ(track().curves().size(), 8u);
  // The scales are the first of each preset's list that the file's values fit in.
  const Look looks[] = {
      {L"GAMN", Green, 500, 0, "classic"},  // gamma ray, with values down to -2324
      {L"SP", Blue, 20, 0, "no-zero"},      // 20 mV a cm
      {L"CALI", Black, 50, 0, "classic"},   // 100 to 350 mm across the track
      {L"PR", Black, 1, 10, "classic"},     // five decades of resistivity
      {L"DFAR", Red, 1, 0, "classic"},      // density
      {L"NEUT", LightBlue, 200, 0, "classic"},
  };
  for (const Look& look : looks) expect_look(curve(look.name), look);
  EXPECT_EQ(curve(L"CALI").pen().style, gx::Pen::Dash);
  std::set<std::uint32_t> colours;
  for (const krb::curve::Curve& c : track().curves()) colours.insert(c.pen().color.value);
  EXPECT_GE(colours.size(), 5u) << "curves of several colours, not all red";
}

TEST_F(CurvePresetsTest, PresetsAreFoundWhateverTheLetterCase)
{
  const fs::path path = testing_support::scratch_dir("presets") / "lower.las";
  const std::string text =
      "~Version\nVERS.  2.0 : v\nWRAP.  NO : w\n~Well\nSTRT.M  1000 : s\nSTOP.M  1002 : s\n"
      "STEP.M  1 : s\nNULL.  -999.25 : n\n~Curve\nDEPT.M  : d\ngr.API  : g\nIld.OHMM  : r\n"
      "Rhob.G/C3  : b\n~A\n1000 40 2 2.3\n1001 90 20 2.5\n1002 60 200 2.4\n";
  io::File::write(path.wstring(), text.data(), text.size());
  import(path);
  const Look looks[] = {
      {L"gr", Green, 30, 0, "classic"},
      {L"Ild", Black, 1, 10, "classic"},
      {L"Rhob", Red, 0.2, 0, "classic"},
  };
  for (const Look& look : looks) expect_look(curve(look.name), look);
  EXPECT_EQ(curve(L"Rhob").unit(), L"G/C3") << "the file's unit wins over the preset's";
}

}  // namespace
