// Class identity of the library's command classes: lazy registration, parent first, once; answers
// from the cache afterwards. The registry lives as long as the process, so this executable keeps
// its own process: its first test sees nothing registered.
#include "KEPMetaClass.h"
#include "KEPSessionTest.h"
#include "KEPVALGenericCmd_OnlyOperation.h"

#include <gmock/gmock.h>

namespace {
// Declares no identity of its own, so IsA and IsAKindOf answer as the library class does, and
// "ClientCommand" is no kind it knows.
class ClientCommand : public KEPVALGenericCmd_OnlyOperation {
 public:
  ClientCommand() : KEPVALGenericCmd_OnlyOperation("Client", KEPCommandModeExclusive) {}
  char _clientField[64] = {};  // makes the client larger than the library class
};

using IdentityTest = KEPSessionTest;

// The prefix stops before the end of the class name, so an unexpected registration of another
// class beginning with KEPVALGeneric would show up too.
std::vector<std::string> Registrations(const std::vector<std::string>& journal) {
  return LinesWith(journal, "fct_RetrieveMetaObject(\"KEPVALGeneric");
}
}  // namespace

// The lookup is repeated after CreateItself, so a registration made by that call would be noticed.
TEST_F(IdentityTest, NothingIsRegisteredAtLoadAndCreateItselfRegistersNothing) {
  EXPECT_EQ(KEPFindMetaObject("KEPVALGenericCmd_OnlyOperation"), nullptr);
  EXPECT_EQ(KEPVALGenericCmd_OnlyOperation::CreateItself(), nullptr);
  EXPECT_EQ(KEPFindMetaObject("KEPVALGenericCmd_OnlyOperation"), nullptr);
  EXPECT_EQ(CountLines(Journal(), "fct_RetrieveMetaObject"), 0);
}

// The registration is journalled here only because no earlier test in this process has caused it;
// a test placed before this one that asks for the meta-object would break the expectation.
TEST_F(IdentityTest, AClientSubclassRegistersTheLibraryClassOnceWithItsOwnSize) {
  auto* client = new ClientCommand;
  EXPECT_STREQ(client->IsA(), "KEPVALGenericCmd_OnlyOperation");
  const std::string expected =
      "fct_RetrieveMetaObject(\"KEPVALGenericCmd_OnlyOperation\", 1, "
      "\"KEPCommand\", \"KEPNull\", \"NavigatorUIInfra\", " +
      std::to_string(sizeof(KEPVALGenericCmd_OnlyOperation)) + ")";
  EXPECT_THAT(Registrations(Journal()), ::testing::ElementsAre(expected));
  EXPECT_TRUE(InOrder(Journal(), {"KEPCommand::MetaObject()", expected}))
      << "the parent's meta-object is taken before the class registers";
  // If both sizes were equal, the expected line could not tell whose size had been registered.
  ASSERT_NE(sizeof(ClientCommand), sizeof(KEPVALGenericCmd_OnlyOperation));

  // The registration above is dropped from the journal, so the zero counts below speak of the
  // repeated calls alone.
  Session().ClearJournal();
  client->IsA();
  client->GetMetaObject();
  KEPVALGenericCmd_OnlyOperation::ClassName();
  KEPVALGenericCmd_OnlyOperation::ClassId();
  EXPECT_EQ(CountLines(Journal(), "fct_RetrieveMetaObject"), 0)
      << "later calls answer from the cache";
  EXPECT_EQ(CountLines(Journal(), "KEPCommand::MetaObject"), 0) << "the parent is not asked again";
  client->Release();
}

TEST_F(IdentityTest, StaticAndVirtualOperationsGiveTheVeryPointersOfTheMetaObject) {
  auto* command = new KEPVALGenericCmd_OnlyOperation("Cmd", KEPCommandModeExclusive);
  KEPMetaClass* meta = KEPVALGenericCmd_OnlyOperation::MetaObject();
  EXPECT_EQ(command->GetMetaObject(), meta);
  // EXPECT_EQ compares the addresses of the names, not their text, so an equal copy of the string
  // would fail here.
  EXPECT_EQ(command->IsA(), KEPVALGenericCmd_OnlyOperation::ClassName());
  EXPECT_EQ(command->IsA(), meta->_pClassName);
  // Taking the address requires ClassId to return a reference to the meta-object's own id.
  EXPECT_EQ(&KEPVALGenericCmd_OnlyOperation::ClassId(), meta->_pClassId);
  EXPECT_EQ(meta, KEPFindMetaObject("KEPVALGenericCmd_OnlyOperation"));
  command->Release();
}

TEST_F(IdentityTest, IsAKindOfPassesTheNameToTheMetaObjectAndAddsNothing) {
  auto* command = new ClientCommand;
  // Were this the first use in the process, the registration would otherwise fall within the first
  // round and add lines to a journal that must hold exactly one.
  KEPVALGenericCmd_OnlyOperation::MetaObject();  // registered before the journal is read
  struct Case {
    const char* name;
    int answer;
  };
  for (const Case c :
       {Case{"KEPVALGenericCmd_OnlyOperation", 1}, Case{"KEPCommand", 1}, Case{"KEPBaseUnknown", 1},
        Case{"KEPStateCommand", 0}, Case{"ClientCommand", 0}}) {
    Session().ClearJournal();
    EXPECT_EQ(command->IsAKindOf(c.name), c.answer) << c.name;
    // For "KEPCommand" the only line is
    // KEPMetaClass(KEPVALGenericCmd_OnlyOperation)::IsAKindOf("KEPCommand") -> 1.
    EXPECT_THAT(Journal(), ::testing::ElementsAre(
                               "KEPMetaClass(KEPVALGenericCmd_OnlyOperation)::IsAKindOf(\"" +
                               std::string(c.name) + "\") -> " + std::to_string(c.answer)));
  }
  command->Release();
}
