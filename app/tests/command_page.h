#pragma once
// Command tests that also read and write files: a scratch folder inside the test's home, and
// the checks of one recorded step or none.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "command_test.h"

namespace command_test {

class CommandPageTest : public CommandTest {
 protected:
  void SetUp() override
  {
    CommandTest::SetUp();
    m_folder = std::filesystem::path(std::getenv("HOME")) / "files";
    std::filesystem::create_directories(m_folder);
  }

  std::wstring file(const std::string& name) const { return (m_folder / name).wstring(); }

  // The command recorded exactly one step named step and queued one event.
  void expect_one_step(const std::wstring& step)
  {
    EXPECT_EQ(action::undo_count(), 1u);
    EXPECT_EQ(action::undo_name(), step);
    EXPECT_EQ(events(), 1);
  }
  // Nothing recorded, nothing queued.
  void expect_no_step()
  {
    EXPECT_EQ(action::undo_count(), 0u);
    EXPECT_EQ(events(), 0);
  }

 private:
  std::filesystem::path m_folder;
};

}  // namespace command_test
