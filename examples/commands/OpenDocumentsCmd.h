// OpenDocumentsCmd: lets the user choose drawings and specifications in the PLM chooser and opens
// the first one chosen.
#pragma once

#include "KEPVALGenericCmd_PLMDocChooser.h"

class OpenDocumentsCmd : public KEPVALGenericCmd_PLMDocChooser {
 public:
  OpenDocumentsCmd();

 protected:
  HRESULT GetTitle(KEPUnicodeString& title) override;
  HRESULT GetComponentInfo(KEPListValKEPIType_var& types) override;
  HRESULT Finalize(KEPBaseUnknown* object, KEPUnicodeString& message) override;
};
