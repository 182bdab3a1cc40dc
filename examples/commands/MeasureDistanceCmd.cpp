/*
 * Measures the gap between two picked parts. The two selection hooks each store a part with a
 * reference of its own, because the work waits until Finalize; the destructor gives the references
 * back. Finalize first checks that both parts hang under the same root, then asks the geometry
 * services for the nearest points and words one of four answers: different products, no shape,
 * touching, or a distance.
 */
#include "MeasureDistanceCmd.h"

#include "KEPGeometryServices.h"
#include "KEPProductServices.h"
#include "KEPUnicodeString.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {
/// `value` to six significant digits; within a billionth of `scale` of zero, 0 (a figure summed
/// from triangles seldom comes back to zero exactly).
std::string Number(double value, double scale) {
  // The limit follows the scale: for coordinates up to 250 it is 2.5e-7, so 1e-8 prints as "0".
  if (std::abs(value) <= std::abs(scale) * 1e-9) value = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value + 0.0);  // + 0.0: never "-0"
  return text;
}

/// " mm", " mm2", " mm3" for the powers of the model's unit; nothing when the model names none.
std::string Unit(const std::string& unit, int power = 1) {
  if (unit.empty()) return {};
  return " " + unit + (power > 1 ? std::to_string(power) : "");
}

std::string PointText(const KEPGeometryServices::Point& p, const std::string& unit, double scale) {
  return "(" + Number(p[0], scale) + ", " + Number(p[1], scale) + ", " + Number(p[2], scale) + ")" +
         Unit(unit);
}

// Climbs from the object to its root, inserting at the front so that the root comes first: a rim
// in a wheel of a bike gives bike, wheel, rim. Null gives an empty list.
std::vector<const KEPProductObject*> Ancestry(const KEPProductObject* object) {
  std::vector<const KEPProductObject*> line;
  for (; object; object = KEPProductServices::Father(object)) line.insert(line.begin(), object);
  return line;
}

// Gives null, with no reference taken, when the object is no product object; otherwise the caller
// owes one Release.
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
  // A repeated pick replaces the earlier part, so its reference is given back before the pointer
  // is overwritten.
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
  // Both lists start at their roots, so zero common entries means different roots; bike, wheel,
  // rim against bike, frame gives 1.
  std::size_t common = 0;
  while (common < a.size() && common < b.size() && a[common] == b[common]) ++common;
  if (common == 0) {
    message = KEPUnicodeString(KEPProductServices::Name(_pFirst) + " and " +
                               KEPProductServices::Name(_pSecond) + " are in different products");
    return S_OK;
  }
  const std::string both =
      KEPProductServices::Name(_pFirst) + " to " + KEPProductServices::Name(_pSecond) + ": ";
  const auto nearest = KEPGeometryServices::MinimumDistance(_pFirst, _pSecond);
  if (!nearest) {
    message = KEPUnicodeString(both + "nothing to measure (a part without a shape)");
    return S_OK;
  }
  double scale = nearest->distance;  // how near zero a coordinate's rounding leaves it
  for (int axis = 0; axis < 3; ++axis)
    scale = std::max({scale, std::abs(nearest->onFirst[axis]), std::abs(nearest->onSecond[axis])});
  const std::string unit = KEPGeometryServices::Unit(_pFirst);
  // At distance zero the two nearest points coincide, so naming one is enough.
  if (nearest->distance == 0) {
    message = KEPUnicodeString(both + "touching, at " + PointText(nearest->onFirst, unit, scale));
    return S_OK;
  }
  message = KEPUnicodeString(both + Number(nearest->distance, scale) + Unit(unit) +
                             " apart, from " + PointText(nearest->onFirst, unit, scale) + " to " +
                             PointText(nearest->onSecond, unit, scale));
  return S_OK;
}
