#include <krb/block/body_table.h>

#include <io/translator.h>

namespace krb {

BodyTable::BodyTable() : BodyRanges(io::Translator::tr("Table")) {}

}  // namespace krb
