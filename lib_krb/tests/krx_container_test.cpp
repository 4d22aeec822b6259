// The krx container: stream names and numbering, the rock folder, the version record, rocks
// files, safe saving and what a damaged file gives.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <gx/floating/ranges.h>
#include <gx/shape2/shape.h>

#include <io/encoding.h>
#include <io/error.h>
#include <io/file.h>
#include <io/storage.h>
#include <io/str.h>
#include <io/xml.h>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_graphics.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/curve/kinds.h>
#include <krb/fmt/krx/krx.h>
#include <krb/fmt/left_out.h>
#include <krb/fmt/xml.h>
#include <krb/options/options.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>
#include <krb/rock/glyph.h>

#include "block_samples.h"
#include "curve_samples.h"
#include "krx_samples.h"

namespace {

using krb::fmt::Xml;
using samples::add;

// Lists the "data" attributes in pre-order: the node's own first, then those of each child's
// subtree. A node without the attribute adds an empty string, so a block that was given no stream
// name shows up in a comparison instead of shifting the names after it.
std::vector<std::wstring> data_names(const pugi::xml_node& node)
{
  std::vector<std::wstring> names{io::Xml::read_attr(node, "data", L"")};
  for (const pugi::xml_node& child : node.children("b")) {
    auto sub = data_names(child);
    names.insert(names.end(), sub.begin(), sub.end());
  }
  return names;
}

// Block streams are numbered per type in pre-order, from 1; the tree names them.
TEST(KrxWriter, NumbersBlockStreamsPerTypeInTreeOrder)
{
  // Blocks of one type are spread over different parents on purpose. The two texts in the group
  // and the one beside it share a counter, so the last becomes head_text_3, and the second ruler
  // becomes body_ruller_2 although an empty block stands before it.
  krb::Document doc;
  auto& header = add<krb::Header>(doc);
  auto& group = add<krb::HeaderGroup>(header, L"G", krb::HeaderGroup::Free);
  add<krb::HeaderText>(group);
  add<krb::HeaderText>(group);
  add<krb::HeaderText>(header);
  auto& body = add<krb::Body>(doc);
  add<krb::BodyRuller>(body);
  add<krb::EmptyBlock>(body);
  add<krb::BodyRuller>(body);

  krb::fmt::krx::Writer writer;
  pugi::xml_document xml;
  // One call gives both results the test looks at: the tree elements go under the node passed in,
  // and the block streams they name go into the writer's own storage.
  writer.tree(xml.append_child("b"), doc);
  EXPECT_EQ(data_names(xml.document_element()),
            (std::vector<std::wstring>{L"blocks/document_1.xml", L"blocks/head_1.xml",
                                       L"blocks/head_group_1.xml", L"blocks/head_text_1.xml",
                                       L"blocks/head_text_2.xml", L"blocks/head_text_3.xml",
                                       L"blocks/body_1.xml", L"blocks/body_ruller_1.xml",
                                       L"blocks/body_empty_1.xml", L"blocks/body_ruller_2.xml"}));
  // Each stream holds its block alone, with the type the tree gives it.
  pugi::xml_document text = samples::parse_stream(writer.storage(), L"blocks/head_text_2.xml");
  EXPECT_EQ(io::Xml::read_attr(text.document_element(), "type", L""), L"head_text");
  EXPECT_FALSE(text.document_element().child("b"));
  // Three head_text streams exist by now, so the next name of that type carries 4. No body_rock
  // has been written, so that type starts at 1.
  EXPECT_EQ(writer.block_filename(L"head_text"), L"blocks/head_text_4.xml");
  EXPECT_EQ(writer.block_filename(L"body_rock"), L"blocks/body_rock_1.xml");
}

TEST(KrxWriter, RefusesTheTenThousandthBlockOfAType)
{
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "ten thousand streams take a minute under the sanitizer; the normal build runs "
                  "this test";
#endif
  krb::Body body;
  // The limit is inclusive: exactly MaxBlocksOfType blocks still save, the last as
  // body_empty_9999.xml, and one block more makes the same call fail.
  for (int i = 0; i < krb::fmt::krx::Writer::MaxBlocksOfType; ++i) add<krb::EmptyBlock>(body);
  {
    krb::fmt::krx::Writer writer;
    pugi::xml_document xml;
    EXPECT_NO_THROW(writer.tree(xml.append_child("b"), body));
    EXPECT_TRUE(writer.storage().find_stream(L"blocks/body_empty_9999.xml"));
  }
  add<krb::EmptyBlock>(body);
  // A second writer is needed because the numbers run on within one writer; the first has already
  // used up the names of this type.
  krb::fmt::krx::Writer writer;
  pugi::xml_document xml;
  try {
    writer.tree(xml.append_child("b"), body);
    ADD_FAILURE() << "no error";
  } catch (const io::Error& e) {
    EXPECT_EQ(e.message(), L"Too many objects");
  }
}

// Names the direct subfolders in the order the storage keeps them. Folders further down are not
// visited, so a test has to fetch the inner storage first, as is done with "rock".
std::vector<std::wstring> folder_names(const io::Storage& storage)
{
  std::vector<std::wstring> names;
  for (const auto& sub : storage.storages()) names.push_back(sub->name());
  return names;
}

// Names the streams lying directly in the storage. For a saved catalogue the root therefore gives
// version.xml alone, although the glyph streams lie deeper in the same container.
std::vector<std::wstring> stream_names(const io::Storage& storage)
{
  std::vector<std::wstring> names;
  for (const auto& stream : storage.streams()) names.push_back(stream->name());
  return names;
}

// Folder names lose restricted characters and must stay apart on disks blind to letter case.
TEST(KrxWriter, GivesEveryGroupAndGlyphAFreeName)
{
  struct Case {
    std::vector<std::wstring> groups;
    std::vector<std::wstring> folders;
  };
  // The third row shows the search for a free name. The first empty name becomes "_"; the group
  // "_" finds that taken and gets "__"; the last empty name finds both taken and ends as "___". In
  // the second row A_B equals a_b once case is ignored, so it gets a further underscore while
  // keeping its capitals.
  const Case cases[] = {
      {{L"a/b", L"a*b"}, {L"a_b", L"a_b_"}},
      {{L"a/b", L"A_B"}, {L"a_b", L"A_B_"}},
      {{L"", L"_", L""}, {L"_", L"__", L"___"}},
      {{L"Sand", L"Clay"}, {L"Sand", L"Clay"}},
  };
  for (const Case& c : cases) {
    krb::rock::Rock rock;
    for (const auto& name : c.groups) rock.insert(name);
    krb::fmt::krx::Writer writer;
    writer.rocks(rock);
    // The rocks call puts the version record into the storage as well, as the check at the end of
    // the loop shows, so a caller saving a catalogue need not call version separately.
    const io::Storage* folder = writer.storage().find_storage(L"rock");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder_names(*folder), c.folders) << c.groups[0];
    EXPECT_TRUE(writer.storage().find_stream(L"version.xml"));
  }

  krb::rock::Rock rock;
  krb::rock::Group& group = rock.insert(L"G");
  // 60 + 1 + 89 = 150 characters, with the restricted one in the middle, so the name has to be
  // both cleaned and shortened.
  const std::wstring long_name = std::wstring(60, L'a') + L"?" + std::wstring(89, L'b');
  for (const std::wstring& name : {std::wstring(L"a/b"), std::wstring(L"A_B"), long_name})
    samples::add_glyph(group, name);
  krb::fmt::krx::Writer writer;
  writer.rocks(rock);
  const io::Storage* folder = writer.storage().find_storage(L"rock/G");
  ASSERT_TRUE(folder);
  // The stem is cut to 100 characters: 60 letters, the underscore standing for "?", and 39 of the
  // 89 letters after it. The ".xml" comes on top of these, and a suffix that keeps two names apart
  // goes before it, as in A_B_.xml.
  const std::wstring long_stem = std::wstring(60, L'a') + L"_" + std::wstring(39, L'b');
  EXPECT_EQ(stream_names(*folder),
            (std::vector<std::wstring>{L"a_b.xml", L"A_B_.xml", long_stem + L".xml"}));
  // Names come back whole from the glyphs' XML.
  samples::FreshVersionMax fresh;
  const std::wstring path = samples::scratch_file("names", L"names.rocks");
  writer.save(path);
  krb::rock::Rock back;
  krb::fmt::krx::Reader(path).rocks(back);
  // The stream is named by the shortened stem, so the full 150 characters can come back only from
  // the glyph's own XML. The ASSERT ends the test before the next line would use a null result.
  ASSERT_TRUE(back.find_glyph(long_name));
  EXPECT_EQ(back.find_glyph(long_name)->name(), long_name);
  EXPECT_TRUE(back.find_glyph(L"a/b"));
}

TEST(KrxWriter, VersionRecordHoldsTheRunningAndTheNewestVersion)
{
  samples::FreshVersionMax fresh;
  // Version::max is static, so the writer picks it up without being handed it. The "current"
  // record has to match a default-built Version instead, which keeps the two sources apart.
  krb::Version::max = krb::Version(3, 1, 4, L"01.02.2030");
  krb::fmt::krx::Writer writer;
  writer.version();
  pugi::xml_document xml = samples::parse_stream(writer.storage(), L"version.xml");
  const pugi::xml_node root = xml.child("version");
  EXPECT_EQ(krb::fmt::Xml::read_version(root.child("current")).as_string(),
            krb::Version().as_string());
  EXPECT_EQ(krb::fmt::Xml::read_version(root.child("max")).as_string(), L"3.1.4 (01.02.2030)");
}

// A file's newest version raises the process's, never lowers it, and goes into later saves.
TEST(KrxReader, RaisesTheNewestVersionSeen)
{
  samples::FreshVersionMax fresh;
  const std::wstring path = samples::scratch_file("krx", L"v.krx");
  struct Case {
    const char* max;
    std::wstring expected;
  };
  // The cases run in order and build on each other through the static Version::max. 2.13.0 raises
  // it, 2.12.9 is lower and changes nothing, and 3.0.0 raises it again because the first number
  // outweighs the others. Reordering the rows would change the expected values. A version without
  // a date prints without parentheses.
  const Case cases[] = {
      {R"(programm="2" major="13" minor="0" date="d1")", L"2.13.0 (d1)"},
      {R"(programm="2" major="12" minor="9" date="d2")", L"2.13.0 (d1)"},  // older: kept
      {R"(programm="3" major="0" minor="0")", L"3.0.0"},
  };
  for (const Case& c : cases) {
    samples::make_container(
        path, {{L"version.xml", std::string(R"(<version><current programm="1" major="5" )") +
                                    R"(minor="2" date="x"/><max )" + c.max + "/></version>"}});
    krb::fmt::krx::Reader reader(path);
    // version() returns the file's "current" record. The "max" record is not part of the result;
    // it shows in the static checked on the next line.
    EXPECT_EQ(reader.version().as_string(), L"1.5.2 (x)");
    EXPECT_EQ(krb::Version::max.as_string(), c.expected) << c.max;
  }
  // This writer has no link to the readers above. The 3.0.0 it records can have come only through
  // Version::max, which is how a newer version met in one file reaches files saved later.
  krb::fmt::krx::Writer writer;
  writer.version();
  pugi::xml_document xml = samples::parse_stream(writer.storage(), L"version.xml");
  EXPECT_EQ(krb::fmt::Xml::read_version(xml.child("version").child("max")).as_string(), L"3.0.0");
}

// Glyphs whose names the catalogue holds already come in renamed.
TEST(KrxReader, RenamesGlyphsTheCatalogueHolds)
{
  samples::FreshVersionMax fresh;
  krb::rock::Rock source;
  krb::rock::Group& group = source.insert(L"Imported");
  samples::add_glyph(group, L"Sand");
  samples::add_glyph(group, L"Silt");
  const std::wstring path = samples::scratch_file("krx", L"sand.rocks");
  krb::fmt::krx::Writer writer;
  writer.rocks(source);
  writer.save(path);

  krb::rock::Rock target;
  // The lower-case name is deliberate: glyph names are compared without regard to case, so "Sand"
  // from the file clashes with "sand" here and comes in as "Sand (1)", while "Silt" is still free
  // and keeps its name.
  samples::add_glyph(target.insert(L"Mine"), L"sand");
  krb::fmt::krx::Reader(path).rocks(target);
  // Frees the name "Imported", so that the second read of the same file brings in a group of that
  // name again. Its glyphs now meet those of the first read: "Sand" and "Sand (1)" are taken,
  // which gives "Sand (2)", and "Silt" becomes "Silt (1)".
  target.find_group(L"Imported")->set_name(L"Imported 1");
  krb::fmt::krx::Reader(path).rocks(target);
  std::vector<std::wstring> names;
  // Walks the whole catalogue rather than one group, because glyph names have to differ across all
  // groups and not just within their own.
  for (const krb::rock::Group& g : target)
    for (const krb::rock::Glyph& glyph : g) names.push_back(g.name() + L":" + glyph.name());
  EXPECT_EQ(names,
            (std::vector<std::wstring>{L"Mine:sand", L"Imported 1:Sand (1)", L"Imported 1:Silt",
                                       L"Imported:Sand (2)", L"Imported:Silt (1)"}));
}

TEST(KrxReader, RocksFilesAndDocumentsShareTheCatalogue)
{
  samples::FreshVersionMax fresh;
  krb::rock::Rock rock;
  samples::fill_rock(rock);
  // A group without glyphs, to see that it still gets a folder in the file. It cannot show in the
  // "group:glyph" list further down, which has a line per glyph.
  rock.insert(L"Empty");
  auto& loose = rock.insert(L"a/b");
  samples::add_glyph(loose, L"Coal");
  const std::wstring rocks_path = samples::scratch_file("rocks", L"catalogue.rocks");
  krb::fmt::krx::Writer writer;
  writer.rocks(rock);
  writer.save(rocks_path);

  // Only the rock folder and the version record; an empty group keeps its folder.
  io::Storage storage = samples::load_container(rocks_path);
  EXPECT_EQ(stream_names(storage), (std::vector<std::wstring>{L"version.xml"}));
  EXPECT_EQ(folder_names(*storage.find_storage(L"rock")),
            (std::vector<std::wstring>{L"Rocks", L"Empty", L"a_b"}));

  krb::rock::Rock back;
  krb::fmt::krx::Reader(rocks_path).rocks(back);
  std::vector<std::wstring> names;
  for (const krb::rock::Group& g : back)
    for (const krb::rock::Glyph& glyph : g) names.push_back(g.name() + L":" + glyph.name());
  // The group saved as "a/b" comes back as "a_b": a group is named after its folder, whose name
  // has lost the restricted character. Glyph names do not suffer this, since their XML holds them
  // in full.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Rocks:Sand", L"Rocks:Clay", L"a_b:Coal"}));

  try {
    // Cutting 6 characters removes ".rocks", which leaves the path of a .krx file that this test
    // never writes in that folder.
    krb::Document doc(rocks_path.substr(0, rocks_path.size() - 6) + L".krx", true);
    ADD_FAILURE() << "a missing file opened";
  } catch (const io::Error& e) {
    EXPECT_NE(e.message().find(L"Can't open document"), std::wstring::npos) << e.what();
  }
  // The copy goes to another scratch folder, under a .krx name. copy_file without options fails
  // when its target exists, so the path given here must still be free.
  const std::wstring as_document = samples::scratch_file("rocks-doc", L"catalogue.krx");
  std::filesystem::copy_file(rocks_path, as_document);
  try {
    krb::Document doc(as_document, true);
    ADD_FAILURE() << "a rocks file opened as a document";
  } catch (const io::Error& e) {
    // The bytes are those of a good catalogue, so the container itself opens. What it lacks is the
    // document part, and the message says so instead of calling the file damaged.
    EXPECT_EQ(e.message(), L"Can't read document '" + as_document + L"': Data not found");
  }

  krb::Document doc;
  samples::fill_rock(doc.rock());
  const std::wstring doc_path = samples::scratch_file("doc", L"sheet.krx");
  doc.save_krx(doc_path);
  // The same reader call that takes a rocks file also takes the catalogue out of a full document,
  // without opening the document's blocks.
  krb::rock::Rock from_doc;
  krb::fmt::krx::Reader(doc_path).rocks(from_doc);
  ASSERT_EQ(from_doc.count(), 1u);
  EXPECT_TRUE(from_doc.find_glyph(L"Clay"));
}

// Streams lying in "rock" itself form a group named "Unnamed".
TEST(KrxReader, LooseGlyphStreamsFormTheUnnamedGroup)
{
  samples::FreshVersionMax fresh;
  const std::wstring path = samples::scratch_file("krx", L"loose.rocks");
  samples::make_container(
      path, {{L"version.xml", samples::version_xml()},
             {L"rock/x.xml", R"(<g name="Lime" type="fill"><color>00FF00</color></g>)"},
             {L"rock/y.xml", R"(<g name="Odd" type="future"/>)"},
             {L"rock/G/z.xml", R"(<g name="Salt" type="fill"/>)"},
             {L"rock/G/deeper/w.xml", R"(<g name="Deep" type="fill"/>)"}});
  krb::rock::Rock rock;
  krb::fmt::krx::Reader(path).rocks(rock);
  // Two groups come from four glyph streams. "Lime" lies loose and goes to "Unnamed", which stands
  // first; "Odd" lies beside it but its type is not known, so it gives no glyph and the group
  // counts 1. "Salt" is in the folder G. The folder inside G is not descended into, so "Deep" is
  // absent.
  ASSERT_EQ(rock.count(), 2u);
  EXPECT_EQ(rock[0].name(), L"Unnamed");
  EXPECT_EQ(rock[0].count(), 1u);
  EXPECT_EQ(rock[1].name(), L"G");
  EXPECT_TRUE(rock.find_glyph(L"Salt"));
  EXPECT_FALSE(rock.find_glyph(L"Deep"));
}

// The %s marks where the children of the body go. It is filled by doc_tree with a plain replace,
// not by a printf call.
const char* const BodyDoc = R"(<b type="document" data="blocks/document_1.xml">)"
                            R"(<b type="body" data="blocks/body_1.xml">%s</b></b>)";

std::string doc_tree(const std::string& tracks)
{
  std::string tree = BodyDoc;
  // find gives the first %s, which is the one in BodyDoc itself, so the text in tracks is inserted
  // as it stands, whatever characters it holds. The 2 is the length of the mark.
  tree.replace(tree.find("%s"), 2, tracks);
  return tree;
}

std::vector<std::pair<std::wstring, std::string>> body_file(const std::string& tracks)
{
  // The streams of a small document with one body. blocks/a.xml is a kind that is known, f.xml and
  // h.xml are kinds that are not, one named like a body track and one like a header block. They
  // are in the container whether or not tracks names them; a test that needs another stream
  // appends it to the result.
  return {{L"version.xml", samples::version_xml()},
          {L"document.xml", doc_tree(tracks)},
          {L"blocks/document_1.xml", R"(<b type="document"/>)"},
          {L"blocks/body_1.xml", R"(<b type="body"/>)"},
          {L"blocks/a.xml", R"(<b type="body_ruller" size="7" name="A"/>)"},
          {L"blocks/f.xml", R"(<b type="body_future" size="9" name="F" border="1"/>)"},
          {L"blocks/h.xml", R"(<b type="head_future"/>)"}};
}

std::vector<std::wstring> child_names(const krb::Block& block)
{
  // Direct children only, in order; a block nested below a child is not listed.
  std::vector<std::wstring> names;
  for (const krb::Block& child : block) names.push_back(child.name());
  return names;
}

// What the tree names and what its streams hold decide which blocks come back.
TEST(KrxReader, KeepsTheBlocksItCanRead)
{
  samples::FreshVersionMax fresh;
  const std::wstring path = samples::scratch_file("krx", L"tree.krx");
  struct Case {
    std::string tracks;
    std::vector<std::wstring> names;
  };
  // "F" has an unknown type and still comes back, since an unknown body kind is kept as an empty
  // track. The unknown header kind in h.xml is dropped instead, and the ruler "A" below it goes
  // too, although that stream alone could be read.
  const Case cases[] = {
      {R"(<b data="blocks/a.xml"/><b data="blocks/f.xml"/>)", {L"A", L"F"}},
      // A kind this program does not know drops its subtree; text and comments between the
      // blocks are passed over.
      {R"(<b data="blocks/h.xml"><b data="blocks/a.xml"/></b>text<!-- note -->)"
       R"(<b data="blocks/f.xml"/>)",
       {L"F"}},
      // The tree's type agrees with the stream's, also for a kind this program does not know.
      {R"(<b type="body_ruller" data="blocks/a.xml"/><b type="body_future" data="blocks/f.xml"/>)",
       {L"A", L"F"}},
  };
  for (const Case& c : cases) {
    samples::make_container(path, body_file(c.tracks));
    krb::Document doc(path, true);
    // The one child of the document is the body. The ASSERT protects the next line, which
    // dereferences begin().
    ASSERT_EQ(doc.count(), 1u) << c.tracks;
    EXPECT_EQ(child_names(*doc.begin()), c.names) << c.tracks;
    EXPECT_EQ(doc.name(), path);
  }
  samples::make_container(path, body_file(R"(<b data="blocks/f.xml"/>)"));
  krb::Document doc(path, true);
  // Shows what the unknown kind turns into: an EmptyBlock that keeps the width and the border of
  // the stream. The cast is to a reference, so a block of any other class throws std::bad_cast and
  // fails the test.
  const auto& track = dynamic_cast<const krb::EmptyBlock&>(*doc.begin()->begin());
  EXPECT_EQ(track.size(), 9);
  EXPECT_TRUE(track.border());
}

// Numbers of every kind damaged into text that is no number open as the format reads them
// (missing, a default, their element passed over), and the reading tells its LeftOut of each,
// named by stream and place with what was done; numbers written as missing (empty) and ranges
// that are only out of order are no damage. "inf" and "nan" are no numbers either.
TEST(KrxReader, NumbersThatDoNotReadAreLeftOutAndTold)
{
  using Check = std::function<void(const krb::Block& track)>;
  // One damaged track stream, the lines LeftOut must give for it, and a check of what was read in
  // spite of the damage. The lines are written without the stream's name, which the loop below
  // puts in front.
  struct Case {
    const char* what;
    std::string stream;  // blocks/x.xml, the body's one track
    std::vector<std::wstring> lines;
    Check check;
  };
  // The pointers lead to edges inside the track's ranges, so they are good only while the document
  // lives. The loop below runs each check before its document goes out of scope.
  const auto edges = [](const krb::Block& track) {
    std::vector<const gx::floating::Edge*> all;
    const auto& ranges = dynamic_cast<const krb::BodyRanges&>(track).ranges();
    for (gx::floating::Iterator<gx::floating::Edge> it(ranges.first_edge()); it; ++it)
      all.push_back(it.get());
    return all;
  };
  const auto curves = [](const krb::Block& track) -> const auto&
  {
    return dynamic_cast<const krb::BodyCurves&>(track).curves();
  };
  // The return type "const auto&" matters: without it the lambda would return a copy, and the
  // iterator that a check takes from shapes(track).begin() would point into a temporary already
  // gone.
  const auto shapes = [](const krb::Block& track) -> const auto&
  {
    return dynamic_cast<const krb::BodyGraphics&>(track).shapes();
  };
  // In the expected lines an index counts from 1 and appears where an element has siblings of its
  // name: a lone event is "e", the first of two is "e[1]". In the case of the range bounds, five
  // ranges leave the two edges of 7 to 8: two are dropped with a line each, while 5 to 4 (out of
  // order) and 6 without an end are dropped silently.
  const Case cases[] = {
      {"an event's depth",
       R"(<b type="body_text"><data><r min="10" max="12" type="text"><t>sand</t></r>)"
       R"(<e v="12o" type="text"><t>contact</t></e><e v="10" type="text"><t>top</t></e>)"
       R"(</data></b>)",
       {L"'v' of b/data/e[1] is not a number: '12o'; its element left out"},
       [&](const krb::Block& track) {
         const auto all = edges(track);
         // The range from 10 to 12 gives the two edges. The event at 10 joins the first; the one
         // at "12o" is gone. Had the leading 12 of that text been accepted, the second edge would
         // hold data.
         ASSERT_EQ(all.size(), 2u);
         EXPECT_TRUE(dynamic_cast<const krb::TextEdge*>(all[0]->data()));
         EXPECT_FALSE(all[1]->data());
       }},
      {"an event's displacement",
       R"(<b type="body_text"><data><r min="10" max="12"/><e v="12" d="1x"/></data></b>)",
       {L"'d' of b/data/e is not a number: '1x'; read as 0"},
       [&](const krb::Block& track) { EXPECT_FALSE(edges(track)[1]->moved()); }},
      {"a curve mark's depth",
       R"(<b type="body_curves"><marks><mark depth="11x2" left="0" right="20"/>)"
       R"(<mark depth="nan" left="0" right="20"/><mark depth="15" left="0" right="20"/>)"
       R"(</marks></b>)",
       {L"'depth' of b/marks/mark[1] is not a number: '11x2'; left empty",
        L"'depth' of b/marks/mark[2] is not a number: 'nan'; left empty"},
       [](const krb::Block& track) {
         const auto& marks = dynamic_cast<const krb::BodyCurves&>(track).marks();
         // All three marks remain. A depth that does not read becomes NaN and does not remove its
         // mark, unlike the event above, whose element is dropped.
         ASSERT_EQ(marks.size(), 3u);
         EXPECT_TRUE(std::isnan(marks[0].depth()) && std::isnan(marks[1].depth()));
         EXPECT_EQ(marks[2].depth(), 15);
       }},
      {"a shape's corner and a line's point",
       R"(<b type="body_graphics"><data type="group"><s type="rect"><p x="1" y="1o1" w="5" h="6"/>)"
       R"(</s><s type="polyline"><p x="1" y="2"/><p x="3" y="inf"/><p x="5" y="6"/></s></data></b>)",
       {L"'y' of b/data/s[1]/p is not a number: '1o1'; read as 0",
        L"'y' of b/data/s[2]/p[2] is not a number: 'inf'; its element left out"},
       [&](const krb::Block& track) {
         ASSERT_EQ(shapes(track).size(), 2u);
         const auto first = shapes(track).begin();
         // The rectangle keeps its other three numbers, with 0 in place of "1o1". The polyline
         // loses the whole middle point instead, so its ends are joined directly.
         EXPECT_EQ((*first)->bounds(), gx::Rect(1, 0, 5, 6));
         EXPECT_EQ(dynamic_cast<const gx::shape2::Polyline&>(**std::next(first)).points(),
                   (gx::Points2{{1, 2}, {5, 6}}));
       }},
      {"a rock layer's point",
       R"(<b type="body_rock"><data><r min="0" max="5" type="rock"><l name="Sand" cut="1">)"
       R"(<p x="0.1" y="0.x5"/></l></r></data></b>)",
       {L"'y' of b/data/r/l/p is not a number: '0.x5'; read as 0"},
       [](const krb::Block& track) {
         // The pointer form of the cast gives null for data of another class, which the ASSERT
         // below turns into a clear failure.
         const auto* rock = dynamic_cast<const krb::RockRange*>(
             dynamic_cast<const krb::BodyRock&>(track).ranges().first_range()->data());
         ASSERT_TRUE(rock);
         ASSERT_EQ(rock->layers().size(), 1u);
         EXPECT_EQ(*rock->layers().begin(), (krb::rock::Layout{{0.1, 0}}));
       }},
      {"curve values and points",
       R"(<b type="body_curves"><data>)"
       R"(<curve name="A"><data type="dgm" min="0" max="4" step="1">)"
       R"(<array>1::x:4:INF</array></data></curve>)"
       R"(<curve name="B"><data type="ddgm"><p d="1" v="2"/>)"
       R"(<p d="2" v="zz"/><p d="" v="3"/></data></curve>)"
       R"(<curve name="C"><data type="hst"><r min="q" max="2" v="1"/>)"
       R"(<r min="3" max="4" v="5"/></data></curve>)"
       R"(</data></b>)",
       {L"2 values of b/data/curve[1]/data/array are not numbers, the first value 3: 'x'; left "
        L"empty",
        L"'v' of b/data/curve[2]/data/p[2] is not a number: 'zz'; its element left out",
        L"'min' of b/data/curve[3]/data/r[1] is not a number: 'q'; its element left out"},
       [&](const krb::Block& track) {
         const auto& a = dynamic_cast<const krb::curve::SDiagramm&>(curves(track)[0]);
         // From 0 to 4 in steps of 1 makes five places for "1::x:4:INF". The second is empty and
         // counts as missing, so it is NaN but not reported; "x" and "INF" are NaN and make the "2
         // values" of the message, the first of them at place 3.
         ASSERT_EQ(a.data().size(), 5u);
         EXPECT_EQ(a.data()[0], 1);
         EXPECT_TRUE(std::isnan(a.data()[1]) && std::isnan(a.data()[2]) && std::isnan(a.data()[4]));
         EXPECT_EQ(a.data()[3], 4);
         // One point of three is left: "zz" is dropped and reported, and the point with an empty
         // depth is dropped without a line, since empty means missing.
         EXPECT_EQ(dynamic_cast<const krb::curve::DDiagramm&>(curves(track)[1]).data().size(), 1u);
         EXPECT_EQ(dynamic_cast<const krb::curve::Histogramm&>(curves(track)[2]).data().size(), 1u);
       }},
      {"range bounds",
       R"(<b type="body_text"><data><r min="1" max="x2"/><r min="5" max="4"/><r min="6"/>)"
       R"(<r min="7" max="8"/><r min="-Infinity" max="0"/></data></b>)",
       {L"'max' of b/data/r[1] is not a number: 'x2'; its element left out",
        L"'min' of b/data/r[5] is not a number: '-Infinity'; its element left out"},
       [&](const krb::Block& track) { EXPECT_EQ(edges(track).size(), 2u); }},
      {"a column width",
       R"(<b type="body_table"><cols c="3" s="10" s1="1x" s2="25"/></b>)",
       {L"'s1' of b/cols is not a number: '1x'; read as 10"},
       [](const krb::Block& track) {
         // Three columns share the width 10 unless an attribute of their own says otherwise,
         // counted from 0: s1 belongs to the second column and s2 to the third. The bad s1 falls
         // back to the shared 10, and s2 gives 25.
         EXPECT_EQ(dynamic_cast<const krb::BodyTable&>(track).cols().sizes,
                   (std::vector<double>{10, 10, 25}));
       }},
  };
  samples::FreshVersionMax fresh;
  const std::wstring path = samples::scratch_file("krx", L"left_out.krx");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto streams = body_file(R"(<b data="blocks/x.xml"/>)");
    streams.emplace_back(L"blocks/x.xml", c.stream);
    samples::make_container(path, streams);
    // Has to stand before the document is opened: nothing connects the two by argument, and it
    // gathers what is reported while the reading runs. A new one in each round starts with no
    // lines from the case before.
    krb::fmt::LeftOut left_out;
    krb::Document doc(path, true);
    std::vector<std::wstring> lines;
    for (const std::wstring& line : c.lines) lines.push_back(L"blocks/x.xml: " + line);
    EXPECT_EQ(left_out.lines(), lines);
    c.check(*doc.begin()->begin());
  }
}

// A document damaged throughout costs no more to tell than to read: the parts beyond the first
// ones named are counted.
TEST(KrxReader, PartsLeftOutBeyondTheFirstAreCounted)
{
  samples::FreshVersionMax fresh;
  const std::wstring path = samples::scratch_file("krx", L"left_out_many.krx");
  std::string marks;
  for (int i = 0; i < 2000; ++i) marks += R"(<mark depth="x" left="0" right="20"/>)";
  auto streams = body_file(R"(<b data="blocks/x.xml"/>)");
  streams.emplace_back(L"blocks/x.xml",
                       R"(<b type="body_curves"><marks>)" + marks + "</marks></b>");
  samples::make_container(path, streams);
  krb::fmt::LeftOut left_out;
  krb::Document doc(path, true);
  const std::vector<std::wstring> lines = left_out.lines();
  // The named parts plus one closing line. With 2000 bad marks and 1950 counted at the end, 50 are
  // named. The ASSERT comes first because lines[0] and back() need a list that is not empty.
  ASSERT_EQ(lines.size(), krb::fmt::LeftOut::MaxNamed + 1);
  EXPECT_EQ(lines[0], L"blocks/x.xml: 'depth' of b/marks/mark[1] is not a number: 'x'; left empty");
  EXPECT_EQ(lines.back(), L"and 1950 more parts");
}

// A glyph stream damaged so that it gives no glyph (its kind's name) is named, its glyph kept
// out of the catalogue; a number of a glyph that does not read is named like any other.
TEST(KrxReader, GlyphStreamsThatDoNotReadAreTold)
{
  samples::FreshVersionMax fresh;
  const std::wstring path = samples::scratch_file("krx", L"glyph_left_out.krx");
  // A body without tracks: the damage under test lies in the catalogue alone, so each line that
  // LeftOut gives must come from a glyph stream.
  auto streams = body_file("");
  streams.emplace_back(L"rock/Clastic/Sand.xml",
                       R"(<g name="Sand" type="fill"><color>FFFF00</color></g>)");
  streams.emplace_back(L"rock/Clastic/Siltstone.xml",
                       R"(<g name="Siltstone" type="shapf"><data type="group"/></g>)");
  // A flipped byte that leaves no XML: the document still opens.
  streams.emplace_back(L"rock/Clastic/Marl.xml",
                       R"(<g name="Marl" type="fill"><color>FF00FF</color>=/g>)");
  streams.emplace_back(L"rock/Clastic/Clay.xml", R"(<g name="Clay" type="hatch"><pen w="0.2"/>)"
                                                 R"(<hatch d="nan" a1="45" a2="0"/></g>)");
  samples::make_container(path, streams);
  krb::fmt::LeftOut left_out;
  // Opening has to succeed here even though the Marl stream is not well-formed XML. A glyph stream
  // in that state costs its glyph, whereas a block stream in that state refuses the whole file.
  krb::Document doc(path, true);
  EXPECT_EQ(left_out.lines(),
            (std::vector<std::wstring>{
                L"rock/Clastic/Siltstone.xml: does not read as a glyph; left out of the "
                L"catalogue",
                L"rock/Clastic/Marl.xml: does not read as a glyph; left out of the catalogue",
                L"rock/Clastic/Clay.xml: 'd' of g/hatch is not a number: 'nan'; read as 5"}));
  EXPECT_TRUE(doc.rock().find_glyph(L"Sand"));
  // "Clay" stays in the catalogue because only a number of its hatch was bad and took the default
  // 5; a glyph is left out when its stream gives no glyph at all.
  EXPECT_TRUE(doc.rock().find_glyph(L"Clay"));
  EXPECT_FALSE(doc.rock().find_glyph(L"Siltstone"));
  EXPECT_FALSE(doc.rock().find_glyph(L"Marl"));
}

// A block whose stream is missing, or whose stream name is damaged, used to be dropped with its
// subtree without a word, and the next save made the loss permanent. The file is refused now,
// naming it and the stream.
TEST(KrxReader, RefusesBlocksWhoseStreamIsMissing)
{
  samples::FreshVersionMax fresh;
  const std::wstring path = samples::scratch_file("krx", L"missing.krx");
  struct Case {
    std::string tracks;
    std::wstring error;  // after "Can't read document '<path>': "
  };
  // The checks also reach blocks that are not kept. In one case a.xml is first named below h.xml,
  // whose subtree is dropped, and naming it again still counts as a second use. The case with
  // body_1.xml shows that a block's own ancestors count as well. Type mismatches are found whether
  // the unknown name stands in the tree or in the stream.
  const Case cases[] = {
      {R"(<b data="blocks/a.xml"/><b data="blocks/none.xml"/>)",
       L"Can't find stream blocks/none.xml"},
      // one byte of the name damaged
      {R"(<b data="blocks/a.xml"/><b data="blocks/f.xmk"/>)", L"Can't find stream blocks/f.xmk"},
      {R"(<b data="blocks/a.xml"><b data="blocks/gone.xml"/></b>)",
       L"Can't find stream blocks/gone.xml"},
      // the attribute's name damaged
      {R"(<b data="blocks/a.xml"/><b dbta="blocks/f.xml"/>)",
       L"A block in 'document.xml' names no stream"},
      {R"(<b data=""/>)", L"A block in 'document.xml' names no stream"},
      // Two blocks naming one stream: keeping one would lose the other at the next save.
      {R"(<b data="blocks/a.xml"/><b data="blocks/a.xml"/>)",
       L"Two blocks in 'document.xml' name the stream blocks/a.xml"},
      {R"(<b data="blocks/h.xml"><b data="blocks/a.xml"/></b><b data="blocks/a.xml"/>)",
       L"Two blocks in 'document.xml' name the stream blocks/a.xml"},
      {R"(<b data="blocks/body_1.xml"/>)",
       L"Two blocks in 'document.xml' name the stream blocks/body_1.xml"},
      // A stream whose type differs from the tree's (one byte of a name damaged) is damage,
      // not a block of a newer program.
      {R"(<b type="body_rullex" data="blocks/a.xml"/>)",
       L"The stream blocks/a.xml holds a block of type 'body_ruller' where 'document.xml' gives "
       L"'body_rullex'"},
      {R"(<b type="head_table" data="blocks/f.xml"/>)",
       L"The stream blocks/f.xml holds a block of type 'body_future' where 'document.xml' gives "
       L"'head_table'"},
  };
  for (const Case& c : cases) {
    samples::make_container(path, body_file(c.tracks));
    try {
      krb::Document doc(path, true);
      // ADD_FAILURE records the failure without leaving the loop, so one case that opens does not
      // hide the results of the cases after it.
      ADD_FAILURE() << "opened " << c.tracks;
    } catch (const io::Error& e) {
      EXPECT_EQ(e.message(), L"Can't read document '" + path + L"': " + c.error) << c.tracks;
    }
  }

  // A document of two curves tracks without the stream of the second.
  krb::Document doc;
  auto& body = add<krb::Body>(doc);
  add<krb::BodyCurves>(body).set_name(L"first");
  add<krb::BodyCurves>(body).set_name(L"second");
  const std::wstring whole = samples::scratch_file("krx", L"curves.krx");
  doc.save_krx(whole);
  const io::Storage saved = samples::load_container(whole);
  // The list holds pointers into "saved", which therefore has to outlive the loop that copies the
  // streams.
  std::vector<std::pair<std::wstring, const io::Stream*>> streams;
  samples::list_streams(saved, L"", streams);
  // Storing the streams anew leaves a sound container in which document.xml still names the second
  // track. The refusal can then come from the missing stream alone, not from damage to the
  // package.
  io::Storage cut;
  for (const auto& [name, stream] : streams)
    if (name != L"blocks/body_curves_2.xml") cut.add_stream(name, stream->bytes());
  cut.save_zip(path);
  try {
    krb::Document back(path, true);
    ADD_FAILURE() << "opened without a track's stream";
  } catch (const io::Error& e) {
    EXPECT_EQ(e.message(),
              L"Can't read document '" + path + L"': Can't find stream blocks/body_curves_2.xml");
  }
  // The counterpart of the refusal: the untouched file, from which the streams were copied, opens
  // with both tracks.
  EXPECT_EQ(krb::Document(whole, true).begin()->count(), 2u);
}

// A document of many curves tracks, their streams read several at once.
krb::Document many_tracks(int count)
{
  krb::Document doc;
  auto& body = add<krb::Body>(doc);
  for (int t = 0; t < count; ++t) {
    auto& track = add<krb::BodyCurves>(body);
    std::vector<double> values;
    // The tracks differ in length, from 200 values in the first to 903 in the twentieth (200 + 37
    // * 19), and in phase and size, so values landing in the wrong track would be noticed. Each i
    // with i % 17 == 5, that is 5, 22, 39 and so on, is a gap.
    for (int i = 0; i < 200 + 37 * t; ++i)
      values.push_back(i % 17 == 5 ? gx::NaN : std::sin(i * 0.1 + t) * 1e3 / (t + 1));
    samples::add_values(track, values, 0.5 * t, L"GR" + std::to_wstring(t));
    // Values that suffer first when a number goes through text: very small, very large, the
    // negative zero, and one with twelve significant digits.
    samples::add_values(track, {1e-300, -0.0, 1e300, 123456789.125}, -3, L"SP");
  }
  return doc;
}

// Each track comes back as its stream read on its own makes it, value for value.
TEST(KrxReader, TracksReadTogetherReadAsEachAlone)
{
  samples::FreshVersionMax fresh;
  krb::options().curves.clear();
  const std::wstring path = samples::scratch_file("krx", L"many.krx");
  many_tracks(20).save_krx(path);
  const krb::Document back(path, true);
  const io::Storage saved = samples::load_container(path);
  const krb::Block& body = *back.begin();
  ASSERT_EQ(body.count(), 20u);
  int n = 0;
  for (const krb::Block& block : body) {
    // Counting along with the loop gives the right stream because the writer numbers a type in
    // tree order and the body holds nothing but curves tracks.
    const std::wstring name = L"blocks/body_curves_" + std::to_wstring(++n) + L".xml";
    const pugi::xml_document xml = samples::parse_stream(saved, name);
    // Reads the one stream by itself, without a document around it, as the yardstick for the same
    // track read along with the others.
    const std::unique_ptr<krb::Block> alone = Xml::read(xml.document_element(), true);
    const auto& curves = dynamic_cast<const krb::BodyCurves&>(block).curves();
    const auto& expected = dynamic_cast<const krb::BodyCurves&>(*alone).curves();
    ASSERT_EQ(curves.size(), expected.size()) << n;
    for (std::size_t c = 0; c < curves.size(); ++c) {
      const auto& got = dynamic_cast<const krb::curve::SDiagramm&>(curves[c]).data();
      const auto& want = dynamic_cast<const krb::curve::SDiagramm&>(expected[c]).data();
      EXPECT_EQ(got.start(), want.start()) << n;
      EXPECT_EQ(got.step(), want.step()) << n;
      ASSERT_EQ(got.size(), want.size()) << n;
      // Compares bits, not values. With == the gaps would fail, since NaN equals nothing, and a
      // lost sign of -0.0 would pass. The ASSERT on the sizes above keeps memcmp from reading
      // beyond the shorter array.
      EXPECT_EQ(std::memcmp(got.begin(), want.begin(), got.size() * sizeof(double)), 0) << n;
    }
  }
  // And as they were saved.
  const auto& first = dynamic_cast<const krb::BodyCurves&>(*body.begin()).curves();
  // The second curve of each track is the short "SP" one. It is checked against the literal values
  // because the comparison above would not notice a loss made while saving, which both readings
  // would share.
  const auto& sp = dynamic_cast<const krb::curve::SDiagramm&>(first[1]).data();
  ASSERT_EQ(sp.size(), 4u);
  EXPECT_EQ(sp[0], 1e-300);
  // signbit is needed because 0.0 == -0.0 holds, so a plain comparison would accept a zero that
  // had lost its sign.
  EXPECT_TRUE(std::signbit(sp[1]));
  EXPECT_EQ(sp[3], 123456789.125);
}

// However the streams of the tracks are spread over the cores, the error is the one of the
// first damaged stream in the tree's order, as when they are read one after the other.
TEST(KrxReader, OfManyTracksTheFirstDamagedStreamIsNamed)
{
  samples::FreshVersionMax fresh;
  krb::options().curves.clear();
  const std::wstring path = samples::scratch_file("krx", L"many.krx");
  many_tracks(16).save_krx(path);
  const io::Storage saved = samples::load_container(path);
  auto stream_name = [](int n) { return L"blocks/body_curves_" + std::to_wstring(n) + L".xml"; };
  // The three kinds come to light at different stages: a missing stream when it is looked up,
  // broken XML while parsing, a zero step when the parsed values are used. Which stage fails must
  // not decide which error is told.
  enum Damage { BrokenXml, ZeroStep, Missing };
  struct Case {
    std::vector<std::pair<int, Damage>> damage;  // track number, what
    std::wstring error;                          // after "Can't read document '<path>': "
  };
  const std::wstring step_of = L"': Wrong 'step' in 'b/data/curve[1]/data': '0'";
  // The damaged tracks are listed out of order on purpose; the error expected is the one of the
  // lowest number. In the first case track 11 fails at parsing and track 3 only afterwards, yet 3
  // is named. In the fourth, tracks 9, 5 and 1 are damaged in three ways and 1 is named.
  const Case cases[] = {
      {{{3, ZeroStep}, {11, BrokenXml}}, L"Can't read '" + stream_name(3) + step_of},
      {{{14, ZeroStep}, {2, BrokenXml}},
       L"XML error in '" + stream_name(2) + L"': Start-end tags mismatch at offset"},
      {{{16, ZeroStep}}, L"Can't read '" + stream_name(16) + step_of},
      {{{9, ZeroStep}, {5, Missing}, {1, BrokenXml}},
       L"XML error in '" + stream_name(1) + L"': Start-end tags mismatch at offset"},
      {{{9, ZeroStep}, {5, Missing}}, L"Can't find stream " + stream_name(5)},
  };
  const std::wstring damaged = samples::scratch_file("krx_damaged", L"many.krx");
  for (const Case& c : cases) {
    // Each case builds its container anew from the undamaged streams, so damage does not add up
    // from one case to the next.
    io::Storage storage;
    std::vector<std::pair<std::wstring, const io::Stream*>> streams;
    samples::list_streams(saved, L"", streams);
    for (const auto& [name, stream] : streams) {
      std::string text(stream->bytes().begin(), stream->bytes().end());
      bool missing = false;
      for (const auto& [track, damage] : c.damage) {
        if (name != stream_name(track)) continue;
        if (damage == Missing) missing = true;
        // Swaps the last end tag, that of the root, for one of another name and the same length.
        // If the text were not found, the position would be npos and replace would throw, so an
        // edit cannot silently do nothing.
        if (damage == BrokenXml) text.replace(text.rfind("</b>"), 4, "</x>");
        // Changes the first step in the stream, which belongs to the first curve; hence "curve[1]"
        // in the expected message.
        if (damage == ZeroStep) text.replace(text.find(R"(step="1")"), 8, R"(step="0")");
      }
      if (!missing) storage.add_stream(name, std::string_view(text));
    }
    storage.save_zip(damaged);
    try {
      krb::Document doc(damaged, true);
      ADD_FAILURE() << "opened";
    } catch (const io::Error& e) {
      const std::wstring start = L"Can't read document '" + damaged + L"': " + c.error;
      // Compares the beginning only, since the XML errors go on with an offset that the cases do
      // not give. substr takes no harm from a message shorter than the expected start.
      EXPECT_EQ(e.message().substr(0, start.size()), start) << e.what();
    }
  }
}

// A stream that no block is made of (under a block of a kind this program does not know) is
// still checked: its damage fails the file, as damage in a stream nothing reads does.
TEST(KrxReader, DamageInAStreamOfADroppedBlockFailsTheFile)
{
  samples::FreshVersionMax fresh;
  const std::wstring path = samples::scratch_file("krx", L"dropped.krx");
  auto streams = body_file(R"(<b data="blocks/h.xml"><b data="blocks/a.xml"/></b>)");
  streams.emplace_back(L"blocks/z.xml", std::string(3000, 'z'));  // a stream easy to find
  // Gives the stream a long run of one letter, which packs well, so that it is worth deflating and
  // the bytes changed below are packed data.
  for (auto& [name, text] : streams)
    if (name == L"blocks/a.xml")
      text = R"(<b type="body_ruller" name=")" + std::string(3000, 'a') + R"("/>)";
  samples::make_container(path, streams);
  // Before the damage the same file opens with an empty body, since h.xml is dropped along with
  // its child. This shows that the later failure comes from the changed bytes.
  EXPECT_EQ(krb::Document(path, true).begin()->count(), 0u);

  // The deflated bytes of "blocks/a.xml", past its local header, damaged.
  std::vector<unsigned char> bytes = io::File::read(path);
  const std::string name = "blocks/a.xml";
  // Relies on the first place of the name being the one in the local header; the central directory
  // at the end of a zip file repeats it.
  const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
  ASSERT_NE(at, bytes.end());
  // The local header ends with the name and the extra field, whose length comes before the
  // name.
  const std::size_t data = std::size_t(at - bytes.begin()) + name.size() + at[-2] + 256u * at[-1];
  ASSERT_LT(data + 12, bytes.size());
  // Changes eight bytes in place. XOR with a value other than 0 alters each of them for certain,
  // and as the length stays the same, the offsets in the zip headers still hold.
  for (std::size_t i = data + 4; i < data + 12; ++i) bytes[i] ^= 0x5A;
  io::File::write(path, bytes);
  try {
    krb::Document doc(path, true);
    ADD_FAILURE() << "opened";
  } catch (const io::Error& e) {
    EXPECT_EQ(e.message(),
              L"Can't read document '" + path + L"': Damaged zip package '" + path + L"'");
  }
}

// A curves track whose curves' step was 0 opened with every curve emptied. A number that the
// values need, and that has no default, refuses the file naming the stream and the element;
// a number with a default (the scale) keeps the default.
TEST(KrxReader, CurveNumbersWithoutADefaultRefuseTheFile)
{
  samples::FreshVersionMax fresh;
  krb::options().curves.clear();
  krb::Document doc;
  auto& track = add<krb::BodyCurves>(add<krb::Body>(doc));
  // Both curves get the same scale and step, so each attribute text occurs twice in the stream and
  // the edit below can choose the curve by its number.
  samples::add_values(track, {1, 2, 3, 4}, 0, L"GR").value_scaler().set_scale(250);
  samples::add_values(track, {5, 6, 7, 8}, 0, L"SP").value_scaler().set_scale(250);
  const std::wstring path = samples::scratch_file("krx", L"curves.krx");
  doc.save_krx(path);
  const io::Storage saved = samples::load_container(path);
  const io::Stream& stream = *saved.find_stream(L"blocks/body_curves_1.xml");
  const std::string xml(stream.bytes().begin(), stream.bytes().end());
  // The nth place of what with.
  auto edited = [&](const std::string& what, const std::string& with, int nth) {
    // Works on a copy, so each edit starts from the undamaged text. nth counts from 1: for 1 the
    // loop does not run, for 2 it searches once more, from just behind the first place.
    std::string text = xml;
    std::size_t at = text.find(what);
    while (--nth > 0) at = text.find(what, at + 1);
    return text.replace(at, what.size(), with);
  };

  const std::wstring damaged = samples::scratch_file("krx_damaged", L"damaged.krx");
  std::filesystem::copy_file(path, damaged, std::filesystem::copy_options::overwrite_existing);
  samples::put_stream(damaged, L"blocks/body_curves_1.xml",
                      edited(R"(step="1")", R"(step="0")", 2));
  try {
    krb::Document back(damaged, true);
    ADD_FAILURE() << "opened";
  } catch (const io::Error& e) {
    EXPECT_EQ(e.message(), L"Can't read document '" + damaged +
                               L"': Can't read 'blocks/body_curves_1.xml': Wrong 'step' in "
                               L"'b/data/curve[2]/data': '0'");
  }

  // The new stream comes from the original text again, so the step damaged before is back at 1 and
  // the scale is now the one thing wrong in the file.
  samples::put_stream(damaged, L"blocks/body_curves_1.xml",
                      edited(R"(scale="250")", R"(scale="abc")", 1));
  krb::Document back(damaged, true);
  const auto& curves = dynamic_cast<const krb::BodyCurves&>(*back.begin()->begin()).curves();
  ASSERT_EQ(curves.size(), 2u);
  // The expected scale is taken from a newly made curve of the same name rather than written as a
  // number, so the test follows the default if it changes. The next line shows that the second
  // curve, which was not damaged, keeps its 250.
  EXPECT_EQ(curves[0].value_scaler().scale(),
            krb::curve::SDiagramm(L"GR", 1).value_scaler().scale());
  EXPECT_EQ(curves[1].value_scaler().scale(), 250);
  EXPECT_EQ(dynamic_cast<const krb::curve::SDiagramm&>(curves[0]).data().size(), 4u);
}

// Counts far beyond the data present are cut down rather than allocated.
TEST(KrxReader, OversizedCountsTakeTheirFallbacks)
{
  samples::FreshVersionMax fresh;
  const std::wstring path = samples::scratch_file("krx", L"counts.krx");
  struct Case {
    std::string track;
    std::size_t most;  // entries the track may hold
  };
  // The first table asks for a thousand million columns and may get MaxSizes at most; a negative
  // count gives none. The curve claims a range of about 1e12 steps but brings two values, and its
  // size must follow the values.
  const Case cases[] = {
      {R"(<b type="body_table"><cols c="1e9" s="10"/></b>)", std::size_t(Xml::MaxSizes)},
      {R"(<b type="body_table"><cols c="-1" s="10"/></b>)", 0},
      {R"(<b type="body_curves"><data><curve name="GR"><data type="dgm" min="0" max="1e12" )"
       R"(step="1"><array>1:2</array></data></curve></data></b>)",
       2},
  };
  for (const Case& c : cases) {
    auto file = body_file(R"(<b data="blocks/x.xml"/>)");
    file.emplace_back(L"blocks/x.xml", c.track);
    samples::make_container(path, file);
    krb::Document doc(path, true);
    const krb::Block& track = *doc.begin()->begin();
    if (auto* table = dynamic_cast<const krb::BodyTable*>(&track)) {
      // An upper bound is enough here: the test guards against allocating by the claimed count and
      // leaves open how many entries remain.
      EXPECT_LE(table->cols().sizes.size(), c.most) << c.track;
    } else {
      const auto& curves = dynamic_cast<const krb::BodyCurves&>(track);
      ASSERT_EQ(curves.curves().size(), 1u);
      const auto& gr = dynamic_cast<const krb::curve::SDiagramm&>(curves.curves()[0]);
      EXPECT_LE(gr.data().size(), c.most);
    }
  }
}

// A damaged file fails naming the file and the stream; the file stays as it was. Errors met
// inside the file ("XML error in 'document.xml': ...") used to leave the file unnamed.
TEST(KrxReader, RefusesBadFilesNamingWhatIsWrong)
{
  samples::FreshVersionMax fresh;
  const std::wstring folder = testing_support::scratch_dir("bad").wstring() + L"/";
  krb::Document good;
  add<krb::Body>(good);
  const std::wstring good_path = folder + L"good.krx";
  good.save_krx(good_path);
  // The bytes of a sound file are the raw material for the truncated, damaged and huge variants,
  // so each of these differs from a readable file in one respect alone.
  const std::vector<unsigned char> good_bytes = io::File::read(good_path);

  std::string deep;
  std::vector<std::pair<std::wstring, std::string>> deep_file = {
      {L"version.xml", samples::version_xml()},
      {L"blocks/document_1.xml", R"(<b type="document"/>)"}};
  // Gives each of the 300 nested blocks a stream of its own that can be read. Otherwise a missing
  // or twice-named stream would refuse the file before the depth of the tree came into it.
  for (int i = 0; i < 300; ++i) {
    const std::wstring name = L"blocks/e" + std::to_wstring(i) + L".xml";
    deep += R"(<b data=")" + io::Encoding::wide_to_utf8(name) + R"(">)";
    deep_file.emplace_back(name, R"(<b type="body_empty"/>)");
  }
  for (int i = 0; i < 300; ++i) deep += "</b>";
  deep_file.emplace_back(L"document.xml", R"(<b data="blocks/document_1.xml">)" + deep + "</b>");
  // The same depth inside a single block stream, this time of shape groups. The error must then
  // name that stream and not document.xml.
  std::string nested_shapes;
  for (int i = 0; i < 300; ++i) nested_shapes += R"(<s type="group">)";
  for (int i = 0; i < 300; ++i) nested_shapes += "</s>";
  std::string wide_cells = R"(<b type="head_table"><data><r>)";
  // The one c element of the row comes after 16384 others, which puts it at place 16385.
  for (int i = 0; i < 16384; ++i) wide_cells += "<x/>";
  wide_cells += "<c/></r></data></b>";

  // A case is made in one of two ways: from raw bytes, for damage to the package itself, or from
  // streams, for damage within a sound package. An empty stream list selects the bytes, so
  // "empty.krx", which has neither, becomes a file of length 0.
  struct Case {
    std::wstring name;
    std::vector<unsigned char> bytes;  // the file, when not made of streams
    std::vector<std::pair<std::wstring, std::string>> streams;
    std::wstring names;  // what the message names
  };
  // Keeps the first half. A zip file has its central directory at the end, so that is lost while
  // the beginning still looks like a package.
  std::vector<unsigned char> truncated(good_bytes.begin(),
                                       good_bytes.begin() + good_bytes.size() / 2);
  std::vector<unsigned char> damaged = good_bytes;
  // Starts at byte 0, so the signature at the front is hit as well as headers, data and directory.
  for (std::size_t i = 0; i < damaged.size(); i += 7) damaged[i] ^= 0x5A;
  // A stream that claims 2 GiB, and one 65 folders deep: past what a load takes.
  std::vector<unsigned char> huge = good_bytes;
  for (std::size_t i = 0; i + 28 < huge.size(); ++i) {
    // "PK" followed by 1 and 2 opens an entry of the central directory, where bytes 24 to 27 hold
    // the unpacked size, low byte first. FF FF FF 7F reads as 0x7FFFFFFF, one byte short of 2 GiB.
    // The loop bound keeps i + 27 inside the data.
    if (huge[i] == 'P' && huge[i + 1] == 'K' && huge[i + 2] == 1 && huge[i + 3] == 2) {
      huge[i + 24] = huge[i + 25] = huge[i + 26] = 0xFF;
      huge[i + 27] = 0x7F;
    }
  }
  std::wstring deep_name;
  // The <= is deliberate: it makes one folder more than MaxLoadDepth allows.
  for (int i = 0; i <= io::Storage::MaxLoadDepth; ++i) deep_name += L"f/";
  io::Storage deep_folders;
  deep_folders.add_stream(L"version.xml", std::string_view(samples::version_xml()));
  deep_folders.add_stream(deep_name + L"x.xml", std::string_view("<b/>"));
  const std::vector<Case> cases = {
      {L"empty.krx", {}, {}, L"empty.krx"},
      {L"huge.krx", huge, {}, L"huge.krx"},
      {L"folders.krx", deep_folders.save_zip_data(), {}, L"folders.krx"},
      {L"truncated.krx", truncated, {}, L"truncated.krx"},
      {L"damaged.krx", damaged, {}, L"damaged.krx"},
      {L"text.krx", {'n', 'o', ' ', 'z', 'i', 'p'}, {}, L"text.krx"},
      {L"noversion.krx", {}, {{L"document.xml", "<b/>"}}, L"noversion.krx"},
      {L"tree.krx",
       {},
       {{L"version.xml", samples::version_xml()}, {L"document.xml", "<b"}},
       L"document.xml"},
      {L"block.krx", {}, body_file(R"(<b data="blocks/bad.xml"/>)"), L"blocks/bad.xml"},
      {L"deep.krx", {}, deep_file, L"document.xml"},
      {L"shapes.krx", {}, body_file(R"(<b data="blocks/g.xml"/>)"), L"blocks/g.xml"},
      {L"table.krx", {}, body_file(R"(<b data="blocks/t.xml"/>)"), L"blocks/t.xml"},
  };
  // Takes each case by value, since the cases are const and the streams that three of them need
  // are added here.
  for (Case c : cases) {
    if (c.name == L"block.krx") c.streams.emplace_back(L"blocks/bad.xml", "<b type=");
    if (c.name == L"shapes.krx")
      c.streams.emplace_back(L"blocks/g.xml", R"(<b type="body_graphics"><data type="group">)" +
                                                  nested_shapes + "</data></b>");
    if (c.name == L"table.krx") c.streams.emplace_back(L"blocks/t.xml", wide_cells);
    const std::wstring path = folder + c.name;
    if (c.streams.empty())
      io::File::write(path, c.bytes);
    else
      samples::make_container(path, c.streams);
    // Read back after writing rather than taken from the case, because a container made from
    // streams has no bytes listed there. The comparison at the end shows that the failed opening
    // did not touch the file.
    const std::vector<unsigned char> before = io::File::read(path);
    try {
      krb::Document doc(path, true);
      ADD_FAILURE() << "opened " << io::Encoding::wide_to_utf8(c.name);
    } catch (const io::Error& e) {
      // Every message names the file, and what in it is wrong.
      EXPECT_NE(e.message().find(L"'" + path + L"'"), std::wstring::npos) << e.what();
      // For damage inside a sound package this asks for the stream as well, so that a reader of
      // the message learns which part to look at; for a broken package the file's own name is the
      // most that can be given.
      EXPECT_NE(e.message().find(c.names), std::wstring::npos) << e.what();
    }
    EXPECT_EQ(io::File::read(path), before);
  }
}

// A save that fails names the file, as its errors of writing do.
TEST(KrxWriter, AFailedSaveNamesTheFile)
{
  krb::Document doc;
  add<krb::HeaderBitmap>(add<krb::Header>(doc)).set_bitmap(gx::Bitmap());  // no PNG holds it
  const std::wstring path = samples::scratch_file("krx", L"picture.krx");
  try {
    doc.save_krx(path);
    ADD_FAILURE() << "saved";
  } catch (const io::Error& e) {
    // rfind with position 0 tries that one place, so a result of 0 means that the message starts
    // with this text. What follows it depends on the cause and is left open.
    EXPECT_EQ(e.message().rfind(L"Can't save document '" + path + L"': ", 0), 0u) << e.what();
  }
  // The save failed before a file came into being under the final name; nothing half-written may
  // stand there.
  EXPECT_FALSE(io::File::exists(path));
}

// A save that fails leaves the previous file whole and nothing beside it.
TEST(KrxWriter, AFailedSaveKeepsThePreviousFile)
{
  // A folder of its own, because the test counts the entries in it: sheet.krx must be the single
  // one.
  const auto folder = testing_support::scratch_dir("safe");
  const std::wstring path = (folder / L"sheet.krx").wstring();
  krb::Document old_doc;
  add<krb::Header>(old_doc);
  old_doc.save_krx(path);
  const std::vector<unsigned char> before = io::File::read(path);

  // The new document has other contents than the one saved before, so replacing the old file in
  // whole or in part would show in the comparison of bytes.
  auto new_doc = samples::every_kind();
  // The save is made to fail at three different points, the last being the rename that would put
  // the new file in place of the old one.
  for (std::size_t fault : {std::size_t(0), std::size_t(500), io::File::FaultAtRename}) {
    io::File::inject_write_fault(fault);
    EXPECT_THROW(new_doc->save_krx(path), io::Error) << fault;
    EXPECT_EQ(io::File::read(path), before) << fault;
    // Counts the folder's entries; the {} is the end iterator. A temporary file left beside
    // sheet.krx would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << fault;
  }
  // The fault is set through a static call and belongs to no document, so it has to be cleared or
  // it could reach the saves of later tests. The loop uses EXPECT and not ASSERT, so a failed
  // check does not skip this line.
  io::File::inject_write_fault(io::File::NoFault);
}

}  // namespace
