#include <krb/fmt/txt/import.h>

#include <cmath>
#include <exception>
#include <memory>

#include <gx/floating/ranges.h>
#include <io/encoding.h>
#include <io/error.h>
#include <io/str.h>
#include <io/translator.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_table.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

namespace krb::fmt::txt {

namespace {

using gx::floating::Ranges;

double number(const ColorCell& cell)
{
  return cell.to_real(gx::NaN);
}

// Names the row that failed; the cause keeps its own words (io errors carry them wide,
// other exceptions as UTF-8).
io::Error row_error(std::size_t row, const std::exception& cause)
{
  const auto* io_error = dynamic_cast<const io::Error*>(&cause);
  const std::wstring message =
      io_error ? io_error->message() : io::Encoding::utf8_to_wide(cause.what());
  return io::Error(io::Str::format(io::Translator::tr("Error in row %d"), row + 1) + L"\n\n" +
                   message);
}

// Inserts the rows that carry a depth into chain, making each payload with make(row).
template <class Make>
void fill_chain(const Table& table, unsigned from, unsigned to, Ranges& chain, Make make)
{
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    try {
      const auto& row = table.rows[i];
      const double b = number(row.at(to));
      const double a = number(row.at(from));
      if (std::isnan(a) && std::isnan(b)) continue;
      std::unique_ptr<gx::floating::RangeData> data(make(row));
      chain.insert(gx::Range(a, b), gx::Range::EMPTY, data.get());
      data.release();
    } catch (const std::exception& e) {
      throw row_error(i, e);
    }
  }
}

void check_not_empty(const Table& table)
{
  if (table.col_count() == 0 && table.rows.empty())
    throw io::Error(io::Translator::tr("Table is empty"));
}

// Gives every range of track lying within data's range the rocks of data.
void merge_rock(Ranges& track, const gx::floating::Range& source, const RockRange& data)
{
  for (auto it = gx::floating::Iterator<gx::floating::Range>(track.first_range()); it; ++it) {
    if (it->min() < source.min()) continue;
    if (it->max() > source.max()) break;
    if (auto* rock = dynamic_cast<RockRange*>(it->data()))
      rock->layers().append(data.layers());
    else
      it->set(data.clone());
  }
}

}  // namespace

Import::Import(const std::wstring& text)
    : m_table(ColorCell(std::wstring(), gx::Color(0), gx::Color::WHITE))
{
  m_table.from_str(text);
}

void Import::to_body_table(BodyTable& track) const
{
  const int from = track.column_range().min;
  const int to = track.column_range().max;
  if (from < 0 || to < 0 || from == to)
    throw io::Error(io::Translator::tr("Table configuration is invalid"));
  if (m_table.col_count() <= static_cast<unsigned>(from)) throw io::ExpectedColumns(from + 1);
  if (m_table.col_count() <= static_cast<unsigned>(to)) throw io::ExpectedColumns(to + 1);
  Ranges chain;
  fill_chain(m_table, static_cast<unsigned>(from), static_cast<unsigned>(to), chain,
             [](const std::vector<ColorCell>& row) { return new TableRowRange(row); });
  track.ranges().assign(chain);
  track.update();
  track.distribute();
}

void Import::to_body_edges(BodyRanges& track) const
{
  check_not_empty(m_table);
  Ranges& chain = track.ranges();
  for (const auto& row : m_table.rows) {
    const double depth = number(row.at(0));
    // An edge already there is kept, so a table repeating a depth imports whole.
    if (std::isnan(depth) || chain.find_edge_value(depth, gx::LengthTolerance)) continue;
    chain.insert(depth, nullptr);
  }
}

void Import::to_body_rock(BodyRock& track, bool merge) const
{
  check_not_empty(m_table);
  if (m_table.col_count() == 1) {
    to_body_edges(track);
    return;
  }
  const rock::Rock* catalogue = track.rock();
  Ranges chain;
  fill_chain(m_table, 0, 1, chain,
             [&](const std::vector<ColorCell>& row) { return create_rock_range(catalogue, row); });
  Ranges& target = track.ranges();
  if (!merge) {
    target.assign(chain);
  } else {
    for (auto* edge = chain.first_edge(); edge; edge = edge->next_edge())
      if (!target.find_edge_value(edge->value(), 0.01)) target.insert(edge->value(), nullptr);
    for (auto it = gx::floating::Iterator<gx::floating::Range>(chain.first_range()); it; ++it)
      if (const auto* data = dynamic_cast<const RockRange*>(it->data()))
        merge_rock(target, *it, *data);
  }
  track.distribute();
}

RockRange* Import::create_rock_range(const rock::Rock* catalogue,
                                     const std::vector<ColorCell>& row) const
{
  std::unique_ptr<RockRange> range;
  for (unsigned c = 2; c < m_table.col_count(); ++c) {
    std::wstring text = row.at(c).text;
    if (text.empty()) continue;
    if (catalogue && !catalogue->find_glyph(text))
      if (const auto* glyph = catalogue->find_code(text)) text = glyph->name();
    if (text.empty()) continue;
    if (!range) range = std::make_unique<RockRange>();
    if (range->layers().find(text) == range->layers().end())
      range->layers().append(rock::Layer(text));
  }
  return range.release();
}

}  // namespace krb::fmt::txt
