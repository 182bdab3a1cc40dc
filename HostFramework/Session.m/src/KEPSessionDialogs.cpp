#include "KEPSessionDialogs.h"

#include "KEPCommandEngine.h"
#include "KEPDialogField.h"
#include "KEPDlgDialog.h"
#include "KEPDlgNotify.h"
#include "KEPInternalStep.h"
#include "KEPJournal.h"
#include "KEPVidCtlButton.h"
#include "KEPVidFraDialog.h"
#include "KEPVidLayCollection.h"

KEPDialog* KEPSessionDialogs::ShownDialog() const {
  const auto& dialogs = KEPDialog::LiveDialogs();
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
    if ((*it)->IsShown() && dynamic_cast<KEPDlgWindow*>(*it) != nullptr &&
        dynamic_cast<KEPDlgNotify*>(*it) == nullptr)
      return *it;
  return nullptr;
}

bool KEPSessionDialogs::Send(KEPNotification* (*which)(KEPDialog*)) {
  KEPDialog* dialog = ShownDialog();
  // The session's own look-up of the notification is not a call of the command under test.
  KEPNotification* notification = nullptr;
  {
    KEPInternalStep internal;
    notification = dialog ? which(dialog) : nullptr;
  }
  if (notification == nullptr) return false;
  _engine.RunEvent([&] { dialog->SendNotification(notification); });
  return true;
}

bool KEPSessionDialogs::PressOK() {
  return Send([](KEPDialog* d) -> KEPNotification* {
    auto* dialog = dynamic_cast<KEPDlgDialog*>(d);
    return dialog ? dialog->GetDiaOKNotification() : nullptr;
  });
}

bool KEPSessionDialogs::PressCancel() {
  return Send([](KEPDialog* d) -> KEPNotification* {
    auto* dialog = dynamic_cast<KEPDlgDialog*>(d);
    return dialog ? dialog->GetDiaCANCELNotification() : nullptr;
  });
}

bool KEPSessionDialogs::CloseWindow() {
  return Send([](KEPDialog* d) -> KEPNotification* {
    auto* window = dynamic_cast<KEPDlgWindow*>(d);
    return window ? window->GetWindCloseNotification() : nullptr;
  });
}

KEPVidFraWindow* KEPSessionDialogs::ShownFrame() const {
  const auto& dialogs = KEPDialog::LiveDialogs();
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
    if (auto* frame = dynamic_cast<KEPVidFraWindow*>(*it); frame && frame->IsShown()) return frame;
  return nullptr;
}

bool KEPSessionDialogs::ClickButton(const std::string& name) {
  auto* dialog = dynamic_cast<KEPVidFraDialog*>(ShownFrame());
  KEPVidLayCollection* buttons = dialog ? dialog->ButtonCollection() : nullptr;
  if (buttons == nullptr) return false;
  for (KEPVidWidget* widget : buttons->Widgets()) {
    auto* button = dynamic_cast<KEPVidCtlButton*>(widget);
    if (button == nullptr || button->Name().View() != name) continue;
    // The session's own look-up of the notification is not a call of the command under test.
    KEPNotification* click = nullptr;
    {
      KEPInternalStep internal;
      click = button->GetClickNotification();
    }
    _engine.RunEvent([&] {
      KEPJournalCall("KEPHostSession", "ClickButton", name.c_str());
      button->SendNotification(click);
    });
    return true;
  }
  return false;
}

bool KEPSessionDialogs::CloseFrame() {
  KEPVidFraWindow* frame = ShownFrame();
  if (frame == nullptr) return false;
  KEPNotification* close = nullptr;
  {
    KEPInternalStep internal;
    close = frame->GetCloseNotification();
  }
  _engine.RunEvent([&] {
    KEPJournalCall("KEPHostSession", "CloseFrame");
    frame->SendNotification(close);
  });
  return true;
}

void KEPSessionDialogs::ValueAgent(KEPDialogAgent* agent) {
  _engine.RunEvent([&] { _engine.ValueAgent(agent); });
}

std::vector<KEPDialog*> KEPSessionDialogs::ShownDialogs() const {
  std::vector<KEPDialog*> shown;
  const auto& dialogs = KEPDialog::LiveDialogs();
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
    if ((*it)->IsShown() && dynamic_cast<KEPDlgNotify*>(*it) == nullptr) shown.push_back(*it);
  return shown;
}

std::vector<KEPDialogField*> KEPSessionDialogs::ShownFields() const {
  std::vector<KEPDialogField*> fields;
  for (KEPDialog* dialog : ShownDialogs())
    fields.insert(fields.end(), dialog->Fields().begin(), dialog->Fields().end());
  return fields;
}

KEPDialogField* KEPSessionDialogs::ShownField(const std::string& field) const {
  for (KEPDialog* dialog : ShownDialogs())
    if (KEPDialogField* found = dialog->FindField(field)) return found;
  return nullptr;
}

std::string KEPSessionDialogs::DescribeMissingField(const std::string& field) const {
  const auto shown = ShownDialogs();
  if (shown.empty()) return "no dialog is shown, so there is no field \"" + field + "\"";
  std::string text;
  for (KEPDialog* dialog : shown) {
    std::string names;
    for (const KEPDialogField* f : dialog->Fields())
      names += (names.empty() ? "" : ", ") + f->Name().Text();
    text += (text.empty() ? "" : "; ") + dialog->Name().Text() +
            (names.empty() ? " has no fields" : " has " + names);
  }
  return "no field \"" + field + "\" in the dialogs shown: " + text;
}

std::optional<std::string> KEPSessionDialogs::SetField(const std::string& field,
                                                       const std::string& value) {
  KEPDialogField* found = ShownField(field);
  if (found == nullptr) return DescribeMissingField(field);
  std::optional<std::string> refused;
  _engine.RunEvent([&] {
    KEPJournalCall("KEPHostSession", "SetField", found->Name(), value.c_str());
    refused = found->SetValue(value);
  });
  if (refused)
    return "the field \"" + field + "\" (" + found->KindName() + ") of " +
           (found->Dialog() ? found->Dialog()->Name().Text() : std::string("no dialog")) + ": " +
           *refused + ", not \"" + value + "\"";
  return std::nullopt;
}
