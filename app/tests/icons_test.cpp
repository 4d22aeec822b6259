/*
 * Checks how the icon registry sizes, finds, decodes and shares its pictures, and how the same
 * pictures reach HTML pages and the frame's icon. Tests of the registry build their own Icons, so
 * decode counts start at zero; the start page test compares with the shared icons(). Sizes follow
 * the screen's DPI, so each size test first makes sure of the DPI it runs at. The damaged picture
 * is fed in through a replacement lookup function, switched by the global g_damaged.
 */
#include <cstring>
#include <memory>
#include <string_view>

#include <gtest/gtest.h>
#include <wx/filesys.h>
#include <wx/image.h>

#include "harness/gui_test.h"
#include "icons.h"
#include "screen_dpi.h"

namespace {

// Icons come out at 20 pixels whatever the size they are made from, while logos and format
// pictures keep sizes of their own.
TEST(IconsTest, SizesAt96Dpi)
{
  ASSERT_EQ(screen_dpi(), 96);
  struct Case {
    IconId id;
    int width, height;
  };
  const Case cases[] = {
      {ICON_FILE_OPEN, 20, 20},     // from 48
      {ICON_EDIT_ZOOM_IN, 20, 20},  // from 22
      {ICON_EDIT_SNAP, 20, 20},     // from 32
      {ICON_CHECKBOX_0, 20, 20},    // from 24
      {LOGO_BIG, 402, 302},        {LOGO_SMALL, 243, 141},      {ICON_FORMAT_KRX, 200, 126},
      {ICON_FORMAT_KRD, 200, 200}, {ICON_FORMAT_KVX, 200, 186},
  };
  Icons registry;
  EXPECT_EQ(registry.icon_size(), 20);
  for (const Case& c : cases) {
    const wxBitmap& bitmap = registry.get(c.id);
    ASSERT_TRUE(bitmap.IsOk()) << icon_name(c.id);
    EXPECT_EQ(bitmap.GetWidth(), c.width) << icon_name(c.id);
    EXPECT_EQ(bitmap.GetHeight(), c.height) << icon_name(c.id);
  }
}

TEST(IconsTest, SizesAt120Dpi)
{
  // At another DPI the test is run again with the variable set, and only a run at 120 reaches the
  // checks: 20 * 120 / 96 = 25, with the logo unscaled.
  if (screen_dpi() != 120) return gui_test::rerun_current_test({{"KERRIN_XVFB_DPI", "120"}});
  Icons registry;
  EXPECT_EQ(registry.icon_size(), 25);
  EXPECT_EQ(registry.get(ICON_CHECKBOX_0).GetSize(), wxSize(25, 25));
  EXPECT_EQ(registry.get(ICON_FILE_OPEN).GetSize(), wxSize(25, 25));
  EXPECT_EQ(registry.get(LOGO_BIG).GetSize(), wxSize(402, 302));
}

TEST(IconsTest, EveryIdHasAPictureAndOthersNone)
{
  Icons registry;
  for (int id = 0; id < Icons::SlotCount; ++id) {
    // The ids have a hole between these two bounds, where a slot has neither name nor picture.
    const bool known = id <= ICON_ROCK_STYLE_COUNT || id >= ICON_FORMAT_KRX;
    EXPECT_EQ(icon_name(id) != nullptr, known) << id;
    EXPECT_EQ(registry.get(static_cast<IconId>(id)).IsOk(), known) << id;
  }
  EXPECT_FALSE(registry.get(static_cast<IconId>(-1)).IsOk());
  EXPECT_FALSE(registry.get(static_cast<IconId>(Icons::SlotCount)).IsOk());
  EXPECT_EQ(icon_name(ICON_EDIT_SNAP), std::string_view("ICON_EDIT_SNAP"));
}

TEST(IconsTest, DecodesOnceAndSharesThePixels)
{
  Icons registry;
  const wxBitmap first = registry.get(ICON_FILE_SAVE);
  const wxBitmap second = registry.get(ICON_FILE_SAVE);
  EXPECT_EQ(registry.decodes(), 1);
  // The slot itself is handed out by reference, and IsSameAs compares the shared data, not the
  // pixels, so copies share one picture too.
  EXPECT_EQ(&registry.get(ICON_FILE_SAVE), &registry.get(ICON_FILE_SAVE));
  EXPECT_TRUE(first.IsSameAs(second));
}

// The embedded pictures, with a damaged ICON_FILE_OPEN until repaired.
bool g_damaged = true;
// The garbage opens like a PNG but holds no picture, so the lookup succeeds and the decoding
// fails.
res::Resource damaged_open(std::string_view name)
{
  static const unsigned char garbage[] = "\x89PNG\r\n\x1a\n not really";
  if (name == "ICON_FILE_OPEN" && g_damaged) return {garbage, sizeof garbage};
  return res::find(name);
}

TEST(IconsTest, DamagedPictureLeavesTheSlotEmptyAndIsTriedAgain)
{
  // The flag outlives the test, so it is set again for runs repeated in one process.
  g_damaged = true;
  Icons registry(damaged_open);
  EXPECT_FALSE(registry.get(ICON_FILE_OPEN).IsOk());
  EXPECT_FALSE(registry.get(ICON_FILE_OPEN).IsOk());
  // A failure is not remembered: two requests, two attempts.
  EXPECT_EQ(registry.decodes(), 2);
  EXPECT_TRUE(registry.get(ICON_FILE_SAVE).IsOk());
  g_damaged = false;
  EXPECT_EQ(registry.get(ICON_FILE_OPEN).GetSize(), wxSize(20, 20));
}

TEST(IconsTest, StartPagePicturesLieInTheMemoryFileSystem)
{
  // The memory: names below resolve only to pictures registered beforehand.
  register_memory_images();
  wxFileSystem fs;
  for (const char* name : {"create.png", "open.png", "help.png", "icon_kr2.png"}) {
    std::unique_ptr<wxFSFile> file(fs.OpenFile(wxString("memory:") + name));
    ASSERT_TRUE(file) << name;
    const wxImage image(*file->GetStream(), wxBITMAP_TYPE_PNG);
    EXPECT_EQ(image.GetSize(), wxSize(icons().icon_size(), icons().icon_size())) << name;
  }
  std::unique_ptr<wxFSFile> logo(fs.OpenFile(wxS("memory:logo_small.png")));
  ASSERT_TRUE(logo);
  EXPECT_EQ(wxImage(*logo->GetStream(), wxBITMAP_TYPE_PNG).GetSize(), wxSize(243, 141));
}

TEST(IconsTest, FrameIconBundleHoldsTheProgramIcon)
{
  const wxIconBundle bundle = frame_icons();
  ASSERT_EQ(bundle.GetIconCount(), 4u);
  // GetIcon may fall back to another size, so the width is what proves that the asked one is
  // there.
  EXPECT_EQ(bundle.GetIcon(wxSize(16, 16)).GetWidth(), 16);
  EXPECT_EQ(bundle.GetIcon(wxSize(48, 48)).GetWidth(), 48);
}

}  // namespace
