/*
 * Checks how a version prints, how two versions are ordered, and that the shared maximum starts at
 * the running version and can be replaced.
 */
#include <krb/version/version.h>

#include <gtest/gtest.h>

TEST(Version, Text)
{
  EXPECT_EQ(krb::Version().as_string(), L"2.12.8 (07.04.2026)");
  // An empty date drops the brackets too.
  EXPECT_EQ(krb::Version(2, 12, 8, L"").as_string(), L"2.12.8");
  EXPECT_EQ(krb::Version(255, 0, 10, L"x").as_string(), L"255.0.10 (x)");
}

TEST(Version, LessComparesTheNumbersOnly)
{
  struct Case {
    krb::Version a, b;
    bool less;
  };
  // The first differing number decides, and versions that differ only in date are not less either
  // way round.
  const Case cases[] = {
      {{1, 255, 255, L""}, {2, 0, 0, L""}, true},
      {{2, 13, 0, L""}, {2, 12, 9, L""}, false},
      {{2, 12, 9, L""}, {2, 13, 0, L""}, true},
      {{2, 12, 8, L"01.01.2020"}, {2, 12, 8, L"07.04.2026"}, false},
      {{2, 12, 8, L"07.04.2026"}, {2, 12, 8, L"01.01.2020"}, false},
      {{2, 12, 8, L""}, {2, 12, 9, L""}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.a.less(c.b), c.less) << c.a.as_string() << " < " << c.b.as_string();
}

TEST(Version, MaxStartsAtTheRunningVersion)
{
  EXPECT_EQ(krb::Version::max.as_string(), krb::Version().as_string());
  krb::Version::max = krb::Version(2, 12, 9, L"d");
  EXPECT_EQ(krb::Version::max.as_string(), L"2.12.9 (d)");
  // The maximum is static, so it is put back for tests that run later in the same process.
  krb::Version::max = krb::Version();
}
