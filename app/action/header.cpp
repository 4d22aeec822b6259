/*
 * Carries out the commands on a header and its blocks: adding, importing, exporting and editing
 * texts, tables, pictures and legends. New blocks are built detached, and add_header_block then
 * places and appends them in one step. Dialogs, file reads and their checks run before a Change is
 * opened, so a cancel or a failure there leaves no step behind. Pictures come in through
 * read_picture as opaque RGB pixels and leave through save_bitmap_file; blocks saved as documents
 * are cloned into a temporary one.
 */
#include "action/header.h"

#include <utility>
#include <vector>

#include <io/error.h>
#include <io/file.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <krb/block/header.h>
#include <krb/block/header_group.h>
#include <krb/document/document.h>

#include "action/block.h"
#include "action/file_types.h"
#include "action/pick.h"
#include "action/table_text.h"
#include "action/undo.h"
#include "dialog/file_chooser.h"
#include "dialog/formated_text_dlg.h"
#include "dialog/input.h"
#include "dialog/size_dlg.h"
#include "error.h"
#include "ui_service.h"

namespace action {
namespace {

// The block's icon size edited in the size dialog; true when confirmed.
template <class Block>
bool edit_icon_size(Block& block)
{
  // Shared by legends and glyph blocks, which both offer icon_size and set_icon_size. OK makes a
  // step even when the size was left as it was.
  dialog::SizeDlg size(nullptr, wxID_ANY, _("Size"));
  size.set_size({block.icon_size().x, block.icon_size().y});
  if (ui_service().show_modal(size) != wxID_OK) return false;
  const Change change(_("changing icon size"));
  const auto answer = size.size();
  block.set_icon_size({answer.first, answer.second});
  return true;
}

// One of the legend's fonts edited in the font dialog; true when the answer differs.
bool edit_legend_font(krb::HeaderLegend& legend, const gx::Font& (krb::HeaderLegend::*font)() const,
                      void (krb::HeaderLegend::*set_font)(const gx::Font&))
{
  // The getter and setter come in as member pointers, so the three font commands share this code;
  // each must pass a matching pair. An answer equal to the present font makes no step.
  const gx::Font answer = dialog::choose_font((legend.*font)());
  if (answer.equal((legend.*font)())) return false;
  const Change change(_("changing font"));
  (legend.*set_font)(answer);
  return true;
}

}  // namespace

// ---- New blocks ------------------------------------------------------------------------

void add_header_block(krb::Header& header, std::unique_ptr<krb::Block> block,
                      const gx::Point2& point)
{
  // The point becomes the block's centre and the size stays. A 20 x 20 picture added at (50, 40)
  // gets its origin at (40, 30). The block needs its size before it comes here.
  const gx::Rect size = block->bounds();
  block->set_bounds({point.x - size.w / 2, point.y - size.h / 2, size.w, size.h});
  const Change change(_("adding block"));
  header.append(std::move(block));
}

void add_header_text(krb::Header& header, const gx::Point2& point)
{
  // A null block means the dialog was cancelled; add_header_block dereferences its block at once,
  // so the test has to stay.
  if (auto block = new_header_text()) add_header_block(header, std::move(block), point);
}

void add_header_table(krb::Header& header, const gx::Point2& point)
{
  add_header_block(header, new_header_table(), point);
}

void add_header_legend(krb::Header& header, const gx::Point2& point)
{
  add_header_block(header, std::make_unique<krb::HeaderLegend>(), point);
}

void add_header_bitmap(krb::Header& header, const gx::Point2& point)
{
  if (auto block = new_header_bitmap()) add_header_block(header, std::move(block), point);
}

std::unique_ptr<krb::HeaderText> new_header_text()
{
  dialog::FormatedTextDlg dialog;
  if (ui_service().show_modal(dialog) != wxID_OK) return nullptr;
  const gx::gui::FormatedText text = dialog.text();
  auto block = std::make_unique<krb::HeaderText>();
  block->formated().update();
  // Only the markup: characters the user formatted carry their font in it, the rest takes
  // the block's font at the next layout.
  block->set_text(text.text);
  // The size measured by the dialog becomes the block's size. The zero position is provisional, as
  // add_header_block reads only the width and height before it moves the block.
  block->set_bounds({0, 0, text.size.x, text.size.y});
  return block;
}

std::unique_ptr<krb::HeaderTable> new_header_table()
{
  auto block = std::make_unique<krb::HeaderTable>();
  krb::Table table(krb::ColorCell(L"", gx::Color::BLACK, gx::Color::WHITE));
  table.resize(2, 2);
  block->table() = std::move(table);
  return block;
}

std::unique_ptr<krb::HeaderBitmap> new_header_bitmap()
{
  const std::wstring path = ask_picture_path();
  if (path.empty()) return nullptr;
  auto block = std::make_unique<krb::HeaderBitmap>();
  load_bitmap_file(*block, path);
  // Every new picture starts in the same square, whatever its proportions.
  block->set_bounds({0, 0, 20, 20});
  return block;
}

// ---- Header import ---------------------------------------------------------------------

void import_header(krb::Header& header)
{
  dialog::FileChooser chooser = chooser_of({&dialog::krx, &dialog::krd});
  if (!chooser.show(true, false)) return;
  // The chooser offers documents only, so no dispatch on the type is needed here, unlike in
  // import_block_data.
  import_header_from_document(header, chooser.path());
}

void import_header_from_document(krb::Header& header, const std::wstring& path)
{
  // With false the document is loaded without its blocks' data, since only the layout is wanted.
  // The lambda runs inside the "importing" step and only when a header was picked, so the old
  // blocks are removed after loading and picking have succeeded.
  import_from_document<krb::Header>(path, false, [&](const krb::Header& picked) {
    header.set_min_size(picked.min_size());
    // A handler may point at a block about to be deleted.
    reset_handler();
    while (!header.empty()) header.remove(header.begin());
    // The picked blocks belong to the source document, which is destroyed when the import ends, so
    // the header takes clones. Each clone goes straight into a unique_ptr, which owns it until
    // append takes it.
    for (const krb::Block& child : picked)
      header.append(std::unique_ptr<krb::Block>(child.clone()));
  });
}

// ---- Pictures --------------------------------------------------------------------------

std::wstring ask_picture_path()
{
  // The gif and tga types are offered for reading only; export_header_bitmap leaves them out.
  dialog::FileChooser chooser =
      chooser_of({&dialog::png, &dialog::bmp, &dialog::gif, &dialog::jpg, &dialog::jpeg,
                  &dialog::pcx, &dialog::tiff, &dialog::tga});
  if (!chooser.show(true, false)) return {};
  return chooser.path();
}

gx::Bitmap read_picture(const std::wstring& path)
{
  wxImage image;
  {
    // The failure is reported below, with the file's name, instead of the toolkit's log.
    const wxLogNull quiet;
    // The format is found from the file's contents, not its extension, and -1 asks for the default
    // image of a file that holds several.
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY, -1) || !image.IsOk())
      throw Error(_("Can't read the picture \"%s\""), path);
  }
  const auto width = static_cast<std::uint32_t>(image.GetWidth());
  const auto height = static_cast<std::uint32_t>(image.GetHeight());
  // One side is widened before multiplying, because a 32-bit product can wrap: 65,536 x 65,536
  // would give 0 and pass the limit. The test stands before the pixels are reserved, so an
  // oversized picture costs no second buffer.
  if (static_cast<unsigned long long>(width) * height > MaxPicturePixels)
    throw Error(_("The picture \"%s\" has more than 100 megapixels"), path);
  gx::Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  // The image's data are RGB bytes, row after row, as the pixels are laid out; the pixels
  // are appended, not first zeroed and then overwritten. The bitmap has no alpha: what is
  // transparent (by an alpha channel or a mask colour) is laid on the paper's white.
  if (image.HasMask() && !image.HasAlpha()) image.InitAlpha();
  const std::size_t count = std::size_t(width) * height;
  bitmap.pixels.reserve(count);
  const unsigned char* rgb = image.GetData();
  // Asked after InitAlpha, so a mask that was just turned into alpha is blended as well. Null
  // means that the picture is opaque and its colours are taken as they are.
  const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
  // The colour pointer moves three bytes a pixel while alpha is indexed by the pixel, having one
  // byte for each.
  for (std::size_t i = 0; i < count; ++i, rgb += 3)
    bitmap.pixels.push_back(alpha ? gx::Bitmap::Pixel::on_white(rgb[0], rgb[1], rgb[2], alpha[i])
                                  : gx::Bitmap::Pixel(rgb[0], rgb[1], rgb[2]));
  return bitmap;
}

void load_bitmap_file(krb::HeaderBitmap& block, const std::wstring& path)
{
  // No Change is opened here: new_header_bitmap calls this for a block that is not in a header
  // yet. For a block already in a document, import_header_bitmap wraps the same work in a step.
  block.set_bitmap(read_picture(path));
}

void import_header_bitmap(krb::HeaderBitmap& block)
{
  const std::wstring path = ask_picture_path();
  if (path.empty()) return;
  // Read before the step, so a file that cannot be read changes nothing.
  gx::Bitmap picture = read_picture(path);
  const Change change(_("importing"));
  block.set_bitmap(std::move(picture));
}

void export_header_bitmap(const krb::HeaderBitmap& block)
{
  dialog::FileChooser chooser = chooser_of(
      {&dialog::png, &dialog::bmp, &dialog::jpg, &dialog::jpeg, &dialog::pcx, &dialog::tiff});
  if (!chooser.show_save()) return;
  save_bitmap_file(block, chooser.path());
}

void save_bitmap_file(const krb::HeaderBitmap& block, const std::wstring& path)
{
  const gx::Bitmap& bitmap = block.bitmap();
  // Widened before the multiplication, as in read_picture, so that the checks below compare the
  // true number of pixels.
  const std::size_t count = std::size_t(bitmap.width) * bitmap.height;
  if (count == 0) throw Error(_("The picture is empty"));
  // The loop below indexes up to count, so a shorter pixel vector would be read past its end.
  // Surplus pixels are ignored.
  if (bitmap.pixels.size() < count) throw Error(_("The picture is damaged"));
  std::vector<unsigned char> rgb;
  // Three bytes for each pixel: a 20 x 10 picture has 200 pixels and takes 600 bytes.
  rgb.reserve(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    const gx::Bitmap::Pixel& pixel = bitmap.pixels[i];
    rgb.push_back(pixel.r);
    rgb.push_back(pixel.g);
    rgb.push_back(pixel.b);
  }
  wxImage image;
  // The buffer stays ours (static data) and outlives the image.
  image.Create(int(bitmap.width), int(bitmap.height), rgb.data(), true);
  const wxLogNull quiet;
  // Encoded in memory, then written as every file is, so a failure keeps the older file.
  wxImageHandler* handler =
      wxImage::FindHandler(wxFileName(path).GetExt().Lower(), wxBITMAP_TYPE_ANY);
  // The path's extension alone chooses the format, in lower case so that "PNG" finds the png
  // handler. An extension without a handler leaves the pointer null and ends in the same error as
  // a failed encoding, before the file is touched.
  wxMemoryOutputStream encoded;
  if (!handler || !image.SaveFile(encoded, handler->GetType()))
    throw Error(_("Can't write the picture \"%s\""), path);
  std::vector<unsigned char> bytes(encoded.GetSize());
  encoded.CopyTo(bytes.data(), bytes.size());
  io::File::write(path, bytes);
}

void save_header_block_to(const krb::Block& block, const std::wstring& path)
{
  // A temporary document of its own, so the block's document is neither changed nor given a step.
  krb::Document document;
  auto& header = static_cast<krb::Header&>(document.append(std::make_unique<krb::Header>()));
  const gx::Rect bounds = block.bounds();
  krb::Block& copy = header.append(std::unique_ptr<krb::Block>(block.clone()));
  // The copy moves to the header's origin, and the header's minimum size becomes the block's size.
  // A block of 60 x 30 at (100, 15) is saved at (0, 0) in a header of at least 60 x 30.
  copy.set_bounds({0, 0, bounds.w, bounds.h});
  header.set_min_size({bounds.w, bounds.h});
  document.update();
  document.save_krx(path);
}

// ---- Legends and glyph blocks ----------------------------------------------------------

bool toggle_icon_border(krb::HeaderLegend& legend)
{
  const Change change(_("changing border"));
  legend.set_border_icon(!legend.border_icon());
  // There is no dialog to cancel, so the toggle reports a change each time.
  return true;
}

bool set_legend_icon_size(krb::HeaderLegend& legend)
{
  return edit_icon_size(legend);
}

bool set_glyph_icon_size(krb::HeaderGlyph& block)
{
  return edit_icon_size(block);
}

bool set_caption_font(krb::HeaderLegend& legend)
{
  return edit_legend_font(legend, &krb::HeaderLegend::font, &krb::HeaderLegend::set_font);
}

bool set_group_font(krb::HeaderLegend& legend)
{
  return edit_legend_font(legend, &krb::HeaderLegend::group_font,
                          &krb::HeaderLegend::set_group_font);
}

bool set_glyph_font(krb::HeaderLegend& legend)
{
  return edit_legend_font(legend, &krb::HeaderLegend::glyph_font,
                          &krb::HeaderLegend::set_glyph_font);
}

// ---- Tables ----------------------------------------------------------------------------

void copy_header_table_data(const krb::HeaderTable& block)
{
  table_to_clipboard(block.table());
}

void export_header_table_data(const krb::HeaderTable& block)
{
  dialog::FileChooser chooser = chooser_of({&dialog::txt, &dialog::csv, &dialog::krx});
  if (!chooser.show_save()) return;
  // Of the offered types only krx is a document; it keeps the table as a header block, while txt
  // and csv go to save_table_file.
  if (is_document_type(chooser))
    save_header_block_to(block, chooser.path());
  else
    save_table_file(block.table(), chooser);
}

krb::Table rotated(const krb::Table& table)
{
  // Cells are addressed by column, then row, so the old row count becomes the new column count.
  // The table is mirrored on its diagonal: with 3 columns and 2 rows it becomes 2 columns and 3
  // rows, and cell (2, 0) moves to (0, 2). Rotating twice brings each cell back to its place.
  const unsigned rows = table.row_count();
  const unsigned columns = table.col_count();
  krb::Table result(krb::ColorCell(L"", gx::Color::BLACK, gx::Color::WHITE));
  result.resize(rows, columns);
  for (unsigned c = 0; c < columns; ++c)
    for (unsigned r = 0; r < rows; ++r) result.cell(r, c) = table.cell(c, r);
  return result;
}

void rotate_header_table(krb::HeaderTable& block)
{
  // The turned table is built in full first, because it reads the cells that the assignment
  // replaces.
  krb::Table turned = rotated(block.table());
  const Change change(_("rotation"));
  block.table() = std::move(turned);
}

void import_header_table_data(krb::HeaderTable& block)
{
  import_block_data(
      block, [&](const std::wstring& path) { import_header_table_from_document(block, path); });
}

void import_header_table_from_document(krb::HeaderTable& block, const std::wstring& path)
{
  // Here the document is loaded with its blocks' data, unlike in the header import, because the
  // contents of the cells are wanted.
  import_from_document<krb::HeaderTable>(path, true, [&](const krb::HeaderTable& picked) {
    // The order counts: the table comes first, as the widths and heights belong to its columns and
    // rows, and the heights are set only after an update with the new widths.
    block.table() = picked.table();
    block.widths() = picked.widths();
    block.update();
    block.heights() = picked.heights();
    block.update();
    block.set_font(picked.font());
  });
}

// ---- Texts -----------------------------------------------------------------------------

bool edit_header_text(krb::HeaderText& block)
{
  // The source text, fields and all, not the text with the values filled in.
  dialog::FormatedTextDlg dialog(block.text(), block.formated().font);
  if (ui_service().show_modal(dialog) != wxID_OK) return false;
  // Only the markup is taken from the answer; the measured size, which new_header_text uses for
  // the bounds, is left aside.
  const std::wstring text = dialog.text().text;
  const Change change(_("changing text"));
  block.set_text(text);
  return true;
}

}  // namespace action
