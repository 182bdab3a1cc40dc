/*
 * Diverts Open CASCADE's default messenger to a private printer while a KEPOcctMessages object
 * lives. The constructor takes the lock before it saves and clears the printers. The destructor
 * puts them back first, and the lock, declared first and so destroyed last, is released after
 * that. Said and Failed read the lists that the private printer fills in between.
 */
#include "KEPOcctMessages.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>

namespace {

std::mutex& ReadLock() {
  static std::mutex lock;
  return lock;
}

class Keeper : public Message_Printer {
 public:
  // Message_Printer::send is const: what it keeps is the printer's record, not its state.
  mutable std::vector<std::string> failures;
  mutable std::vector<std::string> warnings;

 protected:
  void send(const TCollection_AsciiString& text, const Message_Gravity gravity) const override {
    if (gravity < Message_Warning) return;
    // An alarm ranks between a warning and a failure, so it is kept with the warnings.
    auto& list = gravity >= Message_Fail ? failures : warnings;
    std::string line = text.ToCString();
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    while (!line.empty() && (line.front() == '\n' || line.front() == ' ')) line.erase(0, 1);
    if (line.empty()) return;
    // The trimmed text is compared, so a repeat that differs only in outer spaces or newlines is
    // dropped.
    for (const std::string& known : list)
      if (known == line) return;
    list.push_back(line);
  }
};

}  // namespace

KEPOcctMessages::KEPOcctMessages() : _lock(ReadLock()) {
  const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
  _saved = messenger->Printers();
  messenger->ChangePrinters().Clear();
  _printer = new Keeper();
  messenger->AddPrinter(_printer);
}

KEPOcctMessages::~KEPOcctMessages() {
  const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
  messenger->ChangePrinters() = _saved;
}

std::vector<std::string> KEPOcctMessages::Said() const {
  const auto* keeper = static_cast<const Keeper*>(_printer.get());
  std::vector<std::string> said = keeper->failures;
  said.insert(said.end(), keeper->warnings.begin(), keeper->warnings.end());
  return said;
}

bool KEPOcctMessages::Failed() const {
  return !static_cast<const Keeper*>(_printer.get())->failures.empty();
}
