#include "KEPIPLMChooser.h"

#include "KEPChooserListener.h"
#include "KEPDlgWindow.h"
#include "KEPFaults.h"
#include "KEPIType.h"
#include "KEPJournal.h"
#include "KEPListPtrKEPBaseUnknown.h"
#include "KEPListValKEPIType_var.h"
#include "KEPNotification.h"
#include "KEPPLMCatalogue.h"
#include "KEPPLMChooserDialog.h"
#include "KEPPLMDocument.h"
#include "KEPRawCollint.h"
#include "KEPUnicodeString.h"
#include "KEPZPNNavOpenParameters.h"

#include <algorithm>

namespace {
// Joins the items as the journal shows a list: 1 and 2 give "{1, 2}", no items give "{}". `show`
// must return a std::string, because the separator is joined to it with +.
template <class T, class Show>
std::string Braced(const std::vector<T>& items, Show show) {
  std::string text = "{";
  for (std::size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + show(items[i]);
  return text + "}";
}

// A string as the journal quotes an argument.
std::string Quoted(const std::string& text) { return kep_journal::Arg(text.c_str()); }

// Looked up at each use, so a catalogue installed or replaced after the chooser was made is still
// respected. Without a catalogue there is no listener.
KEPChooserListener* Listener() {
  const KEPPLMCatalogue* catalogue = KEPPLMCatalogue::Installed();
  return catalogue ? catalogue->Listener() : nullptr;
}

/// How an operation of the chooser honours a failure armed for its call (KEPFaults): with a null
/// result it does nothing and gives the status, journalled (Refused); with an object it does its
/// work and gives the status (Status).
class ArmedFailure {
 public:
  // The failure is fetched once for the call, so Refused and Status judge the same one.
  explicit ArmedFailure(const char* operation) : _pFailure(KEPFaults::Failure(operation)) {}
  template <class... Args>
  bool Refused(const KEPIPLMChooser* self, const char* operation, const Args&... args) const {
    if (_pFailure == nullptr || _pFailure->result != KEPFailure::Result::Null) return false;
    KEPJournalCall(self, operation, args...).Returns(KEPStatusWord(_pFailure->status));
    return true;
  }
  HRESULT Status() const { return _pFailure != nullptr ? _pFailure->status : S_OK; }

 private:
  const KEPFailure* _pFailure;
};
}  // namespace

// ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
KEPIPLMChooser::KEPIPLMChooser(KEPDlgWindow* parent, const KEPString& name)
    : _name(name),
      _pParent(parent),
      _pDialog(::new KEPPLMChooserDialog(parent, "PLMChooserDialog")) {}

// Releases the chosen documents and the chooser's reference on its dialog. A dialog pointer from
// GetChooserDialog carries no reference, so it must not be used after this unless the caller added
// one.
KEPIPLMChooser::~KEPIPLMChooser() {
  DropChoice();
  _pDialog->Release();
}

HRESULT KEPIPLMChooser::SetComponentTypes(KEPListValKEPIType_var& types) {
  const ArmedFailure failure("KEPIPLMChooser::SetComponentTypes");
  if (failure.Refused(this, "SetComponentTypes")) return failure.Status();
  _types.clear();
  // List positions start at 1, and null entries are skipped: A, null, B gives the filter {A, B}.
  // The new types replace the earlier ones. A list with no usable entry leaves the filter empty,
  // which lets every document through.
  for (int position = 1; position <= types.Size(); ++position)
    if (const KEPIType_var& type = types[position]) _types.push_back(type->GetName().Text());
  _typesSet = true;
  KEPJournalCall(this, "SetComponentTypes", KEPJournalRaw{Braced(_types, Quoted)});
  return failure.Status();
}

HRESULT KEPIPLMChooser::SetOpenParameters(KEPZPNNavOpenParameters& parameters, int flags) {
  const ArmedFailure failure("KEPIPLMChooser::SetOpenParameters");
  if (failure.Refused(this, "SetOpenParameters")) return failure.Status();
  // Just the mode word is taken, so the caller's object need not outlive the call. Parameters
  // whose mode was never set give 0.
  _openMode = parameters.GetModeValue();
  _openFlags = flags;
  _openSet = true;
  KEPJournalCall(
      this, "SetOpenParameters",
      KEPJournalRaw{"{mode " + kep_journal::Arg(KEPHex{static_cast<unsigned>(_openMode)}) + "}"},
      KEPHex{static_cast<unsigned>(flags)});
  return failure.Status();
}

HRESULT KEPIPLMChooser::SetChooserTitle(KEPUnicodeString& title) {
  const ArmedFailure failure("KEPIPLMChooser::SetChooserTitle");
  if (failure.Refused(this, "SetChooserTitle", title)) return failure.Status();
  _title = title.Text();
  _titleSet = true;
  KEPJournalCall(this, "SetChooserTitle", title);
  return failure.Status();
}

HRESULT KEPIPLMChooser::SetOptionList(KEPRawCollint& options, int& value) {
  const ArmedFailure failure("KEPIPLMChooser::SetOptionList");
  if (failure.Refused(this, "SetOptionList")) return failure.Status();
  // Both the options and `value` are copied; `value` is a reference but is not written.
  _options = options.Values();
  _optionValue = value;
  _optionsSet = true;
  KEPJournalCall(this, "SetOptionList",
                 KEPJournalRaw{Braced(_options, [](int v) { return std::to_string(v); })}, value);
  return failure.Status();
}

HRESULT KEPIPLMChooser::GetChooserDialog(KEPCommand*& dialog) {
  const int fault = KEPFaults::Get().noChooserDialog;
  // Switch value 1 asks for a failure with E_FAIL. Value 2 is no failure at this step: the call
  // goes on and hands out a null dialog, with S_OK unless another failure applies. Callers
  // therefore have to check the pointer as well as the status.
  const KEPFailure* failure =
      KEPFaults::StepFailure("KEPIPLMChooser::GetChooserDialog", fault == 1 ? 1 : 0, E_FAIL);
  if (failure != nullptr && failure->result == KEPFailure::Result::Null) {
    KEPJournalCall(this, "GetChooserDialog").Returns(KEPStatusWord(failure->status));
    return failure->status;
  }
  // The dialog is lent: no reference is added for the caller.
  dialog = fault == 2 ? nullptr : _pDialog;
  KEPJournalCall(this, "GetChooserDialog").Returns(dialog);
  return failure != nullptr ? failure->status : S_OK;
}

HRESULT KEPIPLMChooser::GetSelectedObjects(KEPListPtrKEPBaseUnknown& objects) {
  const ArmedFailure failure("KEPIPLMChooser::GetSelectedObjects");
  if (failure.Refused(this, "GetSelectedObjects")) return failure.Status();
  // The documents are added behind whatever the list already holds. The caller has to release each
  // one, even when a failure with an object result makes the status a failing one. After
  // CloseChooser there is nothing left to add, so the selection must be read before closing.
  for (KEPPLMDocument* document : _chosen) {
    document->AddRef();  // the caller's
    objects.Append(document);
  }
  KEPJournalCall(this, "GetSelectedObjects")
      .Returns(KEPJournalRaw{
          Braced(_chosen, [](const KEPPLMDocument* d) { return kep_journal::Subject(d); })});
  return failure.Status();
}

HRESULT KEPIPLMChooser::SetChooserVisibility(int visibility) {
  const ArmedFailure failure("KEPIPLMChooser::SetChooserVisibility");
  if (failure.Refused(this, "SetChooserVisibility", visibility)) return failure.Status();
  // Journalled before the dialog changes, so that lines written by the listener follow this one.
  KEPJournalCall(this, "SetChooserVisibility", visibility);
  const bool wasVisible = IsVisible();
  // A closed chooser stays hidden: a request to show it changes nothing and still gives S_OK.
  // Values other than Shown and Hidden leave the dialog as it is.
  if (visibility == Shown && !_closed) _pDialog->Show(true);
  if (visibility == Hidden) _pDialog->Show(false);
  // The listener hears of real changes only; showing a chooser that is already visible tells it
  // nothing.
  if (KEPChooserListener* listener = Listener(); listener && wasVisible != IsVisible()) {
    if (IsVisible())
      listener->ChooserShown(*this);
    else
      listener->ChooserHidden(*this);
  }
  return failure.Status();
}

HRESULT KEPIPLMChooser::GetOKNotification(KEPNotification*& notification) {
  const ArmedFailure failure("KEPIPLMChooser::GetOKNotification");
  if (failure.Refused(this, "GetOKNotification")) return failure.Status();
  // Passed on as the dialog gives it; no reference is added here.
  notification = _pDialog->OKNotification();
  KEPJournalCall(this, "GetOKNotification").Returns(notification);
  return failure.Status();
}

HRESULT KEPIPLMChooser::GetCancelNotification(KEPNotification*& notification) {
  const ArmedFailure failure("KEPIPLMChooser::GetCancelNotification");
  if (failure.Refused(this, "GetCancelNotification")) return failure.Status();
  notification = _pDialog->CancelNotification();
  KEPJournalCall(this, "GetCancelNotification").Returns(notification);
  return failure.Status();
}

HRESULT KEPIPLMChooser::CloseChooser() {
  const ArmedFailure failure("KEPIPLMChooser::CloseChooser");
  if (failure.Refused(this, "CloseChooser")) return failure.Status();
  KEPJournalCall(this, "CloseChooser");
  // The caller's reference is given back right after this call: another holder's keeps the
  // chooser open for that holder.
  if (RefCount() > _platformReferences + 1) return failure.Status();
  const bool wasClosed = _closed;
  _closed = true;
  _pDialog->Show(false);
  DropChoice();  // its use has ended: what the user chose is given back
  if (KEPChooserListener* listener = Listener(); listener && !wasClosed)
    listener->ChooserClosed(*this);
  return failure.Status();
}

bool KEPIPLMChooser::IsVisible() const { return _pDialog->IsShown(); }

// Gives the documents in catalogue order, as borrowed pointers. An empty filter lists them all;
// otherwise the type name must equal one of the filter's names. Without a catalogue the list is
// empty.
std::vector<KEPPLMDocument*> KEPIPLMChooser::ListedDocuments() const {
  std::vector<KEPPLMDocument*> listed;
  const KEPPLMCatalogue* catalogue = KEPPLMCatalogue::Installed();
  if (catalogue == nullptr) return listed;
  for (KEPPLMDocument* document : catalogue->Documents())
    if (_types.empty() || std::find(_types.begin(), _types.end(), document->Type()) != _types.end())
      listed.push_back(document);
  return listed;
}

bool KEPIPLMChooser::Choose(const std::vector<std::string>& names) {
  const std::vector<KEPPLMDocument*> listed = ListedDocuments();
  std::vector<KEPPLMDocument*> chosen;
  // All names are resolved before the old choice is touched: one name that is not listed gives
  // false and keeps the earlier choice. An empty `names` clears the choice and gives true.
  for (const std::string& name : names) {
    auto it = std::find_if(listed.begin(), listed.end(),
                           [&](const KEPPLMDocument* d) { return d->Name() == name; });
    if (it == listed.end()) return false;
    chosen.push_back(*it);
  }
  DropChoice();
  // One reference per entry: a document named twice is held twice, and DropChoice releases it
  // twice.
  for (KEPPLMDocument* document : chosen) document->AddRef();
  _chosen = std::move(chosen);
  return true;
}

// Clearing the list after the releases makes a repeated call harmless, as when the destructor
// follows CloseChooser.
void KEPIPLMChooser::DropChoice() {
  for (KEPPLMDocument* document : _chosen) document->Release();
  _chosen.clear();
}

std::string KEPIPLMChooser::Describe() const {
  std::string text = "chooser " + Quoted(_name.Text()) + ": title " + Quoted(_title) + ", types ";
  // "none" means that no types were ever set, "{}" that they were set but left no name. Both list
  // every document.
  text += _typesSet ? Braced(_types, Quoted) : "none";
  text += ", open mode " + kep_journal::Arg(KEPHex{static_cast<unsigned>(_openMode)}) + " flags " +
          kep_journal::Arg(KEPHex{static_cast<unsigned>(_openFlags)});
  text += ", options " + Braced(_options, [](int v) { return std::to_string(v); }) + " value " +
          std::to_string(_optionValue);
  // Closed takes precedence over the dialog's own state.
  text += _closed ? ", closed" : IsVisible() ? ", shown" : ", hidden";
  text += ", lists " + Braced(ListedDocuments(), [](const KEPPLMDocument* d) { return d->Name(); });
  return text;
}
