/*
 * Checks parse_select() from both sides: statements it must read, statements it must refuse, and
 * the position given in an error. Accepted statements are flattened to one line by show() and
 * compared with the expected line, so a single table covers columns, table, condition and grouping
 * together.
 */
#include "accessdb/sql.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Bare "cols" with no names after it stands for "*", which leaves the column list empty. Angle
// brackets make stray spaces and empty texts visible.
std::string show(const accessdb::Statement& s)
{
  std::string out = "cols";
  for (const auto& c : s.columns) out += " <" + c + ">";
  out += " from <" + s.table + ">";
  if (s.where)
    out += " where <" + s.where->column + "> " + (s.where->is_text ? "text" : "number") + " <" +
           s.where->text + ">";
  if (s.group_by) out += " group <" + *s.group_by + ">";
  return out;
}

TEST(ParseSelect, ReadsTheBuildersShapes)
{
  struct Case {
    const char* sql;
    const char* parsed;
  };
  // Only a closing bracket needs doubling in a name, so "[[q]" is read as "[q".
  const Case cases[] = {
      {"SELECT * FROM [t]", "cols from <t>"},
      {"SELECT [a] , [b] FROM [t]", "cols <a> <b> from <t>"},
      {"select [a],[b] from [t]", "cols <a> <b> from <t>"},
      {"SELECT [c] FROM [t] GROUP BY [c]", "cols <c> from <t> group <c>"},
      {"SELECT [c] FROM [t] WHERE [c] = \"x\"", "cols <c> from <t> where <c> text <x>"},
      {"SELECT [c] FROM [t] WHERE [c] = 12.5", "cols <c> from <t> where <c> number <12.5>"},
      {"SELECT [c] FROM [t] WHERE [c] = -1e-07 GROUP BY [c];",
       "cols <c> from <t> where <c> number <-1e-07> group <c>"},
      // escapes by doubling: "]]" in names, "\"\"" in texts
      {"SELECT [a]]b] FROM [x]]]]] WHERE [[q] = \"say \"\"hi\"\"\"",
       "cols <a]b> from <x]]> where <[q> text <say \"hi\">"},
      {"SELECT [Имя поля] FROM [Таблица 1] WHERE [Имя поля] = \"Ёж\"",
       "cols <Имя поля> from <Таблица 1> where <Имя поля> text <Ёж>"},
      {"  SELECT\t[a]\nFROM [t]  ", "cols <a> from <t>"},
      {"SELECT [c] FROM [t] WHERE [c] = \"\"", "cols <c> from <t> where <c> text <>"},
      // a doubled quote keeps the rest inside the text: no second clause can start
      {"SELECT * FROM [t] WHERE [c] = \"a\"\" OR \"\"1\"",
       "cols from <t> where <c> text <a\" OR \"1>"},
  };
  for (const auto& c : cases) {
    try {
      EXPECT_EQ(show(accessdb::parse_select(c.sql)), c.parsed) << c.sql;
    } catch (const accessdb::SqlError& e) {
      // Caught inside the loop so that one refused statement is reported with its error and the
      // remaining cases still run.
      ADD_FAILURE() << c.sql << ": " << e.what();
    }
  }
  // show() prints the number's token, not its value, so the converted double is checked
  // separately.
  EXPECT_DOUBLE_EQ(accessdb::parse_select("SELECT * FROM [t] WHERE [c] = 12.5").where->number,
                   12.5);
}

TEST(ParseSelect, RefusesEverythingElse)
{
  // Each entry breaks one rule: "[a] [b]" lacks the comma, "GROUP [c]" lacks BY, and "SELECTED"
  // runs on past the keyword.
  const char* bad[] = {
      "",
      "SELECT",
      "SELECT * FROM t",
      "SELECT * FROM [t",
      "SELECT * FROM []",
      "SELECT [a] [b] FROM [t]",
      "SELECT * FROM [t] WHERE [c] = \"unclosed",
      "SELECT * FROM [t] WHERE [c] = \"a\" OR 1 = 1",
      "SELECT * FROM [t] WHERE [c] = 1; DROP TABLE [t]",
      "SELECT * FROM [t] WHERE [c] = 1 OR 1=1",
      "SELECT * FROM [t] WHERE [c] = abc",
      "SELECT * FROM [t] WHERE [c] = ",
      "SELECT * FROM [t] WHERE [c] = 5x",
      "SELECT * FROM [t] GROUP [c]",
      "SELECT * FROM [t] ORDER BY [c]",
      "SELECT * FROM [t] -- comment",
      "SELECT * FROM [t], [u]",
      "SELECTED * FROM [t]",
      "DELETE FROM [t]",
  };
  for (const char* sql : bad) {
    EXPECT_THROW(accessdb::parse_select(sql), accessdb::SqlError) << sql;
  }
}

TEST(ParseSelect, ErrorSaysWhere)
{
  try {
    accessdb::parse_select("SELECT * FROM [t] ORDER BY [c]");
    // Reached only if nothing was thrown; without it a parser that accepted the text would pass.
    FAIL();
  } catch (const accessdb::SqlError& e) {
    // "SELECT * FROM [t] " is 18 characters long, so ORDER starts at position 19, counted from
    // one. The spaces were already skipped while looking for WHERE and GROUP.
    EXPECT_NE(std::string(e.what()).find("position 19"), std::string::npos) << e.what();
  }
}

}  // namespace
