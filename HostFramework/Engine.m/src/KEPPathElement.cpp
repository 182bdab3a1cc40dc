#include "KEPPathElement.h"

#include "KEPJournal.h"

#include <utility>

KEPImplementPlatformClass(KEPPathElement, KEPBaseUnknown)

KEPPathElement::KEPPathElement() : _cursor(-1) {}

KEPPathElement::KEPPathElement(std::vector<KEPBaseUnknown*> rootToLeaf)
    : _elements(std::move(rootToLeaf)), _cursor(static_cast<int>(_elements.size()) - 1) {
  for (KEPBaseUnknown* element : _elements) element->AddRef();
}

KEPPathElement::KEPPathElement(const KEPPathElement& other)
    : KEPBaseUnknown(other), _elements(other._elements), _cursor(GetSize() - 1) {
  for (KEPBaseUnknown* element : _elements) element->AddRef();
}

KEPPathElement::~KEPPathElement() {
  for (KEPBaseUnknown* element : _elements) element->Release();
}

void KEPPathElement::InitToLeafElement() {
  KEPJournalCall(this, "InitToLeafElement");
  _cursor = GetSize() - 1;
}

KEPBaseUnknown* KEPPathElement::NextFatherElement() {
  KEPBaseUnknown* element = _cursor >= 0 ? _elements[static_cast<std::size_t>(_cursor)] : nullptr;
  if (_cursor >= 0) --_cursor;
  KEPJournalCall(this, "NextFatherElement").Returns(element);
  return element;
}

KEPBaseUnknown* KEPPathElement::CurrentElement() const {
  KEPBaseUnknown* element = _cursor >= 0 ? _elements[static_cast<std::size_t>(_cursor)] : nullptr;
  KEPJournalCall(this, "CurrentElement").Returns(element);
  return element;
}

KEPBaseUnknown* KEPPathElement::operator[](int index) const {
  return index >= 0 && index < GetSize() ? _elements[static_cast<std::size_t>(index)] : nullptr;
}

std::string KEPPathElement::Text() const {
  std::string text;
  for (const KEPBaseUnknown* element : _elements) {
    if (!text.empty()) text += "/";
    text += element->JournalName();
  }
  return text;
}
