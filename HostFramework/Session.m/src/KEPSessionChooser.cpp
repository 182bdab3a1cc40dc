#include "KEPSessionChooser.h"

#include "KEPCommandEngine.h"
#include "KEPIPLMChooser.h"
#include "KEPJournal.h"
#include "KEPPLMCatalogue.h"
#include "KEPPLMChooserDialog.h"
#include "KEPSessionObservers.h"

namespace {
// The names as the journal writes a list of strings: each quoted as an argument is.
std::string QuotedList(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i ? ", " : "") + kep_journal::Arg(names[i].c_str());
  return text;
}
}  // namespace

KEPSessionChooser::KEPSessionChooser(KEPCommandEngine& engine, const KEPSessionObservers& observers)
    : _engine(engine), _observers(observers), _catalogue(std::make_unique<KEPPLMCatalogue>()) {
  KEPPLMCatalogue::Install(_catalogue.get());
}

KEPSessionChooser::~KEPSessionChooser() = default;

void KEPSessionChooser::End() { _catalogue.reset(); }  // which uninstalls it

KEPPLMDocument* KEPSessionChooser::AddDocument(const std::string& name, const std::string& type,
                                               const std::string& identifier) {
  return _catalogue->AddDocument(name, type, identifier);
}

KEPPLMDocument* KEPSessionChooser::FindDocument(const std::string& name) const {
  return _catalogue->FindDocument(name);
}

KEPIPLMChooser* KEPSessionChooser::Last() const { return _catalogue->LastChooser(); }
KEPIPLMChooser* KEPSessionChooser::Shown() const { return _catalogue->ShownChooser(); }

bool KEPSessionChooser::Choose(const std::vector<std::string>& names) {
  KEPIPLMChooser* chooser = Shown();
  if (chooser == nullptr) return false;
  KEPJournalCall("KEPHostSession", "ChooseDocuments", KEPJournalRaw{QuotedList(names)});
  if (!chooser->Choose(names)) return false;
  _observers.Publish(
      &KEPSessionObserver::OnDocumentsChosen,
      KEPChosenEvent{.chooser = chooser, .name = chooser->JournalName(), .documents = names});
  return true;
}

bool KEPSessionChooser::Confirm() {
  KEPIPLMChooser* chooser = Shown();
  if (chooser == nullptr) return false;
  KEPPLMChooserDialog* dialog = chooser->Dialog();
  _engine.RunEvent([&] {
    KEPJournalCall("KEPHostSession", "ConfirmChooser");
    dialog->SendNotification(dialog->OKNotification());
  });
  return true;
}

bool KEPSessionChooser::Cancel() {
  KEPIPLMChooser* chooser = Shown();
  if (chooser == nullptr) return false;
  KEPPLMChooserDialog* dialog = chooser->Dialog();
  _engine.RunEvent([&] {
    KEPJournalCall("KEPHostSession", "CancelChooser");
    dialog->SendNotification(dialog->CancelNotification());
  });
  return true;
}
