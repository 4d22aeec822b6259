#pragma once
// Commands of the header: new texts, tables, legends and pictures placed at the menu's point,
// the header of another document imported, pictures exchanged with files, one header block
// saved as a document of its own, and the edits of existing legends, glyph blocks, tables
// and texts. Questions come first; each change is one undo step.

#include <memory>
#include <string>

#include <gx/core/geometry.h>
#include <gx/core/style.h>

namespace krb {
class Block;
class Header;
class HeaderBitmap;
class HeaderGlyph;
class HeaderLegend;
class HeaderTable;
class HeaderText;
class Table;
}  // namespace krb

namespace action {

// ---- New blocks ------------------------------------------------------------------------

// The "Edit text" dialog first; Cancel adds nothing.
void add_header_text(krb::Header& header, const gx::Point2& point);
// A 2 x 2 table whose corner lands on point (it has no size until its next layout).
void add_header_table(krb::Header& header, const gx::Point2& point);
void add_header_legend(krb::Header& header, const gx::Point2& point);
// The picture file dialog first; Cancel, or a picture that cannot be read, adds nothing.
void add_header_bitmap(krb::Header& header, const gx::Point2& point);
// Centres block on point and appends it to the header in one "adding block" step.
void add_header_block(krb::Header& header, std::unique_ptr<krb::Block> block,
                      const gx::Point2& point);

// A text block sized as the dialog lays its text out; null when the dialog was cancelled.
std::unique_ptr<krb::HeaderText> new_header_text();
// Two columns and two rows of empty cells, black on white.
std::unique_ptr<krb::HeaderTable> new_header_table();
// A 20 x 20 mm picture block of the chosen file; null when no file was chosen.
std::unique_ptr<krb::HeaderBitmap> new_header_bitmap();

// ---- Header import ---------------------------------------------------------------------

// Chooses a krx or krd document and imports its header.
void import_header(krb::Header& header);
// Replaces every block of header by copies of the blocks of a header picked in the document
// at path (read without block data, so tables come without rows) and takes its minimum
// size, in one "importing" step. The canvas's handler is dropped before the blocks go.
void import_header_from_document(krb::Header& header, const std::wstring& path);

// ---- Pictures --------------------------------------------------------------------------

void import_header_bitmap(krb::HeaderBitmap& block);
void export_header_bitmap(const krb::HeaderBitmap& block);
// The chosen picture file; empty when cancelled.
std::wstring ask_picture_path();
// The picture of the file at path, in any format the toolkit reads by content; Error for a
// file it cannot read or a picture of more than MaxPicturePixels pixels. Transparency is
// dropped: a transparent pixel keeps the colour stored under it.
gx::Bitmap read_picture(const std::wstring& path);
constexpr unsigned long long MaxPicturePixels = 100'000'000;
// Gives block the picture of the file at path (read_picture); its bounds stay.
void load_bitmap_file(krb::HeaderBitmap& block, const std::wstring& path);
// Writes the block's picture in the format of the path's extension; Error for an empty
// picture or a file that could not be written.
void save_bitmap_file(const krb::HeaderBitmap& block, const std::wstring& path);

// Writes block alone as a krx document: a header of the block's size holding a copy of it at
// the origin. The current document is not touched.
void save_header_block_to(const krb::Block& block, const std::wstring& path);

// ---- Legends and glyph blocks ----------------------------------------------------------

bool toggle_icon_border(krb::HeaderLegend& legend);
// The size dialog over the icon size; true when confirmed.
bool set_legend_icon_size(krb::HeaderLegend& legend);
bool set_glyph_icon_size(krb::HeaderGlyph& block);
// The font dialog; true when the answer differs from the stored font (the character set
// alone does not count).
bool set_caption_font(krb::HeaderLegend& legend);
bool set_group_font(krb::HeaderLegend& legend);
bool set_glyph_font(krb::HeaderLegend& legend);

// ---- Tables ----------------------------------------------------------------------------

void copy_header_table_data(const krb::HeaderTable& block);
// Saves the table as txt or csv, or the block alone as a krx document.
void export_header_table_data(const krb::HeaderTable& block);
// Turns the table by a quarter: the cell of row r, column c goes to row c, column r.
// std::out_of_range before any step for a row shorter than the column count.
void rotate_header_table(krb::HeaderTable& block);
// The transposed table, its default cell an empty text, black on white.
krb::Table rotated(const krb::Table& table);
// From a krx or krd document or through the table import dialog.
void import_header_table_data(krb::HeaderTable& block);
// Takes the table, sizes and font of a header table picked in the document at path.
void import_header_table_from_document(krb::HeaderTable& block, const std::wstring& path);

// ---- Texts -----------------------------------------------------------------------------

// The "Edit text" dialog over the source text; true when confirmed.
bool edit_header_text(krb::HeaderText& block);

}  // namespace action
