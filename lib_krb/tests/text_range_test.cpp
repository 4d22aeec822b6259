// Text payloads of text tracks: layout only when font or width changed, minimum sizes,
// composed descriptions and the template-line parser.

#include <clocale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <io/translator.h>

#include <krb/block/body_text.h>
#include <krb/range/text_range.h>

namespace {

using gx::gui::FormatedText;

// A text track holding one interval 10 to 12.5 with the given payload and one text edge.
struct TextTrack {
  // Tests reach the payloads through text and edge after handing them to the track; nothing in the
  // tests deletes them, so both pointers are for use only while the track lives.
  krb::BodyText track;
  krb::TextRange* text = nullptr;
  krb::TextEdge* edge = nullptr;

  explicit TextTrack(krb::TextRange* payload)
  {
    text = payload;
    track.ranges().insert({10, 12.5}, gx::Range::EMPTY, payload);
    edge = new krb::TextEdge;
    edge->set_text(L"edge");
    // Inserting the interval is what creates the edges, so first_edge() can be used only after the
    // insert.
    track.ranges().first_edge()->set(edge);
  }
};

krb::TextRange* text_of(const std::wstring& s)
{
  auto* t = new krb::TextRange;
  t->set_text(s);
  return t;
}

}  // namespace

TEST(TextRange, WrapsAtTheTrackWidthLessBothEdgesOrNotAtAll)
{
  TextTrack t(text_of(L"some text"));
  t.track.update();
  // Width 0 stands for no wrapping, which is what a track gives until set_wrap(true).
  EXPECT_EQ(t.text->text().width, 0);
  EXPECT_EQ(t.edge->text().width, 0);
  t.track.set_wrap(true);
  t.track.update();
  // The 16 rests on the default track width and edge width, so changing either default moves this
  // number for the interval and the edge alike.
  EXPECT_DOUBLE_EQ(t.text->text().width, 16);
  EXPECT_DOUBLE_EQ(t.edge->text().width, 16);
}

TEST(TextRange, MinimumSizeIsTheTextHeightInDepthUnits)
{
  TextTrack t(text_of(L"line"));
  t.track.update();
  const double height = t.text->text().size.y;
  // Without this check an empty layout would pass the next comparison as 0 == 0.
  ASSERT_GT(height, 0);
  // A text 5 high needs an interval of at least 5 * 200 / 1000 = 1 in depth units.
  EXPECT_DOUBLE_EQ(t.text->minsize(), height * 200 / 1000);
}

TEST(TextRange, LaysOutAgainOnlyWhenFontOrWidthChanged)
{
  TextTrack t(text_of(L"line"));
  t.track.update();
  // The counter is shared by all FormatedText objects and the first update has already raised it,
  // so it is reset right before the update being measured.
  FormatedText::reset_layout_count();
  t.track.update();
  EXPECT_EQ(FormatedText::layout_count(), 0u);
  gx::Font font;
  font.size = 20;
  t.track.set_font(font);
  t.track.update();
  EXPECT_EQ(FormatedText::layout_count(), 2u);  // the interval's text and the edge's
  FormatedText::reset_layout_count();
  t.track.set_size(30);  // no wrapping: the width stays 0
  t.track.update();
  EXPECT_EQ(FormatedText::layout_count(), 0u);
}

TEST(TextRange, HasEdgeTextOnlyWithATextEdge)
{
  krb::BodyText track;
  EXPECT_FALSE(track.has_edge_text());
  track.ranges().insert({0, 1}, gx::Range::EMPTY, text_of(L"x"));
  // The insert gives the track two edges, but edges without a payload do not count as edge text.
  EXPECT_FALSE(track.has_edge_text());
  track.ranges().last_edge()->set(new krb::TextEdge);
  EXPECT_TRUE(track.has_edge_text());
}

TEST(SmartText, ComposesPrefixDepthsLinesAndSuffix)
{
  // The unit goes through the translator, so the expected texts hold in whatever language is
  // loaded.
  const std::wstring m = io::Translator::tr("m");
  using Options = krb::SmartTextRange::Options;
  struct Case {
    const char* what;
    Options options;
    gx::Range depths;
    std::vector<std::wstring> lines;
    std::wstring expected;
  };
  // In the last case the prefix is set off by a plain space, while the delimiter "; " stands
  // between the depths and each line: "P:" + " " + "1.0 - 2.0 m" + "; x" + "; y" + "!". The braces
  // of {y} are dropped. With no depths or no lines, no stray delimiter is left.
  const Case cases[] = {
      {"defaults", Options{}, {10, 12.5}, {L"a", L"b"}, L"10.0 - 12.5 " + m + L" a b."},
      {"no depths", Options{}, gx::Range::EMPTY, {L"a", L"b"}, L"a b."},
      {"suffix alone", Options{L"", L".", L" ", false}, {10, 12.5}, {}, L"."},
      {"prefix",
       Options{L"P:", L"!", L"; ", true},
       {1, 2},
       {L"x", L"{y}"},
       L"P: 1.0 - 2.0 " + m + L"; x; y!"},
  };
  // The text does not follow the process locale, even one with a decimal comma.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // setlocale returns null and changes nothing where the locale is not installed; the cases then
  // still run, and the last check reports the gap.
  const bool comma = std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr;
  for (const Case& c : cases) {
    krb::SmartTextRange smart(c.lines, true);
    smart.set_options(c.options);
    smart.update_text(c.depths);
    EXPECT_EQ(smart.text().text, c.expected) << c.what;
    EXPECT_EQ(smart.to_strings(), std::vector<std::wstring>{c.expected}) << c.what;
  }
  // The locale belongs to the whole process, so it is put back before the test ends; the loop uses
  // EXPECT rather than ASSERT, so a failed case still gets here.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_TRUE(comma) << "no ru_RU.UTF-8 locale: the decimal comma was not tried";
}

TEST(SmartText, RemovesBrackets)
{
  EXPECT_EQ(krb::SmartTextRange::remove_brackets(L"{sand}stone {grey}"), L"sandstone grey");
}

TEST(SmartText, TheTrackOptionsWinAndTheSameTextIsLaidOutOnce)
{
  auto* smart = new krb::SmartTextRange({L"a", L"b"}, true);
  krb::SmartTextRange::Options own;
  own.suffix = L"?";
  smart->set_options(own);
  TextTrack t(smart);
  krb::SmartTextRange::Options track_options;
  track_options.suffix = L"!";
  t.track.set_smart_options(track_options);
  t.track.update();
  // The track's "!" replaces the payload's own "?", and the depths come from the interval 10 to
  // 12.5 that TextTrack inserts.
  EXPECT_EQ(smart->text().text, L"10.0 - 12.5 " + io::Translator::tr("m") + L" a b!");
  FormatedText::reset_layout_count();
  t.track.update();
  EXPECT_EQ(FormatedText::layout_count(), 0u);
}

TEST(SmartText, AnUnattachedDescriptionHasNoDepths)
{
  krb::SmartTextRange smart({L"a"}, true);
  krb::BodyText track;
  // The payload is in no range of this track, so there is no interval to take depths from, and the
  // text is composed as in the "no depths" case.
  smart.update(track);
  EXPECT_EQ(smart.text().text, L"a.");
}

TEST(SmartTextParser, SplitsWordsWithTheirSpaceAndFieldsWhole)
{
  struct Token {
    std::wstring text;
    bool field;
  };
  struct Case {
    std::wstring line;
    std::vector<Token> tokens;
  };
  // A space ends a word and stays with it, so the space after {depth} is a token of its own. A
  // field that closes the line is followed by one empty word, and a brace never closed gives an
  // empty field.
  const Case cases[] = {
      {L"{depth} m, sand", {{L"depth", true}, {L" ", false}, {L"m, ", false}, {L"sand", false}}},
      {L"", {}},
      {L"{a b}", {{L"a b", true}, {L"", false}}},
      {L"x{", {{L"x", false}, {L"", true}}},
  };
  for (const Case& c : cases) {
    krb::SmartTextParser parser(c.line);
    for (const Token& token : c.tokens) {
      // ASSERT stops here when tokens run out, since token() and field() have a meaning only after
      // next() returned true.
      ASSERT_TRUE(parser.next()) << std::string(c.line.begin(), c.line.end());
      EXPECT_EQ(parser.token(), token.text);
      EXPECT_EQ(parser.field(), token.field);
    }
    EXPECT_FALSE(parser.next());
  }
}
