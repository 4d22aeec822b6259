#pragma once
// Conversion steps that several print object kinds share.

#include <memory>

#include <io/compound_stream.h>
#include <io/storage.h>

#include <krb/block/body.h>
#include <krb/fmt/krd/objects.h>
#include <krb/fmt/krd/reader.h>

namespace krb::fmt::krd {

// Converts every child with parent as its parent object and appends the blocks to block;
// children without a block of their own are left out.
void append_children(const PrintObject& parent, Block& block, bool with_data);
// A krb::Header with the object's bounds, border, name and minimum size, and its children.
std::unique_ptr<Block> header_of(const PrintObject& object, bool with_data);
// Gives a track block the object's bounds, width, border flag and name.
void place_track(const PrintObject& object, BodyBlock& block);

// A new object of kind T with the common items of the storage's "index", and its children
// when with_children; items receives the "index" items. Null without "index".
template <class T>
std::unique_ptr<T> read_object(const io::Storage& storage, io::CompoundStream& items,
                               bool with_children)
{
  const io::Stream* index = storage.find_stream(L"index");
  if (!index) return nullptr;
  items = io::CompoundStream(index->bytes());
  auto object = std::make_unique<T>();
  object->read_common(items);
  if (with_children) Reader::read_children(storage, items, *object);
  return object;
}

}  // namespace krb::fmt::krd
