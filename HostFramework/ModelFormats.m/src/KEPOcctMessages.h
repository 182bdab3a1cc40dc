// What Open CASCADE's readers say while one model is read: its messenger is one for the process,
// so a read takes it over (one read at a time), keeps the failures and warnings for the error it
// may give, and hands it back as it was. Nothing reaches the terminal: the stand-in logs nothing.
#pragma once

#include <Message_Printer.hxx>
#include <Message_SequenceOfPrinters.hxx>

#include <mutex>
#include <string>
#include <vector>

class KEPOcctMessages {
 public:
  KEPOcctMessages();
  ~KEPOcctMessages();
  KEPOcctMessages(const KEPOcctMessages&) = delete;
  KEPOcctMessages& operator=(const KEPOcctMessages&) = delete;

  /// The failures said so far, then the warnings, each once, in the order said.
  std::vector<std::string> Said() const;
  /// Whether a failure was said.
  bool Failed() const;

 private:
  std::unique_lock<std::mutex> _lock;
  Message_SequenceOfPrinters _saved;
  Handle(Message_Printer) _printer;
};
