/*
 * Hands back the stored argument value and journals each read of it.
 */
#include "KEPAfrCommandHeaderArg.h"

#include "KEPJournal.h"

KEPBaseUnknown_var KEPAfrCommandHeaderArg::GetValue() const {
  KEPJournalCall("KEPAfrCommandHeaderArg", "GetValue").Returns(_value.Get());
  return _value;
}
