// Qt's QStateMachine versions of the three commands, driven as Qt drives them: each event is
// posted to the machine and delivered by the event loop (sendPostedEvents on the machine). Guards
// are a transition's eventTest, actions its onTransition.
#pragma once

#include "KEPBenchWorld.h"

#include <memory>

class QObject;
class QState;
class QStateMachine;

/// Makes sure the application object exists (the machines post to its event loop).
void KEPBenchQtApplication();

class KEPBenchQtPick {
 public:
  explicit KEPBenchQtPick(KEPBenchClient& client);
  ~KEPBenchQtPick();
  void Start();
  void Pick(const KEPBenchPath* path);
  bool Waiting() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> _parts;
};

class KEPBenchQtOneSel {
 public:
  explicit KEPBenchQtOneSel(KEPBenchClient& client);
  ~KEPBenchQtOneSel();
  void Start();
  void Pick(const KEPBenchPath* path);
  bool Ended() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> _parts;
};

class KEPBenchQtDialog {
 public:
  explicit KEPBenchQtDialog(KEPBenchClient& client);
  ~KEPBenchQtDialog();
  void Start();
  void PressOK();
  bool Open() const;
  bool Ended() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> _parts;
};

/// Qt's identity: metaObject()->className(), inherits() and metaObject() of a QState.
class KEPBenchQtIdentity {
 public:
  KEPBenchQtIdentity();
  ~KEPBenchQtIdentity();
  const char* IsA() const;
  int KindByName() const;
  int KindByPointer() const { return KindByName(); }
  const void* MetaObject() const;
  const char* ExpectedName() const { return _name; }
  const void* ExpectedMeta() const { return _meta; }

 private:
  QObject* _object;
  const char* _name;
  const void* _meta;
};
