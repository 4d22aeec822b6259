#include "cups_api.h"

#include <io/library.h>
#include <spool/spooler.h>

namespace spool::cups {

const Api& api()
{
  // A missing function leaves the table unfilled: no call reaches a null pointer.
  static const io::LibraryTable<Api> table(CUPS_SONAME, [](io::Library& l, Api& a) {
    l.take(a.GetDests2, "cupsGetDests2");
    l.take(a.FreeDests, "cupsFreeDests");
    l.take(a.GetNamedDest, "cupsGetNamedDest");
    l.take(a.CopyDestInfo, "cupsCopyDestInfo");
    l.take(a.FreeDestInfo, "cupsFreeDestInfo");
    l.take(a.AddOption, "cupsAddOption");
    l.take(a.FreeOptions, "cupsFreeOptions");
    l.take(a.GetOption, "cupsGetOption");
    l.take(a.LastError, "cupsLastError");
    l.take(a.LastErrorString, "cupsLastErrorString");
    l.take(a.GetDestMediaCount, "cupsGetDestMediaCount");
    l.take(a.GetDestMediaByIndex, "cupsGetDestMediaByIndex");
    l.take(a.GetDestMediaByName, "cupsGetDestMediaByName");
    l.take(a.GetDestMediaDefault, "cupsGetDestMediaDefault");
    l.take(a.FindDestDefault, "cupsFindDestDefault");
    l.take(a.User, "cupsUser");
    l.take(a.DoRequest, "cupsDoRequest");
    l.take(a.CreateJob, "cupsCreateJob");
    l.take(a.StartDocument, "cupsStartDocument");
    l.take(a.WriteRequestData, "cupsWriteRequestData");
    l.take(a.FinishDocument, "cupsFinishDocument");
    l.take(a.CancelJob2, "cupsCancelJob2");
    l.take(a.AssembleURIf, "httpAssembleURIf");
    l.take(a.NewRequest, "ippNewRequest");
    l.take(a.AddString, "ippAddString");
    l.take(a.AddInteger, "ippAddInteger");
    l.take(a.FindAttribute, "ippFindAttribute");
    l.take(a.GetString, "ippGetString");
    l.take(a.GetInteger, "ippGetInteger");
    l.take(a.GetResolution, "ippGetResolution");
    l.take(a.Delete, "ippDelete");
    l.take(a.MediaForPWG, "pwgMediaForPWG");
    l.take(a.MediaForLegacy, "pwgMediaForLegacy");
    l.take(a.MediaForPPD, "pwgMediaForPPD");
  });
  if (!table.get()) throw Error("cannot use the printing system: " + table.error());
  return *table.get();
}

}  // namespace spool::cups
