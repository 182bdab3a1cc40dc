// KEPCommandHeader: a command registered under a name, with the factory that makes it. Starters of
// the menu and toolbar tree name a header; activating a starter makes the header's command and
// starts it.
//
// Ownership: the list of headers holds one reference on each; GetHeaderFromList gives none to the
// caller. The session registers headers (KEPSessionMenu::RegisterHeader) and empties the
// list when it ends.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPMetaClass.h"
#include "KEPString.h"

#include <functional>
#include <string>
#include <vector>

class KEPCommand;

class KEPHOST_API KEPCommandHeader : public KEPBaseUnknown {
  KEPDeclareClass;

 public:
  /// Makes a new command, whose creator's reference goes to the caller; may give null.
  using Factory = std::function<KEPCommand*()>;

  /// The header registered under `name`, or null. `flag` is the caller's look-up mode (0 or 1); the
  /// stand-in keeps a single list, so both modes find the same headers.
  static KEPCommandHeader* GetHeaderFromList(const KEPString& name, int flag);

  const KEPString& Name() const { return _name; }

  // --- Engine side -----------------------------------------------------------------------------
  /// Registers a header; null when the name is empty or already registered, or `factory` is empty.
  static KEPCommandHeader* Register(const KEPString& name, Factory factory);
  /// Releases every registered header.
  static void ClearList();
  /// The look-up without a journal line.
  static KEPCommandHeader* Find(const KEPString& name);
  /// The names registered, in the order they were registered.
  static std::vector<std::string> Names();
  /// A new command made by the factory, or null.
  KEPCommand* CreateCommand() const;
  std::string JournalName() const override { return _name.Text(); }

 protected:
  ~KEPCommandHeader() override;

 private:
  KEPCommandHeader(const KEPString& name, Factory factory);

  KEPString _name;
  Factory _factory;
};
