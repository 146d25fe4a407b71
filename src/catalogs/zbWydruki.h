// Print templates on the online service: the user's own (WYDRUKI) and the system's
// (WYDRSYS). TYP packs the template kind in its low 4 bits and a flag in bit 4; TRADYCYJNY
// and DOMYSLNY are "T"/"F"; STREAM holds the template body.
// Threads: as every data set, one thread.
#pragma once

#include "catalogs/zb.h"

#include <string>

namespace lurax {

class TZbWydruki : public TZbior {
public:
    explicit TZbWydruki(int pageSize = 50);

    int TypSzablonu() const { return static_cast<int>(PoleInt(3) % 16); }
    bool FlagaTypu() const { return (PoleInt(3) & 16) != 0; }
    bool Tradycyjny() const { return PoleBool(2); }
    bool Domyslny() const { return PoleBool(4); }
    // A default template seeds the print templates of a new estimate.
    bool SzablonStartowy() const { return Domyslny() && PoleStr(1) == "#NOWY#"; }

protected:
    explicit TZbWydruki(const std::string& table, int pageSize);
};

class TZbWydrSys : public TZbWydruki {
public:
    explicit TZbWydrSys(int pageSize = 50) : TZbWydruki("WYDRSYS", pageSize) {}
};

}  // namespace lurax
