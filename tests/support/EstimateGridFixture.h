// The estimate grid's tests: a window faked behind `IKosztorysOkno`, and small estimates
// built with the engine (groups, norm positions with labour, material and equipment uses,
// measurement lines, sub-positions), calculated so that each position has its row layout.
#pragma once

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "estimate/KosztorysOknoProste.h"

#include <string>
#include <vector>

namespace lurax::testing {

// The stand-in window of the tools, with what the grid's tests set or count.
class FakeKosztorysOkno : public TKosztorysOknoProste {
public:
    int TrybOkna = 0;
    bool Rozl = false, Samouczek = false, Aktywny = true, Podsumowania = true, Puls = false;
    bool ZrodloWolne = true;
    int ZrodloUstawione = 0, Odswiezenia = 0, OdswiezeniaKolorow = 0;
    std::vector<int> LinieSkladnikow;
    int WierszOpisu = -1;

    int Tryb() const override { return TrybOkna; }
    bool Rozliczanie() const override { return Rozl; }
    bool OknoSamouczka() const override { return Samouczek; }
    bool Aktywne() const override { return Aktywny; }
    bool ZrodloKopiiWolne() const override { return ZrodloWolne; }
    void UstawZrodloKopii() override { ++ZrodloUstawione; }
    bool EdytorOpisuOtwarty(int row) const override { return row == WierszOpisu; }
    bool FazaPulsu() const override { return Puls; }
    bool PodsumowaniaPozI() const override { return Podsumowania; }
    void OdswiezStan() override { ++Odswiezenia; }
    void OdswiezKolory() override { ++OdswiezeniaKolorow; }
    void PokazLinieSkladnika(int indeks) override { LinieSkladnikow.push_back(indeks); }
};

// A small estimate of the kind asked for.
struct MaleKosztorysy {
    TWermat2 k;
    int nr = 0;

    explicit MaleKosztorysy(std::uint8_t typ = TWermat2::kOfertowy) : k("ABC12345") {
        k.setTypKosztorysu(typ);
        k.setTypJednostek(0);
    }
    TGrupa* Grupa(const std::string& symbol, TGrupa* nadrzedna = nullptr) {
        TGrupa* n = k.Grupy().DodajNowa();
        n->setNadrzedna(nadrzedna);
        n->setSymbol(symbol);
        n->setNazwa("Grupa " + symbol);
        return n;
    }
    TPozycja* Pozycja(TGrupa* g, Extended ilosc = 2, const std::string& symbol = "KNR 2-02 0101-01") {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setSymbol(symbol);
        p->setNazwa("Roboty " + std::to_string(++nr));
        p->setSJMnor("020");
        p->setSJM("020");
        p->UstawIlosc("020", true, ilosc);
        return p;
    }
    TPozSrodek* Uzyj(TPozycja* p, std::uint8_t typ, Extended norma = 1, Extended cena = 10,
                     const std::string& jm = "033", const std::string& symbol = std::string()) {
        const std::string nazwa = std::string(1, ZnakTypu(typ)) + std::to_string(++nr);
        const std::string s = typ == kTypRobocizna ? std::string()
                              : symbol.empty()     ? std::to_string(1000000 + nr)
                                                   : symbol;
        TSrodek* r = k.Srodki().ZnajdzLubDodaj(typ, s, jm, nazwa);
        TSrCenaT* t = r->CenyT().ZnajdzLubDodaj(false, 0, 0, cena);
        TSrCenaI* i = r->CenyI().ZnajdzLubDodaj(false, false, 0, cena);
        return p->Srodki().Dodaj(*r, *t, *i, norma);
    }
    // A norm position with labour, one material and one piece of equipment.
    TPozycja* PozycjaRMS(TGrupa* g) {
        TPozycja* p = Pozycja(g);
        Uzyj(p, kTypRobocizna);
        Uzyj(p, kTypMaterial);
        Uzyj(p, kTypSprzet, 1, 40, "148");
        return p;
    }
    TSkladnik* Linia(TPozycja* p, const std::string& tekst) {
        TSkladnik* s = p->Skladniki().DodajNowy();
        s->setTekst(tekst);
        return s;
    }
    void Policz() { k.Przelicz(); }
};

}  // namespace lurax::testing
