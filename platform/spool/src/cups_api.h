#pragma once
// libcups, opened on the first call that needs it: a start that prints nothing does not load
// it, nor the libraries it pulls in (TLS, Kerberos, service discovery), which cost a start of
// the program more than all of its own libraries.

#include <cups/cups.h>

namespace spool::cups {

// The functions the spoolers call, named as in the library without its prefix.
struct Api {
  decltype(&::cupsGetDests2) GetDests2;
  decltype(&::cupsFreeDests) FreeDests;
  decltype(&::cupsGetNamedDest) GetNamedDest;
  decltype(&::cupsCopyDestInfo) CopyDestInfo;
  decltype(&::cupsFreeDestInfo) FreeDestInfo;
  decltype(&::cupsAddOption) AddOption;
  decltype(&::cupsFreeOptions) FreeOptions;
  decltype(&::cupsGetOption) GetOption;
  decltype(&::cupsLastError) LastError;
  decltype(&::cupsLastErrorString) LastErrorString;
  decltype(&::cupsGetDestMediaCount) GetDestMediaCount;
  decltype(&::cupsGetDestMediaByIndex) GetDestMediaByIndex;
  decltype(&::cupsGetDestMediaByName) GetDestMediaByName;
  decltype(&::cupsGetDestMediaDefault) GetDestMediaDefault;
  decltype(&::cupsFindDestDefault) FindDestDefault;
  decltype(&::cupsUser) User;
  decltype(&::cupsDoRequest) DoRequest;
  decltype(&::cupsCreateJob) CreateJob;
  decltype(&::cupsStartDocument) StartDocument;
  decltype(&::cupsWriteRequestData) WriteRequestData;
  decltype(&::cupsFinishDocument) FinishDocument;
  decltype(&::cupsCancelJob2) CancelJob2;
  decltype(&::httpAssembleURIf) AssembleURIf;
  decltype(&::ippNewRequest) NewRequest;
  decltype(&::ippAddString) AddString;
  decltype(&::ippAddInteger) AddInteger;
  decltype(&::ippFindAttribute) FindAttribute;
  decltype(&::ippGetString) GetString;
  decltype(&::ippGetInteger) GetInteger;
  decltype(&::ippGetResolution) GetResolution;
  decltype(&::ippDelete) Delete;
  decltype(&::pwgMediaForPWG) MediaForPWG;
  decltype(&::pwgMediaForLegacy) MediaForLegacy;
  decltype(&::pwgMediaForPPD) MediaForPPD;
};

// The library's functions, opened once; throws spool::Error naming the library when it or one
// of its functions is missing.
const Api& api();

}  // namespace spool::cups
