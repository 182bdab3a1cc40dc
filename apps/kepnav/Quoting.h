// kepnav quotes as the stand-in's readers do (KEPText.h): one way for every message a user reads.
#pragma once

#include "KEPText.h"

namespace kepnav {

using KEPText::Escaped;
using KEPText::EscapeInto;
using KEPText::HoldsUnprintable;
using KEPText::Printable;
using KEPText::Quoted;
using KEPText::Utf8SequenceAt;

}  // namespace kepnav
