#include <io/encoding.h>
#include <io/error.h>
#include <io/file.h>
#include <io/storage.h>
#include <io/translator.h>

#include <algorithm>
#include <cstring>

#include "deflate.h"

namespace io {

namespace {

// Components of a slash-separated name; empty components are dropped.
std::vector<std::wstring> components(std::wstring_view name)
{
  std::vector<std::wstring> parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    auto end = name.find(L'/', start);
    if (end == std::wstring_view::npos) end = name.size();
    if (end > start) parts.emplace_back(name.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

template <class T>
T* find_named(const std::vector<std::unique_ptr<T>>& list, std::wstring_view name)
{
  for (auto& item : list)
    if (item->name() == name) return item.get();
  return nullptr;
}

}  // namespace

Stream::Stream(std::wstring name) : m_name(std::move(name)) {}

Stream::~Stream() = default;

std::vector<unsigned char>& Stream::bytes()
{
  unpack();
  return m_bytes;
}

const std::vector<unsigned char>& Stream::bytes() const
{
  unpack();
  return m_bytes;
}

std::size_t Stream::size() const
{
  return m_packed ? m_packed->size : m_bytes.size();
}

void Stream::pack()
{
  if (m_packed) return;
  detail::Deflater deflater;
  pack(deflater);
}

void Stream::pack(detail::Deflater& deflater)
{
  if (m_packed) return;
  m_packed = std::make_unique<detail::Deflated>(deflater.deflate(m_bytes.data(), m_bytes.size()));
  std::vector<unsigned char>().swap(m_bytes);  // its memory too
}

void Stream::unpack() const
{
  if (!m_packed) return;
  m_bytes = detail::inflate(*m_packed);
  m_packed.reset();
}

std::size_t Stream::read(void* buffer, std::size_t size, std::size_t offset) const
{
  unpack();
  if (offset >= m_bytes.size()) return 0;
  std::size_t n = std::min(size, m_bytes.size() - offset);
  if (n) std::memcpy(buffer, m_bytes.data() + offset, n);
  return n;
}

void Stream::write(const void* data, std::size_t size)
{
  unpack();
  const auto* p = static_cast<const unsigned char*>(data);
  if (size) m_bytes.insert(m_bytes.end(), p, p + size);
}

Storage::~Storage() = default;

void Storage::clear()
{
  m_streams.clear();
  m_storages.clear();
}

Storage* Storage::own_storage(std::wstring_view name)
{
  if (Storage* s = find_named(m_storages, name)) return s;
  m_storages.push_back(std::make_unique<Storage>(std::wstring(name)));
  return m_storages.back().get();
}

Storage* Storage::parent_of(std::wstring_view name, std::wstring& leaf, bool create)
{
  auto parts = components(name);
  if (parts.empty()) return nullptr;
  Storage* s = this;
  for (std::size_t i = 0; i + 1 < parts.size() && s; ++i)
    s = create ? s->own_storage(parts[i]) : find_named(s->m_storages, parts[i]);
  leaf = std::move(parts.back());
  return s;
}

const Storage* Storage::parent_of(std::wstring_view name, std::wstring& leaf) const
{
  return const_cast<Storage*>(this)->parent_of(name, leaf, false);
}

Stream& Storage::add_stream(std::wstring_view name)
{
  std::wstring leaf;
  Storage* parent = parent_of(name, leaf, true);
  if (!parent) throw Error(Translator::tr("Invalid stream name '%s'"), name);
  if (Stream* s = find_named(parent->m_streams, leaf)) {
    s->bytes().clear();
    return *s;
  }
  parent->m_streams.push_back(std::make_unique<Stream>(std::move(leaf)));
  return *parent->m_streams.back();
}

Stream& Storage::add_stream(std::wstring_view name, std::size_t size, const void* bytes)
{
  Stream& s = add_stream(name);
  s.write(bytes, size);
  return s;
}

Stream& Storage::add_stream(std::wstring_view name, std::vector<unsigned char> bytes)
{
  Stream& s = add_stream(name);
  s.bytes() = std::move(bytes);
  return s;
}

Stream& Storage::add_stream(std::wstring_view name, std::string_view utf8_text)
{
  return add_stream(name, utf8_text.size(), utf8_text.data());
}

Storage& Storage::add_storage(std::wstring_view name)
{
  auto parts = components(name);
  if (parts.empty()) throw Error(Translator::tr("Invalid storage name '%s'"), name);
  Storage* s = this;
  for (auto& part : parts) s = s->own_storage(part);
  return *s;
}

const Stream* Storage::find_stream(std::wstring_view name) const
{
  std::wstring leaf;
  const Storage* parent = parent_of(name, leaf);
  return parent ? find_named(parent->m_streams, leaf) : nullptr;
}

Stream* Storage::find_stream(std::wstring_view name)
{
  return const_cast<Stream*>(static_cast<const Storage*>(this)->find_stream(name));
}

const Storage* Storage::find_storage(std::wstring_view name) const
{
  auto parts = components(name);
  if (parts.empty()) return nullptr;
  const Storage* s = this;
  for (auto& part : parts) {
    s = find_named(s->m_storages, part);
    if (!s) return nullptr;
  }
  return s;
}

Storage* Storage::find_storage(std::wstring_view name)
{
  return const_cast<Storage*>(static_cast<const Storage*>(this)->find_storage(name));
}

}  // namespace io
