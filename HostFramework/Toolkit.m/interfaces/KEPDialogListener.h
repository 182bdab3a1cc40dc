// KEPDialogListener: what the dialog toolkit tells the one who installed it (the session) about
// the windows on screen. Told only on a change: a classic dialog (SetVisibility) or a modern
// dialog frame (SetVisibleFlag) that was hidden and is now shown, or the other way round; asking
// a shown dialog to show again tells nothing. The dialog is borrowed for the call only. Methods do
// nothing by default.
#pragma once

#include "KEPHostFramework_export.h"

class KEPDialog;

class KEPHOST_API KEPDialogListener {
 public:
  virtual ~KEPDialogListener() = default;

  virtual void DialogShown(const KEPDialog& /*dialog*/) {}
  virtual void DialogHidden(const KEPDialog& /*dialog*/) {}
};
