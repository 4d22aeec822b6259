/*
 * Gives each kind of block a default visit that passes it on to a more general method, until
 * block() sends the visitor into the children. A derived visitor overrides just the level it cares
 * about, and calls the base method when it still wants the descent. The same code serves visitors
 * that may change blocks and those that may not, chosen by Const.
 */
#include <krb/visitor/visitor.h>

#include <krb/block/body.h>
#include <krb/block/body_colors.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_graphics.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_ruller.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/block/header.h>
#include <krb/block/header_group.h>
#include <krb/document/document.h>

namespace krb::detail {

template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::document(Ref<Document> b)
{
  block(b);
}

template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::header(Ref<Header> b)
{
  block(b);
}

template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::body(Ref<Body> b)
{
  block(b);
}

template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::header_table(Ref<HeaderTable> b)
{
  block(b);
}

template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::header_text(Ref<HeaderText> b)
{
  block(b);
}

template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::header_bitmap(Ref<HeaderBitmap> b)
{
  block(b);
}

template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::header_glyph(Ref<HeaderGlyph> b)
{
  block(b);
}

template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::header_legend(Ref<HeaderLegend> b)
{
  // A legend counts as a group here, so an override of header_group() receives legends too unless
  // header_legend() is overridden as well.
  this->header_group(b);
}

template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::header_group(Ref<HeaderGroup> b)
{
  block(b);
}

template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::body_colors(Ref<BodyColors> b)
{
  body_block(b);
}

template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::body_curves(Ref<BodyCurves> b)
{
  body_block(b);
}

template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::body_graphics(Ref<BodyGraphics> b)
{
  body_block(b);
}

template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::body_rock(Ref<BodyRock> b)
{
  body_block(b);
}

template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::body_ruller(Ref<BodyRuller> b)
{
  body_block(b);
}

template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::body_table(Ref<BodyTable> b)
{
  body_block(b);
}

template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::body_text(Ref<BodyText> b)
{
  body_block(b);
}

#ifdef KERRIN_SCRATCH_TRACK_KIND
template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::body_scratch(Ref<BodyScratch> b)
{
  body_block(b);
}
#endif

template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::empty_block(Ref<EmptyBlock> b)
{
  body_block(b);
}

// Tracks and the empty block meet here before block(), so one override can treat them all alike.
template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::body_block(Ref<BodyBlock> b)
{
  block(b);
}

template <class Base, bool Const>
void SimpleVisitorBase<Base, Const>::block(Ref<Block> b)
{
  // accept() leads back to the method for the child's own kind, which makes the walk recursive and
  // depth first; a block without children ends it.
  for (auto& child : b) child.accept(*this);
}

// The template bodies are in this source file, so other sources can link only against the
// instantiations made here.
template class SimpleVisitorBase<Visitor, false>;
template class SimpleVisitorBase<ConstVisitor, true>;

}  // namespace krb::detail
