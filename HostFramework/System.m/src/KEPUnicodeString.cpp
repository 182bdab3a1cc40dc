/*
 * Holds UTF-8 text, null becoming empty, and counts its characters: "é" is 0xC3 0xA9, and only the
 * first byte counts, giving 1.
 */
#include "KEPUnicodeString.h"

#include "KEPJournal.h"

KEPUnicodeString::KEPUnicodeString(const char* utf8) : _utf8(utf8 ? utf8 : "") {}

int KEPUnicodeString::GetLengthInChar() const {
  int count = 0;
  for (const unsigned char byte : _utf8)
    if ((byte & 0xC0U) != 0x80U) ++count;  // continuation bytes are not characters
  if (KEPJournal::IsOn()) KEPJournal::AddLength(*this, count);
  return count;
}
