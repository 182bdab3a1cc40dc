// KEPIPLMChooser: the platform's PLM document chooser. It lists the documents of the catalogue
// whose type is in the type list it was given (all of them when it was given none or an empty
// one), under the title it was given; the user chooses some and confirms or cancels in its
// dialog, which then sends the chooser's OK or Cancel notification.
//
// Made by KEPIPLMChooserFactory::CreateChooser with one reference for the caller. The chooser owns
// its dialog. The catalogue keeps a reference on every chooser made while it is installed, so that
// the session can still show what a chooser received after its command has released it.
//
// Every operation but GetChooserDialog answers S_OK. The chooser copies what it is given: the
// caller may destroy its lists and parameters as soon as the call has returned.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPString.h"
#include "KEPSystemTypes.h"

#include <string>
#include <vector>

class KEPCommand;
class KEPDlgWindow;
class KEPListPtrKEPBaseUnknown;
class KEPListValKEPIType_var;
class KEPNotification;
class KEPPLMChooserDialog;
class KEPPLMDocument;
class KEPRawCollint;
class KEPUnicodeString;
class KEPZPNNavOpenParameters;

class KEPHOST_API KEPIPLMChooser : public KEPBaseUnknown {
 public:
  /// 2 shows the chooser, 4 hides it; other values change nothing.
  static constexpr int Shown = 2;
  static constexpr int Hidden = 4;

  KEPIPLMChooser(const KEPIPLMChooser&) = delete;
  KEPIPLMChooser& operator=(const KEPIPLMChooser&) = delete;

  // --- The chooser's operations, in this order ---------------------------------------------------
  /// Restricts the listed documents to these types (replacing any earlier list).
  virtual HRESULT SetComponentTypes(KEPListValKEPIType_var& types);
  /// Keeps the open parameters' mode value and the open flags word.
  virtual HRESULT SetOpenParameters(KEPZPNNavOpenParameters& parameters, int flags);
  virtual HRESULT SetChooserTitle(KEPUnicodeString& title);
  /// Keeps the options and the option value.
  virtual HRESULT SetOptionList(KEPRawCollint& options, int& value);
  /// The chooser's dialog, which sends its OK and Cancel notifications. Under the session's fault
  /// switch: E_FAIL with `dialog` left as it was, or S_OK with `dialog` set to null.
  virtual HRESULT GetChooserDialog(KEPCommand*& dialog);
  /// Appends the chosen documents, in the order chosen, each with one reference that the caller
  /// owns. Nothing when the user confirmed with nothing chosen.
  virtual HRESULT GetSelectedObjects(KEPListPtrKEPBaseUnknown& objects);
  virtual HRESULT SetChooserVisibility(int visibility);
  virtual HRESULT GetOKNotification(KEPNotification*& notification);
  virtual HRESULT GetCancelNotification(KEPNotification*& notification);
  /// Ends the caller's use of the chooser. The chooser is shared by reference count: while another
  /// holder keeps a reference of its own (a copy of the command that made it), it stays as it is,
  /// open for that holder. The last holder's close ends its use: it is hidden, can no longer be
  /// shown, and gives back the documents it held as chosen. The catalogue's own reference is the
  /// platform's and is no holder.
  virtual HRESULT CloseChooser();

  // --- Session side: what the chooser received and shows
  // ------------------------------------------
  const KEPString& Name() const { return _name; }
  KEPDlgWindow* Parent() const { return _pParent; }
  KEPPLMChooserDialog* Dialog() const { return _pDialog; }
  const std::string& Title() const { return _title; }
  bool HasTitle() const { return _titleSet; }
  /// Names of the types received, in order; HasComponentTypes is false when none were handed over.
  const std::vector<std::string>& ComponentTypes() const { return _types; }
  bool HasComponentTypes() const { return _typesSet; }
  bool HasOpenParameters() const { return _openSet; }
  int OpenModeValue() const { return _openMode; }
  int OpenFlags() const { return _openFlags; }
  bool HasOptionList() const { return _optionsSet; }
  const std::vector<int>& Options() const { return _options; }
  int OptionValue() const { return _optionValue; }
  bool IsVisible() const;
  bool IsClosed() const { return _closed; }
  /// The documents the chooser lists now (the installed catalogue's, filtered by type).
  std::vector<KEPPLMDocument*> ListedDocuments() const;
  /// The user's choice, replacing any earlier one; the chooser holds a reference on each chosen
  /// document. False when a name is not among the listed documents (the choice is then unchanged).
  bool Choose(const std::vector<std::string>& names);
  const std::vector<KEPPLMDocument*>& Chosen() const { return _chosen; }
  /// One line telling what the chooser received and shows, for transcripts.
  std::string Describe() const;

 protected:
  ~KEPIPLMChooser() override;

 private:
  friend class KEPIPLMChooserFactory;
  friend class KEPPLMCatalogue;  // takes a reference of the platform's (_platformReferences)
  KEPIPLMChooser(KEPDlgWindow* parent, const KEPString& name);
  void DropChoice();

  KEPString _name;
  KEPDlgWindow* _pParent;                // borrowed: the frame outlives every chooser
  KEPPLMChooserDialog* _pDialog;         // owned
  std::vector<KEPPLMDocument*> _chosen;  // one reference each
  std::string _title;
  std::vector<std::string> _types;
  std::vector<int> _options;
  int _openMode = 0;
  int _openFlags = 0;
  int _optionValue = 0;
  bool _titleSet = false;
  bool _typesSet = false;
  bool _openSet = false;
  bool _optionsSet = false;
  bool _closed = false;
  ULONG _platformReferences = 0;  // the catalogue's, not a holder's (see CloseChooser)
};
