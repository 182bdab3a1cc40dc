#include "KEPPLMUIBasicServices.h"

#include "KEPFaults.h"
#include "KEPIPLMChooserFactory.h"
#include "KEPJournal.h"

HRESULT KEPPLMUIBasicServices::GetPLMChooserFactory(KEPIPLMChooserFactory*& factory) {
  KEPJournalCall call("KEPPLMUIBasicServices", "GetPLMChooserFactory");
  if (KEPFaults::Get().noChooserFactory) {
    call.Returns(KEPHex{static_cast<ULONG>(E_FAIL)});
    return E_FAIL;
  }
  factory = ::new KEPIPLMChooserFactory;
  call.Returns(factory);
  return S_OK;
}
