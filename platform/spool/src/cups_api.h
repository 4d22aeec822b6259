#pragma once
// libcups, opened on the first call that needs it: a start that prints nothing does not load
// it, nor the libraries it pulls in (TLS, Kerberos, service discovery), which cost a start of
// the program more than all of its own libraries.

#include <cups/cups.h>

namespace spool::cups {

// The functions the spoolers call, each named as the library names it.
struct Api {
  decltype(&::cupsGetDests2) cupsGetDests2;
  decltype(&::cupsFreeDests) cupsFreeDests;
  decltype(&::cupsGetNamedDest) cupsGetNamedDest;
  decltype(&::cupsCopyDestInfo) cupsCopyDestInfo;
  decltype(&::cupsFreeDestInfo) cupsFreeDestInfo;
  decltype(&::cupsAddOption) cupsAddOption;
  decltype(&::cupsFreeOptions) cupsFreeOptions;
  decltype(&::cupsGetOption) cupsGetOption;
  decltype(&::cupsLastError) cupsLastError;
  decltype(&::cupsLastErrorString) cupsLastErrorString;
  decltype(&::cupsGetDestMediaCount) cupsGetDestMediaCount;
  decltype(&::cupsGetDestMediaByIndex) cupsGetDestMediaByIndex;
  decltype(&::cupsGetDestMediaByName) cupsGetDestMediaByName;
  decltype(&::cupsGetDestMediaDefault) cupsGetDestMediaDefault;
  decltype(&::cupsFindDestDefault) cupsFindDestDefault;
  decltype(&::cupsUser) cupsUser;
  decltype(&::cupsDoRequest) cupsDoRequest;
  decltype(&::cupsCreateJob) cupsCreateJob;
  decltype(&::cupsStartDocument) cupsStartDocument;
  decltype(&::cupsWriteRequestData) cupsWriteRequestData;
  decltype(&::cupsFinishDocument) cupsFinishDocument;
  decltype(&::cupsCancelJob2) cupsCancelJob2;
  decltype(&::httpAssembleURIf) httpAssembleURIf;
  decltype(&::ippNewRequest) ippNewRequest;
  decltype(&::ippAddString) ippAddString;
  decltype(&::ippAddInteger) ippAddInteger;
  decltype(&::ippFindAttribute) ippFindAttribute;
  decltype(&::ippGetString) ippGetString;
  decltype(&::ippGetInteger) ippGetInteger;
  decltype(&::ippGetResolution) ippGetResolution;
  decltype(&::ippDelete) ippDelete;
  decltype(&::pwgMediaForPWG) pwgMediaForPWG;
  decltype(&::pwgMediaForLegacy) pwgMediaForLegacy;
  decltype(&::pwgMediaForPPD) pwgMediaForPPD;
};

// The library's functions, opened once; throws spool::Error naming the library when it or one
// of its functions is missing.
const Api& api();

}  // namespace spool::cups
