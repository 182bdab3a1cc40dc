// KEPIDataLCLink: the data link of an edited document, which knows the viewers showing it by name.
// It is reached from the edited hook through its SAC manager (KEPISACManager::GetDataLinkObject);
// an object obtained so is tested for this interface with a KEPIDataLCLink_var handle.
//
// Ownership: the data link holds one reference on each of its viewers and lends them.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPMetaClass.h"

#include <vector>

class KEPViewer;

class KEPHOST_API KEPIDataLCLink : public KEPBaseUnknown {
  KEPDeclareClass;

 public:
  /// Failure of GetNamedViewer (the session's namedViewerFails switch).
  static constexpr HRESULT ViewerLookupFailed = static_cast<HRESULT>(0x80040204U);

  KEPIDataLCLink();
  KEPIDataLCLink(const KEPIDataLCLink&) = delete;
  KEPIDataLCLink& operator=(const KEPIDataLCLink&) = delete;

  /// The viewer known under `name` (zero-terminated): S_OK and the viewer, lent without a
  /// reference, valid while the data link keeps it; S_FALSE and null when none has that name;
  /// E_FAIL, `viewer` untouched, for a null name or out-pointer; ViewerLookupFailed, `viewer`
  /// untouched, under the switch.
  HRESULT GetNamedViewer(const char* name, KEPViewer** viewer);

  // --- Engine side -----------------------------------------------------------------------------
  /// Takes over the creator's reference of `viewer`.
  void AddViewer(KEPViewer* viewer);
  /// Releases the viewer of that name; false when there is none.
  bool RemoveViewer(const char* name);
  KEPViewer* FindViewer(const char* name) const;
  const std::vector<KEPViewer*>& Viewers() const { return _viewers; }

 protected:
  ~KEPIDataLCLink() override;

 private:
  std::vector<KEPViewer*> _viewers;  // one reference each
};
