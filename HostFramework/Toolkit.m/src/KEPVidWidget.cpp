/*
 * Passes a widget's name to KEPCommand, with the undefined command mode.
 */
#include "KEPVidWidget.h"

#include "KEPJournal.h"

KEPImplementPlatformClass(KEPVidWidget, KEPCommand)

KEPVidWidget::KEPVidWidget(const KEPString& name) : KEPCommand(name, KEPCommandModeUndefined) {}

KEPVidWidget::~KEPVidWidget() = default;
