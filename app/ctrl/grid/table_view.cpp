/*
 * Resolves each grid cell in layers: a text written through the grid first, then the set of
 * blanked cells, then the source table through the row and column index vectors. Inserting or
 * deleting lines changes those vectors and moves the written and blank keys along with their
 * cells, while the table itself is left as it is. Each such change ends with a message to the
 * attached grid. Text colours also come from the table and become stored attributes on first
 * request.
 */
#include "ctrl/grid/table_view.h"

#include <algorithm>

#include "wx_colour.h"

namespace ctrl {

TableView::TableView(const krb::Table* table, std::vector<unsigned> rows, std::vector<int> columns)
    : m_table(table), m_rows(std::move(rows)), m_columns(std::move(columns))
{
  // Without a provider the base class drops an attribute handed to SetAttr, and GetAttr below
  // stores colours that way.
  SetAttrProvider(new wxGridCellAttrProvider);
}

TableView::TableView(krb::Table table, std::vector<unsigned> rows, std::vector<int> columns)
    : TableView(nullptr, std::move(rows), std::move(columns))
{
  // The delegated constructor gets null because the table reaches its final place on the heap only
  // here; m_table then points at the owned object.
  m_owned = std::make_unique<const krb::Table>(std::move(table));
  m_table = m_owned.get();
}

const krb::ColorCell* TableView::source_cell(const int row, const int col) const
{
  if (!m_table || row < 0 || col < 0 || std::size_t(row) >= m_rows.size() ||
      std::size_t(col) >= m_columns.size())
    return nullptr;
  if (!m_blanks.empty() && m_blanks.count(key(row, col))) return nullptr;
  const unsigned r = m_rows[std::size_t(row)];
  const int c = m_columns[std::size_t(col)];
  // An entry may name no line or one outside the table; a negative column turns into a huge
  // unsigned value and fails the last test.
  if (r == NoRow || c == NoColumn || r >= m_table->row_count() ||
      unsigned(c) >= m_table->col_count())
    return nullptr;
  return &m_table->cell(unsigned(c), r);
}

wxString TableView::GetValue(const int row, const int col)
{
  const std::wstring_view shown = text(row, col);
  return wxString(shown.data(), shown.size());
}

std::wstring_view TableView::text(const int row, const int col) const
{
  // A written text wins over both the table and a blank mark. The returned view points into the
  // stored string, so no copy is made.
  if (!m_edits.empty()) {
    const auto edit = m_edits.find(key(row, col));
    if (edit != m_edits.end()) return {edit->second.wc_str(), edit->second.length()};
  }
  const krb::ColorCell* cell = source_cell(row, col);
  if (!cell) return {};
  // Checks and imports read every cell of large previews: one buffer serves them all.
  m_text.clear();
  cell->text.append_to(m_text);
  return m_text;
}

void TableView::SetValue(const int row, const int col, const wxString& value)
{
  if (row < 0 || col < 0 || row >= GetNumberRows() || col >= GetNumberCols()) return;
  // An empty value is stored as an entry too, so clearing a cell hides the table's text instead of
  // showing it again.
  m_edits[key(row, col)] = value;
}

void TableView::blank(const int row, const int col)
{
  m_blanks.insert(key(row, col));
}

void TableView::Clear()
{
  // The index vectors stay, so the grid keeps its size while source_cell finds null for each cell
  // and the texts read empty.
  m_table = nullptr;
  m_edits.clear();
  m_blanks.clear();
}

namespace {

std::uint64_t key_of(const std::pair<const std::uint64_t, wxString>& cell)
{
  return cell.first;
}
std::uint64_t key_of(const std::uint64_t cell)
{
  return cell;
}
std::pair<const std::uint64_t, wxString> with_key(std::pair<const std::uint64_t, wxString>& cell,
                                                  const std::uint64_t key)
{
  // Keys inside a map are const, so the entry is built anew; moving the text out leaves the old
  // map fit only to be replaced.
  return {key, std::move(cell.second)};
}
std::uint64_t with_key(const std::uint64_t /*cell*/, const std::uint64_t key)
{
  return key;
}

// The keyed cells with those at or after pos (a row when rows, else a column) moved by delta;
// with a negative delta the cells of the removed lines go.
template <typename Cells>
Cells shifted(Cells& cells, const bool rows, const std::size_t pos, const std::ptrdiff_t delta)
{
  // A fresh container is filled because keys changed in place could collide with entries not yet
  // moved.
  Cells moved;
  for (auto& cell : cells) {
    const std::uint64_t k = key_of(cell);
    const int r = int(k >> 32);
    const int c = int(k & 0xffffffffu);
    const std::size_t line = std::size_t(rows ? r : c);
    // Deleting 2 rows at 3 (delta -2) drops the cells of rows 3 and 4, sends row 5 to 3 and leaves
    // row 2 alone.
    if (delta < 0 && line >= pos && line < pos + std::size_t(-delta)) continue;
    const int to = int(line >= pos ? std::ptrdiff_t(line) + delta : std::ptrdiff_t(line));
    moved.insert(with_key(cell, TableView::key(rows ? to : r, rows ? c : to)));
  }
  return moved;
}

}  // namespace

void TableView::shift(const bool rows, const std::size_t pos, const std::ptrdiff_t delta)
{
  m_edits = shifted(m_edits, rows, pos, delta);
  m_blanks = shifted(m_blanks, rows, pos, delta);
}

void TableView::notify(const int id, const int pos, const int count)
{
  if (!GetView()) return;
  wxGridTableMessage message(this, id, pos, count);
  GetView()->ProcessTableMessage(message);
}

bool TableView::AppendRows(const size_t count)
{
  m_rows.insert(m_rows.end(), count, NoRow);
  notify(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, int(count), 0);
  return true;
}

bool TableView::InsertRows(const size_t pos, const size_t count)
{
  if (pos > m_rows.size()) return false;
  shift(true, pos, std::ptrdiff_t(count));
  m_rows.insert(m_rows.begin() + std::ptrdiff_t(pos), count, NoRow);
  notify(wxGRIDTABLE_NOTIFY_ROWS_INSERTED, int(pos), int(count));
  return true;
}

bool TableView::DeleteRows(const size_t pos, const size_t count)
{
  if (pos >= m_rows.size()) return false;
  // The count is cut to the rows that exist: with 10 rows, pos 8 and count 5 remove 2. Keys,
  // vector and message all have to use this n.
  const size_t n = std::min(count, m_rows.size() - pos);
  shift(true, pos, -std::ptrdiff_t(n));
  m_rows.erase(m_rows.begin() + std::ptrdiff_t(pos), m_rows.begin() + std::ptrdiff_t(pos + n));
  notify(wxGRIDTABLE_NOTIFY_ROWS_DELETED, int(pos), int(n));
  return true;
}

bool TableView::AppendCols(const size_t count)
{
  m_columns.insert(m_columns.end(), count, NoColumn);
  notify(wxGRIDTABLE_NOTIFY_COLS_APPENDED, int(count), 0);
  return true;
}

bool TableView::InsertCols(const size_t pos, const size_t count)
{
  if (pos > m_columns.size()) return false;
  shift(false, pos, std::ptrdiff_t(count));
  m_columns.insert(m_columns.begin() + std::ptrdiff_t(pos), count, NoColumn);
  if (m_labels.size() > pos)
    m_labels.insert(m_labels.begin() + std::ptrdiff_t(pos), count, wxString());
  notify(wxGRIDTABLE_NOTIFY_COLS_INSERTED, int(pos), int(count));
  return true;
}

bool TableView::DeleteCols(const size_t pos, const size_t count)
{
  if (pos >= m_columns.size()) return false;
  const size_t n = std::min(count, m_columns.size() - pos);
  shift(false, pos, -std::ptrdiff_t(n));
  m_columns.erase(m_columns.begin() + std::ptrdiff_t(pos),
                  m_columns.begin() + std::ptrdiff_t(pos + n));
  // Labels can be fewer than columns: with 4 labels and 10 columns, deleting 5 columns at 2 erases
  // just labels 2 and 3.
  if (m_labels.size() > pos)
    m_labels.erase(m_labels.begin() + std::ptrdiff_t(pos),
                   m_labels.begin() + std::ptrdiff_t(std::min(m_labels.size(), pos + n)));
  notify(wxGRIDTABLE_NOTIFY_COLS_DELETED, int(pos), int(n));
  return true;
}

wxString TableView::GetColLabelValue(const int col)
{
  if (col >= 0 && std::size_t(col) < m_labels.size() && !m_labels[std::size_t(col)].empty())
    return m_labels[std::size_t(col)];
  return wxGridTableBase::GetColLabelValue(col);
}

void TableView::SetColLabelValue(const int col, const wxString& label)
{
  if (col < 0 || col >= GetNumberCols()) return;
  if (m_labels.size() <= std::size_t(col)) m_labels.resize(std::size_t(col) + 1);
  m_labels[std::size_t(col)] = label;
}

wxGridCellAttr* TableView::GetAttr(const int row, const int col,
                                   const wxGridCellAttr::wxAttrKind kind)
{
  // The grid caches one attribute for both kinds and writes marks into it, so a cell of the
  // table's own colour gets a stored attribute when first asked for, as a copied cell would.
  if (kind == wxGridCellAttr::Any || kind == wxGridCellAttr::Cell) {
    const krb::ColorCell* cell = source_cell(row, col);
    const wxColour colour = cell ? to_wx(cell->color) : wxColour();
    if (cell && !(GetView() && colour == GetView()->GetDefaultCellTextColour())) {
      // This lookup hands out a reference that must be released. An attribute that already exists
      // wins, so a colour set on the cell isn't overwritten.
      wxGridCellAttr* own = wxGridTableBase::GetAttr(row, col, wxGridCellAttr::Cell);
      if (own) {
        own->DecRef();
      } else {
        auto* stored = new wxGridCellAttr;
        stored->SetTextColour(colour);
        // SetAttr takes over the reference from new, so no DecRef follows; the call below then
        // finds the attribute.
        SetAttr(stored, row, col);
      }
    }
  }
  return wxGridTableBase::GetAttr(row, col, kind);
}

}  // namespace ctrl
