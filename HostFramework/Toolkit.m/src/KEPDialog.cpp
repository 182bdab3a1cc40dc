/*
 * Keeps each dialog's visibility and fields, along with a list of live dialogs, and reports
 * changes to one listener and one presenter, both shared by all dialogs and both optional.
 * SetVisibility goes through ChangeVisibility, which tells the presenter, and then through Tell,
 * which tells the listener; both stay silent unless IsShown really flips. Fields enter through
 * AddField, and their later changes come back through TellFieldChanged.
 */
#include "KEPDialog.h"

#include "KEPDialogField.h"
#include "KEPDialogListener.h"
#include "KEPDialogPresenter.h"
#include "KEPJournal.h"

#include <algorithm>

KEPImplementPlatformClass(KEPDialog, KEPCommand)

namespace {
KEPDialogListener* g_listener = nullptr;

// Local, so that it inlines where dialogs change: most sessions have no listener.
void Tell(const KEPDialog& dialog, bool wasShown) {
  if (g_listener == nullptr || wasShown == dialog.IsShown()) return;
  if (dialog.IsShown())
    g_listener->DialogShown(dialog);
  else
    g_listener->DialogHidden(dialog);
}

// A function-local static is built at first use, so the list is ready even for a dialog
// constructed during static initialization.
std::vector<KEPDialog*>& Live() {
  static std::vector<KEPDialog*> dialogs;
  return dialogs;
}
KEPDialogPresenter* g_presenter = nullptr;
}  // namespace

KEPDialog::KEPDialog(KEPDialog* parent, const KEPString& name, KEPDlgStyle style)
    : KEPCommand(name, KEPCommandModeUndefined), _pParent(parent), _style(style) {
  Live().push_back(this);
}

KEPDialog::~KEPDialog() {
  // A window drawn for a dialog that the window classes did not hide first (a chooser's, whose
  // end its chooser tells) must go with it.
  if (IsShown()) ChangeVisibility(Hidden);
  // The back pointer is cleared first because another holder may keep the field alive: with no
  // dialog, its Changed returns early and never reaches this one.
  for (KEPDialogField* field : _fields) {
    field->_pDialog = nullptr;
    field->Release();
  }
  std::erase(Live(), this);
}

// Called from the window classes' destructors, before the base destructor runs. It tells the
// presenter and the listener, whereas the base destructor's own hiding tells the presenter alone.
void KEPDialog::HideAsDestroyed() {
  if (!IsShown()) return;
  ChangeVisibility(Hidden);
  Tell(*this, true);
}

// Takes over the creator's reference, also when it refuses an unplaced field for an empty or
// duplicate name: that field is released, so the caller must not touch it after a null result. A
// second field named "Size", for example, is released and null comes back.
KEPDialogField* KEPDialog::AddField(KEPDialogField* field) {
  KEPJournalCall call(this, "AddField", field);
  if (field == nullptr) return nullptr;
  const std::string name = field->Name().Text();
  if (name.empty() || field->_pDialog != nullptr || FindField(name) != nullptr) {
    call.Returns(nullptr);
    // Only a field no dialog holds is the caller's to give: a placed one stays its dialog's.
    if (field->_pDialog == nullptr) field->Release();
    return nullptr;
  }
  // From here on the field's changes are reported, since KEPDialogField::Changed looks at this
  // pointer.
  field->_pDialog = this;
  _fields.push_back(field);
  return field;
}

KEPDialogField* KEPDialog::AddField(KEPFieldKind kind, const std::string& name) {
  return AddField(::new KEPDialogField(kind, KEPString(name)));
}

namespace {
/// A new field with its first value, set before it is placed: a value given at building is no
/// change that anyone hears of.
KEPDialogField* Made(KEPFieldKind kind, const std::string& name) {
  return ::new KEPDialogField(kind, KEPString(name));
}
}  // namespace

KEPDialogField* KEPDialog::AddLabel(const std::string& name, const std::string& text) {
  KEPDialogField* field = Made(KEPFieldKind::Label, name);
  field->SetText(text);
  return AddField(field);
}

KEPDialogField* KEPDialog::AddTextField(const std::string& name, const std::string& text) {
  KEPDialogField* field = Made(KEPFieldKind::Text, name);
  field->SetText(text);
  return AddField(field);
}

KEPDialogField* KEPDialog::AddCheckBox(const std::string& name, bool checked) {
  KEPDialogField* field = Made(KEPFieldKind::CheckBox, name);
  field->SetChecked(checked);
  return AddField(field);
}

KEPDialogField* KEPDialog::AddChoice(const std::string& name, std::vector<std::string> choices,
                                     int index) {
  KEPDialogField* field = Made(KEPFieldKind::Choice, name);
  field->SetChoices(std::move(choices));
  // Must follow SetChoices, because an index is checked against the current list: with two
  // choices, 1 is taken and 2 is ignored.
  field->SetChoiceIndex(index);
  return AddField(field);
}

KEPDialogField* KEPDialog::AddNumberField(const std::string& name, double value) {
  KEPDialogField* field = Made(KEPFieldKind::Number, name);
  field->SetNumber(value);
  return AddField(field);
}

KEPDialogField* KEPDialog::FindField(const std::string& name) const {
  for (KEPDialogField* field : _fields)
    if (field->Name().View() == name) return field;
  return nullptr;
}

void KEPDialog::SetVisibility(int value) {
  KEPJournalCall(this, "SetVisibility", value);
  const bool wasShown = IsShown();
  ChangeVisibility(value);
  Tell(*this, wasShown);
}

// Stores the value before the presenter is called, so that the presenter reads the new state. A
// value that leaves IsShown as it was is stored without a call.
void KEPDialog::ChangeVisibility(int value) {
  const bool wasShown = IsShown();
  _visibility = value;
  if (!g_presenter || wasShown == IsShown()) return;
  if (IsShown())
    g_presenter->Shown(*this);
  else
    g_presenter->Hidden(*this);
}

void KEPDialog::SetListener(KEPDialogListener* listener) { g_listener = listener; }

// The listener also gets the earlier value; the presenter gets only the dialog and the field, and
// only for a field that is placed.
void KEPDialog::TellFieldChanged(const KEPDialogField& field, const std::string& before) {
  if (g_listener) g_listener->FieldChanged(field, before);
  if (g_presenter && field.Dialog()) g_presenter->FieldChanged(*field.Dialog(), field);
}

void KEPDialog::TellVisibility(bool wasShown) const { Tell(*this, wasShown); }

void KEPDialog::SetPresenter(KEPDialogPresenter* presenter) { g_presenter = presenter; }
KEPDialogPresenter* KEPDialog::GetPresenter() { return g_presenter; }

const std::vector<KEPDialog*>& KEPDialog::LiveDialogs() { return Live(); }
