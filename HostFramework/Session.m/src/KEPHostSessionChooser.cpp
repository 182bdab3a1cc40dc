// The session's document catalogue and the user's actions in the PLM chooser.
#include "KEPHostSession.h"

#include "KEPCommandEngine.h"
#include "KEPIPLMChooser.h"
#include "KEPJournal.h"
#include "KEPPLMCatalogue.h"
#include "KEPPLMChooserDialog.h"

namespace {
// The names as the journal writes a list of strings: each quoted as an argument is.
std::string QuotedList(const std::vector<std::string>& names) {
  // Names a and b give their two quoted forms with ", " between them; the separator is skipped at
  // index 0, and an empty list gives empty text.
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i ? ", " : "") + kep_journal::Arg(names[i].c_str());
  return text;
}
}  // namespace

KEPPLMDocument* KEPHostSession::AddDocument(const std::string& name, const std::string& type,
                                            const std::string& identifier) {
  return _catalogue->AddDocument(name, type, identifier);
}

KEPPLMDocument* KEPHostSession::FindDocument(const std::string& name) const {
  return _catalogue->FindDocument(name);
}

KEPIPLMChooser* KEPHostSession::LastChooser() const { return _catalogue->LastChooser(); }
KEPIPLMChooser* KEPHostSession::ShownChooser() const { return _catalogue->ShownChooser(); }

// Gives false when no chooser is shown or when the chooser turns the names down; observers hear of
// the choice only when it was accepted.
bool KEPHostSession::ChooseDocuments(const std::vector<std::string>& names) {
  KEPIPLMChooser* chooser = ShownChooser();
  if (chooser == nullptr) return false;
  // Written before Choose runs, so a refused choice is journalled too. The names are already
  // quoted one by one, hence the raw argument.
  KEPJournalCall("KEPHostSession", "ChooseDocuments", KEPJournalRaw{QuotedList(names)});
  if (!chooser->Choose(names)) return false;
  Publish(&KEPSessionObserver::OnDocumentsChosen,
          KEPChosenEvent{.chooser = chooser, .name = chooser->JournalName(), .documents = names});
  return true;
}

// True means only that a chooser was shown and its OK notification sent, not that the dialog
// accepted it.
bool KEPHostSession::ConfirmChooser() {
  KEPIPLMChooser* chooser = ShownChooser();
  if (chooser == nullptr) return false;
  KEPPLMChooserDialog* dialog = chooser->Dialog();
  // The journal line and the notification share one event, with the line written first.
  RunEvent([&] {
    KEPJournalCall("KEPHostSession", "ConfirmChooser");
    dialog->SendNotification(dialog->OKNotification());
  });
  return true;
}

bool KEPHostSession::CancelChooser() {
  KEPIPLMChooser* chooser = ShownChooser();
  if (chooser == nullptr) return false;
  KEPPLMChooserDialog* dialog = chooser->Dialog();
  // Same path as ConfirmChooser, differing in the journalled name and the notification sent.
  RunEvent([&] {
    KEPJournalCall("KEPHostSession", "CancelChooser");
    dialog->SendNotification(dialog->CancelNotification());
  });
  return true;
}
