/*
 * Keeps widgets in the order they were appended and releases them when the collection goes. Append
 * adds no reference of its own, so a caller that needs the widget beyond the collection's life
 * must take one.
 */
#include "KEPVidLayCollection.h"

#include "KEPFaults.h"
#include "KEPJournal.h"

KEPImplementPlatformClass(KEPVidLayCollection, KEPVidWidget)

KEPVidLayCollection::KEPVidLayCollection(const KEPString& name) : KEPVidWidget(name) {}

KEPVidLayCollection::~KEPVidLayCollection() {
  // The list is emptied first, so that code run by a Release finds no entries here rather than
  // widgets already given back.
  std::vector<KEPVidWidget*> widgets;
  widgets.swap(_widgets);
  for (KEPVidWidget* widget : widgets)
    if (widget) widget->Release();
}

int KEPVidLayCollection::GetWidgetCount() const {
  const int count = static_cast<int>(_widgets.size());
  KEPJournalCall(this, "GetWidgetCount").Returns(count);
  return count;
}

KEPVidWidget* KEPVidLayCollection::GetWidgetAt(int index) const {
  KEPVidWidget* widget = !KEPFaults::GivesNull("KEPVidLayCollection::GetWidgetAt") && index >= 0 &&
                                 index < static_cast<int>(_widgets.size())
                             ? _widgets[static_cast<std::size_t>(index)]
                             : nullptr;
  KEPJournalCall(this, "GetWidgetAt", index).Returns(widget);
  return widget;
}

void KEPVidLayCollection::Append(KEPVidWidget* widget) {
  KEPJournalCall(this, "Append", widget);
  _widgets.push_back(widget);
}
