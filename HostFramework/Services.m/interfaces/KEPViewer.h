// KEPViewer: a 3D viewer of the edited document, known to the data link under its name. The data
// link owns its viewers; GetNamedViewer lends them.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPMetaClass.h"
#include "KEPString.h"

class KEPHOST_API KEPViewer : public KEPBaseUnknown {
  KEPDeclareClass;

 public:
  explicit KEPViewer(const KEPString& name);
  KEPViewer(const KEPViewer&) = delete;
  KEPViewer& operator=(const KEPViewer&) = delete;

  const KEPString& Name() const { return _name; }
  std::string JournalName() const override { return _name.Text(); }

 protected:
  ~KEPViewer() override;

 private:
  KEPString _name;
};
