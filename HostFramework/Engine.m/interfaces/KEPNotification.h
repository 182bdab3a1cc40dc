// KEPNotification: a named event that a command (its sender) sends. Each sender owns its
// notifications; they live as long as the sender.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPString.h"

class KEPHOST_API KEPNotification : public KEPBaseUnknown {
 public:
  explicit KEPNotification(const KEPString& name) : _name(name) {}
  const KEPString& GetName() const { return _name; }
  std::string JournalName() const override { return _name.Text(); }

 private:
  KEPString _name;
};
