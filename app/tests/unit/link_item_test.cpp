// How the running copy reads the requests of later starts: their framing, bounded in size,
// and their items.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dde/link.h"
#include "dde/server.h"

namespace {

TEST(LinkItem, SplitsAtTheFirstColonAndKnowsOnlyItsCommands)
{
  struct Case {
    const wchar_t* item;
    const wchar_t* command;
    const wchar_t* argument;
    bool known;
  };
  // The second colon in "/data/a:b" stays in the argument. A command without a colon gets an empty
  // argument and is still known, so being known says nothing about an argument being there.
  // Commands are matched with their case.
  const Case cases[] = {
      {L"activate", L"activate", L"", true},
      {L"activate:x", L"activate", L"x", true},
      {L"open:/home/u/my wells/well 1.krx", L"open", L"/home/u/my wells/well 1.krx", true},
      {L"open:/data/a:b/well.krx", L"open", L"/data/a:b/well.krx", true},
      {L"open", L"open", L"", true},
      {L"Open:x", L"Open", L"x", false},
      {L"ACTIVATE", L"ACTIVATE", L"", false},
      {L"", L"", L"", false},
  };
  for (const Case& c : cases) {
    const auto [command, argument] = dde::split_item(c.item);
    EXPECT_EQ(command, c.command) << c.item;
    EXPECT_EQ(argument, c.argument) << c.item;
    EXPECT_EQ(dde::known_command(command), c.known) << c.item;
  }
}

// Each case arrives in the pieces given; the reader's state after the last piece.
TEST(LinkRequest, ReadsOneBoundedRequestInAnyPieces)
{
  using State = dde::RequestReader::State;
  const std::string open = dde::encode_request("open:/w.krx");
  const std::string largest = dde::encode_request(std::string(dde::MaxRequest, 'a'));
  std::string too_long = largest;
  // Raises the length stated in front of the text above MaxRequest, leaving the text as it was.
  too_long[0] = static_cast<char>(too_long[0] + 1);
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    State state;
    std::string item;
  };
  // The length takes the first four bytes. The piecewise case cuts inside it, and its third piece
  // holds the last length byte and the first three of the text. An excessive length is refused as
  // soon as its four bytes are in, before any text arrives. Done is not final: one more byte turns
  // it into Malformed.
  const Case cases[] = {
      {"whole", {open}, State::Done, "open:/w.krx"},
      {"byte by byte",
       {open.substr(0, 1), open.substr(1, 2), open.substr(3, 4), open.substr(7)},
       State::Done,
       "open:/w.krx"},
      {"the largest", {largest}, State::Done, std::string(dde::MaxRequest, 'a')},
      {"empty item", {dde::encode_request("")}, State::Done, ""},
      {"cut short", {open.substr(0, 6)}, State::More, ""},
      {"length of 0xFFFFFFFF", {std::string(4, '\xff') + "open:/a.krx"}, State::Malformed, ""},
      {"one byte too long, its length alone", {too_long.substr(0, 4)}, State::Malformed, ""},
      {"bytes after it", {open + "x"}, State::Malformed, ""},
      {"bytes after it, later", {open, "x"}, State::Malformed, ""},
  };
  for (const Case& c : cases) {
    dde::RequestReader reader;
    for (const std::string& piece : c.pieces) reader.take(piece);
    EXPECT_EQ(reader.state(), c.state) << c.what;
    // The item is compared only for a complete request; in the other cases the expected text is
    // just a filler.
    if (c.state == State::Done) {
      EXPECT_EQ(reader.item(), c.item) << c.what;
    }
  }
  // An empty result can only mean a refusal, since even an empty item is encoded with its length.
  EXPECT_TRUE(dde::encode_request(std::string(dde::MaxRequest + 1, 'a')).empty());
}

}  // namespace
