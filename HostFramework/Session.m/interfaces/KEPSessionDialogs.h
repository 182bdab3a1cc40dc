// KEPSessionDialogs: what the user does in the dialogs shown: OK, Cancel and closing a classic
// dialog, a button or closing a modern dialog frame, setting a field. A part of KEPHostSession
// (session.Dialogs()); each action is one event of the engine, in which the dialog sends its
// notification as the toolkit would. Message boxes are not among the dialogs shown here: they are
// closed by their policy (see KEPSessionObservers).
#pragma once

#include "KEPHostFramework_export.h"

#include <optional>
#include <string>
#include <vector>

class KEPCommandEngine;
class KEPDialog;
class KEPDialogAgent;
class KEPDialogField;
class KEPNotification;
class KEPVidFraWindow;

class KEPHOST_API KEPSessionDialogs {
 public:
  KEPSessionDialogs(const KEPSessionDialogs&) = delete;
  KEPSessionDialogs& operator=(const KEPSessionDialogs&) = delete;

  /// Presses OK / Cancel of, or closes, the classic dialog shown last; false when none is shown.
  bool PressOK();
  bool PressCancel();
  bool CloseWindow();
  /// Clicks the first button named `name` of the modern dialog frame shown last, or closes that
  /// frame; false when no such frame is shown or it has no such button.
  bool ClickButton(const std::string& name);
  bool CloseFrame();
  /// The classic dialog shown last, or null.
  KEPDialog* ShownDialog() const;
  /// The modern dialog frame shown last, or null.
  KEPVidFraWindow* ShownFrame() const;

  /// Sets a field of a dialog shown (the one shown last that has a field of that name) as a user
  /// would; the field sends its change notification. An error text, and nothing changed, when no
  /// dialog is shown, none shown has the field (the text names the dialogs shown and their
  /// fields), or the value is none of the field's (a label, a word that is not a choice).
  std::optional<std::string> SetField(const std::string& field, const std::string& value);
  /// The field of that name among the dialogs shown (the one shown last first), or null.
  KEPDialogField* ShownField(const std::string& field) const;
  /// The fields of the dialogs shown, the dialog shown last first, each in column order.
  std::vector<KEPDialogField*> ShownFields() const;
  /// What SetField and `expect field` tell when a field is not among those shown.
  std::string DescribeMissingField(const std::string& field) const;

  /// Values an agent directly, as if its dialog's notification had come (a test seam).
  void ValueAgent(KEPDialogAgent* agent);

 private:
  friend class KEPHostSession;
  explicit KEPSessionDialogs(KEPCommandEngine& engine) : _engine(engine) {}
  ~KEPSessionDialogs() = default;
  /// The dialogs shown, the one shown last first (message boxes left out).
  std::vector<KEPDialog*> ShownDialogs() const;
  /// Sends the notification that `which` gives of the classic dialog shown last, as one event.
  bool Send(KEPNotification* (*which)(KEPDialog*));

  KEPCommandEngine& _engine;
};
