#pragma once

#include <io/calendar.h>
#include <io/compound_stream.h>
#include <io/encoding.h>
#include <io/error.h>
#include <io/file.h>
#include <io/handle.h>
#include <io/parser.h>
#include <io/path.h>
#include <io/storage.h>
#include <io/str.h>
#include <io/translator.h>
#include <io/xml.h>
