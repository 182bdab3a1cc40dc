// KEPIPLMChooserFactory: makes PLM choosers. Given out by KEPPLMUIBasicServices with one reference
// for the caller, who gives it back with Release.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPString.h"
#include "KEPSystemTypes.h"

class KEPDlgWindow;
class KEPIPLMChooser;

class KEPHOST_API KEPIPLMChooserFactory : public KEPBaseUnknown {
 public:
  KEPIPLMChooserFactory();
  KEPIPLMChooserFactory(const KEPIPLMChooserFactory&) = delete;
  KEPIPLMChooserFactory& operator=(const KEPIPLMChooserFactory&) = delete;

  /// A new chooser, not yet shown, with one reference for the caller, written to `chooser`; its
  /// dialog's parent is `parent` (null allowed: a window without parent). Under the session's
  /// fault switch: E_FAIL with `chooser` left as it was.
  virtual HRESULT CreateChooser(KEPDlgWindow* parent, KEPString name, KEPIPLMChooser*& chooser);

 protected:
  ~KEPIPLMChooserFactory() override;
};
