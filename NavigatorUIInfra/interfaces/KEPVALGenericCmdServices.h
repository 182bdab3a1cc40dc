/// @class KEPVALGenericCmdServices
/// Static services for client commands. It holds no data.
///
/// Menu and toolbar accesses made by the services are handed over to the tree or to the caller:
/// the services never release them. A starter placed with AddStarter, or a separator with
/// AddSeparator, belongs to the tree from then on; the starter of AddFirstStarter is attached
/// nowhere and is the caller's until the caller places it.
#pragma once

#include "KEPString.h"
#include "KEPSystemTypes.h"
#include "KEPTQVGenericCmd_export.h"

class KEPAfrCommandHeaderArg;
class KEPCmdAccess;
class KEPCmdContainer;
class KEPUnicodeString;
class KEPViewer;

class KEPTQVGENERICCMD_EXPORT KEPVALGenericCmdServices {
 public:
  /// Shows the message in a modal information box and returns once the user has closed it. An
  /// empty message shows nothing; so does a missing frame or a failed allocation of the box.
  static void DisplayMessage(const KEPUnicodeString& message);

  /// Makes the starter of the header registered under `headerName`, named after the header with
  /// "Hdr" replaced by "Str", and writes it into both `first` and `last`, attached nowhere. 0 when
  /// a starter was made; otherwise the error facility's status, both parameters untouched (header
  /// not registered, or no memory for the starter).
  static HRESULT AddFirstStarter(KEPString headerName, KEPCmdAccess*& first, KEPCmdAccess*& last);
  /// Makes the starter of the header as AddFirstStarter does and places it: as the last child of
  /// `container` when one is given (the current end is then not linked to it), otherwise right
  /// after `end`. `end` then designates the new starter. 0 when a starter was placed; otherwise the
  /// error facility's status, `end` untouched (`end` null, even with a container; header not
  /// registered; no memory).
  static HRESULT AddStarter(KEPString headerName, KEPCmdAccess*& end, KEPCmdContainer* container);
  /// Adds a separator named `name` as the last child of `container` and writes it into
  /// `separator`; `container` is only read. 0 when it was added; otherwise the error facility's
  /// status, `separator` untouched (container null, or no memory).
  static HRESULT AddSeparator(KEPCmdContainer*& container, KEPString name,
                              KEPCmdAccess*& separator);

  /// Reads the text value of a command header argument into `text`. The unboxing status when
  /// `text` holds a text afterwards; E_FAIL when it is empty afterwards. A failed unboxing leaves
  /// `text` as it was.
  static HRESULT GetCmdStrArg(KEPAfrCommandHeaderArg argument, KEPUnicodeString& text);

  /// Looks for the compare viewer "NAVCompareViewer" in the data link of the edited hook. S_OK and
  /// the viewer (lent, not referenced) when it exists. Otherwise `viewer` is untouched and the
  /// result is the status of the step that failed, E_FAIL when the data link failed or knows no
  /// such viewer, or a non-negative status when the chain ends early without a failure (no
  /// manager, no data-link object, an object that is no data link). Every reference obtained on
  /// the way is given back before it returns.
  static HRESULT IsCompareActive(KEPViewer*& viewer);

  /// Copies nothing: the class has no data.
  KEPVALGenericCmdServices& operator=(const KEPVALGenericCmdServices& other);
};
