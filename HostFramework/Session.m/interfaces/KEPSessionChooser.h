// KEPSessionChooser: the session's catalogue of PLM documents and what the user does in the PLM
// chooser shown. A part of KEPHostSession (session.Chooser()), which makes it and ends it.
//
// Documents added here are what choosers list. The user works in the chooser shown (the one made
// last among those visible): Choose picks documents in it, Confirm and Cancel make its dialog send
// the chooser's OK or Cancel notification, as one event each. Last shows what a chooser received
// (title, types, open parameters, options) and whether it is visible or closed, also after its
// command has ended: the catalogue keeps a reference on every chooser until the session ends.
#pragma once

#include "KEPHostFramework_export.h"

#include <memory>
#include <string>
#include <vector>

class KEPCommandEngine;
class KEPIPLMChooser;
class KEPPLMCatalogue;
class KEPPLMDocument;
class KEPSessionObservers;

class KEPHOST_API KEPSessionChooser {
 public:
  KEPSessionChooser(const KEPSessionChooser&) = delete;
  KEPSessionChooser& operator=(const KEPSessionChooser&) = delete;

  /// Adds a document to the catalogue; null when the name is empty or already taken.
  KEPPLMDocument* AddDocument(const std::string& name, const std::string& type,
                              const std::string& identifier);
  KEPPLMDocument* FindDocument(const std::string& name) const;
  /// Chooses these documents, in this order, in the chooser shown, replacing an earlier choice;
  /// an empty list chooses nothing. False when no chooser is shown or a name is not among the
  /// documents it lists (the choice is then left as it was).
  bool Choose(const std::vector<std::string>& names);
  /// OK / Cancel in the chooser shown; false when none is shown.
  bool Confirm();
  bool Cancel();
  /// The chooser made last, whatever its state, or null; Shown: the one the user works in.
  KEPIPLMChooser* Last() const;
  KEPIPLMChooser* Shown() const;
  KEPPLMCatalogue& Catalogue() const { return *_catalogue; }

 private:
  friend class KEPHostSession;
  /// Installs the catalogue as the one that chooser factories make their choosers from.
  KEPSessionChooser(KEPCommandEngine& engine, const KEPSessionObservers& observers);
  ~KEPSessionChooser();
  /// The session's end, once the commands have ended (their destructors close and release
  /// choosers): the catalogue is destroyed with its documents and choosers.
  void End();

  KEPCommandEngine& _engine;
  const KEPSessionObservers& _observers;
  std::unique_ptr<KEPPLMCatalogue> _catalogue;
};
