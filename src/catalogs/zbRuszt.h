// Scaffolding rules on the online service: the norms that need scaffolding (LUR\RUSZT), the
// crew composition by a range of norm symbols (LUR\RUSZTS) and the idle factor by a prefix of
// a resource index (LUR\RUSZTW). The tables are small: every rule reads its whole table.
// Threads: as every data set, one thread.
#pragma once

#include "catalogs/zb.h"
#include "core/Types.h"

#include <string>

namespace lurax {

class TZbRuszt : public TZbior {
public:
    explicit TZbRuszt(int pageSize = 50);
    // Some row's SYM has the first 6 characters of the (display) norm symbol.
    static bool JestRusztowanie(TDataSet& zbior, const std::string& symbol);
};

class TZbRusztS : public TZbior {
public:
    explicit TZbRusztS(int pageSize = 50);
    // SKLAD of the last row whose range SYMOD..SYMDO holds the symbol's first 8 undashed
    // characters; 0 when none does.
    static std::int64_t SkladRusztowania(TDataSet& zbior, const std::string& symbol);
};

class TZbRusztW : public TZbior {
public:
    explicit TZbRusztW(int pageSize = 50);
    // WSP of the last row whose IND begins the index; 0 when none does.
    static Extended WspolczynnikRusztowania(TDataSet& zbior, const std::string& index);
};

}  // namespace lurax
