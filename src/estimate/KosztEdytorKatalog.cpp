// The row editor's look-ups over the data module's catalogue data sets.
#include "estimate/KosztEdytorKatalog.h"

#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Normy.h"
#include "engine/Wermat2_Pozycja.h"
#include "estimate/KosztDM.h"

namespace lurax {

int TKatalogEdytoraDM::Warianty(char litera, const std::string& fragment) {
    std::string s = fragment;
    return litera == 'C' ? fDM.NazNorm.SzukajWariantow(s) : fDM.Norma.SzukajWariantow(s);
}

bool TKatalogEdytoraDM::Norma(const std::string& symbol, std::string& nazwa, std::string& jm) {
    if (!fDM.Norma.PokazNorme(symbol)) return false;
    nazwa = fDM.Norma.NazwaNormy();
    jm.clear();
    if (fDM.NazNorm.ZnajdzNorme(symbol, false)) jm = fDM.NazNorm.PoleStr(2);
    return true;
}

bool TKatalogEdytoraDM::NazwaNormy(const std::string& symbol, std::string& nazwa, std::string& jm) {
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
    TZbCenCR* lista = kosztorys.JestT() ? (a ? &fDM.CennikRobScT : fDM.CennikRobT)
                                        : (a ? &fDM.CennikRobScI : fDM.CennikRobI);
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
    if (p.JestScalona()) p.SciagnijNormeScalona(fDM.NormyScalone(), fDM.NakladyNorm(), z);
    else p.SciagnijNorme(fDM.NakladyNorm(), z);
}

}  // namespace lurax
