/*
 * Defines a platform class based on KEPBaseUnknown that stores its construction name.
 */
#include "KEPViewer.h"

KEPImplementPlatformClass(KEPViewer, KEPBaseUnknown)

KEPViewer::KEPViewer(const KEPString& name) : _name(name) {}

KEPViewer::~KEPViewer() = default;
