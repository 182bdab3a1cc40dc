#include "MeasureDistanceCmd.h"

#include "KEPProductServices.h"
#include "KEPUnicodeString.h"

#include <vector>

namespace {
std::vector<const KEPProductObject*> Ancestry(const KEPProductObject* object) {
  std::vector<const KEPProductObject*> line;
  for (; object; object = KEPProductServices::Father(object)) line.insert(line.begin(), object);
  return line;
}

KEPProductObject* Keep(KEPBaseUnknown* object) {
  // The picked object is only lent for the hook: keep a reference of our own.
  auto* part = dynamic_cast<KEPProductObject*>(object);
  if (part) part->AddRef();
  return part;
}
}  // namespace

MeasureDistanceCmd::MeasureDistanceCmd()
    : KEPVALGenericCmd_TwoSelThenOperation("MeasureDistance", "PickFirst", "PickSecond", "Part",
                                           "Part", 0, 0, 0, KEPCommandModeExclusive) {}

MeasureDistanceCmd::~MeasureDistanceCmd() {
  if (_pFirst) _pFirst->Release();
  if (_pSecond) _pSecond->Release();
}

HRESULT MeasureDistanceCmd::TreatASelection(KEPBaseUnknown* object) {
  if (_pFirst) _pFirst->Release();
  _pFirst = Keep(object);
  return _pFirst ? S_OK : E_FAIL;
}

HRESULT MeasureDistanceCmd::TreatASecondSelection(KEPBaseUnknown* object) {
  if (_pSecond) _pSecond->Release();
  _pSecond = Keep(object);
  return _pSecond ? S_OK : E_FAIL;
}

HRESULT MeasureDistanceCmd::Finalize(KEPUnicodeString& message) {
  if (!_pFirst || !_pSecond) return E_FAIL;
  const auto a = Ancestry(_pFirst);
  const auto b = Ancestry(_pSecond);
  std::size_t common = 0;
  while (common < a.size() && common < b.size() && a[common] == b[common]) ++common;
  if (common == 0) {
    message = KEPUnicodeString(KEPProductServices::Name(_pFirst) + " and " +
                               KEPProductServices::Name(_pSecond) + " are in different products");
    return S_OK;
  }
  const std::size_t links = (a.size() - common) + (b.size() - common);
  message = KEPUnicodeString(KEPProductServices::Name(_pFirst) + " to " +
                             KEPProductServices::Name(_pSecond) + ": " + std::to_string(links) +
                             " links, both in " + KEPProductServices::Name(a[common - 1]));
  return S_OK;
}
