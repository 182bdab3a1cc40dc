// KEPError: the error facility. A service that fails without a status of its own asks it for the
// status to report, naming the place of the failure.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPMetaClass.h"

#include <string>

class KEPHOST_API KEPError : public KEPBaseUnknown {
  KEPDeclareClass;

 public:
  /// An error object that carries `status` (a failure is expected).
  explicit KEPError(HRESULT status = E_FAIL);
  KEPError(const KEPError&) = delete;
  KEPError& operator=(const KEPError&) = delete;
  HRESULT GetStatus() const { return _status; }

  /// The status to report for a failure at `file`, `line`:
  /// - the status of `error` when an error object is given and its status is a failure;
  /// - otherwise `code` when it is a failure;
  /// - otherwise E_FAIL: a failure without a status of its own is still reported as a failure,
  ///   so GetReturn(0, nullptr, nullptr, __FILE__, __LINE__) gives E_FAIL.
  /// `interfaceId` names the interface at fault, or is null; it does not change the status. The
  /// error object stays the caller's. The place is kept for diagnostics (LastFile, LastLine).
  static HRESULT GetReturn(HRESULT code, KEPError* error, const GUID* interfaceId, const char* file,
                           int line);

  /// The file name (without its folders) and line of the last GetReturn; "" and 0 before any.
  static const std::string& LastFile();
  static int LastLine();

 protected:
  ~KEPError() override;

 private:
  HRESULT _status;
};
