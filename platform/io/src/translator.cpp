#include <io/encoding.h>
#include <io/translator.h>

#include <atomic>

namespace io {

namespace {

const Translator& identity()
{
  static const Translator translator;
  return translator;
}

std::atomic<const Translator*> installed{nullptr};

}  // namespace

Translator::~Translator() = default;

std::wstring Translator::translate(const char* text) const
{
  return Encoding::utf8_to_wide(text ? text : "");
}

const Translator& Translator::get()
{
  const Translator* t = installed.load(std::memory_order_acquire);
  return t ? *t : identity();
}

void Translator::set(const Translator* translator)
{
  installed.store(translator, std::memory_order_release);
}

}  // namespace io
