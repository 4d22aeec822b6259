#include <io/error.h>
#include <io/storage.h>
#include <io/xml.h>

#include <gtest/gtest.h>
#include <testing/testdata.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {
const double NaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(Xml, AttributesReadBackWithDefaults)
{
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("pen");
  io::Xml::write_attr(node, "width", 0.1);
  io::Xml::write_attr(node, "third", 1.0 / 3);
  io::Xml::write_attr(node, "unset", NaN);
  io::Xml::write_attr(node, "count", 3);
  io::Xml::write_attr(node, "flag", true);
  io::Xml::write_attr(node, "size", std::size_t(12));
  io::Xml::write_attr(node, "name", L"Песок \"<&>\"");
  io::Xml::write_attr(node, "width", 0.25);  // rewriting keeps one attribute
  node.append_attribute("junk") = "1.5mm";

  EXPECT_EQ(io::Xml::read_attr(node, "width", 9.0), 0.25);
  EXPECT_EQ(io::Xml::read_attr(node, "third", 9.0), 1.0 / 3);
  EXPECT_TRUE(
      std::isnan(io::Xml::read_attr(node, "unset", 9.0)));  // NaN survives as the empty text
  EXPECT_EQ(io::Xml::read_attr(node, "count", 0), 3.0);
  EXPECT_STREQ(node.attribute("flag").value(), "1");
  EXPECT_EQ(io::Xml::read_attr(node, "size", 0u), 12.0);
  EXPECT_EQ(io::Xml::read_attr(node, "missing", 9.0), 9.0);
  EXPECT_EQ(io::Xml::read_attr(node, "junk", 9.0), 9.0);  // not a number: the fallback
  EXPECT_EQ(io::Xml::read_attr(pugi::xml_node(), "width", 9.0), 9.0);
  EXPECT_EQ(io::Xml::read_attr(node, "name", L""), L"Песок \"<&>\"");
  EXPECT_EQ(io::Xml::read_attr(node, "missing", std::wstring(L"dflt")), L"dflt");
  EXPECT_EQ(io::Xml::read_attr(pugi::xml_node(), "name", L"x"), L"x");
  int widths = 0;
  for (auto a : node.attributes()) widths += std::string(a.name()) == "width";
  EXPECT_EQ(widths, 1);
  io::Xml::write_attr(pugi::xml_node(), "x", 1.0);  // a missing node is ignored, not a crash
}

TEST(Xml, NumbersIgnoreTheProcessLocale)
{
  ASSERT_NE(std::setlocale(LC_ALL, "ru_RU.UTF-8"), nullptr);
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("v");
  io::Xml::write_attr(node, "x", 1.5);
  EXPECT_STREQ(node.attribute("x").value(), "1.5");
  EXPECT_EQ(io::Xml::read_attr(node, "x", 0.0), 1.5);
  std::setlocale(LC_ALL, "C");
}

TEST(Xml, BytesTextFilesAndStreams)
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("options");
  io::Xml::write_text(root, "path", L"/home/user/Скважина 1.krx");
  io::Xml::write_text(root, "empty", L"");
  EXPECT_EQ(io::Xml::read_text(root, "path"), L"/home/user/Скважина 1.krx");
  EXPECT_EQ(io::Xml::read_text(root, "empty"), L"");
  EXPECT_EQ(io::Xml::read_text(root, "absent"), L"");

  std::vector<unsigned char> bytes;
  io::Xml::write(doc, bytes);
  std::string head(bytes.begin(), bytes.begin() + 5);
  EXPECT_EQ(head, "<?xml");
  pugi::xml_document back;
  io::Xml::read(back, bytes);
  EXPECT_EQ(io::Xml::read_text(back.document_element(), "path"), L"/home/user/Скважина 1.krx");
  // A text of blanks survives, and the indentation between elements adds no text.
  io::Xml::write_text(root, "blanks", L" \t ");
  io::Xml::write(doc, bytes);
  io::Xml::read(back, bytes);
  EXPECT_EQ(io::Xml::read_text(back.document_element(), "blanks"), L" \t ");
  EXPECT_EQ(io::Xml::read_text(back.document_element(), "empty"), L"");
  EXPECT_EQ(back.document_element().first_child().type(), pugi::node_element);

  std::wstring text = io::Xml::to_str(doc);
  EXPECT_EQ(text.find(L"<?xml"), std::wstring::npos);
  pugi::xml_document from_text;
  io::Xml::read(from_text, text);
  EXPECT_EQ(io::Xml::read_text(from_text.child("options"), "path"), L"/home/user/Скважина 1.krx");

  io::Storage storage;
  io::Xml::write(doc, storage.add_stream(L"a/options.xml"));
  pugi::xml_document from_stream;
  io::Xml::read(from_stream, *storage.find_stream(L"a/options.xml"));
  EXPECT_STREQ(from_stream.document_element().name(), "options");

  auto dir = testing_support::scratch_dir("io_xml");
  std::wstring path = (dir / "options.xml").wstring();
  io::Xml::save(doc, path);
  pugi::xml_document loaded;
  io::Xml::load(loaded, path);
  EXPECT_EQ(io::Xml::read_text(loaded.document_element(), "path"), L"/home/user/Скважина 1.krx");
}

TEST(Xml, MalformedXmlNamesItsSource)
{
  pugi::xml_document doc;
  std::string bad = "<a><b></a>";
  try {
    io::Xml::read(doc, std::vector<unsigned char>(bad.begin(), bad.end()), L"catalog.xml");
    FAIL() << "no error";
  } catch (const io::Error& e) {
    EXPECT_NE(e.message().find(L"catalog.xml"), std::wstring::npos) << e.what();
  }
  io::Storage storage;
  storage.add_stream(L"rock/x.xml", std::string_view("<glyph"));
  try {
    io::Xml::read(doc, *storage.find_stream(L"rock/x.xml"));
    FAIL() << "no error";
  } catch (const io::Error& e) {
    EXPECT_NE(e.message().find(L"x.xml"), std::wstring::npos) << e.what();
  }
  EXPECT_THROW(io::Xml::read(doc, std::wstring_view(L"not xml <")), io::Error);
  EXPECT_THROW(io::Xml::read(doc, std::vector<unsigned char>{}), io::Error);
  auto dir = testing_support::scratch_dir("io_xml_bad");
  EXPECT_THROW(io::Xml::load(doc, (dir / "missing.xml").wstring()), io::Error);
}
