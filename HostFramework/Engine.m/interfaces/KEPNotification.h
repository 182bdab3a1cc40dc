// KEPNotification: a named event that a command (its sender) sends. Each sender owns its
// notifications; they live as long as the sender.
//
// The platform makes its notifications with Make, in the block of a destroyed one when there is
// one (see KEPKeptBlocks), so that dialogs opened and closed one after the other allocate nothing
// for them.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPString.h"

class KEPHOST_API KEPNotification : public KEPBaseUnknown {
 public:
  explicit KEPNotification(const KEPString& name) : _name(name) {}
  explicit KEPNotification(const char* name) : _name(name) {}
  /// A new notification made by the platform itself, out of reach of the allocation switch, as
  /// `::new` is (see KEPBaseUnknown.h). Never null.
  static KEPNotification* Make(const char* name);
  /// The class allocation of the root (the allocation switch applies), paired with the operator
  /// delete below. Out of line, as the delete is: GCC 12 at -O3 sees through an inline one to the
  /// root's allocation and takes a client's `new KEPNotification` for a mismatched pair.
  static void* operator new(std::size_t size) noexcept;
  /// Keeps the block for Make when there is room, else frees it; matches every allocation of a
  /// notification (Make, `::new` and the class operator new).
  static void operator delete(void* p, std::size_t size) noexcept;
  const KEPString& GetName() const { return _name; }
  std::string JournalName() const override { return _name.Text(); }

 private:
  KEPString _name;
};
