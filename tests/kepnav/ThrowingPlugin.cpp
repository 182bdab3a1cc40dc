// A plugin whose commands throw: a pick hook that throws a standard exception, and a factory that
// throws. kepnav must report each one (naming the command, or the header, and the exception), end
// the command, give back what the session made, and go on. The hook is noted before it runs, so the
// transcript shows the call that threw.
#include "KEPVALGenericCmd_OneSelThenOperation.h"
#include "KepnavPlugin.h"

#include <stdexcept>

namespace {
class InspectAssembly : public KEPVALGenericCmd_OneSelThenOperation {
 public:
  InspectAssembly()
      : KEPVALGenericCmd_OneSelThenOperation("InspectAssembly", "PickAssembly", "Assembly", 0, 0,
                                             KEPCommandModeExclusive) {}

 protected:
  HRESULT TreatASelection(KEPBaseUnknown* object) override {
    (void)object;
    throw std::runtime_error("the part database is offline");
  }
};
}  // namespace

KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KepnavRegistrar& registrar) {
  KepnavRegister<InspectAssembly>(registrar, "InspectAssemblyHdr");
  (void)registrar.RegisterHeader("BrokenFactoryHdr", []() -> KEPCommand* {
    throw std::runtime_error("no licence for this command");
  });
  return 0;
}
