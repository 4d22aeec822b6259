#pragma once
// Builds krd documents for the tests: a tree of objects, each a storage (its items in
// "index", further streams, numbered children) or a stream (its items), turned into an
// io::Storage in memory or written as an OLE2 compound file through libgsf.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <testing/compound_file.h>

#include <gx/core/geometry.h>
#include <gx/floating/ranges.h>
#include <io/compound_stream.h>
#include <io/encoding.h>
#include <io/storage.h>

#include <krb/fmt/krd/objects.h>
#include <krb/fmt/krd/reader.h>

#include "glyph_samples.h"

namespace krd_test {

using Items = io::CompoundStreamWriter;
using krb::fmt::krd::Reader;

constexpr std::int32_t TagChildCount = 0x50;
constexpr std::uint32_t TagFirstChildKind = 0x80000001u;

// Items 7, 18 and 8 to 11: the kind and a floating-point rectangle.
inline void put_common(Items& items, std::int32_t kind, const gx::Rect& rect,
                       const std::wstring& name = {}, bool border = false)
{
  items.put_int(7, kind);
  items.put_int(18, 1);
  items.put_double(8, rect.x);
  items.put_double(9, rect.y);
  items.put_double(10, rect.w);
  items.put_double(11, rect.h);
  if (!name.empty()) items.put_string(5, name);
  if (border) items.put_int(16, 1);
}

inline std::vector<unsigned char> bytes_of(const std::string& text)
{
  return std::vector<unsigned char>(text.begin(), text.end());
}

// The 60-byte font record: weight, angle in tenths of a degree, italic, face.
inline void put_font(Items& items, std::int32_t weight, std::int32_t escapement, bool italic,
                     const char* face, std::int32_t size = -1)
{
  unsigned char record[60] = {};
  auto put32 = [&record](int at, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
      record[at + i] = static_cast<unsigned char>(std::uint32_t(v) >> (8 * i));
  };
  put32(12, escapement);
  put32(16, weight);
  record[20] = italic ? 1 : 0;
  for (int i = 0; face[i] && i < 31; ++i) record[28 + i] = static_cast<unsigned char>(face[i]);
  items.put_bin(0x100, record, sizeof record);
  if (size >= 0) items.put_int(0x105, size);
}

class Node {
 public:
  // A storage object.
  Node(std::int32_t kind, const gx::Rect& rect, const std::wstring& name = {}) : m_kind(kind)
  {
    put_common(items, kind, rect, name);
  }
  // A stream object whose items are given whole.
  static Node stream(std::int32_t kind, Items stream_items)
  {
    Node node(kind);
    node.m_stream = true;
    node.items = std::move(stream_items);
    return node;
  }

  Node& add(Node child)
  {
    m_children.push_back(std::make_unique<Node>(std::move(child)));
    return *m_children.back();
  }
  // A further stream of the storage ("values", "table", "lsd2", "ruller0" ...).
  void add_stream(const std::wstring& name, const Items& stream_items)
  {
    m_streams[name] = stream_items.bytes();
  }

  // Writes the object under name into parent; the child count is one more than the last
  // child, and skip leaves children out while keeping their numbers.
  void write(io::Storage& parent, const std::wstring& name) const
  {
    if (m_stream) {
      parent.add_stream(name, items.bytes());
      return;
    }
    write_contents(parent.add_storage(name));
  }
  void write_contents(io::Storage& storage) const
  {
    Items index = items;
    index.put_int(TagChildCount, std::int32_t(m_children.size()));
    for (std::size_t i = 0; i < m_children.size(); ++i)
      index.put_int(std::int32_t(TagFirstChildKind + i), m_children[i]->m_kind);
    storage.add_stream(L"index", index.bytes());
    for (const auto& [stream_name, bytes] : m_streams) storage.add_stream(stream_name, bytes);
    for (std::size_t i = 0; i < m_children.size(); ++i)
      if (!m_children[i]->m_skipped) m_children[i]->write(storage, std::to_wstring(i));
  }
  void skip() { m_skipped = true; }

  Items items;

  Node(Node&&) = default;

 private:
  explicit Node(std::int32_t kind) : m_kind(kind) {}

  std::int32_t m_kind;
  bool m_stream = false;
  bool m_skipped = false;
  std::map<std::wstring, std::vector<unsigned char>> m_streams;
  std::vector<std::unique_ptr<Node>> m_children;
};

inline void put_signature(Items& items)
{
  Items signature;
  signature.put_string(1, Reader::SignatureMagic);
  signature.put_int(2, Reader::LayoutVersion);
  items.put_stream(Reader::SignatureTag, signature);
}

// A root document object carrying the signature.
inline Node document(const gx::Rect& rect = gx::Rect(0, 0, 210, 297))
{
  Node root(krb::fmt::krd::KindDocument, rect);
  put_signature(root.items);
  return root;
}

inline io::Storage to_storage(const Node& root, const std::wstring& name = L"sample.krd")
{
  io::Storage storage(name);
  root.write_contents(storage);
  return storage;
}

// A text object whose 8-bit text is text.
inline Node text_object(const gx::Rect& rect, const std::string& text)
{
  Items items;
  put_common(items, krb::fmt::krd::KindText, rect);
  items.put_ansi_string(0x1000, io::Encoding::narrow_to_wide(text, io::Encoding::cp1251));
  return Node::stream(krb::fmt::krd::KindText, items);
}

// The committed EMF picture with a 10 x 5 mm frame.
inline std::vector<unsigned char> glyph_picture()
{
  std::vector<unsigned char> bytes = samples::emf_fixture();
  samples::put32(bytes, 24, 0);
  samples::put32(bytes, 28, 0);
  samples::put32(bytes, 32, 1000);
  samples::put32(bytes, 36, 500);
  return bytes;
}

// The depths of a chain's edges from the top.
inline std::vector<double> edge_values(const gx::floating::Ranges& chain)
{
  std::vector<double> values;
  for (gx::floating::Iterator<gx::floating::Edge> it(chain.first_edge()); it; ++it)
    values.push_back(it->value());
  return values;
}

// Writes storage as an OLE2 compound file at path; false when it cannot be written.
inline bool save_compound(const io::Storage& storage, const std::filesystem::path& path)
{
  try {
    testing_support::write_compound_file(storage, path);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

}  // namespace krd_test
