/*
 * Turns wide text into the one UTF-8 string behind what(); the two format constructors fill their
 * placeholder and delegate.
 */
#include "error.h"

#include <io/encoding.h>
#include <io/str.h>

Error::Error(const wxString& message)
    : m_message(io::Encoding::wide_to_utf8(message.ToStdWstring()))
{
}

Error::Error(const wxString& format, const wxString& text)
    : Error(wxString(io::Str::format(format.ToStdWstring(), text.ToStdWstring())))
{
}

Error::Error(const wxString& format, int number)
    : Error(wxString(io::Str::format(format.ToStdWstring(), number)))
{
}
