// KEPProductChange: one change that KEPProductServices made to an object of a product structure,
// with what it replaced, so that an observer can show it and an undo can put the old value back.
// An undo is a change too: the inverse of the change it takes back (KEPProductChangeInverse).
#pragma once

#include "KEPHostFramework_export.h"

#include <string>

class KEPProductObject;

struct KEPProductChange {
  enum class Kind {
    Name,        // before/after: the names
    Visibility,  // before/after: "shown" or "hidden"
    Property,    // key: the property; before: its value, empty when `added`
    Note,        // after: the note added at the end of the object's notes
  };
  KEPProductObject* object = nullptr;  // borrowed: alive as long as its product structure
  Kind kind = Kind::Name;
  std::string key;
  std::string before;
  std::string after;
  bool added = false;  // a property the object did not have before
  /// A property taken away (before: its value), or the last note (before: the note): the inverse
  /// of one added. `after` is then empty.
  bool removed = false;
};

/// The change that takes `change` back: the values swapped, an adding made a removal and back.
KEPHOST_API KEPProductChange KEPProductChangeInverse(const KEPProductChange& change);

/// "name", "visibility", "property" or "note".
KEPHOST_API const char* KEPProductChangeKindName(KEPProductChange::Kind kind);
