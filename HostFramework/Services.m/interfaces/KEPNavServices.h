// KEPNavServices: services of the navigation workbench about picks.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPSystemTypes.h"

class KEPBaseUnknown;
class KEPPathElement;

class KEPHOST_API KEPNavServices {
 public:
  /// Whether a picked path comes from the context, the product being edited: true when its root
  /// element is the context's root product, false for another product or an empty path. S_OK with
  /// the answer in `fromContext`; E_FAIL, `fromContext` untouched, for a null path. Under the
  /// session's contextAnswer switch: 1 answers true, 2 false, 3 fails (E_FAIL, untouched).
  static HRESULT IsSelectionFromContext(KEPPathElement* path, unsigned char& fromContext);

  // --- Engine side -----------------------------------------------------------------------------
  /// Gives the context's root product, or null when there is none.
  using ContextSource = KEPBaseUnknown* (*)();
  /// The session installs its source for as long as it lives; null uninstalls (no context).
  static void SetContextSource(ContextSource source);
};
