// KEPChooserListener: what PLM choosers tell the listener of the installed catalogue (the
// session). Shown and hidden are told on a change of visibility only (a closed chooser is never
// shown again); closed once, when its command closes it. The chooser is borrowed for the call.
// Methods do nothing by default.
#pragma once

#include "KEPHostFramework_export.h"

class KEPIPLMChooser;

class KEPHOST_API KEPChooserListener {
 public:
  virtual ~KEPChooserListener() = default;

  virtual void ChooserShown(const KEPIPLMChooser& /*chooser*/) {}
  virtual void ChooserHidden(const KEPIPLMChooser& /*chooser*/) {}
  virtual void ChooserClosed(const KEPIPLMChooser& /*chooser*/) {}
};
