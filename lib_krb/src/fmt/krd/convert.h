#pragma once
// Conversion steps that several print object kinds share.

#include <memory>

#include <krb/block/body.h>
#include <krb/fmt/krd/objects.h>

namespace krb::fmt::krd {

// Converts every child with parent as its parent object and appends the blocks to block;
// children without a block of their own are left out.
void append_children(const PrintObject& parent, Block& block, bool with_data);
// A krb::Header with the object's bounds, border, name and minimum size, and its children.
std::unique_ptr<Block> header_of(const PrintObject& object, bool with_data);
// Gives a track block the object's bounds, width, border flag and name.
void place_track(const PrintObject& object, BodyBlock& block);

}  // namespace krb::fmt::krd
