// The folder of the lasting SQLite store: one service process at a time (an exclusive lock
// on the folder itself, held for the life of the process), and owner-only files whatever the
// folder's own rights (the database with its journal files is made and kept at 0600).
// One thread, at start.
#pragma once

#include <string>

namespace lurax::service {

// Takes the folder for this process; false with a message when another process holds it or
// it cannot be opened. The lock goes with the process.
bool LockDataFolder(const std::string& folder, std::string& error);
// Gives the store's files in the folder (the database and its journal files) to the owner alone.
void OwnerOnlyFiles(const std::string& databasePath);

}  // namespace lurax::service
