/*
 * Stores the mode with a flag that marks it as explicitly set, whatever its value.
 */
#include "KEPZPNNavOpenParameters.h"

HRESULT KEPZPNNavOpenParameters::SetModeValue(const int& mode) {
  _mode = mode;
  _modeSet = true;
  return S_OK;
}
