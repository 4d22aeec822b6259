#pragma once
// A desktop service that tests replace: the desktop implementation unless another one is
// installed. The installed one is not owned and must outlive its use.

template <class Service, class Desktop>
class InstalledService {
 public:
  static Service& get()
  {
    static Desktop desktop;
    return slot() ? *slot() : desktop;
  }
  // null brings back the desktop implementation.
  static void install(Service* service) { slot() = service; }

 private:
  static Service*& slot()
  {
    static Service* installed = nullptr;
    return installed;
  }
};
