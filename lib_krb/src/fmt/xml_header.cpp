// The XML of the header blocks: each writer adds its kind's content to the block's element,
// and each reader builds a new block of its kind, keeping the new block's value for whatever
// is missing.
#include <krb/fmt/xml.h>

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include <gx/core/xml.h>
#include <gx/fmt/png.h>
#include <io/error.h>
#include <io/str.h>
#include <io/translator.h>
#include <io/xml.h>

#include <krb/block/header.h>
#include <krb/block/header_group.h>
#include <krb/sizes.h>
#include <krb/table.h>

namespace krb::fmt {

namespace {

// The icon size of a glyph block, which the user sets, in attributes of our own: readers
// that do not know them pass them over, and files without them read as 15 x 10.
constexpr const char* IconWidth = "icon_w";
constexpr const char* IconHeight = "icon_h";
const gx::Point2 DefaultIconSize{15, 10};

// Sets "type" first and leaves the rest of the shared part to write_block. The legend writer does
// these two steps itself, because its border-icon attribute goes between them.
void start_block(pugi::xml_node node, const wchar_t* type, const Block& block)
{
  io::Xml::write_attr(node, "type", type);
  Xml::write_block(node, block);
}

// The arguments go to the block's constructor, and read_block then fills the shared part. A caller
// that passes block->font() as a default therefore passes the font the block has after both steps.
template <class T, class... Args>
std::unique_ptr<T> new_block(const pugi::xml_node& node, Args&&... args)
{
  auto block = std::make_unique<T>(std::forward<Args>(args)...);
  Xml::read_block(node, *block);
  return block;
}

void write_font(pugi::xml_node node, const char* name, const gx::Font& font)
{
  gx::Xml::write_font(node.append_child(name), font);
}

gx::Font read_font(const pugi::xml_node& node, const char* name, const gx::Font& def)
{
  return gx::Xml::read_font(node.child(name), def);
}

// A length the user can set: a finite number not below 0, else def.
double read_length(const pugi::xml_node& node, const char* name, double def)
{
  const double v = io::Xml::read_attr(node, name, def);
  // With a default of 15, a stored -3 or an infinity gives 15, while 0 stays 0.
  return std::isfinite(v) && v >= 0 ? v : def;
}

// Ends the whole reading by an exception, so a caller never gets a table cut short at the limit.
[[noreturn]] void table_too_large()
{
  throw io::Error(io::Translator::tr("Header table is too large"));
}

// The rows of "data": a cell goes to the column of its position among the row's elements,
// whatever their names, the table growing to hold it.
Table read_cells(const pugi::xml_node& data)
{
  Table table;
  for (const pugi::xml_node& r : data.children("r")) {
    // Tested before the row is added and multiplied in 64 bits, so that the product does not wrap.
    // While the table has no columns the product is 0, and the rows are first counted when a cell
    // brings a column.
    if (std::int64_t(table.row_count() + 1) * table.col_count() > Xml::MaxHeaderCells)
      table_too_large();
    table.append_row();
    std::int64_t position = 0;
    for (const pugi::xml_node& child : r.children()) {
      // Text and comments between the elements take no position. An element of another name does:
      // after "c", "x", "c" the two cells stand in columns 0 and 2, and column 1 keeps what the
      // growth put there.
      if (child.type() != pugi::node_element) continue;
      if (std::string_view(child.name()) == "c") {
        if (position >= table.col_count()) {
          // A new column lengthens all rows read so far, the current one included, so the cost is
          // columns times rows. A third cell in the fourth row asks for 3 x 4 = 12 cells.
          if (position + 1 > Xml::MaxHeaderColumns ||
              (position + 1) * table.row_count() > Xml::MaxHeaderCells)
            table_too_large();
          // The growth has to come before the assignment below, which indexes the last row at this
          // position.
          table.set_col_count(unsigned(position + 1));
        }
        table.rows.back()[std::size_t(position)] = Xml::read_cell(child);
      }
      ++position;
    }
  }
  return table;
}

}  // namespace

void Xml::write_head_text(pugi::xml_node node, const HeaderText& block)
{
  start_block(node, BlockType::HeadText, block);
  write_font(node, "font", block.font());
  io::Xml::write_text(node, "text", block.text());
}

std::unique_ptr<HeaderText> Xml::read_head_text(const pugi::xml_node& node)
{
  auto block = new_block<HeaderText>(node);
  block->set_font(read_font(node, "font", block->font()));
  block->set_text(io::Xml::read_text(node, "text"));
  return block;
}

void Xml::write_head_table(pugi::xml_node node, const HeaderTable& block)
{
  start_block(node, BlockType::HeadTable, block);
  write_font(node, "font", block.font());
  write_sizes(node.append_child("widths"), block.widths());
  write_sizes(node.append_child("heights"), block.heights());
  const Table& table = block.table();
  // Without "data" the reader leaves the new block's table as it is.
  if (table.col_count() == 0 && table.row_count() == 0) return;
  pugi::xml_node data = node.append_child("data");
  for (const auto& row : table.rows) {
    pugi::xml_node r = data.append_child("r");
    // An empty cell still gets its "c", though it may have no attributes. The reader goes by
    // position, so leaving one out would move the cells after it a column to the left.
    for (unsigned col = 0; col < table.col_count(); ++col)
      write_cell(r.append_child("c"), row[col]);
  }
}

// Without with_data the new block keeps its own table, while the font, widths and heights are
// still read.
std::unique_ptr<HeaderTable> Xml::read_head_table(const pugi::xml_node& node, bool with_data)
{
  auto block = new_block<HeaderTable>(node);
  block->set_font(read_font(node, "font", block->font()));
  if (with_data) {
    if (const pugi::xml_node data = node.child("data")) block->table() = read_cells(data);
  }
  // The table is in place before either list of sizes. The heights are assigned after the first
  // update, so whatever that call does to them is replaced by the stored ones, and the second
  // update then works with the table and both lists.
  block->widths() = read_sizes(node.child("widths"));
  block->update();
  block->heights() = read_sizes(node.child("heights"));
  block->update();
  return block;
}

// The picture is encoded as PNG in memory and stored as Base64, since XML text cannot hold raw
// bytes.
void Xml::write_head_bitmap(pugi::xml_node node, const HeaderBitmap& block)
{
  start_block(node, BlockType::HeadBitmap, block);
  std::vector<unsigned char> png;
  gx::fmt::Png::write(png, block.bitmap());
  io::Xml::write_text(node, "png", io::Str::to_base64(png));
}

std::unique_ptr<HeaderBitmap> Xml::read_head_bitmap(const pugi::xml_node& node)
{
  auto block = new_block<HeaderBitmap>(node);
  // The presence of the element decides: without it the block keeps its own bitmap, and with it
  // the text is decoded even when it is empty.
  if (node.child("png")) {
    gx::Bitmap bitmap;
    // Decoded from the XML's own text: a wide copy would take four times the Base64.
    gx::fmt::Png::read(io::Str::from_base64(std::string_view(node.child("png").text().get())),
                       bitmap);
    block->set_bitmap(std::move(bitmap));
  }
  return block;
}

void Xml::write_head_glyph(pugi::xml_node node, const HeaderGlyph& block)
{
  start_block(node, BlockType::HeadGlyph, block);
  io::Xml::write_attr(node, IconWidth, block.icon_size().x);
  io::Xml::write_attr(node, IconHeight, block.icon_size().y);
  write_font(node, "font", block.font());
}

std::unique_ptr<HeaderGlyph> Xml::read_head_glyph(const pugi::xml_node& node)
{
  auto block = new_block<HeaderGlyph>(node, std::wstring(), DefaultIconSize);
  // Each side falls back by itself: a file with only icon_w="20" reads as 20 x 10.
  block->set_icon_size({read_length(node, IconWidth, DefaultIconSize.x),
                        read_length(node, IconHeight, DefaultIconSize.y)});
  block->set_font(read_font(node, "font", block->font()));
  // Called last, when both the icon size and the font are in place.
  block->update();
  return block;
}

void Xml::write_head_legend(pugi::xml_node node, const HeaderLegend& block)
{
  io::Xml::write_attr(node, "type", BlockType::HeadLegend);
  io::Xml::write_attr(node, "border-icon", block.border_icon() ? 1 : 0);
  write_block(node, block);
  write_font(node, "font", block.font());
  write_font(node, "font-group", block.group_font());
  write_font(node, "font-glyph", block.glyph_font());
  // An element here, whereas a glyph block keeps its icon size in two attributes; the reader below
  // looks for this form only.
  gx::Xml::write_size2(node.append_child("icon_size"), block.icon_size());
}

std::unique_ptr<HeaderLegend> Xml::read_head_legend(const pugi::xml_node& node)
{
  auto block = new_block<HeaderLegend>(node);
  // Written as 1 or 0, but any number other than 0 sets the flag.
  block->set_border_icon(io::Xml::read_attr(node, "border-icon", block->border_icon()) != 0);
  block->set_font(read_font(node, "font", block->font()));
  block->set_group_font(read_font(node, "font-group", block->group_font()));
  block->set_glyph_font(read_font(node, "font-glyph", block->glyph_font()));
  block->set_icon_size(gx::Xml::read_size2(node.child("icon_size"), block->icon_size()));
  return block;
}

void Xml::write_head_group(pugi::xml_node node, const HeaderGroup& block)
{
  start_block(node, BlockType::HeadGroup, block);
  write_font(node, "font", block.font());
}

std::unique_ptr<HeaderGroup> Xml::read_head_group(const pugi::xml_node& node)
{
  // The constructor gives an empty name and the kind Free. Apart from the font, whatever the file
  // says about the group has to come through read_block.
  auto block = new_block<HeaderGroup>(node, std::wstring(), HeaderGroup::Free);
  block->set_font(read_font(node, "font", block->font()));
  return block;
}

}  // namespace krb::fmt
