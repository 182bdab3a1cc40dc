// KEPPLMCatalogue: the documents of the PLM system that choosers list, and the choosers made while
// the catalogue is installed. The session owns and installs the one catalogue; it holds one
// reference on every document and every chooser, given back when it is destroyed.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPPositionIndex.h"

#include <string>
#include <vector>

class KEPChooserListener;
class KEPIPLMChooser;
class KEPPLMDocument;

class KEPHOST_API KEPPLMCatalogue {
 public:
  KEPPLMCatalogue() = default;
  KEPPLMCatalogue(const KEPPLMCatalogue&) = delete;
  KEPPLMCatalogue& operator=(const KEPPLMCatalogue&) = delete;
  /// Gives back its references on the choosers, then on the documents; uninstalls itself.
  ~KEPPLMCatalogue();

  static void Install(KEPPLMCatalogue* catalogue);
  static KEPPLMCatalogue* Installed();

  /// Adds a document; null when the name is empty or already taken.
  KEPPLMDocument* AddDocument(const std::string& name, const std::string& type,
                              const std::string& identifier);
  /// In constant time, whatever the size of the catalogue.
  KEPPLMDocument* FindDocument(const std::string& name) const;
  /// In the order added.
  const std::vector<KEPPLMDocument*>& Documents() const { return _documents; }

  /// Keeps a reference on a chooser just made (called by the factory).
  void NoteChooser(KEPIPLMChooser* chooser);
  /// Every chooser made, in the order made.
  const std::vector<KEPIPLMChooser*>& Choosers() const { return _choosers; }
  /// The chooser made last, or null.
  KEPIPLMChooser* LastChooser() const;
  /// The chooser made last among those visible, or null: the one the user works in.
  KEPIPLMChooser* ShownChooser() const;

  /// The one listener that choosers tell when they are shown, hidden or closed (the session's);
  /// null: none. Not owned.
  void SetListener(KEPChooserListener* listener) { _pListener = listener; }
  KEPChooserListener* Listener() const { return _pListener; }

 private:
  std::vector<KEPPLMDocument*> _documents;  // one reference each
  /// The places in _documents by name (a document is never renamed).
  KEPPositionIndex _documentsByName;
  std::vector<KEPIPLMChooser*> _choosers;    // one reference each
  KEPChooserListener* _pListener = nullptr;  // not owned
};
