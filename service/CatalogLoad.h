// Puts a catalogue (an SQLite file: the sample one built from the scripts or a prepared one)
// into a PostgreSQL database, run by the firm's administrator as the database's owner:
//   lurax-service --load-catalog postgresql://... [--catalog DIR|FILE] [--catalog-reader ROLE]
// Every table is replaced by a copy with lower-case names (the client's unquoted names then
// match) and the SQLite file's indexes; the read-only login role is made when missing and
// may read the tables the catalogue lists and nothing else. A per-user table lets that role
// see only the rows whose owner is the query's owner (row security), and never its owner
// column. The catalogue has a schema of its own (kPgCatalogSchema): the reader gets the use
// of that schema alone, so its statements reach neither the store's tables beside it nor
// anything else of the database but what every role may read.
// All in one transaction: a failed load leaves the database as it was.
// Threads: the main thread, before the service serves.
#pragma once

#include <string>

namespace lurax::service {

// The schema of a catalogue kept in PostgreSQL.
inline constexpr const char* kPgCatalogSchema = "lurax_catalog";

// False with the reason; the reader's name is a plain lower-case identifier.
bool LoadCatalogIntoPostgres(const std::string& sqlitePath, const std::string& address, const std::string& reader,
                             std::string& error);

}  // namespace lurax::service
