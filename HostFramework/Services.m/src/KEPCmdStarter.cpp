/*
 * Links a menu entry to a command by header name. SetCommand stores just the name, and Activate
 * looks the header up each time, so the header may be registered after the menu is built. The
 * command made by the header's factory then goes to the current engine.
 */
#include "KEPCmdStarter.h"

#include "KEPCommand.h"
#include "KEPCommandEngine.h"
#include "KEPCommandHeader.h"
#include "KEPJournal.h"

KEPImplementPlatformClass(KEPCmdStarter, KEPCmdAccess)

KEPCmdStarter::KEPCmdStarter(const KEPString& name, Persistence persistence)
    : KEPCmdAccess(name, persistence) {
  KEPJournalCall(this, "KEPCmdStarter", name, static_cast<int>(persistence));
}

KEPCmdStarter::~KEPCmdStarter() = default;

void KEPCmdStarter::SetCommand(const KEPString& headerName, int options) {
  KEPJournalCall(this, "SetCommand", headerName, options);
  _command = headerName;
  _options = options;
}

bool KEPCmdStarter::Activate() {
  KEPCommandEngine* engine = KEPCommandEngine::Current();
  KEPCommandHeader* header = KEPCommandHeader::Find(_command);
  // Without an engine or a registered header nothing is created, and the caller sees only false.
  if (engine == nullptr || header == nullptr) return false;
  // The factory is client code: an exception from it is reported under the header's name.
  KEPCommand* command = engine->RunFor(_command.Text(), [&] { return header->CreateCommand(); });
  if (command == nullptr) return false;
  engine->Start(command);  // takes over the creator's reference
  return true;
}
