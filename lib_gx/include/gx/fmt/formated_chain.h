#pragma once
// Rich text as a flat chain of runs, each a text in one font. The rich-text control builds it
// character by character; the text layout builds it from the mini-HTML tree.

#include <string>
#include <vector>

#include <gx/core/style.h>

namespace gx::fmt {

class Html;

class FormatedChain {
 public:
  struct Run {
    std::wstring text;
    gx::Font font;
  };
  using Runs = std::vector<Run>;

  // Appends c to the last run when its font is equal (gx::Font::equal), else starts a run.
  void add_char(wchar_t c, const gx::Font& font);
  // Appends the runs of a tree read under a base font; runs are not merged here.
  void add_html(const Html& html, const gx::Font& font);

  const Runs& runs() const { return m_runs; }
  Runs& runs() { return m_runs; }
  bool empty() const { return m_runs.empty(); }
  std::size_t size() const { return m_runs.size(); }
  Runs::const_iterator begin() const { return m_runs.begin(); }
  Runs::const_iterator end() const { return m_runs.end(); }

 private:
  Runs m_runs;
};

}  // namespace gx::fmt
