#pragma once
// The krx container, the document file of the program: a zip holding a preview picture, one
// XML stream per block ("blocks/<type>_<n>.xml"), the tree of blocks ("document.xml"), one
// folder per glyph group under "rock" with one XML stream per glyph, and the version record
// ("version.xml"). A rocks file, in which catalogues are exchanged, holds only the rock folder
// and the version record.
//
// The writer builds the whole container in memory; only save() touches the disk, through
// io::File::write, so a failing save leaves the previous file whole. Failures are io::Error.

#include <map>
#include <set>
#include <string>

#include <pugixml.hpp>

#include <io/storage.h>

#include <krb/version/version.h>

namespace krb {
class Block;
class Document;
namespace rock {
class Rock;
}
}  // namespace krb

namespace krb::fmt::krx {

class Writer {
 public:
  // Stream numbers run up to this; one more block of a type is "Too many objects".
  static constexpr int MaxBlocksOfType = 9999;

  Writer() = default;

  // The preview, the block streams, "document.xml", the rock folder and the version record.
  void document(const krb::Document& doc);
  // "preview.png": the document at a tenth of its size; a 1 x 1 white picture when drawing or
  // encoding fails, so the preview never fails a save.
  void preview(const krb::Document& doc);
  // The streams of block and of its subtree in pre-order; describes them under node.
  void tree(pugi::xml_node node, const krb::Block& block);
  // The first free "blocks/<type>_<n>.xml", n from 1; "Too many objects" past MaxBlocksOfType.
  std::wstring block_filename(const std::wstring& type) const;
  // The rock folder, one folder per group (restricted characters replaced by "_", "_" for an
  // empty name, then "_" appended until the name is free regardless of letter case), then the
  // version record.
  void rocks(const krb::rock::Rock& catalogue);
  // "version.xml": the running version and Version::max.
  void version();
  // Writes the container as a zip file, replacing the file at path only when all is written.
  void save(const std::wstring& path) const;

  const io::Storage& storage() const { return m_root; }

 private:
  static std::wstring stream_name(const std::wstring& type, int number);
  int free_number(const std::wstring& type) const;

  io::Storage m_root;
  // The next number to try per type: streams of a type are numbered in order.
  std::map<std::wstring, int> m_next_number;
};

class Reader {
 public:
  // Trees of "document.xml" deeper than this are refused.
  static constexpr int MaxDepth = 256;

  // Opens the container: "Can't open document '%s'" when there is no file, the zip errors of
  // io::Storage, "File '%s' is not valid kerrin document" without "version.xml".
  explicit Reader(const std::wstring& path);

  // Fills a new document: its settings (values and guides only with with_data), its blocks,
  // the catalogue, the version and the name (the path); then lays it out. "Data not found"
  // when "document.xml" or the document's own stream is missing. An error met while a block
  // is read names its stream. On failure doc holds what was read so far.
  void document(krb::Document& doc, bool with_data) const;
  // The block of node's stream with its subtree, owned by the caller; null when node names
  // no stream or the stream no known kind (the subtree is dropped then). A stream named
  // again in the tree makes no second block.
  krb::Block* tree(const pugi::xml_node& node, bool with_data) const;
  // Adds the groups and glyphs of the rock folder; a glyph whose name the catalogue holds is
  // renamed "<name> (<n>)".
  void rocks(krb::rock::Rock& catalogue) const;
  // The version that wrote the file; raises Version::max to the file's newest.
  krb::Version version() const;

  const io::Storage& storage() const { return m_root; }

 private:
  // read: the streams read so far; each makes at most one block.
  krb::Block* tree(const pugi::xml_node& node, bool with_data, int depth,
                   std::set<std::wstring>& read) const;

  io::Storage m_root;
};

}  // namespace krb::fmt::krx
