// What the shell offers when Tab is pressed: only the words that may stand where the cursor is, so
// that the common prefix that the line editor completes is always the beginning of such a word.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kepnav {

class SessionHost;

/// The words that may be typed after `before` (the line up to the word being typed): the first
/// word of an action, `help` or `quit` at the start; after a group's word (`expect`), the rest of
/// its names; then, for each word of the action, what its kind says (SessionAction.h): headers,
/// starters, object paths (an object with children ends in `/`, so that Tab goes on into it),
/// documents, the fields of the dialogs shown and after a field the texts it offers, the
/// sub-words of a choice.
/// Nothing where no word may follow or none is known ahead (a hook, a dialog, a button), and no
/// value for a file (`load`): there file names are completed.
std::optional<std::vector<std::string>> CompletionCandidates(std::string_view before,
                                                             const SessionHost& host);

}  // namespace kepnav
