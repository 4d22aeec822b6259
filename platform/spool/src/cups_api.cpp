#include "cups_api.h"

#include <io/library.h>
#include <spool/spooler.h>

namespace spool::cups {

const Api& api()
{
  // A missing function leaves the table unfilled: no call reaches a null pointer.
  static const io::LibraryTable<Api> table(CUPS_SONAME, [](io::Library& l, Api& a) {
    l.take(a.cupsGetDests2, "cupsGetDests2");
    l.take(a.cupsFreeDests, "cupsFreeDests");
    l.take(a.cupsGetNamedDest, "cupsGetNamedDest");
    l.take(a.cupsCopyDestInfo, "cupsCopyDestInfo");
    l.take(a.cupsFreeDestInfo, "cupsFreeDestInfo");
    l.take(a.cupsAddOption, "cupsAddOption");
    l.take(a.cupsFreeOptions, "cupsFreeOptions");
    l.take(a.cupsGetOption, "cupsGetOption");
    l.take(a.cupsLastError, "cupsLastError");
    l.take(a.cupsLastErrorString, "cupsLastErrorString");
    l.take(a.cupsGetDestMediaCount, "cupsGetDestMediaCount");
    l.take(a.cupsGetDestMediaByIndex, "cupsGetDestMediaByIndex");
    l.take(a.cupsGetDestMediaByName, "cupsGetDestMediaByName");
    l.take(a.cupsGetDestMediaDefault, "cupsGetDestMediaDefault");
    l.take(a.cupsFindDestDefault, "cupsFindDestDefault");
    l.take(a.cupsUser, "cupsUser");
    l.take(a.cupsDoRequest, "cupsDoRequest");
    l.take(a.cupsCreateJob, "cupsCreateJob");
    l.take(a.cupsStartDocument, "cupsStartDocument");
    l.take(a.cupsWriteRequestData, "cupsWriteRequestData");
    l.take(a.cupsFinishDocument, "cupsFinishDocument");
    l.take(a.cupsCancelJob2, "cupsCancelJob2");
    l.take(a.httpAssembleURIf, "httpAssembleURIf");
    l.take(a.ippNewRequest, "ippNewRequest");
    l.take(a.ippAddString, "ippAddString");
    l.take(a.ippAddInteger, "ippAddInteger");
    l.take(a.ippFindAttribute, "ippFindAttribute");
    l.take(a.ippGetString, "ippGetString");
    l.take(a.ippGetInteger, "ippGetInteger");
    l.take(a.ippGetResolution, "ippGetResolution");
    l.take(a.ippDelete, "ippDelete");
    l.take(a.pwgMediaForPWG, "pwgMediaForPWG");
    l.take(a.pwgMediaForLegacy, "pwgMediaForLegacy");
    l.take(a.pwgMediaForPPD, "pwgMediaForPPD");
  });
  if (!table.get()) throw Error("cannot use the printing system: " + table.error());
  return *table.get();
}

}  // namespace spool::cups
