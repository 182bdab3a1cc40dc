/*
 * Passes the session's events to a list of observers and stands between message boxes and the
 * policy that answers them. The publisher listens to the engine, the dialogs and the catalogue
 * only while there is an observer, but the recorder is in place from construction to End, so boxes
 * are kept even when no one observes. End has to come before destruction, as the destructor
 * withdraws neither.
 */
#include "KEPSessionObservers.h"

#include "KEPCommandEngine.h"
#include "KEPDialogPresenter.h"
#include "KEPDlgNotify.h"
#include "KEPJournal.h"
#include "KEPPLMCatalogue.h"
#include "KEPSessionPublisher.h"

#include <algorithm>

// Records every box, then hands it to the installed policy (if any).
class KEPSessionObservers::Recorder final : public KEPMessageBoxPolicy {
 public:
  explicit Recorder(KEPSessionObservers& observers) : _observers(observers) {}
  int Display(KEPDlgNotify& box, const KEPUnicodeString& message,
              const KEPUnicodeString& title) override {
    KEPMessageBoxRecord record{.parent = kep_journal::Subject(box.GetParent()),
                               .name = box.Name().Text(),
                               .style = box.GetStyle(),
                               .title = title.Text(),
                               .text = message.Text(),
                               .visible = {}};
    // The other dialogs on screen as the box comes up, before a policy can act on them.
    for (const KEPDialog* dialog : KEPDialog::LiveDialogs())
      if (dialog != &box && dialog->IsShown()) record.visible.push_back(dialog->Name().Text());
    // Kept and published before the policy answers, so the box is on record even if the policy
    // throws.
    _observers._boxes.push_back(std::move(record));
    _observers.Publish(&KEPSessionObserver::OnMessageBox, _observers._boxes.back());
    // Without a policy the box is answered with 1.
    return _observers._pPolicy ? _observers._pPolicy->Display(box, message, title) : 1;
  }

 private:
  KEPSessionObservers& _observers;
};

KEPSessionObservers::KEPSessionObservers(KEPCommandEngine& engine)
    : _engine(engine),
      _recorder(std::make_unique<Recorder>(*this)),
      _publisher(std::make_unique<Publisher>(*this)) {
  KEPDlgNotify::SetPolicy(_recorder.get());
}

KEPSessionObservers::~KEPSessionObservers() = default;

void KEPSessionObservers::End() {
  // Cleared first, so that what the rest of the end sets off reaches no observer.
  _observers.clear();
  Listen(false);
  KEPDialog::SetPresenter(nullptr);
  _pPolicy = nullptr;
  // A box that the end shows (a command cancelled by it) is closed at once, as in a script.
  KEPDlgNotify::SetPolicy(nullptr);
}

void KEPSessionObservers::Add(KEPSessionObserver* observer) {
  if (observer == nullptr ||
      std::find(_observers.begin(), _observers.end(), observer) != _observers.end())
    return;
  _observers.push_back(observer);
  // A repeated observer has returned above, so a size of 1 means that the list was empty before.
  if (_observers.size() == 1) Listen(true);
}

void KEPSessionObservers::Remove(KEPSessionObserver* observer) {
  if (std::erase(_observers, observer) != 0 && _observers.empty()) Listen(false);
}

void KEPSessionObservers::Listen(bool on) {
  Publisher* publisher = on ? _publisher.get() : nullptr;
  _engine.SetListener(publisher);
  KEPDialog::SetListener(publisher);
  // The session's catalogue (KEPSessionChooser's), installed for as long as the session lives.
  if (KEPPLMCatalogue* catalogue = KEPPLMCatalogue::Installed()) catalogue->SetListener(publisher);
}

void KEPSessionObservers::SetMessageBoxPolicy(KEPMessageBoxPolicy* policy) { _pPolicy = policy; }

void KEPSessionObservers::SetDialogPresenter(KEPDialogPresenter* presenter) {
  KEPDialog::SetPresenter(presenter);
  // The presenter answers boxes too and replaces a policy set earlier; of the two setters the last
  // call wins, and null here clears both.
  _pPolicy = presenter;
}
