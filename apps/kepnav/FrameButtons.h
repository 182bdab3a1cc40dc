// What kepnav tells of the buttons of the dialog frame shown: which there are, when `click` names
// none of them, and whether a click reaches anyone, since a button that no command listens to (an
// `OK` where the command waits for `Ok`) changes nothing and would leave the user wondering.
#pragma once

#include <string>

class KEPVidFraWindow;

namespace kepnav {

/// "the frame RenameDialog has no button "OK": its buttons are Ok, Cancel", with a word on case
/// when a button differs from `name` by case alone.
std::string DescribeMissingButton(const KEPVidFraWindow& frame, const std::string& name);

/// True when clicking the button `name` of `frame` would reach a subscriber (false also when the
/// frame has no such button). Looked up as the session does, outside the journal.
bool IsButtonAnswered(const KEPVidFraWindow& frame, const std::string& name);

}  // namespace kepnav
