// KEPSO: a set of picked paths. KEPCSO is the current selection of an editor, KEPHSO its set of
// highlighted paths. A set holds a reference on each path it contains.
//
// The platform makes an agent's set with Make: the block of a destroyed set is kept for the next
// one made (a few at most), so that a command that ends and the next that picks allocate no set.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPMetaClass.h"
#include "KEPSmallList.h"

#include <cassert>
#include <span>

class KEPPathElement;

class KEPHOST_API KEPSO : public KEPBaseUnknown {
  KEPDeclareClass;

 public:
  KEPSO() = default;
  KEPSO(const KEPSO&) = delete;
  KEPSO& operator=(const KEPSO&) = delete;
  ~KEPSO() override;

  /// A new set made by the platform itself, in a kept block when there is one: out of reach of the
  /// allocation switch, as `::new` is (see KEPBaseUnknown.h). Never null.
  static KEPSO* Make();
  /// Keeps the block of a plain set for Make when there is room, else frees it; matches every
  /// allocation of a set (Make, `::new` and the class operator new).
  static void operator delete(void* p, std::size_t size) noexcept;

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
  /// The entries; a pick kept as a value (KEPFastPath) is made first, so that it is among them.
  std::span<KEPBaseUnknown* const> Entries() const {
    KEPFastPath::Settle();
    return _entries.Items();
  }

 protected:
  KEPSmallList<KEPBaseUnknown*, 2> _entries;  // an agent's set holds one path, or two
};

class KEPHOST_API KEPCSO : public KEPSO {
  KEPDeclareClass;

 public:
  /// The object (a path) joins the current selection: the set keeps a path of its own.
  void AddElement(KEPBaseUnknown* object, int mode);
};

/// The highlighted set also notes who highlighted each entry (the agent that took the pick), so
/// that an agent's highlights leave with the agent, however its command ends.
class KEPHOST_API KEPHSO : public KEPSO {
  KEPDeclareClass;

 public:
  // --- Engine side -----------------------------------------------------------------------------
  /// Adds an entry highlighted for `owner` (null: nobody's), taking a reference on it.
  void Append(KEPBaseUnknown* entry, const void* owner = nullptr) {
    KEPFastPath::Settle();
    KEPSO::Append(entry);
    _owners.push_back(owner);
  }
  /// As the set's own, keeping the note of the owners.
  void Empty();
  void Remove(const KEPBaseUnknown* entry);
  /// Removes every entry highlighted for `owner`.
  void RemoveOwnedBy(const void* owner);

  /// The highlight of a pick kept as a value (KEPFastPath): a place at the end, noted for `owner`,
  /// filled with the path once it is made (FillKept), or taken back (DropKept). The set's other
  /// operations make the kept pick first, so the place stays the last one until then.
  void AppendKept(const void* owner) {
    KEPFastPath::Settle();
    KEPSO::Append(nullptr);
    _owners.push_back(owner);
    _kept = true;
  }
  void FillKept(KEPBaseUnknown* path);
  void DropKept() {
    assert(_kept && "a kept highlight to take back");
    _entries.pop_back();
    _owners.pop_back();
    _kept = false;
  }

 private:
  /// Removes the entries for which `removes(entry, owner)` holds, keeping the order of the others,
  /// then releases them: a release may reach back into this set.
  template <class Removes>
  void RemoveWhere(Removes removes);

  KEPSmallList<const void*, 2> _owners;  // beside _entries, one for each: who highlighted it
  bool _kept = false;                    // the last entry is the place of a kept pick
};
