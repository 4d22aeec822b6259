#pragma once

namespace io::detail {

extern const char16_t cp1251_table[256];
extern const char16_t cp866_table[256];
extern const char16_t symbol_table[256];

}  // namespace io::detail
