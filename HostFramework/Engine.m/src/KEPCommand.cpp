/*
 * Commands carry a name and a mode, and pass subscriptions, notifications and their own end to the
 * current engine. Activate and Desactivate by default only report completion, while Cancel asks
 * for the command's end. Without an engine, no subscription is made, a notification reaches
 * nobody, and a destruction request goes straight to the event loop.
 */
#include "KEPCommand.h"

#include "KEPCommandEngine.h"
#include "KEPEventLoop.h"
#include "KEPJournal.h"
#include "KEPNotification.h"

KEPImplementPlatformClass(KEPCommand, KEPBaseUnknown)

KEPCommand::KEPCommand(const KEPString& name, KEPCommandMode mode) : _name(name), _mode(mode) {}

// Subscriptions are kept in the engine by command address, so a copy starts with none of the
// original's.
KEPCommand::KEPCommand(const KEPCommand& other)
    : KEPBaseUnknown(other), _name(other._name), _mode(other._mode) {}

KEPCommand& KEPCommand::operator=(const KEPCommand& other) {
  KEPBaseUnknown::operator=(other);
  _name = other._name;
  _mode = other._mode;
  return *this;
}

KEPCommand::~KEPCommand() {
  // Drops each subscription where this command is subscriber, sender or agent; otherwise a later
  // Dispatch could call through a dangling pointer.
  if (KEPCommandEngine* engine = KEPCommandEngine::Current()) engine->Forget(this);
}

KEPStatusChangeRC KEPCommand::Activate(KEPCommand* /*fromClient*/,
                                       KEPNotification* /*notification*/) {
  return KEPStatusChangeRCCompleted;
}

KEPStatusChangeRC KEPCommand::Desactivate(KEPCommand* /*fromClient*/,
                                          KEPNotification* /*notification*/) {
  return KEPStatusChangeRCCompleted;
}

KEPStatusChangeRC KEPCommand::Cancel(KEPCommand* /*fromClient*/,
                                     KEPNotification* /*notification*/) {
  // The engine's CancelActive does not end the command itself, so an override that omits this
  // request leaves it running.
  RequestDelayedDestruction();
  return KEPStatusChangeRCCompleted;
}

void KEPCommand::RequestDelayedDestruction() {
  KEPJournalCall(this, "RequestDelayedDestruction");
  if (IsBeingDestroyed()) return;  // asked from its own destructor: it is being destroyed already
  if (KEPCommandEngine* engine = KEPCommandEngine::Current(); engine && engine->Holds(this)) {
    // RequestEnd queues the release itself, so falling through to ReleaseLater would give back the
    // same reference twice.
    engine->RequestEnd(this);
    return;
  }
  KEPEventLoop::ReleaseLater(this);
}

KEPCallbackId KEPCommand::AddAnalyseNotificationCB(KEPCommand* sender,
                                                   KEPNotification* notification,
                                                   KEPCommandMethod handler, void* data) {
  KEPCommandEngine* engine = KEPCommandEngine::Current();
  // The name is worked out before subscribing: with two distinct handlers already subscribed, a
  // new one is Handler3, and the first one again is Handler1.
  if (KEPJournal::IsOn())
    KEPJournalCall(this, "AddAnalyseNotificationCB", sender, notification,
                   KEPJournalRaw{engine ? engine->HandlerName(this, handler) : "null"}, data);
  if (engine == nullptr || sender == nullptr || notification == nullptr || handler == nullptr)
    return 0;
  return engine->Subscribe(this, sender, notification, handler, data);
}

void KEPCommand::SendNotification(KEPNotification* notification) {
  KEPJournalCall(this, "SendNotification", notification);
  if (KEPCommandEngine* engine = KEPCommandEngine::Current()) engine->Dispatch(this, notification);
}

void KEPCommand::SetFather(KEPCommand* father) {
  KEPJournalCall(this, "SetFather", father);
  _pFather = father;
}

KEPString KEPCommand::GetName() const {
  KEPJournalCall(this, "GetName").Returns(_name);
  return _name;
}

std::string KEPCommand::JournalName() const {
  return _name.GetLengthInChar() > 0 ? _name.Text() : KEPBaseUnknown::JournalName();
}
