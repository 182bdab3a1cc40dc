// KEPPathElement: a picked path from the root object to the picked object, with a cursor.
//
// A new path's cursor is on its leaf. NextFatherElement returns the element at the cursor and then
// steps towards the root (null once past the root). A copy shares the elements (each holds a
// reference) but has its own cursor, so that one holder moving its cursor never moves another's.
//
// Storage: a path of up to kInlineElements elements keeps them inside the object, a longer one in
// a block of its own. The platform makes its paths with Make; the block of a destroyed path is
// kept for the next one made (a few at most), so that a steady run of picks allocates nothing.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPMetaClass.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class KEPHOST_API KEPPathElement : public KEPBaseUnknown {
  KEPDeclareClass;

 public:
  /// An empty path: no element, CurrentElement gives null.
  KEPPathElement();
  /// Takes a reference on each element, given from the root to the leaf.
  explicit KEPPathElement(std::span<KEPBaseUnknown* const> rootToLeaf);
  KEPPathElement(const KEPPathElement& other);
  /// With a serial reserved earlier (MakeReserved); only the platform can name a reservation.
  KEPPathElement(Reserved reserved, std::span<KEPBaseUnknown* const> rootToLeaf);
  KEPPathElement& operator=(const KEPPathElement&) = delete;
  ~KEPPathElement() override;

  /// A new path made by the platform itself, in a kept block when there is one: out of reach of
  /// the allocation switch, as `::new` is (see KEPBaseUnknown.h). Never null.
  static KEPPathElement* Make(std::span<KEPBaseUnknown* const> rootToLeaf = {});
  /// The path that a pick kept as a value stands for (KEPFastPath), made with the serial reserved
  /// for it: as Make, its cursor on the leaf, or one step towards the root when `stepped`.
  static KEPPathElement* MakeReserved(std::uint32_t serial,
                                      std::span<KEPBaseUnknown* const> rootToLeaf, bool stepped);
  /// Keeps the block for Make when there is room, else frees it; matches every allocation of a
  /// path (Make, `::new` and the class operator new).
  static void operator delete(void* p, std::size_t size) noexcept;

  // Inline while nobody watches (KEPFastPath); the journal writes each call.
  void InitToLeafElement() {
    if (!KEPFastPath::On()) return InitToLeafWatched();
    _cursor = _size - 1;
  }
  KEPBaseUnknown* NextFatherElement() {
    if (!KEPFastPath::On()) return NextFatherWatched();
    return _cursor >= 0 ? _pElements[_cursor--] : nullptr;
  }
  KEPBaseUnknown* CurrentElement() const {
    if (!KEPFastPath::On()) return CurrentWatched();
    return _cursor >= 0 ? _pElements[_cursor] : nullptr;
  }

  int GetSize() const { return _size; }
  /// Element at a position from the root (0), or null.
  KEPBaseUnknown* operator[](int index) const;
  std::span<KEPBaseUnknown* const> Elements() const {
    return {_pElements, static_cast<std::size_t>(_size)};
  }

  /// "Root/Child/Leaf", from the elements' names.
  std::string Text() const;
  std::string JournalName() const override { return "[" + Text() + "]"; }

 private:
  static constexpr int kInlineElements = 6;
  void Take(std::span<KEPBaseUnknown* const> rootToLeaf);
  void InitToLeafWatched();
  KEPBaseUnknown* NextFatherWatched();
  KEPBaseUnknown* CurrentWatched() const;

  KEPBaseUnknown** _pElements = _local;  // _local, or an owned block for a longer path
  int _size = 0;
  int _cursor;                              // index of the current element, -1 once past the root
  KEPBaseUnknown* _local[kInlineElements];  // one reference each of the first _size, when used
};
