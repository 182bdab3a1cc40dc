// KEPVALGenericCmdServices: static services for client commands. It holds no data.
#pragma once

#include "KEPSystemTypes.h"
#include "KEPTQVGenericCmd_export.h"

class KEPUnicodeString;

class KEPTQVGENERICCMD_EXPORT KEPVALGenericCmdServices {
 public:
  /// Shows the message in a modal information box and returns once the user has closed it. An
  /// empty message shows nothing; so does a missing frame or a failed allocation of the box.
  static void DisplayMessage(const KEPUnicodeString& message);

  /// Copies nothing: the class has no data.
  KEPVALGenericCmdServices& operator=(const KEPVALGenericCmdServices& other);
};
