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
/// word of an action, `help` or `quit` at the start; after `expect`, what can be expected; after
/// `start`, the registered headers; after `click-starter`, the starters; after `pick`, `select` and
/// the expectations on an object, object paths; after `choose`, documents; after `set` and
/// `expect field`, the fields of the dialogs shown, and after `set FIELD` the texts it offers; the
/// fixed words of `chooser` and `compare`.
/// Nothing where no word may follow or none is known ahead (a hook, a dialog, a button), and no
/// value for `load`: there file names are completed.
std::optional<std::vector<std::string>> CompletionCandidates(std::string_view before,
                                                             const SessionHost& host);

}  // namespace kepnav
