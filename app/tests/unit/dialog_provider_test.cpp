/*
 * Installs makers for a small dialog interface in nested scopes and checks that the end of each
 * scope brings back the maker before it, down to none.
 */
#include "dialog/provider.h"

#include <gtest/gtest.h>

namespace {

struct Question {
  virtual ~Question() = default;
  virtual int answer() = 0;
};

struct Fixed : Question {
  explicit Fixed(int value) : value(value) {}
  int answer() override { return value; }
  int value;
};

TEST(DialogProvider, ReportsMissingDialogAndRestoresEarlierMaker)
{
  using P = dialog::Provider<Question>;
  EXPECT_FALSE(P::installed());
  EXPECT_THROW(P::make(nullptr, "Question"), Error);
  {
    dialog::ScopedProvider<Question> outer([](wxWindow*) { return std::make_unique<Fixed>(1); });
    {
      dialog::ScopedProvider<Question> inner([](wxWindow*) { return std::make_unique<Fixed>(2); });
      EXPECT_EQ(2, P::make(nullptr, "Question")->answer());
    }
    EXPECT_EQ(1, P::make(nullptr, "Question")->answer());
    // A maker is installed here but yields null; make reports that with the same Error as having
    // no maker, instead of returning the null pointer.
    dialog::ScopedProvider<Question> none([](wxWindow*) { return std::unique_ptr<Question>(); });
    EXPECT_THROW(P::make(nullptr, "Question"), Error);
  }
  EXPECT_FALSE(P::installed());
}

}  // namespace
