// KEPDialogState: a state of a state command's graph. It listens to the agents attached to it: a
// pick goes to them while the state is current. States belong to their command's graph; they do
// not own their agents.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPMetaClass.h"
#include "KEPSmallList.h"
#include "KEPString.h"

#include <cstddef>
#include <span>

class KEPDialogAgent;

class KEPHOST_API KEPDialogState : public KEPBaseUnknown {
  KEPDeclareClass;

 public:
  explicit KEPDialogState(const KEPString& name);
  KEPDialogState(const KEPDialogState&) = delete;
  KEPDialogState& operator=(const KEPDialogState&) = delete;
  ~KEPDialogState() override;

  /// A new state made by the platform itself, in the kept block of a destroyed state when there is
  /// one, so that a command that ends gives the next its state's room: out of reach of the
  /// allocation switch, as `::new` is (see KEPBaseUnknown.h). Never null.
  static KEPDialogState* Make(const KEPString& name);
  /// Keeps the block for Make when there is room, else frees it; matches every allocation of a
  /// state (Make, `::new` and the class operator new).
  static void operator delete(void* p, std::size_t size) noexcept;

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
