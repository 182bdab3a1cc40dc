// KEPSO: a set of picked paths. KEPCSO is the current selection of an editor, KEPHSO its set of
// highlighted paths. A set holds a reference on each path it contains.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPMetaClass.h"
#include "KEPSmallList.h"

#include <span>

class KEPPathElement;

class KEPHOST_API KEPSO : public KEPBaseUnknown {
  KEPDeclareClass;

 public:
  KEPSO() = default;
  KEPSO(const KEPSO&) = delete;
  KEPSO& operator=(const KEPSO&) = delete;
  ~KEPSO() override;

  int GetSize() const;
  /// Entry at an index from 0; entries may be null.
  KEPBaseUnknown* operator[](int index) const;

  // --- Engine side -----------------------------------------------------------------------------
  /// Adds an entry (null allowed), taking a reference on it.
  void Append(KEPBaseUnknown* entry) {
    if (entry) entry->AddRef();
    _entries.push_back(entry);
  }
  void Empty();
  /// Removes every entry that is `entry`.
  void Remove(const KEPBaseUnknown* entry);
  std::span<KEPBaseUnknown* const> Entries() const { return _entries.Items(); }

 private:
  KEPSmallList<KEPBaseUnknown*, 2> _entries;  // an agent's set holds one path, or two
};

class KEPHOST_API KEPCSO : public KEPSO {
  KEPDeclareClass;

 public:
  /// The object (a path) joins the current selection: the set keeps a path of its own.
  void AddElement(KEPBaseUnknown* object, int mode);
};

class KEPHOST_API KEPHSO : public KEPSO {
  KEPDeclareClass;
};
