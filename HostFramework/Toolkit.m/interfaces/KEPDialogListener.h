// KEPDialogListener: what the dialog toolkit tells the one who installed it (the session) about
// the windows on screen. Told only on a change: a classic dialog (SetVisibility) or a modern
// dialog frame (SetVisibleFlag) that was hidden and is now shown, or the other way round; asking
// a shown dialog to show again tells nothing. Also every change of a placed field's value, by the
// user or by the command (a value given again is none). The dialog and the field are borrowed for
// the call only. Methods do nothing by default.
#pragma once

#include "KEPHostFramework_export.h"

#include <string>

class KEPDialog;
class KEPDialogField;

class KEPHOST_API KEPDialogListener {
 public:
  virtual ~KEPDialogListener() = default;

  virtual void DialogShown(const KEPDialog& /*dialog*/) {}
  virtual void DialogHidden(const KEPDialog& /*dialog*/) {}
  /// `before`: the field's value before the change, as text (KEPDialogField::Value).
  virtual void FieldChanged(const KEPDialogField& /*field*/, const std::string& /*before*/) {}
};
