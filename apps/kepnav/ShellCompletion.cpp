/*
 * Works out which words may come next from the words already typed. The line is split at blanks,
 * the first word selects a rule, and the count of words after it tells which argument is being
 * completed. Names are asked of the host on each call, so nothing is cached here. An empty list
 * offers nothing, while no value leaves the word to file name completion.
 */
#include "ShellCompletion.h"

#include "SessionHost.h"
#include "SessionScript.h"

#include <set>
#include <sstream>

namespace kepnav {

std::optional<std::vector<std::string>> CompletionCandidates(std::string_view before,
                                                             const SessionHost& host) {
  std::vector<std::string> words;
  std::istringstream in{std::string(before)};
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) {
    // The set sorts the words and merges repeats: the many usages that begin with `expect` give
    // that word once.
    std::set<std::string> first{"help", "quit"};
    for (const ActionUsage& u : ActionUsages()) {
      const std::string w = u.words;
      first.insert(w.substr(0, w.find(' ')));
    }
    return std::vector<std::string>(first.begin(), first.end());
  }
  const std::string& action = words[0];
  // After `set ` this is 0 and field names are offered; after `set Units ` it is 1 and the choices
  // of Units are.
  const std::size_t given = words.size() - 1;  // words already typed after the action's name
  if (action == "expect") {
    if (given == 0) {
      std::vector<std::string> what;
      for (const ActionUsage& u : ActionUsages()) {
        const std::string w = u.words;
        if (w.rfind("expect ", 0) == 0) what.push_back(w.substr(7));
      }
      return what;
    }
    // The first word after what is expected: a field, or an object.
    const std::string& what = words[1];
    if (given == 1 && what == "field") return host.FieldNames();
    if (given == 1 && (what == "object" || what == "hidden" || what == "visible" ||
                       what == "property" || what == "note" || what == "name"))
      return host.ObjectPaths();
    return std::vector<std::string>{};
  }
  if (action == "set") {
    if (given == 0) return host.FieldNames();
    if (given == 1) return host.FieldChoices(words[1]);
    return std::vector<std::string>{};
  }
  if (action == "load")
    return given == 0 ? std::nullopt : std::optional(std::vector<std::string>{});
  // `select` and `choose` stand before the test on `given`, so they go on offering names after the
  // first one; the actions below it are completed for one word only.
  if (action == "select") return host.ObjectPaths();
  if (action == "choose") return host.DocumentNames();
  if (given != 0) return std::vector<std::string>{};
  if (action == "start") return host.HeaderNames();
  if (action == "click-starter") return host.StarterNames();
  if (action == "pick") return host.ObjectPaths();
  if (action == "chooser") return std::vector<std::string>{"ok", "cancel"};
  if (action == "compare") return std::vector<std::string>{"on", "off"};
  return std::vector<std::string>{};
}

}  // namespace kepnav
