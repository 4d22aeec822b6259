#pragma once
// What a canvas interaction object is: the mode and the active handler of an editor::Canvas
// receive the pointer, keys, the overlay paint, the Delete key, the popup menu and the end of
// a gesture through this interface. The mixins let the tool bars read and change what the
// active handler has selected without knowing its class: the main frame reaches them by a
// cross-cast, which gives null for a handler that does not implement one.

#include <memory>

#include <wx/string.h>

#include <gx/core/geometry.h>
#include <gx/core/style.h>

class wxMenu;
class wxWindow;

namespace gx::gui {
class Graphics;
}
namespace krb {
class BodyCurves;
namespace curve {
class Curve;
}
}  // namespace krb

namespace editor {

class Handler {
 public:
  // One pointer event, in page millimetres.
  struct Mouse {
    enum Kind { NONE, MOVE, DRAG, LEFT_DOWN, LEFT_UP, RIGHT_DOWN, LEFT_DCLICK, RIGHT_UP };

    gx::Point2 point;  // the pointer
    gx::Point2 press;  // the last button press on the canvas; (0, 0) before the first
    gx::Rect visible;  // the part of the page the canvas shows
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    int kind = NONE;
  };

  // The context menu, built and run by the same code of a handler: in the build pass every
  // item() answers false; in the run pass item() answers true for the chosen command.
  class Menu {
   public:
    virtual ~Menu() = default;
    // Offers the command id under text, shown checked when check_mark is true.
    virtual bool item(int id, const wxString& text, bool check_mark) = 0;
    // A command shown without a check mark, as most are.
    bool item(int id, const wxString& text) { return item(id, text, false); }
    virtual void separator() = 0;
    virtual bool empty() const = 0;
    // Where the menu was opened, page mm.
    virtual const gx::Point2& point() const = 0;
    virtual bool creating() const = 0;
    virtual void title(const wxString& text) = 0;
  };

  // Modes and active handlers are owned by their canvas and deleted through it.
  virtual ~Handler() = default;
  // The overlay, drawn over the unchanged page on every repaint; nothing by default.
  virtual void draw(gx::gui::Graphics& g) const;
  // True: consumed, offered to no one else.
  virtual bool mouse(const Mouse& m);
  // A released key's toolkit code; true: consumed.
  virtual bool key(int code);
  // Offers the context commands and runs the chosen one; true when one ran.
  virtual bool menu(Menu& m);
  // The Delete key: true when the object the handler stands for was deleted.
  virtual bool remove();
  // Ends the gesture in progress and drops any preview.
  virtual void cancel();
};

// The build pass of a popup menu: collects what the handlers offer; popup() shows it through
// the UI service when anything was offered, and the chosen item's command reaches window.
class MenuCreator : public Handler::Menu {
 public:
  MenuCreator(wxWindow* window, const gx::Point2& point);
  ~MenuCreator() override;

  bool item(int id, const wxString& text, bool check_mark) override;
  void separator() override;
  bool empty() const override;
  const gx::Point2& point() const override { return m_point; }
  bool creating() const override { return true; }
  void title(const wxString& text) override;

  // Shows the menu (modal) when it holds anything; true when it was shown.
  bool popup();
  const wxMenu& menu() const { return *m_menu; }

 private:
  wxWindow* m_window;
  std::unique_ptr<wxMenu> m_menu;
  gx::Point2 m_point;
};

// The execute pass: item() answers true for the chosen id only; check marks are ignored.
class MenuHandler : public Handler::Menu {
 public:
  MenuHandler(int chosen, const gx::Point2& point) : m_chosen(chosen), m_point(point) {}

  bool item(int id, const wxString&, bool) override { return id == m_chosen; }
  void separator() override {}
  bool empty() const override { return false; }
  const gx::Point2& point() const override { return m_point; }
  bool creating() const override { return false; }
  void title(const wxString&) override {}

 private:
  int m_chosen;
  gx::Point2 m_point;
};

// The mixins are never deleted through their own pointers, so they have no virtual
// destructor (a handler is deleted as an editor::Handler).
class PenHandler {
 public:
  virtual void set_pen(const gx::Pen& pen) = 0;
  virtual const gx::Pen& pen() = 0;

 protected:
  ~PenHandler() = default;
};

class BrushHandler {
 public:
  virtual void set_brush(const gx::Brush& brush) = 0;
  virtual gx::Brush brush() = 0;

 protected:
  ~BrushHandler() = default;
};

class FontHandler {
 public:
  virtual void set_font(const gx::Font& font) = 0;
  virtual const gx::Font& font() = 0;

 protected:
  ~FontHandler() = default;
};

class CurveHandler {
 public:
  // Null when the handler has no curve.
  virtual krb::curve::Curve* curve() = 0;
  // The curves track holding it.
  virtual krb::BodyCurves* block() = 0;

 protected:
  ~CurveHandler() = default;
};

}  // namespace editor
