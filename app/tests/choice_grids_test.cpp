#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "ctrl/grid/cell_workers.h"
#include "ctrl/grid/color_value_grid.h"
#include "ctrl/grid/enum_grid.h"
#include "harness/gui_test.h"
#include "list_fixture.h"

namespace {

using gui_test::GuiTest;

// Types text into the cell through the grid's own editor, as a user finishing an edit does;
// whether the grid kept it.
bool type_into(wxGrid& grid, int row, int column, const wxString& text)
{
  grid.SetGridCursor(row, column);
  grid.EnableCellEditControl();
  wxGridCellEditor* editor = grid.GetCellEditor(row, column);
  dynamic_cast<wxTextEntry&>(*editor->GetControl()).SetValue(text);
  editor->DecRef();
  grid.DisableCellEditControl();
  return grid.GetCellValue(row, column) == text;
}

// Opens the cell's drop-down list, hands it to act and ends the edit, as a user does.
void with_choice_list(wxGrid& grid, int row, int column,
                      const std::function<void(wxComboBox&)>& act)
{
  grid.SetGridCursor(row, column);
  grid.EnableCellEditControl();
  wxGridCellEditor* editor = grid.GetCellEditor(row, column);
  act(dynamic_cast<wxComboBox&>(*editor->GetControl()));
  editor->DecRef();
  grid.DisableCellEditControl();
}

void choose(wxGrid& grid, int row, int column, int index)
{
  with_choice_list(grid, row, column, [&](wxComboBox& combo) { combo.SetSelection(index); });
}

std::vector<wxString> entries(wxGrid& grid, int row, int column)
{
  std::vector<wxString> texts;
  with_choice_list(grid, row, column, [&](wxComboBox& combo) {
    for (unsigned i = 0; i < combo.GetCount(); ++i) texts.push_back(combo.GetString(i));
  });
  return texts;
}

struct ColorGridOnScreen {
  list_test::Frame frame;
  ctrl::ColorValueGrid* grid = new ctrl::ColorValueGrid(frame.get(), wxID_ANY);
};

TEST_F(GuiTest, ColorValueGridKeepsOneEntryRow)
{
  ColorGridOnScreen screen;
  ctrl::ColorValueGrid& grid = *screen.grid;
  ASSERT_EQ(grid.GetNumberRows(), 1);
  EXPECT_EQ(grid.GetCellValue(0, 0), wxS("000000"));
  EXPECT_EQ(grid.GetCellValue(0, 1), wxS("FFFFFF"));
  EXPECT_EQ(grid.get_text_color(0), gx::Color::BLACK);
  EXPECT_EQ(grid.get_background_color(0), gx::Color::WHITE);
  EXPECT_TRUE(std::isnan(grid.get_from(0)));

  // The rows change only after the grid's change event has returned.
  EXPECT_TRUE(type_into(grid, 0, 2, wxS("5")));
  EXPECT_EQ(grid.GetNumberRows(), 1);
  gui_test::process_events();
  EXPECT_EQ(grid.GetNumberRows(), 2);
  EXPECT_EQ(grid.get_from(0), 5.0);
  EXPECT_TRUE(type_into(grid, 0, 2, wxString()));
  EXPECT_EQ(grid.GetNumberRows(), 2);
  gui_test::process_events();
  EXPECT_EQ(grid.GetNumberRows(), 1);
  EXPECT_TRUE(ui.shown().empty());

  // An edit still open is taken as typed, its row added at once, and nothing follows later.
  grid.SetGridCursor(0, 4);
  grid.EnableCellEditControl();
  wxGridCellEditor* editor = grid.GetCellEditor(0, 4);
  dynamic_cast<wxTextEntry&>(*editor->GetControl()).SetValue(wxS("sand"));
  editor->DecRef();
  grid.commit_edit();
  EXPECT_FALSE(grid.IsCellEditControlEnabled());
  EXPECT_EQ(grid.get_equal(0), L"sand");
  EXPECT_EQ(grid.GetNumberRows(), 2);
  gui_test::process_events();
  EXPECT_EQ(grid.GetNumberRows(), 2);
  // An edit followed by new rows before the grid settles (a template of two rules with
  // colours only): the new rows stay.
  EXPECT_TRUE(type_into(grid, 0, 4, wxString()));
  grid.set_row_count(2);
  grid.set_text_color(0, gx::Color::RED);
  gui_test::process_events();
  EXPECT_EQ(grid.GetNumberRows(), 3);
  EXPECT_EQ(grid.get_text_color(0), gx::Color::RED);
  grid.set_row_count(0);

  grid.set_row_count(3);
  EXPECT_EQ(grid.GetNumberRows(), 4);
  EXPECT_EQ(grid.GetCellValue(2, 1), wxS("FFFFFF"));
  grid.set_row_count(0);
  EXPECT_EQ(grid.GetNumberRows(), 1);
}

TEST_F(GuiTest, ColorValueGridRefusesMixedAndNonNumericConditions)
{
  ColorGridOnScreen screen;
  ctrl::ColorValueGrid& grid = *screen.grid;
  grid.set_row_count(2);
  grid.set_equal(0, L"sand");
  grid.set_to(1, 100);
  struct Case {
    int row, column;
    const wchar_t* text;
    bool kept;
  };
  const Case cases[] = {
      {0, 2, L"5", false},     // From beside an Equal text
      {1, 4, L"clay", false},  // Equal beside a To number
      {1, 3, L"abc", false},   // no number
      {0, 2, L"", true},       // clearing From beside an Equal text
  };
  for (const Case& c : cases) {
    const wxString before = grid.GetCellValue(c.row, c.column);
    const std::size_t shown = ui.shown().size();
    EXPECT_EQ(type_into(grid, c.row, c.column, wxString(c.text)), c.kept) << c.text;
    if (c.kept) continue;
    EXPECT_EQ(grid.GetCellValue(c.row, c.column), before);
    ASSERT_EQ(ui.shown().size(), shown + 1);
    EXPECT_EQ(ui.shown().back().kind, "error");
  }
  EXPECT_EQ(ui.shown()[0].message, wxS("You already have value in this row"));
  EXPECT_EQ(ui.shown()[1].message, wxS("You already have value in this row"));
  EXPECT_NE(ui.shown()[2].message.Find(wxS("abc")), wxNOT_FOUND);
  EXPECT_EQ(grid.GetNumberRows(), 3);
}

TEST_F(GuiTest, ColorValueGridPicksColoursWithoutMovingTheCursor)
{
  ColorGridOnScreen screen;
  ctrl::ColorValueGrid& grid = *screen.grid;
  grid.SetGridCursor(0, 3);
  const auto click = [&](int column) {
    wxGridEvent event(grid.GetId(), wxEVT_GRID_CELL_LEFT_CLICK, &grid, 0, column);
    grid.GetEventHandler()->ProcessEvent(event);
    return event.GetSkipped();
  };
  ui.answer([](wxDialog& dialog) {
    dynamic_cast<wxColourDialog&>(dialog).GetColourData().SetColour(*wxRED);
    return wxID_OK;
  });
  EXPECT_FALSE(click(0));
  EXPECT_EQ(grid.GetCellValue(0, 0), wxS("FF0000"));
  ui.answer(wxID_CANCEL);
  EXPECT_FALSE(click(1));
  EXPECT_EQ(grid.GetCellValue(0, 1), wxS("FFFFFF"));
  EXPECT_EQ(grid.GetGridCursorCol(), 3);
  EXPECT_TRUE(click(2));  // other cells: the toolkit's handling
  EXPECT_FALSE(grid.choose_color_cell(0, 5));
}

TEST_F(GuiTest, ColorValueGridSharesItsWidth)
{
  ColorGridOnScreen screen;
  ctrl::ColorValueGrid& grid = *screen.grid;
  // A share of 100 pixels each, or the width of the column's title with 6 pixels either side
  // where that is more ("Background Color"); the best width holds every title and the room
  // for the scroll bar.
  const wxFont font = grid.GetLabelFont();
  std::vector<int> widths;
  int titles = 40;
  for (int i = 0; i < 5; ++i) {
    int title = 0;
    grid.GetTextExtent(grid.GetColLabelValue(i), &title, nullptr, nullptr, nullptr, &font);
    widths.push_back(std::max(100, title + 12));
    titles += title + 12;
  }
  EXPECT_GT(widths[1], 100);
  list_test::set_client_size(grid, 540, 200);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(grid.GetColSize(i), widths[i]) << i;
  list_test::set_client_size(grid, 30, 200);  // no share: the widths stay
  for (int i = 0; i < 5; ++i) EXPECT_EQ(grid.GetColSize(i), widths[i]) << i;
  EXPECT_EQ(grid.GetBestSize().x, titles);
}

// The cell drawn by its renderer, and the text drawn alone, as images.
wxImage drawn_cell(wxGrid& grid, int row, int column)
{
  wxBitmap bitmap = list_test::white_bitmap(80, 30);
  wxMemoryDC dc(bitmap);
  // Pixels are compared: no anti-aliasing.
  dc.GetGraphicsContext()->SetAntialiasMode(wxANTIALIAS_NONE);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.SetFont(grid.GetDefaultCellFont());
  wxGridCellRenderer* renderer = grid.GetCellRenderer(row, column);
  wxGridCellAttr* attr = grid.GetOrCreateCellAttr(row, column);
  renderer->Draw(grid, *attr, dc, wxRect(0, 0, 80, 30), row, column, false);
  attr->DecRef();
  renderer->DecRef();
  dc.SelectObject(wxNullBitmap);
  return bitmap.ConvertToImage();
}

wxImage drawn_text(wxGrid& grid, const wxString& text)
{
  wxBitmap bitmap = list_test::white_bitmap(80, 30);
  wxMemoryDC dc(bitmap);
  dc.GetGraphicsContext()->SetAntialiasMode(wxANTIALIAS_NONE);
  dc.SetFont(grid.GetDefaultCellFont());
  dc.DrawText(text, 0, 0);
  dc.SelectObject(wxNullBitmap);
  return bitmap.ConvertToImage();
}

bool same(const wxImage& a, const wxImage& b)
{
  return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
         std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

TEST_F(GuiTest, EnumGridStoresIndicesAndShowsTheirTexts)
{
  list_test::Frame frame;
  auto* grid = new ctrl::EnumGrid(frame.get(), wxID_ANY);
  grid->CreateGrid(0, 0);
  grid->SetSize(0, 0, 380, 300);
  grid->add_column(wxS("Curve"), {L"a", L"b"}, true);
  grid->add_column(wxS("Parameter"), {L"GR, API", L"DT"}, false);
  grid->append_row();
  grid->add_column(wxS("Late"), {L"x"}, false);

  EXPECT_EQ(entries(*grid, 0, 0), (std::vector<wxString>{"a", "b", "<None>"}));
  // A choice holding a comma stays one entry, so the later indices keep their place.
  EXPECT_EQ(entries(*grid, 0, 1), (std::vector<wxString>{"GR, API", "DT"}));
  choose(*grid, 0, 1, 1);
  EXPECT_EQ(grid->GetCellValue(0, 1), wxS("1"));
  EXPECT_TRUE(same(drawn_cell(*grid, 0, 1), drawn_text(*grid, wxS("DT"))));

  choose(*grid, 0, 0, 1);
  EXPECT_EQ(grid->GetCellValue(0, 0), wxS("1"));
  EXPECT_EQ(grid->get_index(0, 0), 1);
  EXPECT_TRUE(same(drawn_cell(*grid, 0, 0), drawn_text(*grid, wxS("b"))));
  choose(*grid, 0, 0, 2);  // "<None>"
  EXPECT_EQ(grid->GetCellValue(0, 0), wxString());
  EXPECT_EQ(grid->get_index(0, 0), -1);

  grid->set_index(0, 0, 7);
  EXPECT_EQ(grid->get_index(0, 0), 7);
  EXPECT_TRUE(same(drawn_cell(*grid, 0, 0), drawn_text(*grid, wxS("7"))));
  grid->set_index(0, 0, -3);
  EXPECT_EQ(grid->GetCellValue(0, 0), wxString());

  // The column added after the row: no choice editor there.
  wxGridCellEditor* late = grid->GetCellEditor(0, 2);
  EXPECT_EQ(dynamic_cast<ctrl::CellEnumEditor*>(late), nullptr);
  late->DecRef();
}

TEST_F(GuiTest, CellColorRendererFillsTheCellWithItsColour)
{
  ColorGridOnScreen screen;
  ctrl::ColorValueGrid& grid = *screen.grid;
  grid.set_text_color(0, gx::Color(0, 0, 255));
  grid.SetCellValue(0, 1, wxS("not a colour"));
  const wxImage blue = drawn_cell(grid, 0, 0);
  const wxImage black = drawn_cell(grid, 0, 1);
  for (const wxPoint p : {wxPoint(0, 0), wxPoint(79, 29), wxPoint(40, 15)}) {
    EXPECT_EQ(wxColour(blue.GetRed(p.x, p.y), blue.GetGreen(p.x, p.y), blue.GetBlue(p.x, p.y)),
              wxColour(0, 0, 255));
    EXPECT_EQ(wxColour(black.GetRed(p.x, p.y), black.GetGreen(p.x, p.y), black.GetBlue(p.x, p.y)),
              wxColour(0, 0, 0));
  }
}

}  // namespace
