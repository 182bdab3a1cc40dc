/*
 * Adds up volume, area and centre of mass over the selected parts and words the result as one
 * line. TreatASelection does the work while it has the objects and leaves the text in _message;
 * Finalize just hands it on. The helpers that format figures need a scale, because rounding errors
 * grow with the size of the coordinates.
 */
#include "MassPropertiesCmd.h"

#include "KEPBaseUnknown_var.h"
#include "KEPGeometryServices.h"
#include "KEPListValKEPBaseUnknown_var.h"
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
  // With a scale of 100 the limit is 1e-7, so -3e-8 prints as "0" and 2e-6 as "2e-06".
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
}  // namespace

MassPropertiesCmd::MassPropertiesCmd()
    : KEPVALGenericCmd_MultipleSelAndOperation("MassProperties", "Selected", "Part", 0, 0,
                                               KEPCommandModeExclusive) {}

HRESULT MassPropertiesCmd::TreatASelection(KEPListValKEPBaseUnknown_var* objects) {
  std::vector<const KEPProductObject*> parts;
  // Positions of platform lists start at 1.
  for (int i = 1; objects && i <= objects->Size(); ++i)
    if (const auto* part = dynamic_cast<const KEPProductObject*>((*objects)[i].Get()))
      parts.push_back(part);
  if (parts.empty()) {
    _message = "Nothing selected: no mass properties";
    return E_FAIL;
  }

  double volume = 0;
  double area = 0;
  double scale = 0;  // the largest coordinate met: how near zero a figure's rounding leaves it
  // Volume-weighted sum of the centres, divided by the total volume at the end: volumes 2 and 6
  // centred at x = 0 and x = 4 give 24 / 8 = 3.
  KEPGeometryServices::Point moment{};
  std::string names;
  std::string open;
  for (const KEPProductObject* part : parts) {
    names += (names.empty() ? "" : ", ") + KEPProductServices::Name(part);
    const double v = KEPGeometryServices::Volume(part);
    volume += v;
    area += KEPGeometryServices::Area(part);
    if (const auto box = KEPGeometryServices::Box(part))
      for (int axis = 0; axis < 3; ++axis)
        scale = std::max({scale, std::abs(box->low[axis]), std::abs(box->high[axis])});
    if (const auto centre = KEPGeometryServices::CentreOfMass(part))
      for (int axis = 0; axis < 3; ++axis) moment[axis] += v * (*centre)[axis];
    // An open part still counts in the totals; its name goes into a remark at the end of the
    // message.
    if (!KEPGeometryServices::IsClosed(part))
      open += (open.empty() ? "" : ", ") + KEPProductServices::Name(part);
  }
  const std::string unit = KEPGeometryServices::Unit(parts.front());
  // The zero limit must have the dimension of the figure, hence scale cubed for volume and squared
  // for area: a scale of 100 gives limits of 1e-3 and 1e-5.
  _message = (parts.size() == 1 ? names : std::to_string(parts.size()) + " parts (" + names + ")") +
             ": volume " + Number(volume, scale * scale * scale) + Unit(unit, 3) + ", area " +
             Number(area, scale * scale) + Unit(unit, 2) + ", centre of mass ";
  // Guards the division below: a total volume of zero gives no centre of mass.
  if (volume != 0) {
    const KEPGeometryServices::Point centre{moment[0] / volume, moment[1] / volume,
                                            moment[2] / volume};
    _message += PointText(centre, unit, scale);
  } else {
    _message += "none (no volume)";
  }
  if (!open.empty()) _message += "; open, so not a solid's volume: " + open;
  return S_OK;
}

HRESULT MassPropertiesCmd::Finalize(KEPUnicodeString& message) {
  message = KEPUnicodeString(_message);
  return S_OK;
}
