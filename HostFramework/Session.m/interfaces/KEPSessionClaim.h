// KEPSessionClaim: the process's one claim to a session, and the thread that holds it. The
// platform's state is process-wide (the engine, the journal, the fault switches, the live-object
// count, the installed frame, editor and services), so at most one session may live at a time in
// the whole process, and only the thread that opened it may use it. KEPHostSession::Open takes the
// claim before it makes anything and gives it back when the session has ended; a second Open,
// from any thread, is refused with a status, in every build.
#pragma once

#include "KEPHostFramework_export.h"

class KEPHOST_API KEPSessionClaim {
 public:
  /// What a claim came to.
  enum class Status {
    Claimed,
    /// A session lives already in the calling thread (one at a time).
    OpenInThisThread,
    /// A session lives in another thread: the platform's state is process-wide.
    OpenInAnotherThread,
  };
  /// Takes the claim for the calling thread, or tells why not (then nothing is taken).
  [[nodiscard]] static Status Claim();
  /// Gives back the claim taken by Claim; from the thread that holds it.
  static void GiveBack();
  /// True while the calling thread holds the claim.
  static bool IsHeldHere();

  /// Gives back the calling thread's claim when it is destroyed: the session's base, so that the
  /// claim goes only once every member of the session is gone.
  class Held {
   public:
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { GiveBack(); }
  };
  /// A sentence that tells the status, for an error message.
  static const char* Describe(Status status);
};
