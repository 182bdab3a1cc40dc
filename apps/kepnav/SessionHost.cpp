#include "SessionHost.h"

#include "CrashReport.h"
#include "KEPHostSession.h"
#include "KEPProductObject.h"
#include "PluginLoader.h"
#include "ProductData.h"
#include "PythonPlugin.h"
#include "Quoting.h"

#include "KEPCmdContainer.h"
#include "KEPCommand.h"
#include "KEPCommandEngine.h"
#include "KEPCommandHeader.h"
#include "KEPDialogField.h"
#include "KEPIPLMChooser.h"
#include "KEPPLMCatalogue.h"
#include "KEPPLMDocument.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace kepnav {
namespace {

/// " (known: a, b)" to help a user who mistyped a name.
std::string Known(const std::vector<std::string>& names) {
  if (names.empty()) return " (none is)";
  std::string text = " (known: ";
  for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i];
  return text + ")";
}

}  // namespace

std::optional<std::string> LeakReport(long liveAtStart, unsigned long firstSerial) {
  // With 5 objects alive at the start, 7 now gives "2 still alive" and 4 now gives "1 destroyed
  // once too often".
  const long left = KEPHostSession::LiveObjects() - liveAtStart;
  if (left == 0) return std::nullopt;
  if (left < 0) return std::to_string(-left) + " destroyed once too often";
  std::string text = std::to_string(left) + " still alive";
  const std::vector<std::string> names = KEPHostSession::TrackedLiveObjects(firstSerial);
  // A long leak is one fault seen many times: the first few name it.
  constexpr std::size_t kNamed = 10;
  // A colon leads to the first name and commas to the others: of 12 names ten are listed, then ",
  // and 2 more". The number at the head of the text comes from the live count and not from this
  // list.
  for (std::size_t i = 0; i < names.size() && i < kNamed; ++i) text += (i ? ", " : ": ") + names[i];
  if (names.size() > kNamed) text += ", and " + std::to_string(names.size() - kNamed) + " more";
  return text;
}

SessionHost::SessionHost(const std::vector<Plugin>& plugins, bool journal)
    : _plugins(plugins), _liveAtStart(KEPHostSession::LiveObjects()) {
  // A leak is then reported with the names of the objects left, not only their count.
  KEPHostSession::TrackLiveObjects(true);
  KEPSessionClaim::Status status{};
  _session = KEPHostSession::Open(&status);
  // kepnav opens one session per process (its jobs are processes of their own): a refusal is a
  // fault of the program, told as such rather than followed by a null session.
  if (_session == nullptr) throw std::logic_error(KEPSessionClaim::Describe(status));
  _session->SetJournal(journal);
}

// Defined here because the header only declares KEPHostSession, and a unique_ptr needs the
// complete type to delete it. The reset ends the session while the host's other members still
// exist.
SessionHost::~SessionHost() { _session.reset(); }

std::optional<std::string> SessionHost::Open(const ProductData* data) {
  if (data)
    if (auto problem = AddToSession(*data, *_session)) return problem;
  _session->ClearJournal();
  if (auto problem = RegisterAll()) return problem;
  _session->ClearJournal();
  return std::nullopt;
}

std::optional<std::string> SessionHost::Reregister(const std::vector<Plugin>& plugins) {
  if (!_session->Menu().Forget())
    return std::string("a command runs: it is ended first (escape), then the plugins reloaded");
  _records.clear();
  _plugins = plugins;
  return RegisterAll();
}

std::optional<std::string> SessionHost::Reload() {
  // Every library first: a plugin caught half-written by its build changes nothing.
  std::vector<Plugin> fresh;
  for (const Plugin& plugin : _plugins) {
    // A plugin that is no file (one a test registers in process) has no code to load again.
    if (plugin.path.empty()) {
      fresh.push_back(plugin);
      continue;
    }
    PluginResult loaded = ReloadPlugin(plugin);
    if (loaded.error) return *loaded.error + " (the plugins loaded before stay)";
    fresh.push_back(*loaded.plugin);
  }
  // Each cancellation is an event of its own; a suspended command resumes, and is cancelled next.
  for (int guard = 0; _session->Running() != nullptr && guard < 64; ++guard)
    _session->CancelRunning();
  return Reregister(fresh);
}

std::optional<std::string> SessionHost::RegisterAll() {
  bool samplesBefore = false;
  for (const Plugin& plugin : _plugins) {
    bool headerTaken = false;
    if (auto problem = Register(plugin, headerTaken)) {
      // The likeliest clash beside the samples: a header or starter name that they took already.
      // (A header taken is told with the plugin that has it.)
      if (samplesBefore && !plugin.samples && !headerTaken)
        *problem +=
            " (the sample commands are loaded before it: if it registers a name that "
            "they have, --no-samples leaves them out)";
      return problem;
    }
    samplesBefore = samplesBefore || plugin.samples;
  }
  return std::nullopt;
}

std::optional<std::string> SessionHost::Register(const Plugin& plugin, bool& headerTaken) {
  // A plugin is code of someone else's: an exception out of its registration is its failure,
  // reported as such, not the end of kepnav.
  _records.push_back({plugin.path, plugin.samples, plugin.interfaceVersion, {}, {}, {}, {}, {}});
  PluginRegistrar registrar(_session->Menu(), _records, _records.size() - 1);
  int status = 0;
  // A registration that kills the program is reported as that plugin's.
  const RunningNow running(RunningNow::Kind::Registration, plugin.path);
  try {
    status = plugin.registerCommands(registrar);
  } catch (const std::exception& e) {
    // A Python plugin's error names its own file and line, and its function is register.
    if (IsPythonPlugin(plugin.path)) return e.what();
    return plugin.path + ": the plugin's " KEPNAV_REGISTER_FUNCTION " failed: " + e.what();
  } catch (...) {
    return plugin.path + ": the plugin's " KEPNAV_REGISTER_FUNCTION
                         " failed with an unknown exception";
  }
  headerTaken = registrar.Clash().has_value();
  if (headerTaken) return plugin.path + ": " + *registrar.Clash();
  if (status == 0) return std::nullopt;
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(status));
  return plugin.path + ": the plugin's " KEPNAV_REGISTER_FUNCTION " failed with status " + hex;
}

std::optional<std::string> SessionHost::UnknownHeader(const std::string& header) const {
  // Headers are looked up through KEPCommandHeader itself, whereas starters, objects and documents
  // are asked of the session.
  if (KEPCommandHeader::Find(header)) return std::nullopt;
  return "no command header " + Quoted(header) + " is registered" + Known(HeaderNames());
}

std::optional<std::string> SessionHost::UnknownStarter(const std::string& starter) const {
  if (_session->Menu().Root()->FindStarter(starter)) return std::nullopt;
  return "no starter " + Quoted(starter) + " in the menu and toolbar tree" + Known(StarterNames());
}

std::optional<std::string> SessionHost::UnknownObject(const std::string& path) const {
  if (_session->Model().FindObject(path)) return std::nullopt;
  return MissingObject(path);
}

std::string SessionHost::MissingObject(const std::string& path) {
  return "no object " + Quoted(path) + " in the loaded products (expected a path Root/Child/Leaf)";
}

std::optional<std::string> SessionHost::UnknownDocument(const std::string& name) const {
  if (_session->Chooser().FindDocument(name)) return std::nullopt;
  return "no document " + Quoted(name) + " in the catalogue";
}

bool SessionHost::Threw() const { return !_session->Engine().ClientExceptions().empty(); }

std::optional<std::string> SessionHost::StartHeader(const std::string& header) {
  KEPCommandHeader* found = KEPCommandHeader::Find(header);
  // Repeats the lookup to get the error text with the known headers.
  if (found == nullptr) return UnknownHeader(header);
  // The factory is client code: it runs in the event that starts its command, so that an exception
  // from it is caught and reported (under the header's name) as one from a hook is.
  KEPCommand* command = nullptr;
  _session->RunEvent([&] {
    command = _session->Engine().RunFor(header, [&] { return found->CreateCommand(); });
    if (command) _session->Engine().Start(command);  // takes over the creator's reference
  });
  // A null command is explained here only when nothing threw. An exception is already with the
  // engine, and the runner turns it into an event of its own, so a second text would report one
  // fault twice.
  if (!command && !Threw()) return "the header " + Quoted(header) + " made no command";
  return std::nullopt;
}

std::optional<std::string> SessionHost::ClickStarter(const std::string& starter) {
  // The session clicks nothing when it finds no such starter: the tree is searched once, and again
  // only to tell why a click started nothing.
  if (_session->Menu().ClickStarter(starter)) return std::nullopt;
  if (auto unknown = UnknownStarter(starter)) return unknown;
  if (Threw()) return std::nullopt;
  return "the starter " + Quoted(starter) + " started no command (is its header registered?)";
}

std::optional<std::string> SessionHost::Choose(const std::vector<std::string>& documents) {
  if (!_session->Chooser().Shown()) return "no chooser is open";
  if (_session->Chooser().Choose(documents)) return std::nullopt;
  // Which of them, and what the user could have chosen instead.
  std::vector<std::string> listed;
  for (const KEPPLMDocument* document : _session->Chooser().Shown()->ListedDocuments())
    listed.push_back(document->Name());
  for (const std::string& name : documents)
    if (std::find(listed.begin(), listed.end(), name) == listed.end()) {
      std::string text = "the chooser does not list the document " + Quoted(name) + " (it lists ";
      if (listed.empty()) return text + "none)";
      for (std::size_t i = 0; i < listed.size(); ++i) text += (i ? ", " : "") + Quoted(listed[i]);
      return text + ")";
    }
  return "the chooser refused the choice";
}

bool SessionHost::ChooserOk() { return _session->Chooser().Confirm(); }
bool SessionHost::ChooserCancel() { return _session->Chooser().Cancel(); }
void SessionHost::SetCompare(bool on) { _session->Compare().Set(on); }

std::string SessionHost::Menu() const {
  std::string text;
  for (const KEPMenuEntry& e : _session->Menu().Entries()) {
    text += std::string(2 * static_cast<std::size_t>(e.depth) + 2, ' ');
    if (e.kind == "separator")
      text += "----  (" + e.name + ")";
    else if (e.kind == "container")
      text += e.name + "/";
    else
      text += e.name + "  -> " + e.command;
    text += "\n";
  }
  return text.empty() ? "  (empty)\n" : text;
}

std::string SessionHost::Tree() const {
  std::string text;
  const auto walk = [&](auto&& self, const KEPProductObject* o, std::size_t depth) -> void {
    text += std::string(2 * depth + 2, ' ') + Printable(o->Name()) + "  " + Printable(o->Type());
    if (!o->IsVisible()) text += "  hidden";
    for (const auto& [name, value] : o->Properties())
      text += "  " + Printable(name) + "=" + Printable(value);
    if (!o->Notes().empty()) text += "  notes: " + std::to_string(o->Notes().size());
    text += "\n";
    for (const KEPProductObject* child : o->Children()) self(self, child, depth + 1);
  };
  for (const KEPProductObject* root : _session->Model().Products()) walk(walk, root, 0);
  return text.empty() ? "  (empty)\n" : text;
}

std::vector<std::string> SessionHost::HeaderNames() const { return KEPCommandHeader::Names(); }

std::vector<std::string> SessionHost::StarterNames() const {
  std::vector<std::string> names;
  for (const KEPMenuEntry& e : _session->Menu().Entries())
    if (e.kind == "starter") names.push_back(e.name);
  return names;
}

std::vector<std::string> SessionHost::ObjectPaths() const {
  std::vector<std::string> names;
  const auto walk = [&](auto&& self, const KEPProductObject* o, const std::string& prefix) -> void {
    if (names.size() >= kCompletedPaths) return;
    if (prefix.size() + 1 + o->Name().size() > kCompletedPathBytes) return;  // nor its children
    const std::string path = prefix.empty() ? o->Name() : prefix + "/" + o->Name();
    names.push_back(o->Children().empty() ? path : path + "/");
    for (const KEPProductObject* child : o->Children()) self(self, child, path);
  };
  for (const KEPProductObject* root : _session->Model().Products()) walk(walk, root, "");
  return names;
}

std::vector<std::string> SessionHost::FieldNames() const {
  std::vector<std::string> names;
  for (const KEPDialogField* field : _session->Dialogs().ShownFields())
    names.push_back(field->Name().Text());
  return names;
}

std::vector<std::string> SessionHost::FieldChoices(const std::string& field) const {
  const KEPDialogField* shown = _session->Dialogs().ShownField(field);
  return shown ? shown->Choices() : std::vector<std::string>{};
}

std::vector<std::string> SessionHost::DocumentNames() const {
  std::vector<std::string> names;
  for (const KEPPLMDocument* d : _session->Chooser().Catalogue().Documents())
    names.push_back(d->Name());
  return names;
}

}  // namespace kepnav
