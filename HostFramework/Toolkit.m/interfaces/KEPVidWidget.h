// KEPVidWidget: an element of a modern dialog frame (a button, a layout collection...). Widgets are
// commands, so that their events reach commands through notifications; their name is the command's
// name (KEPCommand::GetName). They are created by client code with new and held by the collection
// they are put in.
#pragma once

#include "KEPCommand.h"
#include "KEPHostFramework_export.h"

class KEPHOST_API KEPVidWidget : public KEPCommand {
  KEPDeclareClass;

 public:
  explicit KEPVidWidget(const KEPString& name);
  KEPVidWidget(const KEPVidWidget&) = delete;
  KEPVidWidget& operator=(const KEPVidWidget&) = delete;
  ~KEPVidWidget() override;
};
