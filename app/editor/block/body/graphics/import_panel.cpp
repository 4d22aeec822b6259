/*
 * Reads a table with one shape in a row, marks the cells that cannot be used and rebuilds the
 * track's shapes from the rest. set_table fills the grid and ends in validate, which sets m_valid;
 * import_table later reads the same grid again and hands the values to the krb::BodyGraphics. The
 * grid holds the data between the two steps, so import_table relies on a set_table that left
 * m_valid true. shape_kind serves both steps, so a row is imported as the kind it was checked as.
 */
#include "editor/block/body/graphics/import_panel.h"

#include <cmath>
#include <iterator>

#include <wx/intl.h>
#include <wx/sizer.h>

#include <gx/core/geometry.h>
#include <gx/core/style.h>
#include <io/str.h>
#include <krb/block/body_graphics.h>

#include "ctrl/grid/grid.h"
#include "dialog/form.h"
#include "dialog/table/utils.h"

namespace editor::block::body::graphics {

using dialog::Border;
using dialog::table::make_preview_grid;
using dialog::table::size_columns;

namespace {

// Kind, x1, y1, x2 (or the text size), y2 (or the text).
constexpr int ShapeColumns = 5;
constexpr int SizeColumn = 3;
constexpr int LastColumn = 4;
// The kinds' texts in the order they are compared, kind i + 1 each.
const wchar_t* const KindNames[] = {L"RECT", L"LINE", L"LINEP", L"ARROW", L"TEXT"};

}  // namespace

BodyGraphicsPanelTemplate::BodyGraphicsPanelTemplate(wxWindow* parent, const wxWindowID id,
                                                     const wxPoint& pos, const wxSize& size,
                                                     const long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
  auto* column = new wxBoxSizer(wxVERTICAL);
  m_grid = make_preview_grid(this);
  // One line of labels: these columns carry no role captions.
  m_grid->SetColLabelSize(30);
  column->Add(m_grid, 1, wxEXPAND | wxALL, Border);
  SetSizer(column);
  Layout();
  // Fit sizes the panel to what the sizer needs, whatever size was passed in.
  column->Fit(this);
}

BodyGraphicsPanel::BodyGraphicsPanel(wxWindow* parent, const int id, krb::BodyGraphics* block)
    : BodyGraphicsPanelTemplate(parent, id), m_block(block)
{
}

void BodyGraphicsPanel::set_table(const krb::Table& table)
{
  m_grid->clear();
  m_grid->set_table(table, false);
  size_columns(m_grid);
  // Comes last because it reads the cells back from the grid.
  validate();
}

int BodyGraphicsPanel::shape_kind(const int row) const
{
  if (row >= m_grid->GetNumberRows() || m_grid->GetNumberCols() == 0) return None;
  const std::wstring text = m_grid->get_text(row, 0);
  // The index plus one is the Kind value, so the names must keep the order of the enum: "line"
  // equals KindNames[1] and gives 2, which is Line.
  for (int kind = 0; kind < static_cast<int>(std::size(KindNames)); ++kind)
    if (io::Str::equal_nocase(text, KindNames[kind])) return kind + 1;
  return None;
}

void BodyGraphicsPanel::validate()
{
  // Cleared first, so that the early return below leaves the panel invalid.
  m_valid = false;
  if (m_grid->GetNumberCols() < ShapeColumns || m_grid->GetNumberRows() == 0) {
    m_grid->mark_all_invalid(_("Too few columns or no rows for shapes"));
    return;
  }
  m_valid = true;
  // Marking a cell does not end the check: the loops go on, so one pass shows the user the bad
  // cells of the whole table.
  const auto mark = [&](const int row, const int column, const wxString& reason) {
    m_grid->mark_invalid(row, column, reason);
    m_valid = false;
  };
  for (int row = 0; row < m_grid->GetNumberRows(); ++row) {
    const int kind = shape_kind(row);
    if (kind == None) mark(row, 0, _("Not a shape: RECT, LINE, LINEP, ARROW or TEXT"));
    // Coordinates must be finite: an infinite point would make the track's bounds unusable.
    for (int column = 1; column <= LastColumn; ++column) {
      // The last cell of a TEXT row holds its words. A row of unknown kind gets no such exception
      // and has all four cells checked as numbers.
      if (column == LastColumn && kind == Text) continue;
      if (!std::isfinite(m_grid->get_double(row, column))) mark(row, column, _("Not a number"));
    }
    if (kind == Text) {
      const double size = m_grid->get_double(row, SizeColumn);
      // A size that is not finite was marked above and keeps that reason. Of the finite sizes 0
      // and 1000.5 are marked, while 1000 passes.
      if (std::isfinite(size) && (size <= 0 || size > MaxTextSize))
        mark(row, SizeColumn, _("The text size is out of range"));
    }
  }
}

void BodyGraphicsPanel::import_table()
{
  // Precondition: the last validate found nothing to mark. The loop below reads the cells without
  // checking them again.
  wxASSERT_MSG(m_valid, "m_valid");
  gx::shape2::Group& shapes = m_block->shapes();
  shapes = gx::shape2::Group();
  shapes.calc_bounds();
  for (int row = 0; row < m_grid->GetNumberRows(); ++row) {
    const gx::Point2 a{m_grid->get_double(row, 1), m_grid->get_double(row, 2)};
    // The x of the second point, or the text size in a TEXT row.
    const double third = m_grid->get_double(row, 3);
    switch (shape_kind(row)) {
      case Rect: {
        // Two corners become a corner and an extent: 10, 100, 30, 105 gives x 10, y 100, width 20
        // and height 5.
        const double y2 = m_grid->get_double(row, 4);
        // No reordering: a second point left of or above the first gives a negative extent.
        m_block->add_rect(gx::Rect{a.x, a.y, third - a.x, y2 - a.y});
        break;
      }
      case Line:
        m_block->add_line(a, gx::Point2{third, m_grid->get_double(row, 4)}, gx::Pen::Solid);
        break;
      case LineP:
        m_block->add_line(a, gx::Point2{third, m_grid->get_double(row, 4)}, gx::Pen::Dash);
        break;
      case Arrow:
        m_block->add_arrow(a, gx::Point2{third, m_grid->get_double(row, 4)});
        break;
      case Text:
        m_block->add_text(a, third, m_grid->get_text(row, 4));
        break;
      default:
        break;
    }
  }
}

}  // namespace editor::block::body::graphics
