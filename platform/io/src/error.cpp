#include <io/encoding.h>
#include <io/error.h>
#include <io/translator.h>

namespace io {

Error::Error(std::wstring message)
    : m_message(std::move(message)), m_what(Encoding::wide_to_utf8(m_message))
{
}

Error::Error(std::wstring_view format, std::wstring_view text) : Error(Str::format(format, text)) {}

Error::Error(std::wstring_view format, long long number) : Error(Str::format(format, number)) {}

FormatNotSupported::FormatNotSupported(const std::wstring& path)
    : Error(Translator::tr("File format of '%s' is not supported"), path), m_path(path)
{
}

ExpectedColumns::ExpectedColumns(unsigned count)
    : Error(Translator::tr("At least %d columns expected"), count), m_count(count)
{
}

ExpectedRows::ExpectedRows(unsigned count)
    : Error(Translator::tr("At least %d rows expected"), count), m_count(count)
{
}

}  // namespace io
