/*
 * Condenses a session's change list into a review, the net edits of each object, and carries that
 * review to another session by way of a JSON file. ReviewOf builds it, ReviewText and WriteReview
 * put it on disk, ReadReview and ParseReview bring it back, and ApplyReview makes the edits
 * through the product services. Objects are named throughout by their path as loaded, the names
 * joined by slashes, so that a rename made during either session does not break the match;
 * ObjectLoadedAt resolves such a path. Applying is all or nothing: a refused edit takes back the
 * ones before it.
 */
#include "ReviewFile.h"

#include "InputFile.h"
#include "KEPHostSession.h"
#include "KEPProductChange.h"
#include "KEPProductObject.h"
#include "KEPProductServices.h"
#include "Platform.h"
#include "Quoting.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unordered_map>

namespace kepnav {
namespace {

using Json = nlohmann::ordered_json;

// A review holds the edits of a day's work, never the model: ten megabytes are far more than any,
// and bound what a wrong file can cost.
constexpr std::size_t kMaxReviewBytes = std::size_t{10} << 20;

/// What an object was as loaded, for the properties and flags the session changed.
struct Loaded {
  const KEPProductObject* object = nullptr;
  // Points into the session's change list, so it holds only while that list is left alone.
  const std::string* name = nullptr;  // what its first rename replaced
  // Empty until the first visibility change, whose earlier state is the one as loaded.
  std::optional<bool> visible;
  // Each key with its value as loaded; an empty value means the object did not have the property
  // then.
  std::vector<std::pair<std::string, std::optional<std::string>>> properties;
  // Notes added less notes removed, so it can fall to zero or below.
  long notesAdded = 0;
};

/// The line of a byte of `text` (from 1).
int LineAt(const std::string& text, std::size_t byte) {
  byte = std::min(byte, text.size());
  return 1 +
         static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(byte), '\n'));
}

/// Finds where a text stops being JSON: every event accepted, the error's position and the
/// reader's words for what it expected there kept.
struct SyntaxProbe : nlohmann::json_sax<Json> {
  // Stays 0 unless parse_error is called.
  std::size_t at = 0;
  std::string what;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) override {
    at = position;
    // "[json.exception.parse_error.101] parse error at line 3, column 14: syntax error while
    // parsing value - unexpected ','; expected '[', '{', or a literal": the line is ours to tell.
    what = error.what();
    // Cuts the text before "column ", leaving for example "column 14: syntax error ..."; a message
    // without that word is kept whole.
    const std::size_t column = what.find("column ");
    if (column != std::string::npos) what.erase(0, column);
    // False stops the parser at this first error.
    return false;
  }
};

}  // namespace

const KEPProductObject* ObjectLoadedAt(const KEPHostSession& session, std::string_view path) {
  // An object's name as loaded is what its first rename replaced, else the name it has.
  std::unordered_map<const KEPProductObject*, const std::string*> loaded;
  // try_emplace keeps the entry already there, so an object renamed from A to B and then to C is
  // still found as A.
  for (const KEPProductChange& change : session.Model().Changes())
    if (change.kind == KEPProductChange::Kind::Name)
      loaded.try_emplace(change.object, &change.before);
  const auto loadedName = [&](const KEPProductObject* o) -> const std::string& {
    const auto found = loaded.find(o);
    return found != loaded.end() ? *found->second : o->Name();
  };
  const KEPProductObject* object = nullptr;
  const std::vector<KEPProductObject*>* level = &session.Model().Products();
  std::size_t from = 0;
  // One step down the tree for each part of the path. For "a/b" the parts start at 0 and 2, and
  // from then becomes 4, past the size of 3, which ends the loop. The test is <= so that an empty
  // path or a trailing slash still looks up an empty name instead of being passed over.
  while (from <= path.size()) {
    const std::size_t slash = std::min(path.find('/', from), path.size());
    const std::string_view part = path.substr(from, slash - from);
    const auto it = std::find_if(level->begin(), level->end(),
                                 [&](const KEPProductObject* o) { return loadedName(o) == part; });
    if (it == level->end()) return nullptr;
    object = *it;
    level = &object->Children();
    from = slash + 1;
  }
  return object;
}

Review ReviewOf(const KEPHostSession& session) {
  std::vector<Loaded> objects;
  std::unordered_map<const KEPProductObject*, std::size_t> at;
  for (const KEPProductChange& change : session.Model().Changes()) {
    // Gives each object one slot, in the order of first change. The map holds indexes because the
    // vector moves its elements as it grows.
    const auto [it, first] = at.try_emplace(change.object, objects.size());
    if (first) {
      objects.emplace_back();
      objects.back().object = change.object;
    }
    Loaded& o = objects[it->second];
    switch (change.kind) {
      case KEPProductChange::Kind::Name:
        // Only the first rename tells the loaded name; a later one replaced a name given in this
        // session.
        if (!o.name) o.name = &change.before;
        break;
      case KEPProductChange::Kind::Visibility:
        if (!o.visible) o.visible = change.before == "shown";
        break;
      case KEPProductChange::Kind::Property: {
        // As with the name, only the first change to a key is kept. When that change added the
        // property, the value as loaded is none.
        const auto known = std::find_if(o.properties.begin(), o.properties.end(),
                                        [&](const auto& p) { return p.first == change.key; });
        if (known == o.properties.end())
          o.properties.emplace_back(change.key,
                                    change.added ? std::nullopt : std::optional(change.before));
        break;
      }
      case KEPProductChange::Kind::Note:
        o.notesAdded += change.removed ? -1 : 1;
        break;
    }
  }
  // Same rule as in ObjectLoadedAt, so that a path written here is found again there.
  const auto loadedName = [&](const KEPProductObject* object) -> const std::string& {
    const auto found = at.find(object);
    return found != at.end() && objects[found->second].name ? *objects[found->second].name
                                                            : object->Name();
  };
  Review review;
  for (const Loaded& o : objects) {
    ReviewEdit edit;
    // Climbs from the object to its root and puts each loaded name in front: "c", then "b/c", then
    // "a/b/c".
    for (const KEPProductObject* up = o.object; up; up = up->Parent())
      edit.path = loadedName(up) + (edit.path.empty() ? "" : "/" + edit.path);
    // Compares the state as loaded with the state now, so a change that was later reversed leaves
    // no edit: a name going from A to B and back to A is dropped.
    if (o.name && *o.name != o.object->Name()) edit.name = o.object->Name();
    if (o.visible && *o.visible != o.object->IsVisible()) edit.visible = o.object->IsVisible();
    for (const auto& [key, before] : o.properties) {
      // A null pointer means the property is gone. A property both added and taken away in the
      // session is none before and none after, and yields nothing.
      const std::string* now = o.object->FindProperty(key);
      const std::optional<std::string> after = now ? std::optional(*now) : std::nullopt;
      if (after != before) edit.properties.emplace_back(key, after);
    }
    const std::vector<std::string>& notes = o.object->Notes();
    // The net number of added notes is taken from the end of the list: 2 added among 5 gives the
    // last two. The comparison with the size keeps the iterator inside the list.
    if (o.notesAdded > 0 && static_cast<std::size_t>(o.notesAdded) <= notes.size())
      edit.notes.assign(notes.end() - o.notesAdded, notes.end());
    // An object whose changes cancelled out is left out of the review.
    if (edit.name || edit.visible || !edit.properties.empty() || !edit.notes.empty())
      review.edits.push_back(std::move(edit));
  }
  return review;
}

std::string ReviewText(const Review& review) {
  Json objects = Json::array();
  for (const ReviewEdit& edit : review.edits) {
    // The ordered JSON type writes keys in the order they are set, so the path comes first in each
    // object.
    Json object = {{"path", edit.path}};
    if (edit.name) object["name"] = *edit.name;
    if (edit.visible) object["visible"] = *edit.visible;
    if (!edit.properties.empty()) {
      Json properties = Json::object();
      for (const auto& [key, value] : edit.properties)
        properties[key] = value ? Json(*value) : Json(nullptr);
      object["properties"] = std::move(properties);
    }
    if (!edit.notes.empty()) object["notes"] = edit.notes;
    objects.push_back(std::move(object));
  }
  return Json{{"review", 1}, {"objects", std::move(objects)}}.dump(2) + "\n";
}

InputResult<Review> ParseReview(const std::string& text, const std::string& file) {
  const auto fail = [&](int line, std::string message) {
    return InputResult<Review>::Failed({file, line, std::move(message)});
  };
  // With exceptions turned off, bad text yields a discarded value that does not say where the
  // error is. The text is then parsed a second time with SyntaxProbe, only to learn the position
  // and the reason.
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    SyntaxProbe probe;
    Json::sax_parse(text, &probe);
    // The parser counts the bytes it has read, so the offending byte lies one before that:
    // position 3 means index 2. The test for 0 keeps the unsigned subtraction from wrapping round.
    return fail(LineAt(text, probe.at == 0 ? 0 : probe.at - 1), probe.what);
  }
  // The contains checks must come before the indexing below, since reading a missing key of a
  // const JSON object is undefined.
  if (!json.is_object() || !json.contains("review") || !json.contains("objects"))
    return fail(1, "expected a review: an object with \"review\": 1 and \"objects\"");
  if (json["review"] != 1)
    return fail(
        1, "expected \"review\": 1, the version this kepnav reads, not " + json["review"].dump());
  if (!json["objects"].is_array()) return fail(1, "expected \"objects\" to be a list");
  Review review;
  std::size_t index = 0;
  for (const Json& object : json["objects"]) {
    // Counts from 0, so the third entry is reported as objects[2].
    const std::string where = "objects[" + std::to_string(index++) + "]";
    const auto bad = [&](const std::string& what) {
      // Parsed values no longer know their line, so 0 is passed and the message names the entry
      // instead.
      return fail(0, file + ": " + where + ": expected " + what);
    };
    if (!object.is_object() || !object.contains("path") || !object["path"].is_string() ||
        object["path"].get<std::string>().empty())
      return bad("an object with a \"path\"");
    ReviewEdit edit;
    // Read ahead of the loop because its messages quote the path, wherever the key stands in the
    // object.
    edit.path = object["path"].get<std::string>();
    for (const auto& [key, value] : object.items()) {
      const std::string of = " of " + Quoted(edit.path);
      if (key == "path") continue;
      if (key == "name") {
        // The type is tested before get, which throws on a value of another type.
        if (!value.is_string() || value.get<std::string>().empty())
          return bad("\"name\"" + of + " to be a name");
        edit.name = value.get<std::string>();
      } else if (key == "visible") {
        if (!value.is_boolean()) return bad("\"visible\"" + of + " to be true or false");
        edit.visible = value.get<bool>();
      } else if (key == "properties") {
        if (!value.is_object()) return bad("\"properties\"" + of + " to be an object");
        for (const auto& [name, v] : value.items()) {
          if (!v.is_string() && !v.is_null())
            return bad("the property " + Quoted(name) + of + " to be a text or null");
          // Null becomes an empty optional, a request to take the property away, which ApplyReview
          // refuses.
          edit.properties.emplace_back(
              name, v.is_null() ? std::nullopt : std::optional(v.get<std::string>()));
        }
      } else if (key == "notes") {
        if (!value.is_array()) return bad("\"notes\"" + of + " to be a list of texts");
        for (const Json& note : value) {
          if (!note.is_string() || note.get<std::string>().empty())
            return bad("\"notes\"" + of + " to be a list of texts");
          edit.notes.push_back(note.get<std::string>());
        }
      } else {
        // An unknown key fails the whole read, so a misspelt one is not silently dropped.
        return bad("\"path\", \"name\", \"visible\", \"properties\" or \"notes\", not " +
                   Quoted(key));
      }
    }
    review.edits.push_back(std::move(edit));
  }
  return {std::move(review), std::nullopt};
}

InputResult<Review> ReadReview(const std::string& file) {
  // The size limit is applied while reading, before any of the text reaches the JSON parser.
  InputResult<std::string> text = ReadInputFile(file, kMaxReviewBytes, {"review", nullptr});
  if (text.error) return InputResult<Review>::Failed(std::move(*text.error));
  return ParseReview(*text.value, file);
}

std::optional<std::string> WriteReview(const Review& review, const std::string& file) {
  // Written beside it first and moved over it: a full disk or a crash leaves the old file whole.
  // Names are UTF-8 whatever the system's are made of.
  const std::filesystem::path target = PathFromUtf8(file);
  // The partial file lies in the target's own folder, which keeps the rename within one directory.
  std::filesystem::path partial = target;
  partial += ".partial";
  {
    // The inner block ends the stream's life before the file is renamed.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) return file + ": cannot write the review there";
    out << ReviewText(review);
    // Closing writes out what is still buffered, so the check after it also catches a disk that
    // filled up at the last moment.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      return file + ": the review could not be written in full";
    }
  }
  std::error_code moved;
  std::filesystem::rename(partial, target, moved);
  if (moved) {
    // The failed removal is ignored because the error worth telling is the one from the rename.
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return file + ": cannot write the review there (" + moved.message() + ")";
  }
  return std::nullopt;
}

InputResult<std::size_t> ApplyReview(const Review& review, KEPHostSession& session) {
  const auto fail = [](std::string message) {
    return InputResult<std::size_t>::Failed({"", 0, std::move(message)});
  };
  // Every object found first, by its path as loaded: a review of another model changes nothing.
  std::vector<KEPProductObject*> objects;
  // First pass: checks without changing anything. It leaves objects[i] as the target of edits[i],
  // so renames made in the second pass cannot disturb the lookup of later paths.
  for (const ReviewEdit& edit : review.edits) {
    const KEPProductObject* object = ObjectLoadedAt(session, edit.path);
    if (!object)
      return fail("the review changes " + Quoted(edit.path) +
                  ", which the products loaded have not: is it the review of another model?");
    // ObjectLoadedAt takes a const session and returns a const object, while the services need one
    // they can change; the session here is not const.
    objects.push_back(const_cast<KEPProductObject*>(object));
    // The product services set properties and never take one away: refused, not skipped.
    for (const auto& [key, value] : edit.properties)
      if (!value)
        return fail("the review takes the property " + Quoted(key) + " of " + Quoted(edit.path) +
                    " away, which the product services cannot do; nothing was changed");
  }
  // Changes from this index on were made by this call; both the taking back and the returned count
  // rest on it.
  const std::size_t before = session.Model().Changes().size();
  std::string refused;
  for (std::size_t i = 0; i < review.edits.size() && refused.empty(); ++i) {
    const ReviewEdit& edit = review.edits[i];
    KEPProductObject* object = objects[i];
    const auto made = [&](HRESULT status, const std::string& what) {
      // Keeps the first refusal only. The remaining edits of the same object are still tried, and
      // the loop stops before the next object.
      if (FAILED(status) && refused.empty())
        refused = "the product services refused " + what + " of " + Quoted(edit.path);
    };
    // A value that already holds is not set again, so it adds nothing to the change list.
    if (edit.visible && object->IsVisible() != *edit.visible)
      made(KEPProductServices::SetVisible(object, *edit.visible), "its visibility");
    // Every value is present here, because the first pass returned on an empty one.
    for (const auto& [key, value] : edit.properties)
      if (!object->FindProperty(key) || *object->FindProperty(key) != *value)
        made(KEPProductServices::SetProperty(object, key, *value), "the property " + Quoted(key));
    for (const std::string& note : edit.notes)
      made(KEPProductServices::AddNote(object, note), "a note");
    if (edit.name && object->Name() != *edit.name)
      made(KEPProductServices::Rename(object, *edit.name), "the name " + Quoted(*edit.name));
  }
  if (!refused.empty()) {
    // Nothing half-done: what was made is taken back, the last first.
    const std::vector<KEPProductChange> made(
        session.Model().Changes().begin() + static_cast<long>(before),
        session.Model().Changes().end());
    // Walks a copy of the new entries, so the walk does not depend on the session's list while
    // UndoChange works.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
      (void)KEPProductServices::UndoChange(*it);
    return fail(refused + "; nothing of the review was kept");
  }
  // The number of entries the change list gained, not the number of edits in the review: one edit
  // may set several things, or nothing when the object already matches.
  return {session.Model().Changes().size() - before, std::nullopt};
}

}  // namespace kepnav
