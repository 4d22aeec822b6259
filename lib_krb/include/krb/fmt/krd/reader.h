#pragma once
// Reads a krd document: an OLE2 compound file whose storages and streams are print objects
// (<krb/fmt/krd/objects.h>), each keeping its values as tagged items (io::CompoundStream).
// The file is read whole into a print tree, which is converted into a krb::Document and then
// deleted.
//
// Only files of this program's layout open: the root "index" carries the signature item
// (SignatureTag, a nested item stream holding the text SignatureMagic under tag 1 and the
// layout version under tag 2). Any other compound file raises io::Error "'%s' is not a krd
// document of this program's layout" with the file's path.
//
// Counts in the file are bounded by the data present: children are looked up only among
// the entries named by a decimal number below the child count, and every other count reads
// only the items that are there. Errors of the io library and of the conversions (a rock
// glyph without its picture, a table of impossible size) pass through as io::Error; the
// print tree is deleted then.

#include <cstdint>
#include <memory>
#include <string>

#include <io/storage.h>

#include <krb/fmt/krd/objects.h>

namespace krb {
class Document;
}

namespace krb::fmt::krd {

class Reader {
 public:
  static constexpr std::int32_t SignatureTag = 0x4B524453;
  static constexpr const wchar_t* SignatureMagic = L"Kerrin krd document";
  static constexpr std::int32_t LayoutVersion = 1;

  // The compound file at path; what io::Storage::load_com throws passes on.
  explicit Reader(const std::wstring& path);
  // A compound file already in memory; its name stands for the path.
  explicit Reader(io::Storage root);

  // Converts the file into document (fresh from its constructor); with_data false reads the
  // layout only.
  void document(Document& document, bool with_data);

  // Null when the storage has no "index" stream. The object's name is the storage's.
  static std::unique_ptr<PrintDocument> read_document(const io::Storage& storage);
  // The factory: every child named in items that storage holds in its kind's shape.
  static void read_children(const io::Storage& storage, const io::CompoundStream& items,
                            PrintObject& parent);

  // Storage kinds; null when a stream they need is missing.
  static std::unique_ptr<PrintObject> read_header(const io::Storage& storage);
  static std::unique_ptr<PrintObject> read_header_table(const io::Storage& storage);
  static std::unique_ptr<PrintObject> read_body(const io::Storage& storage);
  static std::unique_ptr<PrintObject> read_body_graphics(const io::Storage& storage);
  static std::unique_ptr<PrintObject> read_body_ruller(const io::Storage& storage);
  static std::unique_ptr<PrintObject> read_body_table(const io::Storage& storage);
  static std::unique_ptr<PrintObject> read_ddline(const io::Storage& storage);
  static std::unique_ptr<PrintObject> read_body_rock(const io::Storage& storage);
  static std::unique_ptr<PrintObject> read_rock_range(const io::Storage& storage);
  static std::unique_ptr<PrintObject> read_body_text(const io::Storage& storage);
  static std::unique_ptr<PrintObject> read_body_curves(const io::Storage& storage);
  static std::unique_ptr<PrintObject> read_diagramm(const io::Storage& storage);
  static std::unique_ptr<PrintObject> read_histogramm(const io::Storage& storage);
  // Stream kinds; never null.
  static std::unique_ptr<PrintObject> read_text(const io::CompoundStream& items);
  static std::unique_ptr<PrintObject> read_fixed_ruller(const io::CompoundStream& items);
  static std::unique_ptr<PrintObject> read_curve_ruller(const io::CompoundStream& items);
  static std::unique_ptr<PrintObject> read_object_ruller(const io::CompoundStream& items);

  static void convert_document(const PrintDocument& root, Document& document, bool with_data);
  // Copies the glyphs of every rock track under object, depth-first, into the document's
  // "Unnamed" group, skipping names the catalogue holds.
  static void collect_rocks(Document& document, const PrintObject& object);
  static void collect_values(const PrintDocument& root, Document& document);

 private:
  io::Storage m_root;
};

}  // namespace krb::fmt::krd
