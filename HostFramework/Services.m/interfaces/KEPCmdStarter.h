// KEPCmdStarter: the entry of the menu and toolbar tree that starts a command: the command of the
// header it names (SetCommand). Activation makes the header's command and starts it.
#pragma once

#include "KEPCmdAccess.h"
#include "KEPHostFramework_export.h"

class KEPCommand;

class KEPHOST_API KEPCmdStarter : public KEPCmdAccess {
  KEPDeclareClass;

 public:
  KEPCmdStarter(const KEPString& name, Persistence persistence);

  /// The starter starts the command of the header registered under `headerName`; the header is
  /// looked up at each activation, so it may be registered later. `options`: 0, the only value the
  /// stand-in knows (no option); it is kept and otherwise ignored.
  void SetCommand(const KEPString& headerName, int options);
  /// The header name given to SetCommand, empty before.
  const KEPString& CommandName() const { return _command; }
  int CommandOptions() const { return _options; }

  // --- Engine side -----------------------------------------------------------------------------
  /// Makes the command of the header and starts it in the current engine; must run inside an
  /// event. False when no header of that name is registered, its factory made no command, or there
  /// is no engine.
  bool Activate();

 protected:
  ~KEPCmdStarter() override;

 private:
  KEPString _command;
  int _options = 0;
};
