// KEPVidLayCollection: an ordered collection of widgets (a dialog's standard buttons). It holds a
// reference on each widget it contains; entries may be null.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPVidWidget.h"

#include <vector>

class KEPHOST_API KEPVidLayCollection : public KEPVidWidget {
  KEPDeclareClass;

 public:
  explicit KEPVidLayCollection(const KEPString& name);
  ~KEPVidLayCollection() override;

  /// The number of entries, null ones included.
  virtual int GetWidgetCount() const;
  /// The widget at an index from 0; null for a null entry or an index out of range.
  KEPVidWidget* GetWidgetAt(int index) const;

  // --- Building side (client dialogs, tests) ---------------------------------------------------
  /// Adds an entry at the end and takes over the creator's reference on it; a null widget is kept
  /// as a null entry.
  void Append(KEPVidWidget* widget);
  const std::vector<KEPVidWidget*>& Widgets() const { return _widgets; }

 private:
  std::vector<KEPVidWidget*> _widgets;  // one reference each
};
