// KEPDialogField: a field of a dialog (a label, a text field, a check box, a choice among texts, a
// number field). Dialogs place their fields in a column, in the order they were added, and own
// them (KEPDialog::AddField). A field has a name, unique in its dialog, and a value that the
// command reads and sets; when the value changes, by the user or by the command, the field sends
// its change notification (subscribe with AddAnalyseNotificationCB) and tells the dialog toolkit's
// listener (KEPDialogListener::FieldChanged; the host publishes it).
//
// Values as text, as the user types them: a text field's text; a check box's "on" or "off"; a
// choice's text, one of its choices; a number field's number ("12.5"). A label's text is set by
// the command only.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPVidWidget.h"

#include <optional>
#include <string>
#include <vector>

class KEPDialog;
class KEPNotification;

enum class KEPFieldKind { Label, Text, CheckBox, Choice, Number };

class KEPHOST_API KEPDialogField : public KEPVidWidget {
  KEPDeclareClass;

 public:
  KEPDialogField(KEPFieldKind kind, const KEPString& name);
  ~KEPDialogField() override;

  KEPFieldKind Kind() const { return _kind; }
  /// "label", "text", "check box", "choice" or "number".
  const char* KindName() const;
  /// The dialog the field is placed in, or null.
  KEPDialog* Dialog() const { return _pDialog; }

  // Typed access, for commands. A setter of another kind's value changes nothing.
  const std::string& GetText() const { return _text; }  // label, text field
  void SetText(const std::string& text);
  bool IsChecked() const { return _checked; }
  void SetChecked(bool checked);
  const std::vector<std::string>& Choices() const { return _choices; }
  void SetChoices(std::vector<std::string> choices);
  /// The index of the choice made (from 0), or -1 while none is.
  int GetChoiceIndex() const { return _choice; }
  /// The text of the choice made, or empty.
  std::string GetChoiceText() const;
  void SetChoiceIndex(int index);
  double GetNumber() const { return _number; }
  void SetNumber(double value);

  /// The value as text (see the class comment).
  std::string Value() const;
  /// Sets the value from text as a user would enter it; an error text, and nothing changed, when
  /// the text is no value of this field (a label is not editable by the user).
  std::optional<std::string> SetValue(const std::string& text);

  KEPNotification* GetChangeNotification() const;

 private:
  friend class KEPDialog;
  /// Called after every change: tells the toolkit's listener, then the subscribers.
  void Changed(const std::string& before);

  KEPFieldKind _kind;
  std::string _text;
  bool _checked = false;
  std::vector<std::string> _choices;
  int _choice = -1;
  double _number = 0;
  KEPNotification* _pChange;      // owned
  KEPDialog* _pDialog = nullptr;  // the dialog that holds the field
};
