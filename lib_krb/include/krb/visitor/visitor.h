#pragma once
// Double dispatch over the block kinds: code that treats the kinds differently implements a
// visitor and lets the blocks accept it. The program derives from these classes, so the
// operations, their order and the defaults of the simple visitors are part of the interface.

#include <type_traits>

namespace krb {

class Block;
class Document;
class Header;
class Body;
class HeaderTable;
class HeaderText;
class HeaderBitmap;
class HeaderGlyph;
class HeaderLegend;
class HeaderGroup;
class BodyBlock;
class BodyColors;
class BodyCurves;
class BodyGraphics;
class BodyRock;
class BodyRuller;
class BodyTable;
class BodyText;
class EmptyBlock;
#ifdef KERRIN_SCRATCH_TRACK_KIND
class BodyScratch;
#endif

class Visitor {
 public:
  virtual ~Visitor() = default;
  virtual void document(Document& b) = 0;
  virtual void header(Header& b) = 0;
  virtual void body(Body& b) = 0;
  virtual void header_table(HeaderTable& b) = 0;
  virtual void header_text(HeaderText& b) = 0;
  virtual void header_bitmap(HeaderBitmap& b) = 0;
  virtual void header_glyph(HeaderGlyph& b) = 0;
  virtual void header_legend(HeaderLegend& b) = 0;
  virtual void header_group(HeaderGroup& b) = 0;
  virtual void body_colors(BodyColors& b) = 0;
  virtual void body_curves(BodyCurves& b) = 0;
  virtual void body_graphics(BodyGraphics& b) = 0;
  virtual void body_rock(BodyRock& b) = 0;
  virtual void body_ruller(BodyRuller& b) = 0;
  virtual void body_table(BodyTable& b) = 0;
  virtual void body_text(BodyText& b) = 0;
#ifdef KERRIN_SCRATCH_TRACK_KIND
  virtual void body_scratch(BodyScratch& b) = 0;
#endif
  virtual void empty_block(EmptyBlock& b) = 0;
};

class ConstVisitor {
 public:
  virtual ~ConstVisitor() = default;
  virtual void document(const Document& b) = 0;
  virtual void header(const Header& b) = 0;
  virtual void body(const Body& b) = 0;
  virtual void header_table(const HeaderTable& b) = 0;
  virtual void header_text(const HeaderText& b) = 0;
  virtual void header_bitmap(const HeaderBitmap& b) = 0;
  virtual void header_glyph(const HeaderGlyph& b) = 0;
  virtual void header_legend(const HeaderLegend& b) = 0;
  virtual void header_group(const HeaderGroup& b) = 0;
  virtual void body_colors(const BodyColors& b) = 0;
  virtual void body_curves(const BodyCurves& b) = 0;
  virtual void body_graphics(const BodyGraphics& b) = 0;
  virtual void body_rock(const BodyRock& b) = 0;
  virtual void body_ruller(const BodyRuller& b) = 0;
  virtual void body_table(const BodyTable& b) = 0;
  virtual void body_text(const BodyText& b) = 0;
#ifdef KERRIN_SCRATCH_TRACK_KIND
  virtual void body_scratch(const BodyScratch& b) = 0;
#endif
  virtual void empty_block(const EmptyBlock& b) = 0;
};

namespace detail {

// The defaults of both simple visitors, written once for the mutable and the const tree:
// header_legend goes to header_group, the track kinds to body_block, every other kind and
// body_block to block, and block lets each child accept the visitor in child order. An
// override that does not call its default stops the descent at that block.
template <class Base, bool Const>
class SimpleVisitorBase : public Base {
  template <class T>
  using Ref = std::conditional_t<Const, const T&, T&>;

 public:
  void document(Ref<Document> b) override;
  void header(Ref<Header> b) override;
  void body(Ref<Body> b) override;
  void header_table(Ref<HeaderTable> b) override;
  void header_text(Ref<HeaderText> b) override;
  void header_bitmap(Ref<HeaderBitmap> b) override;
  void header_glyph(Ref<HeaderGlyph> b) override;
  void header_legend(Ref<HeaderLegend> b) override;
  void header_group(Ref<HeaderGroup> b) override;
  void body_colors(Ref<BodyColors> b) override;
  void body_curves(Ref<BodyCurves> b) override;
  void body_graphics(Ref<BodyGraphics> b) override;
  void body_rock(Ref<BodyRock> b) override;
  void body_ruller(Ref<BodyRuller> b) override;
  void body_table(Ref<BodyTable> b) override;
  void body_text(Ref<BodyText> b) override;
#ifdef KERRIN_SCRATCH_TRACK_KIND
  void body_scratch(Ref<BodyScratch> b) override;
#endif
  void empty_block(Ref<EmptyBlock> b) override;
  virtual void body_block(Ref<BodyBlock> b);
  virtual void block(Ref<Block> b);
};

// Defined with the block kinds in the library.
extern template class SimpleVisitorBase<Visitor, false>;
extern template class SimpleVisitorBase<ConstVisitor, true>;

// The track slots of a simple visitor made pure again, for the mutable and the const tree.
// The other defaults stay; an answer may still call the simple default by name
// (Simple::body_block).
template <class Simple, bool Const>
class TrackVisitorBase : public Simple {
  template <class T>
  using Ref = std::conditional_t<Const, const T&, T&>;

 public:
  void body_colors(Ref<BodyColors> b) override = 0;
  void body_curves(Ref<BodyCurves> b) override = 0;
  void body_graphics(Ref<BodyGraphics> b) override = 0;
  void body_rock(Ref<BodyRock> b) override = 0;
  void body_ruller(Ref<BodyRuller> b) override = 0;
  void body_table(Ref<BodyTable> b) override = 0;
  void body_text(Ref<BodyText> b) override = 0;
#ifdef KERRIN_SCRATCH_TRACK_KIND
  void body_scratch(Ref<BodyScratch> b) override = 0;
#endif
};

}  // namespace detail

// Walks the whole tree depth first and does nothing at any node unless overridden.
class SimpleVisitor : public detail::SimpleVisitorBase<Visitor, false> {};

// The const twin of SimpleVisitor.
class ConstSimpleVisitor : public detail::SimpleVisitorBase<ConstVisitor, true> {};

// A simple visitor that must answer every track kind itself: a class deriving from it that
// leaves a kind out cannot be made, so a new kind fails to compile at each visitor the
// program relies on for every kind. A visitor that looks for a few kinds only derives from
// SimpleVisitor instead.
class TrackVisitor : public detail::TrackVisitorBase<SimpleVisitor, false> {};

// The const twin of TrackVisitor.
class ConstTrackVisitor : public detail::TrackVisitorBase<ConstSimpleVisitor, true> {};

}  // namespace krb
