/*
 * The tree behaviour that blocks share: deep copies, the way up to the document, the update walk
 * and moves that carry the children along.
 */
#include <krb/block/block.h>

namespace krb {

Block::Block(const std::wstring& name) : PtrVector<Block, Block>(this), m_name(name) {}

Block::Block(const Block& other)
    : PtrVector<Block, Block>(this),
      m_name(other.m_name),
      m_bounds(other.m_bounds),
      m_border(other.m_border)
{
  for (const Block& child : other) append(child.clone());
}

Block::~Block() = default;

const Document* Block::document() const
{
  return m_parent ? static_cast<const Block*>(m_parent)->document() : nullptr;
}

Document* Block::document()
{
  return m_parent ? m_parent->document() : nullptr;
}

void Block::update()
{
  for (Block& child : *this) child.update();
}

void Block::set_bounds(const gx::Rect& r)
{
  if (r == m_bounds) return;
  const double dx = r.x - m_bounds.x;
  const double dy = r.y - m_bounds.y;
  m_bounds = r;
  // Children shift by the block's own move and keep their size: moving x from 10 to 15 takes a
  // child from 12 to 17.
  for (Block& child : *this) {
    const gx::Rect& b = child.bounds();
    child.set_bounds({b.x + dx, b.y + dy, b.w, b.h});
  }
}

}  // namespace krb
