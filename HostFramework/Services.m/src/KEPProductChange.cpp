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
  return "?";
}
