// Copies of every block kind, document() and the data ranges that copies carry.

#include <memory>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "block_samples.h"

using samples::add;

namespace {

// Lists the root first, then each child followed by everything below it. The pointers do not own
// the blocks and hold only while the tree lives.
std::vector<const krb::Block*> all_blocks(const krb::Block& root)
{
  std::vector<const krb::Block*> out{&root};
  for (const krb::Block& child : root) {
    auto below = all_blocks(child);
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

}  // namespace

TEST(Copy, EveryKindCopiesItsBlockPartAndChildren)
{
  auto doc = samples::every_kind();
  // Laid out first, so that the bounds compared below come from a layout.
  doc->update();
  const auto blocks = all_blocks(*doc);
  // The number of blocks in the sample document, its root included; a block added to every_kind()
  // changes it here and in OutlivesItsSource.
  ASSERT_EQ(blocks.size(), 17u);
  for (const krb::Block* b : blocks) {
    // clone() returns a raw pointer that the caller owns. Each block in the tree is cloned in
    // turn, so checking the direct children of each copy is enough to cover all levels.
    std::unique_ptr<krb::Block> copy(b->clone());
    ASSERT_NE(copy, nullptr);
    const std::string kind = typeid(*b).name();
    EXPECT_EQ(typeid(*copy), typeid(*b)) << kind;
    EXPECT_EQ(copy->parent(), nullptr) << kind;
    EXPECT_EQ(copy->name(), b->name()) << kind;
    EXPECT_EQ(copy->bounds(), b->bounds()) << kind;
    EXPECT_EQ(copy->border(), b->border()) << kind;
    ASSERT_EQ(copy->count(), b->count()) << kind;
    for (std::size_t i = 0; i < copy->count(); ++i) {
      // A child must point to the copied parent; a plain member copy would leave it pointing into
      // the source tree.
      EXPECT_EQ((*copy)[i].parent(), copy.get()) << kind;
      EXPECT_NE(&(*copy)[i], &(*b)[i]) << kind;
    }
  }
}

TEST(Copy, TracksStartAgainWithADefaultScalerTheBodyKeepsItsOwn)
{
  auto doc = samples::every_kind();
  // The casts by index rely on the order in every_kind(): the header is child 0 of the document
  // and the body child 1.
  auto& body = static_cast<krb::Body&>((*doc)[1]);
  body.set_scale(500);
  body.set_depth({0, 100});
  auto& track = static_cast<krb::BodyBlock&>(body[0]);
  track.set_size(33);
  doc->update();
  // Makes sure the layout reached the track; otherwise the 200 found in its copy would prove
  // nothing.
  ASSERT_EQ(track.scaler().scale(), 500);

  std::unique_ptr<krb::Body> body_copy(static_cast<krb::Body*>(body.clone()));
  EXPECT_EQ(body_copy->depth(), gx::Range(0, 100));
  EXPECT_EQ(body_copy->scaler().scale(), 500);
  EXPECT_EQ(body_copy->scaler().range(), body.scaler().range());
  EXPECT_EQ(body_copy->scaler().top(), body.scaler().top());
  // The scaler is handed down by a body at layout, so a copied track drops it and shows the
  // defaults: scale 200, range 0 to 0, top 0. Its size is its own setting and is kept, as the 33
  // below shows.
  for (const krb::Block& t : *body_copy) {
    const auto& copied = static_cast<const krb::BodyBlock&>(t);
    EXPECT_EQ(copied.scaler().scale(), 200) << copied.name();
    EXPECT_EQ(copied.scaler().range(), gx::Range(0, 0)) << copied.name();
    EXPECT_EQ(copied.scaler().top(), 0) << copied.name();
  }
  EXPECT_EQ(static_cast<const krb::BodyBlock&>((*body_copy)[0]).size(), 33);

  // A track moved into another body takes that body's axis at its next layout.
  krb::Document other;
  auto& other_body = add<krb::Body>(other);
  other_body.set_scale(1000);
  other_body.set_depth({0, 10});
  auto& moved = static_cast<krb::BodyBlock&>(other_body.append(track.clone()));
  // Inserting alone does not hand over the axis; that waits for update().
  EXPECT_EQ(moved.scaler().scale(), 200);
  other.update();
  EXPECT_EQ(moved.scaler().scale(), 1000);
  // 10 m at a scale of 1000 take 10 mm.
  EXPECT_EQ(moved.bounds().h, 10);
}

TEST(Copy, KindsCopyTheirOwnMembers)
{
  krb::Document doc;
  // The catalogue has to be filled before update(), which looks up the glyph "Sand" in it by name.
  samples::fill_rock(doc.rock());
  doc.values().set_value(L"WELL", L"12");
  auto& header = add<krb::Header>(doc);
  header.set_min_size({30, 25});
  auto& text = add<krb::HeaderText>(header);
  text.set_text(L"Well %WELL%");
  auto& table = add<krb::HeaderTable>(header);
  table.table().resize(2, 1);
  table.table().cell(1, 0).text = L"x";
  table.widths().sizes = {7, 9};
  gx::Font font;
  font.size = 20;
  table.set_font(font);
  auto& picture = add<krb::HeaderBitmap>(header);
  picture.set_bitmap(gx::Bitmap(2, 1, gx::Bitmap::Pixel(1, 2, 3)));
  auto& glyph = add<krb::HeaderGlyph>(header, L"Sand", gx::Point2(11, 9));
  glyph.set_gap(3);
  auto& group = add<krb::HeaderGroup>(header, L"G", krb::HeaderGroup::Vertical);
  auto& body = add<krb::Body>(doc);
  auto& rock = add<krb::BodyRock>(body);
  // The ranges take ownership of the data object, so a copy needs one of its own: two owners of
  // one pointer would delete it twice.
  rock.ranges().insert({10, 20}, gx::Range::EMPTY, new samples::RangeData);
  rock.set_edge_width(4);
  rock.set_show_edges(false);
  auto& empty = add<krb::EmptyBlock>(body);
  // Expands %WELL% to 12 and binds the glyph. The copy is not updated before it is checked, so its
  // formatted text must come across with the clone.
  doc.update();
  ASSERT_NE(glyph.glyph(), nullptr);

  std::unique_ptr<krb::Document> copy(static_cast<krb::Document*>(doc.clone()));
  const krb::Block& h = (*copy)[0];
  EXPECT_EQ(static_cast<const krb::Header&>(h).min_size(), gx::Point2(30, 25));
  const auto& text_copy = static_cast<const krb::HeaderText&>(h[0]);
  EXPECT_EQ(text_copy.text(), text.text());
  EXPECT_EQ(text_copy.formated().text, L"Well 12");
  EXPECT_EQ(text_copy.formated().rows.size(), 1u);
  const auto& table_copy = static_cast<const krb::HeaderTable&>(h[1]);
  EXPECT_EQ(table_copy.widths().sizes, (std::vector<double>{7, 9}));
  EXPECT_EQ(table_copy.table().cell(1, 0).text, L"x");
  EXPECT_TRUE(table_copy.font().equal(font));
  const auto& picture_copy = static_cast<const krb::HeaderBitmap&>(h[2]);
  EXPECT_EQ(picture_copy.bitmap().pixels, picture.bitmap().pixels);
  // Two pixels alone would not tell a 2 x 1 picture from a 1 x 2 one.
  EXPECT_EQ(picture_copy.bitmap().width, 2u);
  const auto& glyph_copy = static_cast<const krb::HeaderGlyph&>(h[3]);
  EXPECT_EQ(glyph_copy.icon_size(), gx::Point2(11, 9));
  EXPECT_EQ(glyph_copy.gap(), 3);
  // Copying the whole document binds its glyphs at once, whereas a glyph cloned by itself holds
  // null until a layout finds it.
  EXPECT_EQ(glyph_copy.glyph(), copy->rock().find_glyph(L"Sand")) << "bound to its own catalogue";
  EXPECT_EQ(static_cast<const krb::HeaderGroup&>(h[4]).mode(), krb::HeaderGroup::Vertical);
  (void)group;
  const auto& rock_copy = static_cast<const krb::BodyRock&>((*copy)[1][0]);
  EXPECT_EQ(rock_copy.data_range(), gx::Range(10, 20));
  ASSERT_NE(rock_copy.ranges().first_range(), nullptr);
  EXPECT_NE(rock_copy.ranges().first_range()->data(), nullptr);
  // Different addresses show that the data was cloned and not shared.
  EXPECT_NE(rock_copy.ranges().first_range()->data(), rock.ranges().first_range()->data());
  EXPECT_EQ(rock_copy.edge_width(), 4);
  EXPECT_FALSE(rock_copy.show_edges());
  // The rock track must follow the copied document, or it would go on using the source's
  // catalogue.
  EXPECT_EQ(rock_copy.rock(), &copy->rock());
  EXPECT_FALSE(static_cast<const krb::EmptyBlock&>((*copy)[1][1]).border());
  (void)empty;
}

// A copy outlives its source and the source's catalogue (clipboard, undo snapshots).
TEST(Copy, OutlivesItsSource)
{
  auto doc = samples::every_kind();
  doc->update();
  const auto& glyph = static_cast<const krb::HeaderGlyph&>((*doc)[0][3]);
  ASSERT_NE(glyph.glyph(), nullptr);

  // Three ways to copy are taken before the source goes: a single block, a whole document through
  // its copy constructor, and a subtree without a document.
  std::unique_ptr<krb::Block> glyph_copy(glyph.clone());
  EXPECT_EQ(static_cast<krb::HeaderGlyph&>(*glyph_copy).glyph(), nullptr)
      << "found again by name at the next layout, never a pointer into another catalogue";
  auto copy = std::make_unique<krb::Document>(*doc);
  std::unique_ptr<krb::Block> header_copy((*doc)[0].clone());
  // From here on the reference glyph dangles and must not be used; a copy still holding a pointer
  // into the source would now read freed memory.
  doc.reset();

  copy->update();
  EXPECT_EQ(all_blocks(*copy).size(), 17u);
  EXPECT_EQ(static_cast<const krb::HeaderGlyph&>((*copy)[0][3]).glyph(),
            copy->rock().find_glyph(L"Sand"));
  // This header belongs to no document, so its layout has to work without a catalogue or values to
  // look up.
  header_copy->update();
  krb::Document host;
  samples::fill_rock(host.rock());
  // release() hands the clone to the host document, which owns it from then on.
  auto& inserted = static_cast<krb::HeaderGlyph&>(host.append(glyph_copy.release()));
  host.update();
  EXPECT_EQ(inserted.glyph(), host.rock().find_glyph(L"Sand"));
}

TEST(Copy, DocumentOfACloneIsNullUntilItIsInserted)
{
  auto doc = samples::every_kind();
  krb::Block& body = (*doc)[1];
  // Child 3 of the sample body is the BodyRock that the casts below rely on.
  std::unique_ptr<krb::Block> clone(body[3].clone());
  EXPECT_EQ(clone->document(), nullptr);
  // The catalogue is reached through the document, so a detached track has none; once appended, it
  // finds the one of its new document without a layout.
  EXPECT_EQ(static_cast<krb::BodyRock&>(*clone).rock(), nullptr);
  krb::Block& inserted = body.append(std::move(clone));
  EXPECT_EQ(inserted.document(), doc.get());
  EXPECT_EQ(static_cast<krb::BodyRock&>(inserted).rock(), &doc->rock());
}
