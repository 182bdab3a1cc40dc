/*
 * Reads a plugin's display texts from a small sectioned text file and looks them up by kind,
 * identifiers and attribute. One table describes the kinds, and parsing, lookup and error texts
 * all draw on it. Parse flattens each text's place to a single string key and Find builds the same
 * key, so the two must keep sharing one key function. FileFor and LanguagesFor work on names alone
 * and open nothing.
 */
#include "MessageCatalogue.h"

#include "InputFile.h"

#include <array>

namespace kepnav {
namespace {

// A catalogue is written by hand and read at every start of the window: a megabyte is far more
// than the texts of any plugin, and bounds what a wrong file can cost.
constexpr std::size_t kMaxCatalogueBytes = 1 << 20;

struct KindRow {
  MessageCatalogue::Kind kind;
  std::string_view word;
  std::size_t ids;  // how many identifiers name what it gives texts to
  std::string_view idsText;
  std::array<std::string_view, 4> attributes;  // empty ones unused
};

// Parse demands exactly as many names after the kind word as the row's number says, and takes just
// the attributes listed there; shorter rows are padded with empty strings.
constexpr std::array<KindRow, 5> kKinds = {{
    {MessageCatalogue::Kind::Header,
     "header",
     1,
     "HEADER",
     {"name", "description", "icon", "shortcut"}},
    {MessageCatalogue::Kind::Container, "container", 1, "CONTAINER", {"name", "", "", ""}},
    {MessageCatalogue::Kind::Dialog, "dialog", 1, "DIALOG", {"title", "", "", ""}},
    {MessageCatalogue::Kind::Field, "field", 2, "DIALOG FIELD", {"label", "tooltip", "", ""}},
    {MessageCatalogue::Kind::Button, "button", 2, "DIALOG BUTTON", {"text", "", "", ""}},
}};

const KindRow& RowOf(MessageCatalogue::Kind kind) {
  for (const KindRow& row : kKinds)
    if (row.kind == kind) return row;
  return kKinds[0];
}

// Stripping '\r' as well lets files with CRLF line ends parse like any other. The result is a view
// into the text given, so it must not outlive that.
std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
    words.push_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

// Joins the parts with blanks: [field Box Size] with label gives "field Box Size label". Parsed
// identifiers hold no space or tab, as Words splits there, so the parts of a stored key cannot run
// together.
std::string Key(const KindRow& row, const std::vector<std::string_view>& ids,
                std::string_view attribute) {
  std::string key(row.word);
  for (std::string_view id : ids) (key += ' ') += id;
  return (key += ' ') += attribute;
}

std::string KindList() {
  std::string list;
  for (const KindRow& row : kKinds) {
    if (!list.empty()) list += ", ";
    ((list += '[') += row.word) += ']';
  }
  return list;
}

std::string AttributeList(const KindRow& row) {
  std::string list;
  for (std::string_view attribute : row.attributes)
    if (!attribute.empty()) {
      if (!list.empty()) list += ", ";
      list += attribute;
    }
  return list;
}

}  // namespace

InputResult<MessageCatalogue> MessageCatalogue::Parse(std::string_view text,
                                                      const std::string& file) {
  MessageCatalogue catalogue;
  const auto fail = [&](int line, std::string message) {
    return InputResult<MessageCatalogue>::Failed({file, line, std::move(message)});
  };
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // an editor's byte-order mark
  const KindRow* section = nullptr;
  std::vector<std::string_view> ids;
  int line = 0;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view content = Trim(text.substr(at, end - at));
    at = end + 1;
    ++line;
    if (content.empty() || content.front() == '#') continue;
    if (content.front() == '[') {
      if (content.back() != ']')
        return fail(line, "expected a section \"[KIND NAME]\" closed by ']'");
      // A lone "[" has failed above, its last character being '[' too, so there are at least two
      // characters and the subtraction cannot wrap.
      const std::vector<std::string_view> words = Words(content.substr(1, content.size() - 2));
      section = nullptr;
      for (const KindRow& row : kKinds)
        if (!words.empty() && words.front() == row.word) section = &row;
      if (!section)
        return fail(
            line, "expected a section of " + KindList() + ", not \"" + std::string(content) + "\"");
      // The kind word itself adds one: [field Box Size] has three words for two identifiers.
      if (words.size() != section->ids + 1)
        return fail(line, "expected [" + std::string(section->word) + " " +
                              std::string(section->idsText) + "]");
      ids.assign(words.begin() + 1, words.end());
      continue;
    }
    // The first '=' splits the line, so a text may hold more of them: "text = a = b" gives "a =
    // b".
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos)
      return fail(line, "expected ATTRIBUTE = TEXT, a section \"[KIND NAME]\" or a comment");
    if (!section) return fail(line, "expected a section \"[KIND NAME]\" before the first text");
    const std::string_view attribute = Trim(content.substr(0, equals));
    const std::string_view value = Trim(content.substr(equals + 1));
    bool known = false;
    // Without the test for empty, a line such as "= Size" would match the padding of a short row.
    for (std::string_view a : section->attributes) known = known || (!a.empty() && a == attribute);
    if (!known)
      return fail(line, "expected an attribute of [" + std::string(section->word) + "] (" +
                            AttributeList(*section) + "), not \"" + std::string(attribute) + "\"");
    if (value.empty())
      return fail(line, "expected a text after \"" + std::string(attribute) + " =\"");
    // emplace keeps an existing entry and reports it, which catches a repeat even when the same
    // section is opened again further down.
    if (!catalogue._texts.emplace(Key(*section, ids, attribute), std::string(value)).second)
      return fail(line, "\"" + std::string(attribute) + "\" of [" + std::string(section->word) +
                            "] given twice");
  }
  const std::size_t slash = file.find_last_of("/\\");
  if (slash != std::string::npos) catalogue._folder = file.substr(0, slash + 1);
  return {std::move(catalogue), std::nullopt};
}

InputResult<MessageCatalogue> MessageCatalogue::Read(const std::string& file) {
  InputResult<std::string> text =
      ReadInputFile(file, kMaxCatalogueBytes, {"message catalogue", nullptr});
  if (text.error) return InputResult<MessageCatalogue>::Failed(std::move(*text.error));
  return Parse(*text.value, file);
}

// Cuts the name at its first dot, then drops a leading "lib" unless nothing would remain:
// plugins/libdemo.so.1 with de gives plugins/demo.de.messages.
std::string MessageCatalogue::FileFor(const std::string& pluginFile, const std::string& language) {
  const std::size_t slash = pluginFile.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : pluginFile.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? pluginFile : pluginFile.substr(slash + 1);
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  if (name.size() > 3 && name.compare(0, 3, "lib") == 0) name.erase(0, 3);
  return folder + name + "." + language + ".messages";
}

// Goes from the most specific language to the general one, with English last: de_CH.UTF-8 gives
// de_CH, de, en, while C.UTF-8 gives just en. Duplicates are dropped, so en_US gives en_US, en.
std::vector<std::string> MessageCatalogue::LanguagesFor(const std::string& locale) {
  std::string name = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> languages;
  const auto add = [&](const std::string& language) {
    if (language.empty() || language == "C" || language == "POSIX") return;
    for (const std::string& l : languages)
      if (l == language) return;
    languages.push_back(language);
  };
  add(name);
  add(name.substr(0, name.find_first_of("_-")));
  add("en");
  return languages;
}

// Null means the catalogue has no such text. A pointer to a found one refers into this catalogue
// and must not be used after it is gone.
const std::string* MessageCatalogue::Find(Kind kind, const std::vector<std::string>& ids,
                                          std::string_view attribute) const {
  const KindRow& row = RowOf(kind);
  std::vector<std::string_view> views(ids.begin(), ids.end());
  const auto it = _texts.find(Key(row, views, attribute));
  return it == _texts.end() ? nullptr : &it->second;
}

}  // namespace kepnav
