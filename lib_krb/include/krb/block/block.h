#pragma once
// The base of every node of a document tree. A block owns its children (the container it
// derives from), knows its parent, and has a name, a rectangle on the page in mm and a border
// flag. The program calls the virtual operations across the library boundary: their order is
// part of the interface and every kind keeps it.

#include <string>

#include <gx/core/geometry.h>
#include <gx/core/style.h>

#include <krb/detail/ptr_vector.h>

namespace krb {

class Document;
class Visitor;
class ConstVisitor;

class Block : public PtrVector<Block, Block> {
 public:
  explicit Block(const std::wstring& name);
  // A deep copy: name, bounds and border, and a clone of every child in order, each with the
  // copy as its parent. The copy itself has no parent. A null clone raises boost::bad_pointer.
  Block(const Block& other);
  Block& operator=(const Block&) = delete;
  virtual ~Block();

  // Calls the one visitor operation of the block's own kind; does not visit the children.
  virtual void accept(Visitor& visitor) = 0;
  virtual void accept(ConstVisitor& visitor) const = 0;
  // A deep copy of the same kind, owned by the caller.
  virtual Block* clone() const = 0;
  // The document at the root of the tree; null when the block is not under a document.
  virtual const Document* document() const;
  virtual Document* document();
  // Lays the block and its subtree out; the base updates the children in order.
  virtual void update();
  // Stores r and moves every child by the change of x and y, sizes kept; nothing changes when
  // every field is the same as before (gx::same). A NaN old x or y moves the children to NaN.
  virtual void set_bounds(const gx::Rect& r);
  // The block and its subtree drawn on white at the screen's resolution, scale clamped to
  // 0.1 ... 10. Never smaller than 1 x 1 pixel; a picture that would pass cairo's side limit
  // or Png::MaxPixels is drawn at the largest smaller scale that fits.
  gx::Bitmap to_image(double scale) const;

  Block* parent() const { return m_parent; }
  const std::wstring& name() const { return m_name; }
  void set_name(const std::wstring& name) { m_name = name; }
  const gx::Rect& bounds() const { return m_bounds; }
  bool border() const { return m_border; }
  void set_border(bool border) { m_border = border; }

 protected:
  // The new bounds without moving the children: for kinds that have just placed their
  // children themselves and only take the rectangle that encloses them.
  void store_bounds(const gx::Rect& r) { m_bounds = r; }

 private:
  friend class PtrVector<Block, Block>;
  void set_parent(Block* parent) { m_parent = parent; }

  Block* m_parent = nullptr;
  std::wstring m_name;
  gx::Rect m_bounds{0, 0, 0, 0};
  bool m_border = true;
};

}  // namespace krb
