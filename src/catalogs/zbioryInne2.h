// Local tables of the system-data folder that the norm and estimate windows consult: the
// catalogue list WYK with the catalogue coefficients, the CPV dictionary and the PKPP
// indicator table of the investment cost regulation with its indicator and list look-ups.
// Threads: main thread only, like every local table.
#pragma once

#include "catalogs/zbiory.h"
#include "core/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace lurax {

// The catalogue list WYK: TY C 2, KNR C 12, NAZWA C 50, NOR_ILOSC C 8, TYP C 6, WSPR N 5.3
// (field 6, the catalogue coefficient), then the optional P1, P2 C 2, ROZ C 50, B, I, E, U
// C 1. Tags KNR and XTY (TY+KNR); current index KNR.
class TWykDBF : public TZbiorDBF {
public:
    enum : int { TY = 1, KNR, NAZWA, NOR_ILOSC, TYP, WSPR };
    TWykDBF();
    std::string NazwaKlasy() const override { return "TWykDBF"; }
    // A companion a caller may hang on the table; freed with it.
    std::unique_ptr<TDataSet> Dodatek;
};

// The coefficient of the norm's catalogue: WSPR of the catalogue named by the first four
// characters of the symbol (trimmed), 1 when WYK does not list it. Leaves KNR current.
Extended WspolczynnikWyk(TWykDBF& wyk, const std::string& symbol);

// The CPV dictionary: POZ I 2, KOD C 10, NAZ C 150; tag XKOD (current).
class TCpvDBF : public TZbiorDBF {
public:
    enum : int { POZ = 1, KOD, NAZ };
    TCpvDBF();
    std::string NazwaKlasy() const override { return "TCpvDBF"; }
    // Nearest record for the code's first 8 characters; true when its KOD begins with them.
    bool ZnajdzKlucz(const std::string& kod) override;
};

// The PKPP indicators: KOD C 8, OPIS C 254, KAT_PODST C 1, KAT_MAX C 1, WART_MIN I 6,
// WSK_MIN N 5.2, WSK_MAX N 5.2; tag XKOD (KOD, then the threshold WART_MIN; current).
// Category records carry the code " kat" + a digit 1..6.
class TPkppDBF : public TZbiorDBF {
public:
    enum : int { KOD = 1, OPIS, KAT_PODST, KAT_MAX, WART_MIN, WSK_MIN, WSK_MAX };
    TPkppDBF();
    std::string NazwaKlasy() const override { return "TPkppDBF"; }
    // Nearest record for the code (lowest threshold first); true when its KOD is the code.
    bool ZnajdzKlucz(const std::string& kod) override;
};

// The indicator of the highest threshold of the code (or of its base category) that the
// value reaches; 0 for an unknown code or a value below every threshold.
Extended WskaznikPkpp(TPkppDBF& pkpp, const std::string& kod, Extended wartosc);

// One line of the PKPP list: texts joined by SOH (character 1) and the line's object value.
struct TLiniaPkpp {
    std::string Tekst;
    int Obiekt = 0;
};

// The list of the code's parts and of the codes one level below its valid part, for the
// value: "code SOH description" lines of the found parts (objects 16 and 20), then
// "code SOH description SOH indicators" lines (object level * 4 + indicator kind). The
// range text names the value's bracket of the categories (codes "1.x"). Returns the index
// of the line of the valid code, -1 when none.
int ListaPkpp(TPkppDBF& pkpp, const std::string& kod, Extended wartosc, std::string& zakres,
              std::vector<TLiniaPkpp>& lista);

}  // namespace lurax
