// KEPDlgNotify: a modal message box. DisplayBlocked hands it to the session's message-box policy
// and returns once the user has closed it: in a script the box is recorded and closed at once, in
// the interactive shell it is drawn and waits for the user.
#pragma once

#include "KEPDlgWindow.h"
#include "KEPHostFramework_export.h"
#include "KEPUnicodeString.h"

class KEPDlgNotify;

/// Decides what showing a box means. The session installs one.
class KEPHOST_API KEPMessageBoxPolicy {
 public:
  virtual ~KEPMessageBoxPolicy() = default;
  /// Shows the box and returns the button the user closed it with (1: OK).
  virtual int Display(KEPDlgNotify& box, const KEPUnicodeString& message,
                      const KEPUnicodeString& title) = 0;
};

class KEPHOST_API KEPDlgNotify : public KEPDlgWindow {
  KEPDeclareClass;

 public:
  /// `parent` may be null: the box is then shown without a parent.
  KEPDlgNotify(KEPDialog* parent, const KEPString& name, KEPDlgStyle style);
  ~KEPDlgNotify() override;

  /// Blocks until the user has closed the box; the message first, the title second.
  int DisplayBlocked(const KEPUnicodeString& message, const KEPUnicodeString& title);

  static void SetPolicy(KEPMessageBoxPolicy* policy);
  static KEPMessageBoxPolicy* GetPolicy();
};
