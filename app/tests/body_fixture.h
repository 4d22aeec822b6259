#pragma once
// What the body track handlers' tests share: a document on a real page whose body holds the
// tracks a test builds, mouse records, a recording menu that lists what a handler offers with
// ids, and the real popup through the UI service.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <krb/block/body.h>
#include <krb/document/document.h>

#include "command_steps.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"
#include "editor/handler.h"
#include "handler_gestures.h"

namespace body_test {

using Mouse = editor::Handler::Mouse;

using gui_test::mouse_at;
inline Mouse at(const int kind, const gx::Point2& point, const gx::Point2& press)
{
  return mouse_at(kind, point, press);
}

// One entry of a popup: an item (id, label, check mark) or a separator (id 0, label "-").
struct Item {
  int id;
  std::string label;
  bool checked;
  bool operator==(const Item& o) const
  {
    return id == o.id && label == o.label && checked == o.checked;
  }
};
inline std::ostream& operator<<(std::ostream& os, const Item& i)
{
  return os << "{" << i.id << ", \"" << i.label << "\", " << i.checked << "}";
}
inline const Item Separator{0, "-", false};

// The build pass of a handler's menu, recorded item by item.
class RecordingMenu : public editor::Handler::Menu {
 public:
  bool item(const int id, const wxString& text, const bool check) override
  {
    items.push_back({id, text.utf8_string(), check});
    return false;
  }
  void separator() override { items.push_back(Separator); }
  bool empty() const override { return items.empty(); }
  const gx::Point2& point() const override { return m_point; }
  bool creating() const override { return true; }
  void title(const wxString& text) override { caption = text.utf8_string(); }

  std::vector<Item> items;
  std::string caption;

 private:
  gx::Point2 m_point{0, 0};
};

// A document shown on a real page; the body's tracks are built by the test.
class BodyTest : public command_test::StepsTest {
 protected:
  // A document whose body is depth metres deep at 1:200 with the given tracks (each sized by
  // its own size), laid out, shown, with no step yet.
  template <class... Tracks>
  krb::Body& show_body(gx::Range depth, std::unique_ptr<Tracks>... tracks)
  {
    auto document = std::make_unique<krb::Document>();
    auto& body = command_test::add<krb::Body>(*document);
    body.set_depth(depth);
    (body.append(std::move(tracks)), ...);
    show(std::move(document));
    return this->body();
  }
  krb::Body& body()
  {
    for (krb::Block& b : page->document())
      if (auto* found = dynamic_cast<krb::Body*>(&b)) return *found;
    throw std::logic_error("no body");
  }
  template <class T = krb::BodyBlock>
  T& track(const std::size_t index)
  {
    return dynamic_cast<T&>(body()[index]);
  }
  editor::block::DocumentEditor& editor() { return page->editor(); }
  editor::Canvas& canvas() { return *page->editor().canvas; }
  double tolerance() { return canvas().pick_tolerance(); }

  // Makes h the canvas's active handler.
  template <class H>
  H* activate(H* h)
  {
    canvas().set_handler(h);
    return h;
  }
  // A press at from, drags to `to`, the release there; what the release answered.
  static bool drag(editor::Handler& h, const gx::Point2& from, const gx::Point2& to)
  {
    return gui_test::drag_handler(h, from, to);
  }
  // What h's menu offers, in order.
  static std::vector<Item> items(editor::Handler& h)
  {
    RecordingMenu m;
    h.menu(m);
    return m.items;
  }
  // Runs the command id of the active handler's menu as the canvas does after a choice.
  void choose(const int id, const gx::Point2& point = {0, 0})
  {
    editor::MenuHandler run(id, point);
    canvas().offer_menu(run);
  }
  // Makes h active and opens the canvas's menu through the UI service, answered with chosen;
  // the canvas runs the choice. The items shown, one per line.
  wxString popup(editor::Handler* h, const int chosen, const gx::Point2& point = {0, 0})
  {
    activate(h);
    const wxString shown = gui_test::popup_canvas_menu(canvas(), ui, point, chosen);
    gui_test::process_events();
    return shown;
  }
};

}  // namespace body_test
