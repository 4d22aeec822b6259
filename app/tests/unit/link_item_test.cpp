// How the running copy reads the request items of later starts.

#include <gtest/gtest.h>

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

}  // namespace
