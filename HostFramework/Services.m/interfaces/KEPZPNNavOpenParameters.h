// KEPZPNNavOpenParameters: how the documents chosen in a PLM chooser are to be opened. A value
// type; the chooser keeps a copy of what it is given.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPSystemTypes.h"

class KEPHOST_API KEPZPNNavOpenParameters {
 public:
  KEPZPNNavOpenParameters() = default;

  /// Sets the mode word (a set of open-mode bits passed through to the opening services). S_OK.
  HRESULT SetModeValue(const int& mode);
  int GetModeValue() const { return _mode; }
  /// True once SetModeValue has been called.
  bool IsModeSet() const { return _modeSet; }

 private:
  int _mode = 0;
  bool _modeSet = false;
};
