// Excavation norm symbols ("A300-cc-tt-kk-vvx": chapter, table, column, variants) built from
// and read into the type code, and the exchange of the excavation data with the catalogue's
// excavation tables.
#include "engine/Wermat2_Obiekty_DaneNorB.h"

#include "core/Exceptions.h"
#include "core/ext_Zaokr.h"

namespace lurax {
namespace {

// Characters a..b (counted from 1) of a symbol; a short symbol reads as padded with blanks.
std::string Poz(const std::string& s, size_t a, size_t b) {
    // The result has b-a+1 characters whatever the length of s, so callers may index it without a
    // check. Characters 9 to 12 of "A300-10-03" read as "03" and two blanks.
    std::string t(b - a + 1, ' ');
    for (size_t i = a; i <= b && i <= s.size(); ++i) t[i - a] = s[i - 1];
    return t;
}

// Searching backwards from position 0 can match at the start alone, which makes this a prefix
// test.
bool NormaWykopu(const std::string& symbol) { return symbol.rfind("A300", 0) == 0; }

// Upper limits of the pipe diameter for the columns "01", "02" ...; above the last the
// column after it.
constexpr Extended kSrednice1[] = {0.15L, 0.20L, 0.25L, 0.30L, 0.40L, 0.50L, 0.60L, 0.80L, 1.00L};
// Both tables must stay ascending, because Kolumna stops at the first limit that is not exceeded.
constexpr Extended kSrednice2[] = {0.11L, 0.13L, 0.14L, 0.16L, 0.20L, 0.23L, 0.25L,
                                   0.33L, 0.40L, 0.45L, 0.50L, 0.52L, 0.56L, 0.63L};

// A diameter equal to a limit still belongs to that limit's column: 0.30 in the first table passes
// three limits and gives "04". Above all nine limits the result is "10".
template <size_t N>
std::string Kolumna(const Extended (&granice)[N], Extended d) {
    size_t i = 0;
    while (i < N && d > granice[i]) ++i;
    const size_t nr = i + 1;
    return std::string(1, static_cast<char>('0' + nr / 10)) + static_cast<char>('0' + nr % 10);
}

}  // namespace

// Chapter, column and last character come from baza, table and variants from the type. Type
// "B01102" with "A300-10-01-04-00x" has bits 011 = 3, hence table "04" and "A300-10-04-04-02x".
std::string TDaneNorB::BudujSymbol(const std::string& baza) const {
    std::string rozdzial = Poz(baza, 6, 7);
    if (rozdzial != "10" && rozdzial != "20") rozdzial = "00";
    const std::string kolumna = rozdzial == "00" ? std::string("00") : Poz(baza, 12, 13);
    std::string tablica = "__";
    int bity = 0;
    bool znane = true;
    for (size_t i = 2; i <= 4; ++i) {
        const char c = Poz(fTyp, i, i)[0];
        // One unknown bit is enough to leave the table as "__". Known bits give 0 to 7, so the
        // table number stays a single digit from 1 to 8.
        if (c != '0' && c != '1') znane = false;
        bity = bity * 2 + (c == '1');
    }
    if (znane) tablica = std::string("0") + static_cast<char>('0' + bity + 1);
    return "A300-" + rozdzial + "-" + tablica + "-" + kolumna + "-" + Poz(fTyp, 5, 6) + Poz(baza, 17, 17);
}

std::string TDaneNorB::TypZSymbolu(const std::string& symbol) const {
    const std::string rozdzial = Poz(symbol, 6, 7);
    // Chapters other than "10" and "20" do not tell the letter, so the present one stays,
    // including "D".
    char litera = fTyp.empty() ? 'B' : fTyp[0];
    if (rozdzial == "10") litera = 'B';
    else if (rozdzial == "20") litera = 'C';
    int t;
    try {
        t = StrToIntOrZero(Poz(symbol, 9, 10)) - 1;
    } catch (const EConvertError&) {
        t = -1;
    }
    std::string typ(1, litera);
    // This reverses the table number of BudujSymbol: "04" gives t = 3 and the bits "011". A table
    // that is not a number, or lies outside 1 to 8, gives "___".
    for (int bit : {4, 2, 1}) typ += t < 0 || t > 7 ? '_' : (t & bit) ? '1' : '0';
    return typ + Poz(symbol, 15, 16);
}

std::string TDaneNorB::SymbolZSrednicy(const std::string& symbol) const {
    // A single holding 0.15 is slightly above the limit 0.15L and would slip into column "02"
    // without this small deduction. A diameter of 0 turns negative and gets chapter and column
    // "00".
    const Extended d = static_cast<Extended>(Wymiar(kD)) - 0.000001L;
    std::string rozdzial = "00", kolumna = "00";
    if (d > 0) {
        if (!fTyp.empty() && fTyp[0] == 'C') {
            rozdzial = "20";
            kolumna = Kolumna(kSrednice2, d);
        } else {
            rozdzial = "10";
            kolumna = Kolumna(kSrednice1, d);
        }
    }
    // Characters 8 to 11 and 14 to 17 carry the table and variants over together with their
    // dashes.
    return "A300-" + rozdzial + Poz(symbol, 8, 11) + kolumna + Poz(symbol, 14, 17);
}

std::string TDaneNorB::SymbolNormyBazowej(const std::string& symbol) {
    return "A300-00-" + Poz(symbol, 9, 10) + "-00-" + Poz(symbol, 15, 17);
}

bool TDaneNorB::SzukajNormyBazowej(IZbiorNorm& normy, const std::string& symbol, std::string& nazwa) {
    // The look-up fills a local string, so nazwa keeps its value when the norm is not found.
    std::string pole;
    if (!normy.SzukajNormy(SymbolNormyBazowej(symbol), pole)) return false;
    nazwa = pole;
    return true;
}

Extended TDaneNorB::DomyslneM(const std::string& typ) {
    if (Poz(typ, 2, 2) == "1") return 0;
    // An unknown variant such as "_" falls to 0.75.
    return Poz(typ, 5, 5) == "0" ? 1.25L : 0.75L;
}

// ---- Catalogue tables

void TDaneNorB::UstawSzerokosc(ITabelaBSW& tabela) {
    TWierszBSW w;
    if (!tabela.ZnajdzWierszBSW(Poz(fTyp, 1, 1)[0], Wymiar(kD), w)) return;
    setZmienna(kS, static_cast<Single>(Poz(fTyp, 2, 2) == "1" ? w.SP : w.SS));
    // The depth is raised to the table's value but not lowered: with 1.2 in the row, 1.0 becomes
    // 1.2 and 2.0 stays.
    if (w.H > Wymiar(kH)) setZmienna(kH, static_cast<Single>(w.H));
}

void TDaneNorB::UstawObsypke(ITabelaBSW& tabela) {
    TWierszBSW w;
    if (!tabela.ZnajdzWierszBSW('X', Wymiar(kD), w)) return;
    // In the "X" row the two width fields hold other values: SP is the source for po and SS for
    // ob. Variant "0" has no po.
    setZmienna(kPo, Poz(fTyp, 6, 6) == "0" ? 0.0f : static_cast<Single>(w.SP));
    setZmienna(kOb, static_cast<Single>(w.SS));
}

void TDaneNorB::WczytajZNormy(IRekordNorB& rekord) {
    const std::string symbol = rekord.Symbol();
    const bool wykop = NormaWykopu(symbol);
    setTyp(wykop ? TypZSymbolu(symbol) : rekord.Tekst("TYP"));
    // For an excavation norm of chapter "00" the five dimensions keep their present values, and
    // just the type and m are taken over.
    if (!(wykop && Poz(symbol, 6, 7) == "00")) {
        setZmienna(kD, static_cast<Single>(rekord.Liczba("D")));
        setZmienna(kH, static_cast<Single>(rekord.Liczba("H")));
        setZmienna(kS, static_cast<Single>(rekord.Liczba("S")));
        setZmienna(kPo, static_cast<Single>(rekord.Liczba("PO")));
        setZmienna(kOb, static_cast<Single>(rekord.Liczba("OB")));
    }
    setZmienna(kM, static_cast<Single>(rekord.Liczba("M")));
}

void TDaneNorB::ZapiszDoNorSB(IRekordNorB& rekord) const {
    const std::string symbol = rekord.Symbol();
    const bool wykop = NormaWykopu(symbol);
    const bool rozdzial00 = Poz(symbol, 6, 7) == "00";
    // This is the type that the record's own symbol stands for, which may differ from fTyp.
    const std::string pochodny = wykop ? TypZSymbolu(symbol) : fTyp;
    if (!wykop) rekord.UstawTekst("TYP", fTyp);
    if (!wykop || !rozdzial00) {
        rekord.UstawLiczbe("D", Wymiar(kD));
        rekord.UstawLiczbe("H", Wymiar(kH));
    }
    // S, PO and OB are written to an excavation norm only when its type agrees with the data,
    // while D and H above do not depend on that.
    if (!wykop || (!rozdzial00 && pochodny == fTyp)) {
        rekord.UstawLiczbe("S", Wymiar(kS));
        rekord.UstawLiczbe("PO", Wymiar(kPo));
        rekord.UstawLiczbe("OB", Wymiar(kOb));
    }
    // On a type mismatch the record gets the default slope of its own type. Table "05" has bits
    // 100, so M becomes 0 even if m here is 1.25.
    rekord.UstawLiczbe("M", pochodny != fTyp ? DomyslneM(pochodny) : static_cast<Extended>(Wymiar(kM)));
}

}  // namespace lurax
