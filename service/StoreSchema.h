// The layout of the service's databases and its version. The lasting database holds the
// accounts, the settings files, the estimates with their backups and restore points and the
// recent lists; its version is kept in the table "meta" and older layouts are migrated at
// start, step by step, each step in its own transaction. A database of a newer version is
// refused (the service would misread it). The volatile tables (sessions) live in memory beside an SQLite file, or in
// the same PostgreSQL database, where several service processes share them. One thread, at start.
#pragma once

#include "Db.h"

#include <string>

namespace lurax::service {

inline constexpr int kSchemaVersion = 5;

// Brings the lasting database to the current version; false with a message when it is
// newer than this service or cannot be migrated.
bool PrepareLasting(TDb& db, std::string& error);
// Creates the volatile tables when missing (sessions, failed sign-ins, names known at an
// address).
void PrepareVolatile(TDb& db);
// Creates the table of known devices in the lasting database when missing. It is apart from
// the layout's version: a service that does not know the table reads the store as before.
void PrepareDevices(TDb& db);
// The version a database holds (0 = empty).
int SchemaVersionOf(TDb& db);

}  // namespace lurax::service
