// KEPPLMUIBasicServices: entry points of the platform's PLM user-interface services.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPSystemTypes.h"

class KEPIPLMChooserFactory;

class KEPHOST_API KEPPLMUIBasicServices {
 public:
  /// A chooser factory with one reference for the caller, written to `factory`. Under the
  /// session's fault switch: E_FAIL with `factory` left as it was.
  static HRESULT GetPLMChooserFactory(KEPIPLMChooserFactory*& factory);
};
