/*
 * Holds one named value whose kind decides which setter works on it: a setter of another kind is
 * journaled and otherwise ignored. A setter that really changes the value takes the old text with
 * Value, stores the new value and calls Changed, which tells the dialog's observers and then sends
 * the change notification. SetValue is the textual way in: it parses by kind and hands over to the
 * same setters.
 */
#include "KEPDialogField.h"

#include "KEPDialog.h"
#include "KEPJournal.h"
#include "KEPNotification.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

KEPImplementPlatformClass(KEPDialogField, KEPVidWidget)

namespace {
// Fifteen significant digits keep short decimals as typed: 0.1 gives "0.1", and 1234567 is not cut
// to the stream's default six digits.
std::string NumberText(double value) {
  std::ostringstream out;
  out.precision(15);
  out << value;
  return out.str();
}
}  // namespace

KEPDialogField::KEPDialogField(KEPFieldKind kind, const KEPString& name)
    : KEPVidWidget(name), _kind(kind), _pChange(KEPNotification::Make("Changed")) {
  KEPJournalCall(this, "KEPDialogField", KindName(), name);
}

KEPDialogField::~KEPDialogField() { _pChange->Release(); }

const char* KEPDialogField::KindName() const {
  switch (_kind) {
    case KEPFieldKind::Label:
      return "label";
    case KEPFieldKind::Text:
      return "text";
    case KEPFieldKind::CheckBox:
      return "check box";
    case KEPFieldKind::Choice:
      return "choice";
    case KEPFieldKind::Number:
      return "number";
  }
  return "?";
}

void KEPDialogField::SetText(const std::string& text) {
  KEPJournalCall(this, "SetText", text.c_str());
  if ((_kind != KEPFieldKind::Label && _kind != KEPFieldKind::Text) || text == _text) return;
  const std::string before = Value();
  _text = text;
  Changed(before);
}

void KEPDialogField::SetChecked(bool checked) {
  KEPJournalCall(this, "SetChecked", checked ? 1 : 0);
  if (_kind != KEPFieldKind::CheckBox || checked == _checked) return;
  const std::string before = Value();
  _checked = checked;
  Changed(before);
}

void KEPDialogField::SetChoices(std::vector<std::string> choices) {
  KEPJournalCall(this, "SetChoices", static_cast<int>(choices.size()));
  if (_kind != KEPFieldKind::Choice) return;
  const std::string before = Value();
  _choices = std::move(choices);
  // A choice made among the old texts stays made only while it is one of the new ones.
  if (_choice >= static_cast<int>(_choices.size())) _choice = -1;
  // Compares the chosen texts, not the lists. With index 1, going from {A, B} to {A, C} reports a
  // change from B, going to {X, B} reports nothing, and going to {A} drops the index to -1 and
  // reports an empty value.
  if (Value() != before) Changed(before);
}

std::string KEPDialogField::GetChoiceText() const {
  return _choice >= 0 && _choice < static_cast<int>(_choices.size())
             ? _choices[static_cast<std::size_t>(_choice)]
             : std::string();
}

void KEPDialogField::SetChoiceIndex(int index) {
  KEPJournalCall(this, "SetChoiceIndex", index);
  // -1 is accepted and means no choice; any other index must lie within the current list.
  if (_kind != KEPFieldKind::Choice || index < -1 || index >= static_cast<int>(_choices.size()) ||
      index == _choice)
    return;
  const std::string before = Value();
  _choice = index;
  Changed(before);
}

void KEPDialogField::SetNumber(double value) {
  KEPJournalCall(this, "SetNumber", NumberText(value).c_str());
  // NaN is refused along with the infinities; since it never equals itself, it would otherwise
  // count as a change each time it was set.
  if (_kind != KEPFieldKind::Number || !std::isfinite(value) || value == _number) return;
  const std::string before = Value();
  _number = value;
  Changed(before);
}

std::string KEPDialogField::Value() const {
  switch (_kind) {
    case KEPFieldKind::Label:
    case KEPFieldKind::Text:
      return _text;
    case KEPFieldKind::CheckBox:
      return _checked ? "on" : "off";
    case KEPFieldKind::Choice:
      return GetChoiceText();
    case KEPFieldKind::Number:
      return NumberText(_number);
  }
  return {};
}

// Returns nothing when the text is accepted, even if the value stays the same, and otherwise the
// reason for the refusal.
std::optional<std::string> KEPDialogField::SetValue(const std::string& text) {
  switch (_kind) {
    case KEPFieldKind::Label:
      return std::string("a label is not editable");
    case KEPFieldKind::Text:
      SetText(text);
      return std::nullopt;
    case KEPFieldKind::CheckBox:
      if (text != "on" && text != "off") return std::string("expected on or off");
      SetChecked(text == "on");
      return std::nullopt;
    case KEPFieldKind::Choice:
      // The first match wins, so of two equal texts only the lower index can be reached this way.
      for (std::size_t i = 0; i < _choices.size(); ++i)
        if (_choices[i] == text) {
          SetChoiceIndex(static_cast<int>(i));
          return std::nullopt;
        }
      {
        std::string list;
        for (const auto& c : _choices) list += (list.empty() ? "" : ", ") + c;
        return "expected one of: " + (list.empty() ? std::string("(no choices)") : list);
      }
    case KEPFieldKind::Number: {
      const char* begin = text.c_str();
      char* end = nullptr;
      // strtod sets errno on a range error but does not clear it on success, so an old ERANGE
      // would refuse a good number.
      errno = 0;
      const double value = std::strtod(begin, &end);
      // The whole text must be consumed: "12x" stops at the x and is refused. Empty text needs its
      // own test, because there the end equals the beginning and would pass as fully read.
      if (text.empty() || end != begin + text.size() || errno == ERANGE || !std::isfinite(value))
        return std::string("expected a number");
      SetNumber(value);
      return std::nullopt;
    }
  }
  return std::string("not a field");
}

KEPNotification* KEPDialogField::GetChangeNotification() const {
  KEPJournalCall(this, "GetChangeNotification").Returns(_pChange);
  return _pChange;
}

void KEPDialogField::Changed(const std::string& before) {
  // A field not yet placed is being built: its values are no change anyone sees.
  if (_pDialog == nullptr) return;
  // The new value is already stored here, so whoever is told can read it with Value.
  KEPDialog::TellFieldChanged(*this, before);
  SendNotification(_pChange);
}
