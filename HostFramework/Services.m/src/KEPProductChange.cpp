/*
 * Names the kinds of change and builds the change that takes another back, by swapping its values
 * and its added and removed flags.
 */
#include "KEPProductChange.h"

const char* KEPProductChangeKindName(KEPProductChange::Kind kind) {
  switch (kind) {
    case KEPProductChange::Kind::Name:
      return "name";
    case KEPProductChange::Kind::Visibility:
      return "visibility";
    case KEPProductChange::Kind::Property:
      return "property";
    case KEPProductChange::Kind::Note:
      return "note";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

KEPProductChange KEPProductChangeInverse(const KEPProductChange& change) {
  KEPProductChange inverse = change;
  // Adding a property with value 5 has before empty and after 5; its inverse has removed set,
  // before 5 and after empty.
  inverse.before = change.after;
  inverse.after = change.before;
  inverse.added = change.removed;
  inverse.removed = change.added;
  // A removal keeps no value after it; an adding had none before it.
  if (inverse.removed) inverse.after.clear();
  if (inverse.added && inverse.kind == KEPProductChange::Kind::Property) inverse.before.clear();
  return inverse;
}
