// The print-template tables: the user's templates WYDRUKI (the shared folder, else the
// signed-in account's folder; none before sign-in) and the system templates WYDRSYS
// (system-data folder), with storing a template into the current record and finding one by
// its key.
// A record: `nazwa` C 60, `tradycyjny` C 1 ("T"/"F"), `typ` I 2 (the template kind in the
// low four bits, the default-template mark as the value 16), `domyslny` C 1 (kept, unused
// here), `stream` B (the template body, a block stream of the printouts).
// Threads: main thread only, like every local table.
#pragma once

#include "catalogs/zbiory.h"
#include "core/Classes.h"

#include <cstdint>
#include <string>

namespace lurax {

class TWydrukiDBF : public TZbiorDBF {
public:
    enum : int { NAZWA = 1, TRADYCYJNY, TYP, DOMYSLNY, STREAM };
    TWydrukiDBF();
    std::string NazwaKlasy() const override { return "TWydrukiDBF"; }
};

class TWydrSysDBF : public TWydrukiDBF {
public:
    TWydrSysDBF();
    std::string NazwaKlasy() const override { return "TWydrSysDBF"; }
};

// A template row as the printouts hand it over: its kind, body, default flag (the
// bill-of-quantities bit of TYP) and whether it belongs to traditional estimates. The
// stream is not owned.
struct recSzablonDBF {
    std::uint8_t Typ = 0;
    TStream* Stream = nullptr;
    bool Domyslny = false;
    bool Tradycyjny = false;
};

// Writes the template into the current record (edited and posted here when the table is
// browsing; left for the caller to post when it is already editing or inserting).
void ZapiszSzablon(TWydrukiDBF& tabela, const recSzablonDBF& szablon);
// Moves to the template of that key (exact); a default template is also sought under the
// other traditional flag.
bool ZnajdzSzablon(TWydrukiDBF& tabela, bool domyslny, bool tradycyjny, const std::string& nazwa, int typ);

}  // namespace lurax
