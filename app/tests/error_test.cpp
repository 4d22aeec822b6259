/*
 * Checks that the text of an error survives inside the exception and on its way to the user. The
 * plain tests build Error objects and compare what() as UTF-8 bytes. The GuiTest ones go through
 * guarded() or ui_service() and read back what the scripted ui recorded in shown(), with any
 * answer queued before the call that uses it.
 */
#include <clocale>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <io/error.h>

#include "entry_point.h"
#include "error.h"
#include "harness/gui_test.h"

namespace {

using gui_test::GuiTest;

TEST(ErrorTest, MessagesAndFormats)
{
  struct Case {
    Error error;
    const char* what;
  };
  const Case cases[] = {
      {Error(wxS("Unknown command")), "Unknown command"},
      {Error(wxS("Supported %d values maximum"), 6), "Supported 6 values maximum"},
      {Error(wxS("Cloning of %s is not supported"), wxString()), "Cloning of  is not supported"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.error.what(), c.what);
}

TEST(ErrorTest, KeepsCyrillicUnderTheCLocale)
{
  // Copied into a string because the next setlocale call may overwrite the buffer this pointer
  // refers to.
  const std::string old = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "C");
  const Error plain(wxString(L"Файл 'скв.krx' не найден"));
  const Error formatted(wxString(L"Файл '%s' не найден"), wxString(L"скв.krx"));
  std::setlocale(LC_ALL, old.c_str());
  EXPECT_STREQ(plain.what(), u8"Файл 'скв.krx' не найден");
  EXPECT_STREQ(formatted.what(), u8"Файл 'скв.krx' не найден");
}

TEST_F(GuiTest, EntryPointsShowEveryFailureAsError)
{
  EXPECT_TRUE(guarded([] {}));
  EXPECT_FALSE(guarded([] { throw Error(wxString(L"Файл 'скв.krx' не найден")); }));
  EXPECT_FALSE(guarded([] { throw io::Error(L"Can't read"); }));
  // The byte 0xFF never occurs in UTF-8, so the message must arrive with U+FFFD in its place
  // instead of being lost.
  EXPECT_FALSE(guarded([] { throw std::runtime_error("bad \xff byte"); }));
  EXPECT_FALSE(guarded([] { throw 42; }));

  const wxString expected[] = {wxString(L"Файл 'скв.krx' не найден"), wxS("Can't read"),
                               wxString(L"bad \uFFFD byte"), wxS("Unexpected error")};
  // Five calls, four boxes: the lambda that throws nothing must show nothing. ASSERT also keeps
  // the loop below within shown().
  ASSERT_EQ(ui.shown().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(ui.shown()[i].kind, "error");
    EXPECT_EQ(ui.shown()[i].caption, wxS("Error"));
    EXPECT_EQ(ui.shown()[i].message, expected[i]) << i;
  }
}

TEST_F(GuiTest, MessageBoxesAreAnsweredFromTheScript)
{
  ui.answer(wxNO);
  EXPECT_EQ(ui_service().message_box(wxS("Delete 'a'?"), wxS("Confirm delete"), wxYES_NO, nullptr),
            wxNO);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].kind, "message");
  EXPECT_EQ(ui.shown()[0].caption, wxS("Confirm delete"));
  EXPECT_EQ(ui.shown()[0].style, wxYES_NO);
}

}  // namespace
