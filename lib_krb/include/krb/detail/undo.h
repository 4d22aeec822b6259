#pragma once
// The undo history of one open document: whole-document snapshots, oldest first, each with
// the name of the change it precedes. The program keeps one per document page; the live
// document is never one of the snapshots, and callers install copies of what undo and redo
// return.
//
// index() is the number of steps undo can take back. Right after a push it equals the step
// count; below it, the live document is a copy of the snapshot at index(). Only undo appends
// a step with an empty name (the live document before the first undo of a series, so that
// redo can return to it), so the step count may briefly exceed max_count() by one.
//
// Undo and redo do nothing (and return null) when their count is 0; a maximum of 0 acts as 1.
// modified() holds while the live document is not the one last saved (or the page's first):
// clear(), after a save, leaves that state the oldest of the history, so undo or redo back to
// it clears the mark, until a push drops it as the oldest step. mark_modified() sets it until
// the next clear(), for a change that no step holds.
//
// stamp() changes with every push, undo, redo and clear, and is never the same for two
// histories: while it stays, the live document is the one the last push preceded, so a change
// may join that step (typing in one field).
//
// A step may also carry an exchange for state kept outside the document that its change
// alters (settings such as curve presets): undo and redo of that step call it, and it swaps
// what it holds with the live state, so that undo puts back the state from before the change
// and redo the one from before the undo.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace krb::detail {

template <class T>
class Undo {
 public:
  struct Step {
    std::unique_ptr<T> snapshot;
    std::wstring description;
    std::function<void()> exchange;  // may be empty
  };

  explicit Undo(std::uint32_t max_count) : m_max_count(max_count == 0 ? 1 : max_count) {}

  bool modified() const { return m_marked || !m_saved_kept || m_index != 0; }
  // A change that no step records (a glyph editor's pen) still has to be saved.
  void mark_modified() { m_marked = true; }
  std::uint64_t stamp() const { return m_stamp; }
  std::uint32_t index() const { return m_index; }
  std::uint32_t max_count() const { return m_max_count; }
  const std::vector<Step>& steps() const { return m_steps; }

  // Records the document as it was before a change named description; takes the snapshot.
  void push(std::unique_ptr<T> snapshot, const std::wstring& description)
  {
    m_steps.resize(m_index);  // the redo tail
    if (m_steps.size() >= m_max_count) {
      m_steps.erase(m_steps.begin());
      m_saved_kept = false;
    }
    m_steps.push_back(Step{std::move(snapshot), description, {}});
    m_index = static_cast<std::uint32_t>(m_steps.size());
    m_stamp = next_stamp();
  }

  // Gives the step pushed last an exchange (see above); nothing when undo or redo has moved
  // since, as the step is then no longer the change just made.
  void attach(std::function<void()> exchange)
  {
    if (m_index == 0 || m_index != m_steps.size()) return;
    m_steps[m_index - 1].exchange = std::move(exchange);
  }

  // live: a copy of the live document, kept as the redo target when nothing was undone yet.
  // Returns the snapshot to install a copy of; null (live dropped) when nothing can be undone.
  const T* undo(std::unique_ptr<T> live)
  {
    if (undo_count() == 0) return nullptr;
    if (m_index == m_steps.size()) m_steps.push_back(Step{std::move(live), std::wstring(), {}});
    // The exchange first: when it throws, the index has not moved.
    if (m_steps[m_index - 1].exchange) m_steps[m_index - 1].exchange();
    --m_index;
    m_stamp = next_stamp();
    return m_steps[m_index].snapshot.get();
  }

  // Returns the snapshot to install a copy of; null when nothing can be redone.
  const T* redo()
  {
    if (redo_count() == 0) return nullptr;
    if (m_steps[m_index].exchange) m_steps[m_index].exchange();
    ++m_index;
    m_stamp = next_stamp();
    return m_steps[m_index].snapshot.get();
  }

  std::uint32_t undo_count() const { return m_index; }
  std::uint32_t redo_count() const
  {
    return m_index == m_steps.size() ? 0 : static_cast<std::uint32_t>(m_steps.size() - 1 - m_index);
  }
  std::wstring undo_name() const
  {
    return m_index > 0 ? m_steps[m_index - 1].description : std::wstring();
  }
  std::wstring redo_name() const
  {
    return redo_count() > 0 ? m_steps[m_index].description : std::wstring();
  }

  // After a successful save: no steps, not modified.
  void clear()
  {
    m_steps.clear();
    m_index = 0;
    m_saved_kept = true;
    m_marked = false;
    m_stamp = next_stamp();
  }

 private:
  static std::uint64_t next_stamp()
  {
    static std::uint64_t last = 0;
    return ++last;
  }

  bool m_marked = false;
  // The saved state is the oldest of the history (index 0).
  bool m_saved_kept = true;
  std::uint64_t m_stamp = next_stamp();
  std::uint32_t m_index = 0;
  std::uint32_t m_max_count;
  std::vector<Step> m_steps;
};

}  // namespace krb::detail
