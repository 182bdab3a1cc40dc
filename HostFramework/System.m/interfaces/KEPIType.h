// KEPIType: a type of PLM component (a kind of document), designated by its name. Choosers are
// given lists of types to restrict what they list. A reference-counted platform object; client
// code holds types through KEPIType_var handles.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPString.h"

class KEPIType_var;

class KEPHOST_API KEPIType : public KEPBaseUnknown {
 public:
  KEPIType(const KEPIType&) = delete;
  KEPIType& operator=(const KEPIType&) = delete;

  /// The type named `name`: a new type object, whose only reference the handle holds.
  static KEPIType_var Named(const KEPString& name);

  const KEPString& GetName() const { return _name; }
  std::string JournalName() const override { return _name.Text(); }

 protected:
  ~KEPIType() override;

 private:
  explicit KEPIType(const KEPString& name);
  KEPString _name;
};
