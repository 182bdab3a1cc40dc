// KEPISACManager: the SAC manager of an edited hook (KEPSACServices::GetManager). It gives out the
// hook's data-link object.
//
// Ownership: the manager holds one reference on its data link and on its other object; each
// object it gives out comes with a reference of its own, which the caller releases.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPMetaClass.h"

class KEPIDataLCLink;

class KEPHOST_API KEPISACManager : public KEPBaseUnknown {
  KEPDeclareClass;

 public:
  /// Failure of GetDataLinkObject (the session's dataLinkFault switch at 1).
  static constexpr HRESULT DataLinkFailed = static_cast<HRESULT>(0x80040203U);

  /// A manager with a data link of its own.
  KEPISACManager();
  KEPISACManager(const KEPISACManager&) = delete;
  KEPISACManager& operator=(const KEPISACManager&) = delete;

  /// S_OK and the data-link object, with a reference for the caller. Under the session's
  /// dataLinkFault switch: 1, DataLinkFailed, `object` untouched; 2, S_FALSE and null; 3, S_OK and
  /// an object that is not a data link (with a reference for the caller). E_FAIL for a null
  /// out-pointer.
  HRESULT GetDataLinkObject(KEPBaseUnknown** object);

  // --- Engine side -----------------------------------------------------------------------------
  KEPIDataLCLink* DataLink() const { return _pDataLink; }
  /// The object given out under switch value 3.
  KEPBaseUnknown* OtherObject() const { return _pOther; }

 protected:
  ~KEPISACManager() override;

 private:
  KEPIDataLCLink* _pDataLink;  // one reference
  KEPBaseUnknown* _pOther;     // one reference
};
