// The row editor's look-ups over the data module's catalogue data sets.
#include "estimate/KosztEdytorKatalog.h"

#include "estimate/KosztWlasne.h"

#include "core/ext_Kody.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Normy.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2_Srodki.h"
#include "estimate/KosztDM.h"
#include "catalogs/zbKosztorys.h"
#include "catalogs/zbKosztorysCR.h"

namespace lurax {

// Answers the row editor's catalogue questions by passing them on to the data module's data sets,
// which are held by reference, so the module must outlive this object. Look-ups work on shared
// sets in two steps: a find call selects a row, and the field reads after it take that row, so
// nothing may move the set in between. The constructor wraps the works price lists and the one-off
// cost list once; loading a position takes its content first and then its prices from those
// wrappers. A failed look-up gives false, or a price of zero.
TKatalogEdytoraDM::TKatalogEdytoraDM(TKosztDM& dm)
    : fDM(dm),
      fKjs(std::make_unique<TKosztorysKJS>(dm.CennikKjs)),
      fRobT(std::make_unique<TKosztorysCennikRobot>(dm.CennikRobT)),
      fRobI(std::make_unique<TKosztorysCennikRobot>(dm.CennikRobI)),
      fRobScT(std::make_unique<TKosztorysCennikRobot>(dm.CennikRobScT)),
      fRobScI(std::make_unique<TKosztorysCennikRobot>(dm.CennikRobScI)) {}

TKatalogEdytoraDM::~TKatalogEdytoraDM() = default;

int TKatalogEdytoraDM::Warianty(char litera, const std::string& fragment) {
    // The search gets its own copy, so the caller's fragment stays as typed whatever the search
    // does to its argument.
    std::string s = fragment;
    return litera == 'C' ? fDM.NazNorm.SzukajWariantow(s) : fDM.Norma.SzukajWariantow(s);
}

bool TKatalogEdytoraDM::Norma(const std::string& symbol, std::string& nazwa, std::string& jm) {
    if (!fDM.Norma.PokazNorme(symbol)) return false;
    // The norms data set gives its names in the internal letter code already; the editor
    // takes every catalogue name in code page 1250 and converts it once.
    nazwa = ZKoduWewn(fDM.Norma.NazwaNormy());
    // The unit comes from the names data set. A norm without a row there still counts as found, so
    // the unit is cleared first; otherwise the caller would keep an old one.
    jm.clear();
    if (fDM.NazNorm.ZnajdzNorme(symbol, false)) jm = fDM.NazNorm.PoleStr(2);
    return true;
}

bool TKatalogEdytoraDM::NazwaNormy(const std::string& symbol, std::string& nazwa, std::string& jm) {
    // On a miss both output texts keep what the caller passed in, so they may be read only after
    // true.
    if (!fDM.NazNorm.ZnajdzNorme(symbol, false)) return false;
    nazwa = fDM.NazNorm.NazwaGlowna();
    jm = fDM.NazNorm.PoleStr(2);
    return true;
}

bool TKatalogEdytoraDM::ElementScalony(const std::string& symbol) {
    std::string znaleziony;
    return fDM.NormyScalone().SzukajNormyScalonej(symbol, znaleziony);
}

bool TKatalogEdytoraDM::Sprzet(const std::string& symbol, std::string& nazwa) {
    // The kind is tested on the row just found: a row under this symbol that is not equipment
    // counts as missing.
    if (!fDM.Sprzet.FindKey({symbol}) || !fDM.Sprzet.JestSprzetem()) return false;
    nazwa = fDM.Sprzet.PoleStr(2);
    return true;
}

bool TKatalogEdytoraDM::Material(const std::string& symbol, std::string& nazwa, std::string& jm) {
    if (!fDM.Mater.FindKey({symbol}) || !fDM.Mater.JestMaterialem()) return false;
    nazwa = fDM.Mater.PobierzNazwe(false);
    jm = fDM.Mater.PoleStr(2);
    return true;
}

std::string TKatalogEdytoraDM::SymbolZAth(const std::string& symbol) { return fDM.WykAth.SymbolZAth(symbol); }

Extended TKatalogEdytoraDM::CenaNormy(TWermat2& kosztorys, const std::string& symbol) {
    const bool a = !symbol.empty() && symbol[0] == 'A';
    // JestT() picks the side and a leading 'A' the Sc list: with JestT() true, a symbol starting
    // with 'A' is looked up in CennikRobScT and another one in CennikRobT.
    TZbCenCR* lista =
        kosztorys.JestT() ? (a ? &fDM.CennikRobScT : fDM.CennikRobT) : (a ? &fDM.CennikRobScI : fDM.CennikRobI);
    // The plain lists are held as pointers and may be absent. No list and no row both give 0,
    // which the caller cannot tell from a listed price of zero.
    if (!lista || !lista->ZnajdzNorme(symbol, false)) return 0;
    return StrToFloatOrZero(lista->PoleStr(2));
}

void TKatalogEdytoraDM::ZaladujTresc(TPozycja& p) {
    TWermat2& k = p.Kosztorys();
    TZrodlaNormy z;
    z.NazwyNorm = &fDM.NazwyNorm();
    z.Katalogi = &fDM.KatalogiNorm();
    z.KatalogSprz = k.Zbior(zbSprzet);
    z.Cenniki.KatalogMat = k.Zbior(zbMater);
    z.Cenniki.CennikMT1 = k.Zbior(zbCennikMT1);
    z.Cenniki.CennikMT2 = k.Zbior(zbCennikMT2);
    z.Cenniki.CennikMI1 = k.Zbior(zbCennikMI1);
    z.Cenniki.CennikMI2 = k.Zbior(zbCennikMI2);
    z.Cenniki.CennikST1 = k.Zbior(zbCennikST1);
    z.Cenniki.CennikST2 = k.Zbior(zbCennikST2);
    z.Cenniki.CennikSI1 = k.Zbior(zbCennikSI1);
    z.Cenniki.CennikSI2 = k.Zbior(zbCennikSI2);
    // The composite test comes first and the type is looked at only after it. A position that is
    // neither composite nor of type kTypNorma loads no content but still gets its prices below.
    if (p.JestScalona()) p.SciagnijNormeScalona(fDM.NormyScalone(), fDM.NakladyNorm(), z);
    else if (p.Typ() == kTypNorma) p.SciagnijNorme(fDM.NakladyNorm(), z);
    p.CenaT().PobierzCene(fRobT.get(), fRobScT.get());
    p.CenaI().PobierzCene(fRobI.get(), fRobScI.get());
}

TCennikiSrodkow CennikiKosztorysu(TWermat2& k) {
    TCennikiSrodkow c;
    c.KatalogMat = k.Zbior(zbMater);
    c.CennikMT1 = k.Zbior(zbCennikMT1);
    c.CennikMT2 = k.Zbior(zbCennikMT2);
    c.CennikMI1 = k.Zbior(zbCennikMI1);
    c.CennikMI2 = k.Zbior(zbCennikMI2);
    c.CennikST1 = k.Zbior(zbCennikST1);
    c.CennikST2 = k.Zbior(zbCennikST2);
    c.CennikSI1 = k.Zbior(zbCennikSI1);
    c.CennikSI2 = k.Zbior(zbCennikSI2);
    return c;
}

TCennikiSrodkow TKatalogEdytoraDM::Cenniki(TWermat2& k) {
    TCennikiSrodkow c = CennikiKosztorysu(k);
    // This list comes from the wrapper owned here and not from the estimate, so the result must
    // not be used after this object is gone.
    c.KosztyKJS = fKjs.get();
    return c;
}

bool TKatalogEdytoraDM::Rusztowanie(const std::string& symbol) { return TZbRuszt::JestRusztowanie(fDM.Ruszt, symbol); }

// Decides by the letter alone and ignores the symbol: a blank passes, while 'R' gives false.
bool TKatalogEdytoraDM::SymbolKompletny(char litera, const std::string&) {
    // Every catalogue of the module is served: a complete symbol goes on at once.
    return std::string_view(" ACJMSWZ").find(litera) != std::string_view::npos;
}

std::string TKatalogEdytoraDM::TypKatalogu(const std::string& symbol) { return fDM.Wyk.TypKatalogu(symbol); }

void TKatalogEdytoraDM::PrzypiszCenniki(TWermat2& kosztorys) { fDM.PrzypiszCenniki(kosztorys); }

void TKatalogEdytoraDM::CenaWlasna(TSrCena& wariant) { TKosztWlasne::Zapytaj(wariant, &fDM); }

}  // namespace lurax
