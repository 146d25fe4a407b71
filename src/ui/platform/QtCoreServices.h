// Plugs Qt into the core's interfaces: main-thread calls through the application's event
// queue, QTimer timers, the wait pump that keeps windows painted while input is dropped,
// the busy cursor and the last-resort error box. Call on the main thread after the
// QApplication exists; `UninstallQtCoreServices` before it goes away.
#pragma once

namespace lurax {

void InstallQtCoreServices();
void UninstallQtCoreServices();

}  // namespace lurax
