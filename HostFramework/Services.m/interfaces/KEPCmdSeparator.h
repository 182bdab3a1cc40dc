// KEPCmdSeparator: the entry of the menu and toolbar tree that divides a level.
#pragma once

#include "KEPCmdAccess.h"
#include "KEPHostFramework_export.h"

class KEPHOST_API KEPCmdSeparator : public KEPCmdAccess {
  KEPDeclareClass;

 public:
  KEPCmdSeparator(const KEPString& name, Persistence persistence);

 protected:
  ~KEPCmdSeparator() override;
};
