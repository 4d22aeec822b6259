/*
 * Loads a compound file, checks its signature and turns it into a Document in two stages. The
 * first stage reads storages and streams recursively into a tree of print objects, choosing a
 * reader by the kind number the parent's index gives for each child. The second stage walks that
 * tree to fill the document's rocks, values, blocks and guides. Children that cannot be read are
 * left out, while a root without the expected signature raises an error.
 */
#include <krb/fmt/krd/reader.h>

#include <map>
#include <utility>

#include <io/compound_stream.h>
#include <io/error.h>
#include <io/translator.h>

#include <krb/document/document.h>
#include <krb/rock/glyph.h>

#include "fmt/krd/items.h"

namespace krb::fmt::krd {

namespace {

constexpr std::int32_t TagChildCount = 0x50;
constexpr std::int64_t TagFirstChildKind = 0x80000001LL;

using StorageReader = std::unique_ptr<PrintObject> (*)(const io::Storage&);
using StreamReader = std::unique_ptr<PrintObject> (*)(const io::CompoundStream&);

// The pointer type StorageReader needs a function returning a PrintObject pointer, and
// read_document returns the derived type, so its address cannot be used directly.
std::unique_ptr<PrintObject> read_nested_document(const io::Storage& storage)
{
  return Reader::read_document(storage);
}

// Kinds stored as a storage of their own. Null means the kind has no such reader, and
// read_children then drops the child. A new storage kind must be added here to be read at all.
StorageReader storage_reader(std::int64_t kind)
{
  switch (kind) {
    case KindBodyGraphics:
      return &Reader::read_body_graphics;
    case KindBodyRuller:
      return &Reader::read_body_ruller;
    case KindBodyTable:
      return &Reader::read_body_table;
    case KindBodyCurves:
      return &Reader::read_body_curves;
    case KindBodyRock:
      return &Reader::read_body_rock;
    case KindBodyText:
      return &Reader::read_body_text;
    case KindRockRange:
      return &Reader::read_rock_range;
    case KindHistogramm:
      return &Reader::read_histogramm;
    case KindHeader:
      return &Reader::read_header;
    case KindBody:
      return &Reader::read_body;
    case KindDocument:
      return &read_nested_document;
    case KindDiagramm:
      return &Reader::read_diagramm;
    case KindDDLine:
      return &Reader::read_ddline;
    case KindHeaderTable:
      return &Reader::read_header_table;
    default:
      return nullptr;
  }
}

// Kinds stored as a single stream, kept apart from the storage kinds so that a reader is never
// handed the wrong sort of entry.
StreamReader stream_reader(std::int64_t kind)
{
  switch (kind) {
    case KindObjectRuller:
      return &Reader::read_object_ruller;
    case KindText:
      return &Reader::read_text;
    case KindCurveRuller:
      return &Reader::read_curve_ruller;
    case KindFixedRuller:
      return &Reader::read_fixed_ruller;
    default:
      return nullptr;
  }
}

// The storage's entries named by a decimal number below count, by number; a storage wins
// over a stream of the same name.
struct Entry {
  const io::Storage* storage = nullptr;
  const io::Stream* stream = nullptr;
};

// Walks the entries that exist rather than counting up to count, so a huge stored count does no
// harm to the running time. The map yields them in ascending number whatever their order in the
// file, and the first entry of a given name and sort is kept.
std::map<std::int64_t, Entry> numbered_entries(const io::Storage& storage, std::int64_t count)
{
  std::map<std::int64_t, Entry> entries;
  for (const auto& sub : storage.storages()) {
    const std::int64_t i = decimal_name(sub->name());
    if (i >= 0 && i < count && !entries[i].storage) entries[i].storage = sub.get();
  }
  for (const auto& stream : storage.streams()) {
    const std::int64_t i = decimal_name(stream->name());
    if (i >= 0 && i < count && !entries[i].stream) entries[i].stream = stream.get();
  }
  return entries;
}

[[noreturn]] void not_krd(const std::wstring& path)
{
  throw io::Error(io::Translator::tr("'%s' is not a krd document of this program's layout"), path);
}

// The signature is a nested stream inside the "index" stream, and both its magic string and its
// layout version must match. Malformed bytes may throw io::Error, which Reader::document treats as
// no signature.
bool has_signature(const io::Storage& root)
{
  const io::Stream* index = root.find_stream(L"index");
  if (!index) return false;
  const io::CompoundStream items(index->bytes());
  if (!items.find(Reader::SignatureTag)) return false;
  const io::CompoundStream signature = items.get_stream(Reader::SignatureTag);
  return signature.get_string(1) == Reader::SignatureMagic &&
         signature.get_int(2, 0) == Reader::LayoutVersion;
}

}  // namespace

Reader::Reader(const std::wstring& path)
{
  m_root.load_com(path);
}

Reader::Reader(io::Storage root) : m_root(std::move(root)) {}

void Reader::document(Document& document, bool with_data)
{
  bool signed_file = false;
  try {
    signed_file = has_signature(m_root);
  } catch (const io::Error&) {
    // An "index" that is no item stream is no document of ours either.
  }
  if (!signed_file) not_krd(m_root.name());
  // The result cannot be null here, since has_signature has already found the "index" stream that
  // read_document requires.
  std::unique_ptr<PrintDocument> root = read_document(m_root);
  convert_document(*root, document, with_data);
}

std::unique_ptr<PrintDocument> Reader::read_document(const io::Storage& storage)
{
  const io::Stream* index = storage.find_stream(L"index");
  if (!index) return nullptr;
  const io::CompoundStream items(index->bytes());
  auto object = std::make_unique<PrintDocument>();
  object->read_common(items);
  read_children(storage, items, *object);
  // The storage name replaces the name read_common took from the items, so this must stay after
  // that call. A nested document is thus named after its numbered storage.
  object->name = storage.name();
  return object;
}

void Reader::read_children(const io::Storage& storage, const io::CompoundStream& items,
                           PrintObject& parent)
{
  const std::int64_t count = items.get_int(TagChildCount, 0);
  if (count <= 0) return;
  const ItemIndex index(items);
  for (const auto& [i, entry] : numbered_entries(storage, count)) {
    // The sum exceeds the range of a signed 32-bit tag, so it is formed in 64 bits and wrapped:
    // child 0 has 0x80000001, which becomes the tag -2147483647.
    const std::int32_t tag =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(TagFirstChildKind + i));
    const std::int64_t kind = index.item(tag).get_int(tag, 0);
    std::unique_ptr<PrintObject> child;
    // The storage decides alone when it exists: if its kind has no storage reader, a stream of the
    // same number is not tried instead.
    if (entry.storage) {
      if (StorageReader read = storage_reader(kind)) child = read(*entry.storage);
    } else if (StreamReader read = stream_reader(kind)) {
      child = read(io::CompoundStream(entry.stream->bytes()));
    }
    // Skipped children leave no gap, so a position in children can differ from the stored number:
    // if child 1 fails, child 2 takes position 1.
    if (child) parent.children.push_back(std::move(child));
  }
}

void Reader::convert_document(const PrintDocument& root, Document& document, bool with_data)
{
  document.set_bounds(root.rect);
  document.set_border(root.border);
  document.set_name(root.name);
  // Rocks and values are put into the document before any block is appended, and the update comes
  // last, when everything is in place.
  collect_rocks(document, root);
  if (with_data) collect_values(root, document);
  for (const auto& child : root.children) {
    if (std::unique_ptr<Block> block = child->convert(&root, with_data))
      document.append(std::move(block));
    // The guide is added whether or not the same object also produced a block.
    if (auto* ruller = dynamic_cast<const PrintFixedRuller*>(child.get()))
      document.guides().push_back(ruller->to_guide());
  }
  document.update();
}

// Gathers the glyphs of all rock tracks in the tree, nested ones included, into one group. The
// recursion runs before the object's own track is examined, so of several glyphs with the same
// name the one deepest along the walk is met first and kept.
void Reader::collect_rocks(Document& document, const PrintObject& object)
{
  const std::wstring unnamed = io::Translator::tr("Unnamed");
  rock::Group* group = document.rock().find_group(unnamed);
  // Inserted before the recursion, so the nested calls find this group instead of each adding
  // another.
  if (!group) group = &document.rock().insert(unnamed);
  for (const auto& child : object.children) {
    collect_rocks(document, *child);
    auto* track = dynamic_cast<const PrintBodyRock*>(child.get());
    if (!track) continue;
    for (const rock::Group& source : track->rock) {
      for (const rock::Glyph& glyph : source) {
        if (document.rock().find_glyph(glyph.name())) continue;
        // The track keeps its own glyphs, because the tree is const and is still to be converted
        // into blocks.
        std::unique_ptr<rock::Glyph> copy(glyph.clone());
        group->insert(copy, nullptr);
      }
    }
  }
}

// Only headers directly below the root contribute; those inside nested documents do not. The
// document's previous values are replaced, even when no header is found.
void Reader::collect_values(const PrintDocument& root, Document& document)
{
  KeyValues values;
  for (const auto& child : root.children)
    if (auto* header = dynamic_cast<const PrintHeader*>(child.get())) values.append(header->values);
  document.values() = values;
}

}  // namespace krb::fmt::krd
