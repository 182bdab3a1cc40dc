// KEPPathElement: a picked path from the root object to the picked object, with a cursor.
//
// A new path's cursor is on its leaf. NextFatherElement returns the element at the cursor and then
// steps towards the root (null once past the root). A copy shares the elements (each holds a
// reference) but has its own cursor, so that one holder moving its cursor never moves another's.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPMetaClass.h"

#include <string>
#include <vector>

class KEPHOST_API KEPPathElement : public KEPBaseUnknown {
  KEPDeclareClass;

 public:
  /// An empty path: no element, CurrentElement gives null.
  KEPPathElement();
  /// Takes a reference on each element, given from the root to the leaf.
  explicit KEPPathElement(std::vector<KEPBaseUnknown*> rootToLeaf);
  KEPPathElement(const KEPPathElement& other);
  KEPPathElement& operator=(const KEPPathElement&) = delete;
  ~KEPPathElement() override;

  void InitToLeafElement();
  KEPBaseUnknown* NextFatherElement();
  KEPBaseUnknown* CurrentElement() const;

  int GetSize() const { return static_cast<int>(_elements.size()); }
  /// Element at a position from the root (0), or null.
  KEPBaseUnknown* operator[](int index) const;
  const std::vector<KEPBaseUnknown*>& Elements() const { return _elements; }

  /// "Root/Child/Leaf", from the elements' names.
  std::string Text() const;
  std::string JournalName() const override { return "[" + Text() + "]"; }

 private:
  std::vector<KEPBaseUnknown*> _elements;
  int _cursor;  // index of the current element, -1 once past the root
};
