/*
 * Narrows a general object to a data link; another class gives an empty pointer.
 */
#include "KEPIDataLCLink_var.h"

#include "KEPJournal.h"

KEPIDataLCLink_var::KEPIDataLCLink_var(KEPBaseUnknown* object)
    : KEPIntrusivePtr<KEPIDataLCLink>(dynamic_cast<KEPIDataLCLink*>(object)) {
  KEPJournalCall("KEPIDataLCLink_var", "", object).Returns(Get());
}
