#pragma once
// Commands reach the dialogs of other parts of the program through one small interface per
// dialog, so that the command and its undo step do not depend on the dialog's widgets. The
// program installs the real dialogs' makers at its start (dialog/install.h); a test installs
// a scripted one in place of a real one. A command whose dialog has no maker fails with Error.

#include <functional>
#include <memory>
#include <utility>

#include <wx/intl.h>
#include <wx/string.h>

#include "error.h"

class wxWindow;

namespace dialog {

template <class Interface>
class Provider {
 public:
  using Maker = std::function<std::unique_ptr<Interface>(wxWindow* parent)>;

  // Installs maker (an empty one removes it) and gives back the one it replaces, so a test
  // can put the earlier maker back.
  static Maker install(Maker maker)
  {
    std::swap(slot(), maker);
    return maker;
  }
  static bool installed() { return static_cast<bool>(slot()); }

  // A new dialog behind Interface; Error when none is installed or the maker made none.
  static std::unique_ptr<Interface> make(wxWindow* parent, const wxString& what)
  {
    if (!slot()) throw Error(_("The dialog \"%s\" is not available"), what);
    auto made = slot()(parent);
    if (!made) throw Error(_("The dialog \"%s\" could not be created"), what);
    return made;
  }

 private:
  static Maker& slot()
  {
    static Maker maker;
    return maker;
  }
};

// Installs a maker for the lifetime of a test scope and puts the earlier one back.
template <class Interface>
class ScopedProvider {
 public:
  explicit ScopedProvider(typename Provider<Interface>::Maker maker)
      : m_previous(Provider<Interface>::install(std::move(maker)))
  {
  }
  ~ScopedProvider() { Provider<Interface>::install(std::move(m_previous)); }
  ScopedProvider(const ScopedProvider&) = delete;
  ScopedProvider& operator=(const ScopedProvider&) = delete;

 private:
  typename Provider<Interface>::Maker m_previous;
};

}  // namespace dialog
