/*
 * Settles which status a failing call reports and remembers where the last one was reported. The
 * file name and line are shared by the whole program, and each GetReturn overwrites them.
 */
#include "KEPError.h"

#include "KEPJournal.h"

namespace {
std::string& LastFileStorage() {
  static std::string file;
  return file;
}
int g_lastLine = 0;

// Cuts at the last slash of either kind: "src/a/B.cpp" gives "B.cpp". A null path gives an empty
// name.
const char* BaseName(const char* path) {
  if (path == nullptr) return "";
  const char* base = path;
  for (const char* p = path; *p != '\0'; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  return base;
}
}  // namespace

KEPImplementPlatformClass(KEPError, KEPBaseUnknown)

KEPError::KEPError(HRESULT status) : _status(status) {
  KEPJournalCall(this, "KEPError", KEPStatusWord(status));
}

KEPError::~KEPError() = default;

HRESULT KEPError::GetReturn(HRESULT code, KEPError* error, const GUID* interfaceId,
                            const char* file, int line) {
  HRESULT status = E_FAIL;
  // The error object's failing status comes first, then a failing `code`. If neither fails, the
  // result is still E_FAIL: S_OK with a null error gives E_FAIL, so GetReturn never reports
  // success.
  if (error != nullptr && FAILED(error->_status))
    status = error->_status;
  else if (FAILED(code))
    status = code;
  LastFileStorage() = BaseName(file);
  g_lastLine = line;
  KEPJournalCall("KEPError", "GetReturn", KEPStatusWord(code), error,
                 static_cast<const void*>(interfaceId), BaseName(file), line)
      .Returns(KEPStatusWord(status));
  return status;
}

const std::string& KEPError::LastFile() { return LastFileStorage(); }
int KEPError::LastLine() { return g_lastLine; }
