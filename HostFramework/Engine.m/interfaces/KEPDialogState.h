// KEPDialogState: a state of a state command's graph. It listens to the agents attached to it: a
// pick goes to them while the state is current. States belong to their command's graph; they do
// not own their agents.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPMetaClass.h"
#include "KEPSmallList.h"
#include "KEPString.h"

#include <span>

class KEPDialogAgent;

class KEPHOST_API KEPDialogState : public KEPBaseUnknown {
  KEPDeclareClass;

 public:
  explicit KEPDialogState(const KEPString& name);
  KEPDialogState(const KEPDialogState&) = delete;
  KEPDialogState& operator=(const KEPDialogState&) = delete;
  ~KEPDialogState() override;

  /// The state listens to the agent; a null agent is ignored.
  void AddDialogAgent(KEPDialogAgent* agent);

  const KEPString& GetName() const { return _name; }
  std::span<KEPDialogAgent* const> Agents() const { return _agents.Items(); }
  bool Listens(const KEPDialogAgent* agent) const;
  std::string JournalName() const override { return _name.Text(); }

 private:
  KEPString _name;
  KEPSmallList<KEPDialogAgent*, 3> _agents;
};
