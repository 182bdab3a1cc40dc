/*
 * Holds the class's shared static state, which starts with nothing kept, nothing owed and a null
 * settler.
 */
#include "KEPFastPath.h"

unsigned char KEPFastPath::_watchers = 0;
bool KEPFastPath::_valueKept = false;
bool KEPFastPath::_deathOwed = false;
KEPFastPath::Settler KEPFastPath::_pSettler = nullptr;
