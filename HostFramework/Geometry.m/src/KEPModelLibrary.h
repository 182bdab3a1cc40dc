// The model-format library as the registry finds it: loaded on the first call that needs it, from
// the folder of the stand-in's own shared library (where the build and the install both put it),
// once for the process; a library of another version of the contract is not used.
#pragma once

#include "KEPModelLibraryEntry.h"

class KEPModelLibrary {
 public:
  /// Its reader, or null when this build or this machine has no such library.
  static KEPReadModelFileFn* Reader();
  /// Its writer, or null.
  static KEPWriteModelFileFn* Writer();
};
