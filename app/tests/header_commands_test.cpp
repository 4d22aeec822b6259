// Header commands on a document page: new blocks at the menu point, pictures read and written
// in every offered format, a header block saved alone, another document's header imported,
// and the edits of legends, tables and texts.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include <krb/block/body.h>
#include <krb/block/body_text.h>
#include <krb/block/header.h>
#include <krb/block/header_group.h>
#include <krb/document/document.h>

#include "action/header.h"
#include "action/text.h"
#include "command_page.h"
#include "dialog/font_dlg.h"
#include "dialog/formated_text_dlg.h"
#include "dialog/size_dlg.h"
#include "entry_point.h"

namespace {

using command_test::krx_form;

// The first row sets the column count, so no later row may be longer than it; a shorter one leaves
// its last cells empty. An empty list gives a table of 0 by 0 without touching rows[0].
krb::Table table_of(const std::vector<std::vector<std::wstring>>& rows)
{
  krb::Table table;
  // Columns come before rows in both resize and cell, the reverse of the nested vectors: three
  // rows of two texts give resize(2, 3).
  table.resize(rows.empty() ? 0 : unsigned(rows[0].size()), unsigned(rows.size()));
  for (unsigned r = 0; r < rows.size(); ++r)
    for (unsigned c = 0; c < rows[r].size(); ++c) table.cell(c, r).text = rows[r][c];
  return table;
}

// The inverse of table_of: one inner vector per row, top to bottom. It walks the stored rows
// themselves and not a column count, so a row with missing cells comes back just as short.
std::vector<std::vector<std::wstring>> texts_of(const krb::Table& table)
{
  std::vector<std::vector<std::wstring>> rows;
  for (const auto& row : table.rows) {
    rows.emplace_back();
    for (const auto& cell : row) rows.back().push_back(cell.text);
  }
  return rows;
}

// A header holding a 3 x 2 table, a legend and a text; a body with a text track.
std::unique_ptr<krb::Document> sample()
{
  auto document = std::make_unique<krb::Document>();
  auto& header = static_cast<krb::Header&>(document->append(std::make_unique<krb::Header>()));
  auto& table = static_cast<krb::HeaderTable&>(header.append(std::make_unique<krb::HeaderTable>()));
  // Every cell text differs, so a turned, shifted or lost cell shows up in a comparison of the
  // texts.
  table.table() = table_of({{L"a", L"b"}, {L"c", L"d"}, {L"e", L"f"}});
  auto& legend =
      static_cast<krb::HeaderLegend&>(header.append(std::make_unique<krb::HeaderLegend>()));
  // The half point matters: the font dialog works in whole points, so confirming it untouched
  // still changes this font to 10, which one of the cases in SimpleCommands expects.
  gx::Font group = legend.group_font();
  group.size = 10.5;
  legend.set_group_font(group);
  auto& text = static_cast<krb::HeaderText&>(header.append(std::make_unique<krb::HeaderText>()));
  // A field in per cent signs: the stored text keeps %well%, and the laid out text shows the
  // document's value of that name.
  text.set_text(L"Well %well%");
  auto& body = static_cast<krb::Body&>(document->append(std::make_unique<krb::Body>()));
  body.set_depth({0, 500});
  body.append(std::make_unique<krb::BodyText>());
  return document;
}

// The cast to a reference throws std::bad_cast when the block at this index is of another type, so
// a wrong order of blocks ends the test there instead of reading the wrong object.
template <class T>
T& child(krb::Block& parent, std::size_t index)
{
  return dynamic_cast<T&>(parent[index]);
}

// The accessors look their block up by index at each call, so they follow whichever document the
// page holds at that moment. They hold as long as new blocks go after the first three; after a
// header import the indexes mean other blocks.
class HeaderCommandsTest : public command_test::CommandPageTest {
 public:
  // The blocks of sample() on the current page.
  krb::Header& header() { return child<krb::Header>(document(), 0); }
  krb::HeaderTable& table() { return child<krb::HeaderTable>(header(), 0); }
  krb::HeaderLegend& legend() { return child<krb::HeaderLegend>(header(), 1); }
  krb::HeaderText& text() { return child<krb::HeaderText>(header(), 2); }
  krb::BodyText& track() { return child<krb::BodyText>(child<krb::Body>(document(), 1), 0); }

 protected:
  // Makes a picture file with ImageMagick; false (the test skipped) without it.
  bool convert(const std::string& args, const std::string& name)
  {
    // The single quotes keep a path with spaces as one argument. A status other than 0 means that
    // the tool is missing or that it failed; both callers skip the test for either.
    const gui_test::Run run =
        gui_test::run("convert " + args + " '" + wxString(file(name)).utf8_string() + "'");
    return run.status == 0;
  }
  // The errors shown so far.
  std::vector<wxString> errors() const
  {
    // The order of showing is kept and nothing is cleared, so within a test an index tells which
    // failure a message belongs to.
    std::vector<wxString> shown;
    for (const auto& s : ui.shown())
      if (s.kind == "error") shown.push_back(s.message);
    return shown;
  }
};

TEST_F(HeaderCommandsTest, NewBlocksAreCentredOnThePointAndAppendedLast)
{
  open(sample());
  const gx::Point2 point{50, 30};
  // Filled by the answer below while the dialog is open, since the centring is computed from the
  // size the editor measured for the text.
  gx::Point2 text_size;
  // The answer must be in place before the command runs, because the command opens its dialog and
  // waits for the result.
  ui.answer([&](wxDialog& dialog) {
    auto& editor = dynamic_cast<dialog::FormatedTextDlg&>(dialog);
    editor.set_text(L"Field <b>North</b>", gx::Font());
    text_size = editor.text().size;
    return int(wxID_OK);
  });
  action::add_header_text(header(), point);
  action::add_header_legend(header(), point);
  // The legend's own size, before the layout fits it to its content.
  const gx::Rect legend = header()[4].bounds();
  action::add_header_table(header(), point);
  // One step for each block added. The event count is compared with 3 here and with 0 after the
  // cancelled dialogs, so events() counts from its previous call on.
  EXPECT_EQ(action::undo_count(), 3u);
  EXPECT_EQ(action::undo_name(), L"adding block");
  EXPECT_EQ(events(), 3);

  // Three blocks of the sample and three new ones: the text is at 3, the legend at 4 and the table
  // at 5, in the order of the calls.
  ASSERT_EQ(header().count(), 6u);
  const auto& added = child<krb::HeaderText>(header(), 3);
  EXPECT_EQ(added.text(), L"Field <b>North</b>");
  EXPECT_EQ(added.name(), L"");
  EXPECT_GT(text_size.x, 0);
  // Centred means half the measured size to the left of x = 50 and above y = 30.
  EXPECT_DOUBLE_EQ(added.bounds().x, 50 - text_size.x / 2);
  EXPECT_DOUBLE_EQ(added.bounds().y, 30 - text_size.y / 2);
  // A legend of 100 x 50 mm around (50, 30) starts at 50 - 50 = 0 and 30 - 25 = 5.
  EXPECT_EQ((std::vector<double>{legend.x, legend.y, legend.w, legend.h}),
            (std::vector<double>{0, 5, 100, 50}));
  // The table has no size until laid out: its corner is the point, then 2 x 12 by 2 x 5 mm.
  const auto& table = child<krb::HeaderTable>(header(), 5);
  EXPECT_EQ(
      (std::vector<double>{table.bounds().x, table.bounds().y, table.bounds().w, table.bounds().h}),
      (std::vector<double>{50, 30, 24, 10}));
  EXPECT_EQ(texts_of(table.table()),
            (std::vector<std::vector<std::wstring>>{{L"", L""}, {L"", L""}}));
  EXPECT_EQ(table.table().default_cell().back_color, gx::Color::WHITE);
  for (std::size_t i = 3; i < 6; ++i) EXPECT_TRUE(header()[i].border()) << i;

  // Cancelled dialogs add nothing.
  ui.answer(wxID_CANCEL);
  // Both kinds of dialog are cancelled, the text editor and the file choice; the count stays at
  // the three steps from above.
  action::add_header_text(header(), point);
  ui.answer(wxID_CANCEL);
  action::add_header_bitmap(header(), point);
  EXPECT_EQ(action::undo_count(), 3u);
  EXPECT_EQ(events(), 0);
}

TEST_F(HeaderCommandsTest, PicturesOfEveryOfferedFormatLoad)
{
  open(sample());
  const struct {
    const char* type;
    const char* options;  // the toolkit reads 8- and 24-bit PCX only
    bool exact;           // jpeg is lossy, and the toolkit's TGA reader turns the rows over
  } formats[] = {{"png", "", true},
                 {"bmp", "", true},
                 {"gif", "", true},
                 {"jpg", "", false},
                 {"pcx", " -type TrueColor", true},
                 {"tiff", "", true},
                 {"tga", "", false}};
  // Pixel (2, 1) differs from the rest; 3 x 2 pixels.
  const std::string draw = "-size 3x2 xc:'rgb(10,20,30)' -fill 'rgb(200,100,50)' -draw 'point 2,1'";
  // The file extension picks the format on both sides: convert writes by it, and the loader gets
  // nothing but the path.
  for (const auto& format : formats) {
    SCOPED_TRACE(format.type);
    const std::string name = std::string("picture.") + format.type;
    if (!convert(draw + format.options, name))
      GTEST_SKIP() << "ImageMagick's convert is not installed";
    // The block belongs to no document, so loading into it is tested apart from the undo steps;
    // the single step expected further down comes from the adding alone.
    krb::HeaderBitmap block;
    action::load_bitmap_file(block, file(name));
    ASSERT_EQ(block.bitmap().width, 3u);
    ASSERT_EQ(block.bitmap().height, 2u);
    // For the inexact formats the size is all that can be compared.
    if (!format.exact) continue;
    // The sixth pixel is column 2 of row 1.
    EXPECT_EQ(block.bitmap().pixels[5].value(), (200u << 16) | (100u << 8) | 50u);
    EXPECT_EQ(block.bitmap().get_pixel(0, 0).value(), (10u << 16) | (20u << 8) | 30u);
  }

  // Adding one: 20 x 20 mm centred on the point, one step, the picture's pixels.
  ui.answer_paths({file("picture.png")});
  action::add_header_bitmap(header(), {50, 30});
  expect_one_step(L"adding block");
  const auto& added = child<krb::HeaderBitmap>(header(), 3);
  // Half of 20 mm taken from (50, 30) gives the corner (40, 20); the 3 x 2 pixels of the picture
  // have no part in the size.
  EXPECT_EQ(
      (std::vector<double>{added.bounds().x, added.bounds().y, added.bounds().w, added.bounds().h}),
      (std::vector<double>{40, 20, 20, 20}));
  EXPECT_EQ(added.bitmap().width, 3u);
  EXPECT_EQ(ui.shown()[0].kind, "files");
  // The pattern lists both cases of each letter, so that TGA files are offered whatever the case
  // of their extension. Lower() turns both [tT] and [Tt] into [tt], which makes the check
  // independent of their order.
  EXPECT_NE(ui.shown()[0].wildcard.Lower().Find("*.[tt][gg][aa]"), wxNOT_FOUND)
      << ui.shown()[0].wildcard;
  action::undo();
  EXPECT_EQ(header().count(), 3u);
}

TEST_F(HeaderCommandsTest, TransparentPixelsLieOnWhiteAndExportReadsBack)
{
  open(sample());
  wxImage image(3, 1);
  image.SetRGB(0, 0, 255, 0, 0);
  image.SetRGB(1, 0, 0, 0, 255);
  image.SetRGB(2, 0, 0, 0, 0);
  // Creates the alpha channel; the calls that set the alpha of single pixels need it to exist.
  image.SetAlpha();
  image.SetAlpha(0, 0, 0);
  image.SetAlpha(1, 0, 255);
  image.SetAlpha(2, 0, 128);
  ASSERT_TRUE(image.SaveFile(file("clear.png"), wxBITMAP_TYPE_PNG));

  // Appended directly and not through a command, so this block adds no undo step and the import
  // below is the first one.
  krb::HeaderBitmap& block =
      static_cast<krb::HeaderBitmap&>(header().append(std::make_unique<krb::HeaderBitmap>()));
  block.set_bounds({10, 10, 30, 15});
  ui.answer_paths({file("clear.png")});
  action::import_header_bitmap(block);
  expect_one_step(L"importing");
  // The paper shows through: transparent red is white, half-transparent black is grey.
  EXPECT_EQ(block.bitmap().get_pixel(0, 0).value(), 0xFFFFFFu);
  EXPECT_EQ(block.bitmap().get_pixel(1, 0).value(), 0x0000FFu);
  // Black with alpha 128 over white leaves 255 * (255 - 128) / 255 = 127 in each channel, which is
  // 0x7F.
  EXPECT_EQ(block.bitmap().get_pixel(2, 0).value(), 0x7F7F7Fu);
  EXPECT_DOUBLE_EQ(block.bounds().w, 30) << "the bounds stay";

  ui.answer_paths({file("again.png")});
  action::export_header_bitmap(block);
  krb::HeaderBitmap back;
  action::load_bitmap_file(back, file("again.png"));
  EXPECT_EQ(back.bitmap().width, 3u);
  // The transparency was already blended into the stored pixels on import, so the exported file
  // must give back exactly these colours.
  EXPECT_EQ(back.bitmap().pixels, block.bitmap().pixels);
  EXPECT_EQ(action::undo_count(), 1u) << "exporting records nothing";

  // A GIF's transparent colour shows the paper too.
  if (!convert("-size 2x1 xc:'rgb(255,0,0)' -fill 'rgb(0,0,255)' -draw 'point 1,0' "
               "-transparent 'rgb(255,0,0)'",
               "clear.gif"))
    GTEST_SKIP() << "ImageMagick's convert is not installed";
  krb::HeaderBitmap gif;
  action::load_bitmap_file(gif, file("clear.gif"));
  // Red is the file's transparent colour, so it turns white like the paper, while the blue pixel
  // beside it keeps its colour.
  EXPECT_EQ(gif.bitmap().get_pixel(0, 0).value(), 0xFFFFFFu);
  EXPECT_EQ(gif.bitmap().get_pixel(1, 0).value(), 0x0000FFu);
}

TEST_F(HeaderCommandsTest, BadPicturesAreRefusedBeforeAnyStep)
{
  open(sample());
  {
    // The inner block closes the stream, so the text is on disk before the commands read the file.
    std::ofstream out(wxString(file("broken.png")).utf8_string());
    out << "not a picture";
  }
  // A fourth block, put in without a command. The count of 4 further down therefore shows that the
  // failed adding left nothing behind.
  krb::HeaderBitmap& block =
      static_cast<krb::HeaderBitmap&>(header().append(std::make_unique<krb::HeaderBitmap>()));
  // A copy, not a reference: it must keep the old pixels to show that a failed import leaves the
  // picture as it was.
  const auto before = block.bitmap().pixels;
  ui.answer_paths({file("broken.png")});
  // guarded gives false when the command fails, and the failure ends up among the shown errors
  // that are checked at the end.
  EXPECT_FALSE(guarded([&] { action::import_header_bitmap(block); }));
  ui.answer_paths({file("broken.png")});
  EXPECT_FALSE(guarded([&] { action::add_header_bitmap(header(), {0, 0}); }));
  expect_no_step();
  EXPECT_EQ(header().count(), 4u);
  EXPECT_EQ(block.bitmap().pixels, before);

  // An empty picture and a file that cannot be written are reported.
  krb::HeaderBitmap empty;
  empty.set_bitmap(gx::Bitmap());
  EXPECT_FALSE(guarded([&] { action::save_bitmap_file(empty, file("empty.png")); }));
  EXPECT_FALSE(guarded([&] { action::save_bitmap_file(block, file("no/such/folder/p.png")); }));
  EXPECT_FALSE(guarded([&] { action::save_bitmap_file(block, file("picture.xyz")); }));
  const auto shown = errors();
  // Two refused readings and three refused savings, in the order of the calls, so index 2 is the
  // message about the empty picture.
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_TRUE(shown[0].Contains("broken.png")) << shown[0];
  EXPECT_EQ(shown[2], "The picture is empty");
}

TEST_F(HeaderCommandsTest, AHeaderBlockSavedAloneSitsAtTheOrigin)
{
  open(sample());
  krb::HeaderTable& block = table();
  // The widths add up to 10 + 20 = 30 and the heights to 3 * 4 = 12, the same size as the bounds
  // set below, so layout and bounds agree.
  block.widths().sizes = {10, 20};
  block.heights().sizes = {4, 4, 4};
  block.update();
  block.set_bounds({80, 40, 30, 12});
  action::save_header_block_to(block, file("table.krx"));
  // The saved copy lies at the origin, yet the block in the open document must keep its own place.
  EXPECT_DOUBLE_EQ(block.bounds().x, 80);

  const krb::Document saved(file("table.krx"), true);
  ASSERT_EQ(saved.count(), 1u);
  const auto& header = dynamic_cast<const krb::Header&>(saved[0]);
  // The new header is made just large enough for the block: its least size is the block's 30 x 12
  // mm.
  EXPECT_EQ(header.min_size().x, 30);
  EXPECT_EQ(header.min_size().y, 12);
  ASSERT_EQ(header.count(), 1u);
  const auto& copy = dynamic_cast<const krb::HeaderTable&>(header[0]);
  EXPECT_EQ(
      (std::vector<double>{copy.bounds().x, copy.bounds().y, copy.bounds().w, copy.bounds().h}),
      (std::vector<double>{0, 0, 30, 12}));
  EXPECT_EQ(texts_of(copy.table()), texts_of(block.table()));
  expect_no_step();
}

TEST_F(HeaderCommandsTest, ImportingAHeaderReplacesEveryBlock)
{
  {
    krb::Document other;
    auto& header = static_cast<krb::Header&>(other.append(std::make_unique<krb::Header>()));
    header.set_min_size({70, 35});
    auto& table =
        static_cast<krb::HeaderTable&>(header.append(std::make_unique<krb::HeaderTable>()));
    table.table() = table_of({{L"x", L"y"}});
    auto& text = static_cast<krb::HeaderText&>(header.append(std::make_unique<krb::HeaderText>()));
    text.set_text(L"Imported");
    other.update();
    other.save_krx(file("other.krx"));
  }
  open(sample());
  // The whole document in its saved form. Comparing it after Undo also catches changes that the
  // checks on single blocks would miss.
  const auto before = krx_form(document());
  ui.answer_paths({file("other.krx")});
  action::import_header(header());
  expect_one_step(L"importing");
  ASSERT_EQ(header().count(), 2u);
  EXPECT_EQ(header().min_size().x, 70);
  EXPECT_EQ(header().min_size().y, 35);
  // The file was saved with one row of x and y, so the missing rows are an effect of the import
  // and not of the source.
  EXPECT_EQ(child<krb::HeaderTable>(header(), 0).table().row_count(), 0u)
      << "tables come without their rows";
  EXPECT_EQ(child<krb::HeaderText>(header(), 1).text(), L"Imported");
  action::undo();
  EXPECT_EQ(krx_form(document()), before);

  // A document that cannot be read: the reader's error, no step.
  {
    std::ofstream out(wxString(file("broken.krx")).utf8_string());
    out << "no zip";
  }
  ui.answer_paths({file("broken.krx")});
  EXPECT_FALSE(guarded([&] { action::import_header(header()); }));
  EXPECT_EQ(errors().size(), 1u);
  // The successful import was undone above, so 0 shows that the failed one recorded nothing, and
  // the sample's three blocks are still there.
  EXPECT_EQ(action::undo_count(), 0u);
  EXPECT_EQ(header().count(), 3u);
}

// The turn swaps columns and rows and keeps their order: the cell at column c, row r goes to
// column r, row c. Three rows of two become two rows of three, and a second turn gives the first
// table back.
TEST(HeaderTableRotation, TurnsByAQuarter)
{
  const krb::Table table = table_of({{L"a", L"b"}, {L"c", L"d"}, {L"e", L"f"}});
  const krb::Table turned = action::rotated(table);
  EXPECT_EQ(texts_of(turned),
            (std::vector<std::vector<std::wstring>>{{L"a", L"c", L"e"}, {L"b", L"d", L"f"}}));
  EXPECT_EQ(texts_of(action::rotated(turned)), texts_of(table));

  krb::Table columns_only;
  // Columns come first in resize, so these are three rows without a cell. Turned, they are no rows
  // and three columns: the column count has to survive although no row is there to hold it.
  columns_only.resize(0, 3);
  EXPECT_EQ(action::rotated(columns_only).row_count(), 0u);
  EXPECT_EQ(action::rotated(columns_only).col_count(), 3u);

  krb::Table ragged = table;
  // Row 1 now has one cell where the others have two. The turn must throw instead of reading past
  // the end of that row.
  ragged.rows[1].pop_back();
  EXPECT_THROW(action::rotated(ragged), std::out_of_range);
}

// The commands that ask nothing or one question: an applied answer records one step and one
// event and Undo gives the krx form back; a cancelled or unchanged one records nothing.
TEST_F(HeaderCommandsTest, SimpleCommands)
{
  using Answer = std::function<void(gui_test::ScriptedUiService&)>;
  // The answers are kept as functions and not given at once, because each case has to set its own
  // up on the UI service just before its command runs.
  const Answer none = [](gui_test::ScriptedUiService&) {};
  const auto code = [](int id) { return [id](gui_test::ScriptedUiService& ui) { ui.answer(id); }; };
  // The texts are captured as pointers, which is enough for string literals. ChangeValue fills a
  // field without sending the event that typing would send.
  const auto size = [](const char* w, const char* h) {
    return [w, h](gui_test::ScriptedUiService& ui) {
      ui.answer([w, h](wxDialog& dialog) {
        auto& size = dynamic_cast<dialog::SizeDlg&>(dialog);
        size.width_ctrl()->ChangeValue(w);
        size.height_ctrl()->ChangeValue(h);
        return int(wxID_OK);
      });
    };
  };
  struct Case {
    const char* what;
    Answer answer;
    std::function<void(HeaderCommandsTest&)> run;
    const wchar_t* step;  // null: nothing recorded
    std::function<void(HeaderCommandsTest&)> check;
  };
  // Cases with a step name also need a check, since the loop calls it without testing for null.
  // The size of 0 by -5 shows that the command stores what was typed, zero and negative numbers
  // included.
  const Case cases[] = {
      {"rotate header table", none, [](auto& t) { action::rotate_header_table(t.table()); },
       L"rotation",
       [](auto& t) {
         EXPECT_EQ(texts_of(t.table().table()), (std::vector<std::vector<std::wstring>>{
                                                    {L"a", L"c", L"e"}, {L"b", L"d", L"f"}}));
       }},
      {"icon border", none, [](auto& t) { action::toggle_icon_border(t.legend()); },
       L"changing border", [](auto& t) { EXPECT_FALSE(t.legend().border_icon()); }},
      {"wrap", none, [](auto& t) { action::set_text_wrap(t.track(), true); }, L"changing text wrap",
       [](auto& t) { EXPECT_TRUE(t.track().wrap()); }},
      {"legend icon size", size("0", "-5"),
       [](auto& t) { action::set_legend_icon_size(t.legend()); }, L"changing icon size",
       [](auto& t) {
         EXPECT_EQ(t.legend().icon_size().x, 0);
         EXPECT_EQ(t.legend().icon_size().y, -5);
       }},
      {"legend icon size cancelled", code(wxID_CANCEL),
       [](auto& t) { action::set_legend_icon_size(t.legend()); }, nullptr, nullptr},
      // Whole points confirmed unchanged: the same font.
      {"caption font unchanged", code(wxID_OK),
       [](auto& t) { EXPECT_FALSE(action::set_caption_font(t.legend())); }, nullptr, nullptr},
      {"group font of 10.5 points", code(wxID_OK),
       [](auto& t) { EXPECT_TRUE(action::set_group_font(t.legend())); }, L"changing font",
       [](auto& t) { EXPECT_EQ(t.legend().group_font().size, 10); }},
      {"header text cancelled", code(wxID_CANCEL),
       [](auto& t) { EXPECT_FALSE(action::edit_header_text(t.text())); }, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new document, so that no earlier command can affect its undo count or its
    // saved form.
    open(sample());
    const auto before = krx_form(document());
    c.answer(ui);
    c.run(*this);
    if (c.step) {
      expect_one_step(c.step);
      c.check(*this);
      action::undo();
    } else {
      expect_no_step();
    }
    // Reached on both paths: after Undo for a recorded step, and directly for a case that must not
    // have changed anything.
    EXPECT_EQ(krx_form(this->document()), before);
    // Closes the page of this case, so the next one opens its document without the old page beside
    // it.
    frame->center->DeletePage(frame->center->GetSelection());
  }
}

TEST_F(HeaderCommandsTest, EditingATextOpensOnItsFields)
{
  open(sample());
  // The field gets a value before the editor opens. That lets the test tell the stored text from
  // the shown one: the editor must offer %well% and not 12.
  document().values().set_value(L"well", L"12");
  document().update();
  std::wstring shown;
  ui.answer([&](wxDialog& dialog) {
    auto& editor = dynamic_cast<dialog::FormatedTextDlg&>(dialog);
    // Read before set_text replaces it, as this is the text the dialog opened with.
    shown = editor.text().text;
    editor.set_text(L"Well %well% deep", gx::Font());
    return int(wxID_OK);
  });
  EXPECT_TRUE(action::edit_header_text(text()));
  EXPECT_EQ(shown, L"Well %well%");
  expect_one_step(L"changing text");
  EXPECT_EQ(text().text(), L"Well %well% deep");
  // The edited text went through the layout again, which put the value 12 in place of the field.
  EXPECT_EQ(text().formated().plain_text(), L"Well 12 deep");
}

TEST_F(HeaderCommandsTest, ATableImportedFromADocumentTakesItsSizesAndFont)
{
  {
    krb::Document other;
    auto& header = static_cast<krb::Header&>(other.append(std::make_unique<krb::Header>()));
    auto& table =
        static_cast<krb::HeaderTable&>(header.append(std::make_unique<krb::HeaderTable>()));
    table.table() = table_of({{L"1", L"2", L"3"}});
    // Unequal widths, so that sizes really taken from the file can be told from equal default
    // ones.
    table.widths().sizes = {5, 6, 7};
    gx::Font font;
    font.name = L"Courier";
    table.set_font(font);
    other.update();
    other.save_krx(file("tables.krx"));
  }
  open(sample());
  // Only the corner matters here: the import replaces texts, widths and font, but the table must
  // stay at x = 3.
  table().set_bounds({3, 4, 0, 0});
  ui.answer_paths({file("tables.krx")});
  action::import_header_table_data(table());
  expect_one_step(L"importing");
  EXPECT_EQ(texts_of(table().table()),
            (std::vector<std::vector<std::wstring>>{{L"1", L"2", L"3"}}));
  EXPECT_EQ(table().widths().sizes, (std::vector<double>{5, 6, 7}));
  EXPECT_EQ(table().font().name, L"Courier");
  EXPECT_DOUBLE_EQ(table().bounds().x, 3);

  // A file of no accepted type is refused.
  ui.answer_paths({file("table.foo")});
  // No such file was written. The test asks for one reported error, and the undo count stays at
  // the one step of the import before it.
  EXPECT_FALSE(guarded([&] { action::import_header_table_data(table()); }));
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_EQ(action::undo_count(), 1u);
}

}  // namespace

namespace {

TEST_F(HeaderCommandsTest, TablesExportAsTextOrAsADocument)
{
  open(sample());
  // The extension is not the usual one, and the file must still appear under exactly this name;
  // the copy below fails if the command changed it.
  ui.answer_paths({file("table.krd")});
  action::export_header_table_data(table());
  // A krx document under the typed name.
  std::filesystem::copy_file(file("table.krd"), file("table-copy.krx"));
  const krb::Document saved(file("table-copy.krx"), true);
  ASSERT_EQ(saved.count(), 1u);
  // The document written holds a single header, with the table as its first block.
  EXPECT_EQ(texts_of(dynamic_cast<const krb::HeaderTable&>(saved[0][0]).table()),
            texts_of(table().table()));

  ui.answer_paths({file("table.csv")});
  action::export_header_table_data(table());
  std::ifstream csv(wxString(file("table.csv")).utf8_string());
  std::string first;
  std::getline(csv, first);
  // The first line is the first row, its cells separated by a semicolon and written without
  // quotes.
  EXPECT_EQ(first, "a;b");
  // Covers both exports: writing a file leaves the document and its undo history alone.
  expect_no_step();
}

}  // namespace
