// Elements of composite norms: kinds, symbols, names, units and level filters.
#include "catalogs/zbNorS.h"

#include "core/units/zbiorJednos.h"
#include "catalogs/zbMater.h"
#include "catalogs/zbNazNorm2.h"
#include "catalogs/zbNorSN.h"
#include "catalogs/zbSprzet.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"

namespace lurax {

TZbNorS::TZbNorS(int pageSize) : TZbNormS(pageSize), nazwy_(std::make_unique<TZbNazNorm>(this)) {
    UstawSciezke("KNR\\NORS");
    DodajPoleStr("TYP", 1);
    DodajPoleStr("MOD", 1);
    DodajPoleStr("SYMB", 13);
    DodajPoleStr("SJM", 3);
    DodajPoleFloat("ILOSC", 13, 5);
    DodajPoleMemo("WZOR");
    DodajPoleMemo("OPIS");
    for (const char* name : {"WSPR", "WSPM", "WSPS"}) DodajPoleFloat(name, 6, 3);
    UstawKlucz("XNORS", "SYMBOL,LP1,LP2,LP3");
}

// Defined here because the header only declares TZbNazNorm, and unique_ptr needs the full type to
// delete it.
TZbNorS::~TZbNorS() = default;

void TZbNorS::setZbiorTryb(int mode) {
    TZbNormS::setZbiorTryb(mode);
    // Modes above kNormyWariantu have no level list; they only drop the conditions and restore the
    // element key.
    if (mode > kNormyWariantu) {
        WyczyscWarunki(false);
        UstawKlucz("XNORS", "SYMBOL,LP1,LP2,LP3");
        return;
    }
    // The level lists of composite norms read the names of levels that hold them.
    switch (mode) {
        case kKatalogi: nazwy_->ZmienTryb(20013, {}); break;
        case kRozdzialy: nazwy_->ZmienTryb(20014, {}); break;
        case kTablice: nazwy_->ZmienTryb(20015, {}); break;
        case kNormyWariantu: nazwy_->ZmienTryb(20016, {}); break;
        default: break;
    }
    // Fills the list from nazwy_ instead of this table's own rows, calling PodajOpis for the
    // entries it adds.
    UstawPoziom(*nazwy_, ZbiorTrybParam());
}

void TZbNorS::PodajOpis(TZbiorIdx::TWpis& entry) {
    // Relies on nazwy_ standing on the record of the entry being added, as it does during the walk
    // in UstawPoziom.
    entry.Nazwa = NaKodWewn(nazwy_->FieldByName("NAZWA").AsString());
    if (RodzajListy() > 1) entry.Jm = NazwaJednostki(nazwy_->FieldByName("SJM").AsString());
}

char TZbNorS::Typ() const { return PierwszyZnak(FieldByName("TYP").AsString()); }

bool TZbNorS::JestNorma() const {
    const char t = Typ();
    return t == ' ' || t == 'A' || t == 'W';
}

bool TZbNorS::Zmodyfikowany() const { return FieldByName("MOD").AsString() == "M"; }

std::string TZbNorS::Symbol() const {
    const std::string s = FieldByName("SYMB").AsString();
    // Other kinds keep their index as stored. A norm symbol is padded to 13 first, because the
    // dashed form is cut at fixed positions.
    if (!JestNorma() || s.empty()) return s;
    return SymbNormyZKreskami(PadRight(s, 13));
}

void TZbNorS::UstawSymbol(const std::string& text) {
    // The kind decides the stored form, so TYP must be set before the symbol.
    FieldByName("SYMB").SetAsString(JestNorma() ? SymbNormyBezKresek(text) : text);
}

std::string TZbNorS::Nazwa() {
    const std::string symb = FieldByName("SYMB").AsString();
    switch (Typ()) {
        case ' ':
        case 'A':
        case 'W': {
            // The element's own name comes before the catalogue's; the catalogue is asked only
            // when there is none.
            if (NorSNaz && NorSNaz->ZnajdzElement(SymbolPelny(), LP(1), LP(2), LP(3)))
                return NorSNaz->FieldByName("NAZWA").AsString();
            if (!NazNorm) return {};
            // The mode is changed only when it differs, so reading names row after row does not
            // switch it each time.
            if (NazNorm->TrybRozszerzony() != 20008) NazNorm->ZmienTryb(20008, {});
            return NazNorm->NazwaSymbolu(Symbol());
        }
        case 'M':
            if (symb.starts_with('%')) return NaKodWewn("Materiały pomocnicze"_cp);
            return NazwaSkladnikaZKatalogu(Mater, [&](TZbMater& m) { return m.ZnajdzMaterial(symb); });
        case 'R': return "Robotnik budowlany";
        case 'S': return NazwaSkladnikaZKatalogu(Sprzet, [&](TZbSprzet& m) { return m.ZnajdzSprzet(symb); });
        default: return "???";
    }
}

std::string TZbNorS::Jm() {
    const char t = Typ();
    // Only an unmodified ' ' or 'A' norm takes its unit from the catalogue; a 'W' norm, the other
    // kinds and modified elements carry their own in SJM.
    if ((t != ' ' && t != 'A') || Zmodyfikowany()) return FieldByName("SJM").AsString();
    if (NazNorm && NazNorm->ZnajdzNorme(Symbol(), false)) return NazNorm->FieldByName("SJM").AsString();
    return {};
}

void TZbNorS::UstawNazwe(const std::string& name) {
    // A name equal to the one already shown is not written, so a catalogue name is not copied into
    // the own names.
    if (!JestNorma() || !NorSNaz || Nazwa() == name) return;
    if (NorSNaz->ZnajdzElement(SymbolPelny(), LP(1), LP(2), LP(3))) {
        NorSNaz->Edit();
    } else {
        // The new row repeats the element's symbol and three numbers, the key by which Nazwa finds
        // it.
        NorSNaz->Append();
        NorSNaz->FieldByName("SYMBOL").SetAsString(FieldByName("SYMBOL").AsString());
        for (int level = 1; level <= 3; ++level)
            NorSNaz->FieldByName("LP" + std::to_string(level)).SetAsString(LP(level));
    }
    NorSNaz->FieldByName("NAZWA").SetAsString(name);
    NorSNaz->Post();
}

void TZbNorS::FiltrujPoziom(const std::string& symbol, const std::string& lp1, const std::string& lp2,
                            const std::string& lp3) {
    int level;
    // The first empty number picks the level to list: lp1 "A001" with lp2 empty lists level 2
    // below A001. With all three given nothing changes.
    if (lp1.empty()) level = 1;
    else if (lp2.empty()) level = 2;
    else if (lp3.empty()) level = 3;
    else return;
    WyczyscWarunki(false);
    Close();
    const std::string key = KluczSymbolu(symbol);
    std::string filter = "SYMBOL=" + CytujSql(key) + " AND ";
    switch (level) {
        // The empty next number keeps deeper elements out: A001 alone passes, while A001 with B002
        // below it belongs to level 2.
        case 1: filter += "LP1>='A000' AND LP1<='Z999' AND LP2=''"; break;
        case 2: filter += "LP1=" + CytujSql(lp1) + " AND LP2>='A000' AND LP2<='Z999' AND LP3=''"; break;
        default:
            filter += "LP1=" + CytujSql(lp1) + " AND LP2=" + CytujSql(lp2) + " AND LP3>='A000' AND LP3<='Z999'";
            break;
    }
    Filter = filter;
    Filtered = !Filter.empty();
    Open();
}

}  // namespace lurax
