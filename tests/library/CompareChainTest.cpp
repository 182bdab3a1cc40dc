// Detection of the compare viewer through the edited hook, its SAC manager and its data link, on
// every path of the chain, with every reference given back.
#include "KEPEditedHook.h"
#include "KEPIDataLCLink.h"
#include "KEPISACManager.h"
#include "KEPSACServices.h"
#include "KEPSessionTest.h"
#include "KEPTQVPersistencyServices.h"
#include "KEPVALGenericCmdServices.h"
#include "KEPViewer.h"

#include <string>
#include <vector>

namespace {
// Drives IsCompareActive along its chain from edited hook to manager to data link to the viewer
// named NAVCompareViewer, stopping it at a different link in each row. A row sets the session's
// faults and compare mode, then gives the status, whether the viewer is written, and the calls
// between which the chain must stop. Reference counts taken before and after show that a stopped
// chain gives back what it took. Two further tests fix the exact journal of a complete walk and
// the effect of turning compare mode off.
struct ChainCase {
  const char* name;
  bool compare;  // compare mode on
  // For the three fault numbers 0 means none, 1 a failing call and 2 a call that yields no object.
  // For the data link, 3 yields an object without the data link interface.
  int editedHookFault;
  int sacManagerFault;
  int dataLinkFault;
  bool namedViewerFails;
  HRESULT result;
  bool viewerWritten;
  const char* lastStep;   // the last call made along the chain
  const char* notCalled;  // the call after it, never made (null when the chain is complete)
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class CompareActive : public KEPSessionTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(CompareActive, ReturnsTheStatusOfItsPathAndGivesBackEveryReference) {
  const ChainCase& c = GetParam();
  Session().Compare().Set(c.compare);
  KEPEditedHook* hook = Session().Compare().EditedHook();
  KEPISACManager* manager = hook->Manager();
  KEPBaseUnknown* link = manager->DataLink();
  KEPBaseUnknown* other = manager->OtherObject();
  const ULONG counts[] = {hook->RefCount(), manager->RefCount(), link->RefCount(),
                          other->RefCount()};
  KEPFaults& faults = Session().Faults();
  faults.editedHookFault = c.editedHookFault;
  faults.sacManagerFault = c.sacManagerFault;
  faults.dataLinkFault = c.dataLinkFault;
  faults.namedViewerFails = c.namedViewerFails;
  Session().ClearJournal();

  auto* const untouched = reinterpret_cast<KEPViewer*>(0x10);
  KEPViewer* viewer = untouched;
  EXPECT_EQ(KEPVALGenericCmdServices::IsCompareActive(viewer), c.result);

  if (c.viewerWritten) {
    ASSERT_NE(viewer, untouched);
    EXPECT_EQ(viewer->Name().Text(), "NAVCompareViewer");
    EXPECT_EQ(viewer, manager->DataLink()->FindViewer("NAVCompareViewer"));
  } else {
    EXPECT_EQ(viewer, untouched);
  }
  EXPECT_EQ(CountLines(Journal(), c.lastStep), 1) << c.lastStep;
  if (c.notCalled != nullptr) {
    EXPECT_EQ(CountLines(Journal(), c.notCalled), 0) << c.notCalled;
  }
  const ULONG after[] = {hook->RefCount(), manager->RefCount(), link->RefCount(),
                         other->RefCount()};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(after[i], counts[i]) << "hook, manager, data link, other object: " << i;
}

constexpr HRESULT kHookFailed = KEPTQVPersistencyServices::HookFailed;
constexpr HRESULT kManagerFailed = KEPSACServices::ManagerFailed;
constexpr HRESULT kDataLinkFailed = KEPISACManager::DataLinkFailed;

// A missing edited hook does not stop the chain: null is passed on and GetManager fails. A missing
// manager or data object gives S_FALSE, but an object without the data link gives S_OK with the
// viewer unwritten, so a caller cannot rely on the status alone. The last step's own status is not
// passed on: 0x80040204 and 0x1 from GetNamedViewer both become E_FAIL.
INSTANTIATE_TEST_SUITE_P(
    Paths, CompareActive,
    ::testing::Values(ChainCase{"EditedHookFails", true, 1, 0, 0, false, kHookFailed, false,
                                "GetEditedHook", "GetManager"},
                      ChainCase{"NoEditedHookIsTheManagersToJudge", true, 2, 0, 0, false,
                                kManagerFailed, false, "GetManager(null)", "GetDataLinkObject"},
                      ChainCase{"ManagerFails", true, 0, 1, 0, false, kManagerFailed, false,
                                "GetManager", "GetDataLinkObject"},
                      ChainCase{"NoManager", true, 0, 2, 0, false, S_FALSE, false, "GetManager",
                                "GetDataLinkObject"},
                      ChainCase{"DataLinkObjectFails", true, 0, 0, 1, false, kDataLinkFailed, false,
                                "GetDataLinkObject", "KEPIDataLCLink_var"},
                      ChainCase{"NoDataLinkObject", true, 0, 0, 2, false, S_FALSE, false,
                                "GetDataLinkObject", "KEPIDataLCLink_var"},
                      ChainCase{"ObjectWithoutTheDataLink", true, 0, 0, 3, false, S_OK, false,
                                "KEPIDataLCLink_var(SACDataObject#", "GetNamedViewer"},
                      ChainCase{"NamedViewerFails", true, 0, 0, 0, true, E_FAIL, false,
                                "GetNamedViewer(\"NAVCompareViewer\") -> 0x80040204", nullptr},
                      ChainCase{"NoCompareViewer", false, 0, 0, 0, false, E_FAIL, false,
                                "GetNamedViewer(\"NAVCompareViewer\") -> 0x1", nullptr},
                      ChainCase{"CompareViewerFound", true, 0, 0, 0, false, S_OK, true,
                                "GetNamedViewer(\"NAVCompareViewer\") -> 0x0, NAVCompareViewer#",
                                nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

class CompareChainTest : public KEPSessionTest {};

TEST_F(CompareChainTest, TheChainIsWalkedInOrderWithTheFixedArguments) {
  Session().Compare().Set(true);
  KEPEditedHook* hook = Session().Compare().EditedHook();
  const std::string manager = Id(hook->Manager());
  const std::string link = Id(hook->Manager()->DataLink());
  Session().ClearJournal();
  KEPViewer* viewer = nullptr;
  ASSERT_EQ(KEPVALGenericCmdServices::IsCompareActive(viewer), S_OK);
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{
                "KEPTQVPersistencyServices::GetEditedHook(CLSID_KEPBaseUnknown, null) -> 0x0, " +
                    Id(hook),
                "KEPSACServices::GetManager(" + Id(hook) + ") -> 0x0, " + manager,
                manager + "::GetDataLinkObject() -> 0x0, " + link,
                "KEPIDataLCLink_var(" + link + ") -> " + link,
                link + "::GetNamedViewer(\"NAVCompareViewer\") -> 0x0, " + Id(viewer),
                // Every reference the chain took is given back, the session's own remaining.
                link + "::Release() -> 2", link + "::Release() -> 1", manager + "::Release() -> 1",
                Id(hook) + "::Release() -> 1"}));
}

TEST_F(CompareChainTest, CompareModeOffTakesTheViewerAwayAndTheSessionEndReleasesIt) {
  Session().Compare().Set(true);
  KEPViewer* viewer = nullptr;
  EXPECT_EQ(KEPVALGenericCmdServices::IsCompareActive(viewer), S_OK);
  EXPECT_TRUE(Session().Compare().IsOn());
  Session().Compare().Set(false);
  EXPECT_FALSE(Session().Compare().IsOn());
  KEPViewer* none = nullptr;
  EXPECT_EQ(KEPVALGenericCmdServices::IsCompareActive(none), E_FAIL);
  EXPECT_EQ(none, nullptr);
  Session().Compare().Set(true);  // left on: the session's end releases it (the fixture counts)
}
}  // namespace
