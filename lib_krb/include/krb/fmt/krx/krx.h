#pragma once
// The krx container, the document file of the program: a zip holding a preview picture, one
// XML stream per block ("blocks/<type>_<n>.xml"), the tree of blocks ("document.xml"), one
// folder per glyph group under "rock" with one XML stream per glyph, and the version record
// ("version.xml"). A rocks file, in which catalogues are exchanged, holds only the rock folder
// and the version record.
//
// The writer builds the whole container in memory; only save() touches the disk, through
// io::File::write, so a failing save leaves the previous file whole. Failures are io::Error.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include <pugixml.hpp>

#include <io/storage.h>
#include <io/zip_archive.h>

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
  // Streams are written out and deflated on a thread for each core while the next ones are
  // made; all of them have ended when this returns.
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
  // Adds an XML document as a stream and packs it: while document() runs, the packer takes the
  // document and writes it out on its own thread.
  void add_xml(io::Storage& folder, const std::wstring& name, pugi::xml_document&& xml);

  io::Storage m_root;
  // The next number to try per type: streams of a type are numbered in order.
  std::map<std::wstring, int> m_next_number;
  io::StreamPacker* m_packer = nullptr;
};

class Reader {
 public:
  // Trees of "document.xml" deeper than this are refused.
  static constexpr int MaxDepth = 256;
  // What one document may take while it is read, counted once: its streams inflated (all of
  // them, by the sizes its zip directory gives), its pictures at four bytes a pixel, glyph
  // metafiles at their bytes and texts at what they take laid out (32 bytes a character;
  // numbers are no texts). A text is bounded by this alone.
  static constexpr std::uint64_t MaxDecodedBytes = std::uint64_t(1) << 30;

  // Opens the container, which stays open while the reader lives; each stream is inflated
  // only when it is read. "Can't open document '%s'" when there is no file, the errors of
  // io::ZipArchive, "File '%s' is not valid kerrin document" without "version.xml".
  explicit Reader(const std::wstring& path);
  ~Reader();

  // Fills a new document: its settings (values and guides only with with_data), its blocks,
  // the catalogue, the version and the name (the path); then lays it out. Every failure is an
  // io::Error naming the file: "Can't read document '%s': ..." with what went wrong ("Data
  // not found" when "document.xml" or the document's own stream is missing, "Can't find
  // stream %s" for a block whose stream is missing, the stream for an error met while a block
  // is read); "Document '%s' is too large: ..." when the streams, pictures and texts go
  // beyond MaxDecodedBytes (checked before their memory is taken), and "Document '%s' is too large
  // to open" when memory runs out. On failure doc holds what was read so far. The blocks' streams
  // are inflated and parsed several at once over the cores; the errors are those of reading them
  // one after the other. Numbers of any stream that are no numbers are read as the format says
  // (missing, a default, their element passed over) and told to the thread's LeftOut, each line
  // named by its stream and saying what was done ("blocks/body_curves_1.xml: value 3 of
  // b/data/curve/data/array is not a number: 'x'; left empty"), and so are glyph streams that
  // give no glyph.
  void document(krb::Document& doc, bool with_data) const;
  // The block of node's stream with its subtree, owned by the caller; null when node is no
  // element or its stream a kind this program does not know (the subtree is dropped then).
  // Errors as document's, and "Two blocks in 'document.xml' name the stream %s" when the tree
  // names a stream twice, "The stream %s holds a block of type '%s' where 'document.xml'
  // gives '%s'" when the stream's type is not the one the tree gives it.
  krb::Block* tree(const pugi::xml_node& node, bool with_data) const;
  // Adds the groups and glyphs of the rock folder; a glyph whose name the catalogue holds is
  // renamed "<name> (<n>)", a stream that gives no glyph is told to the thread's LeftOut.
  // Errors as document's.
  void rocks(krb::rock::Rock& catalogue) const;
  // The version that wrote the file; raises Version::max to the file's newest.
  krb::Version version() const;

 private:
  class Budget;
  class Ahead;

  // Parses the stream of that name, charging budget for what it holds; false when there is
  // no such stream.
  // The streams read one after the other are inflated into one buffer of the budget: only a
  // document that lives on while others are read (shared false) gets memory of its own.
  bool parse(const std::wstring& name, pugi::xml_document& xml, Budget& budget,
             bool shared = true) const;
  // read: the streams read so far; each makes at most one block.
  // ahead: the streams of the tree, read ahead.
  krb::Block* tree(const pugi::xml_node& node, bool with_data, int depth,
                   std::set<std::wstring>& read, Budget& budget, Ahead& ahead) const;
  void read_rocks(krb::rock::Rock& catalogue, Budget& budget) const;
  krb::Version read_version(Budget& budget) const;
  // Rethrows the exception being handled as the error of this document.
  [[noreturn]] void failed() const;

  io::ZipArchive m_archive;
};

}  // namespace krb::fmt::krx
