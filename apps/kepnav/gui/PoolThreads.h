// Qt draws with threads of its own pools (the raster engine's lines and fills among them): the
// GUI's pool, a child of the application, and the global one. Left to end at exit, a thread still
// expiring is reported lost by the memory checkers, so a program lets them go while its
// application still lives, after its event loop has returned.
#pragma once

#include <QCoreApplication>
#include <QThreadPool>

namespace kepnav::gui {

inline void FinishPoolThreads() {
  for (QThreadPool* pool : qApp->findChildren<QThreadPool*>()) pool->waitForDone();
  QThreadPool::globalInstance()->waitForDone();
}

}  // namespace kepnav::gui
