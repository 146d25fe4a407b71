// An estimate holding every kind of object the container stores, a fixed clock for the
// change history, and helpers to move an estimate through a container.
#pragma once

#include "support/CalculationFixture.h"

#include "core/BlkStream.h"
#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/uWermatReader_Drzewo.h"

#include <string>

namespace lurax::testing {

class ZegarStaly : public IZegarHistorii {
public:
    TDateTime Teraz() override { return 45000.5; }
    std::int64_t Sekundy() override { return 1000; }
};

// Installs the fixed clock for a test's lifetime.
struct StalyCzas {
    ZegarStaly zegar;
    IZegarHistorii* poprzedni = UstawZegarHistorii(&zegar);
    ~StalyCzas() { UstawZegarHistorii(poprzedni); }
};

// Groups three levels deep, items of each kind with sub-items, measurement lines,
// excavation data, a scaffolding item with a link, resources with two price variants and a
// one-off cost, companions, title data, price levels, print parameters, a template, periods
// and a history of three editing periods.
inline void ZbudujPelny(Kosztorys& d) {
    TWermat2& k = d.k;
    k.Nazwy().setPole(TNazwyKoszt::kBudowa, "Szkoła"_cp);
    k.Nazwy().setPole(TNazwyKoszt::kObiekt, "Sala gimnastyczna");
    k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaR, 25.5L);
    k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaKo, 0.65L);
    k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    k.PoziomyCenI().setStawka(TPoziomyCen::kStawkaZysk, 0.1L);
    k.ParamWydruku().setTekst(1, "Uwagi do wydruku");
    k.ParamWydruku().setParametr(1, 7);
    k.JednOdnies().setSJM("050");
    k.JednOdnies().setIlosc(120);

    TGrupa* g2 = d.Grupa("1.1", d.g);
    TGrupa* g3 = d.Grupa("1.1.1", g2);
    g3->TekstGrupy = "Tekst grupy";
    g2->getNarzuty(1).setStawka(0.7f);
    g2->JednOdnies().setSJM("060");

    TPozycja* norma = d.Pozycja(12, g3);
    norma->setSymbol("KNR 2-02 0101-01");
    norma->setNazwa("Wykop");
    norma->setSymbol2("ALT-1");
    norma->setNumSpec("ST-01");
    norma->setNazwaJM("sztuki");
    norma->setOpis("Opis pozycji");
    norma->WspRMS().setWsp(1, 1.2L);
    norma->getNarzuty(0).setStawka(0.5f);
    norma->MaterPom().setStawka(0.03L);
    norma->ListaKz().DodajMasowy("033", 2, 15);
    d.Uzyj(norma, kTypRobocizna, 2.5L, 20);
    d.Uzyj(norma, kTypMaterial, 1.1L, 7.5L, 1, 0.05L);
    TPozSrodek* sprzet = d.Uzyj(norma, kTypSprzet, 0.3L, 120, 0, 0, "020");
    sprzet->Srodek()->Kjs().setMontaz(300);
    sprzet->Srodek()->CenyT().ZnajdzLubDodaj(false, 0, 0, 130);
    TSkladnik* linia = norma->Skladniki().DodajNowy();
    linia->setTyp(TSkladnik::kWymiary);
    linia->setDlugosc(3);
    linia->setSzerokosc(4);
    linia->setWysokosc(1);

    TPozycja* scalona = d.Pozycja(2, g2);
    scalona->setTyp(kTypScalona);
    scalona->setSymbol("A 0000-00");
    TPozycja* pod = scalona->PozycjeScal().DodajNowa();
    pod->setSJMnor("020");
    pod->setSJM("020");
    pod->UstawIlosc("020", true, 3);
    pod->setNazwa("Podpozycja");
    d.Uzyj(pod, kTypRobocizna, 1, 10);
    scalona->CenaT().setCenaWlasna(44);

    TPozycja* wykop = d.Pozycja(1, d.g);
    wykop->setTyp(kTypWykop);
    wykop->setSymbol("A300");
    TDaneNorB& b = wykop->getDaneNorB();
    b.setZmienna(TDaneNorB::kH, 1.5f);
    b.setZmienna(TDaneNorB::kS, 0.8f);

    TPozycja* ruszt = d.Pozycja(1, d.g);
    ruszt->setTyp(kTypSprzet);
    ruszt->setTypSymbol('Z', "4801-01");
    auto* r = ruszt->Rusztowanie()->Add(new TRusztPozycja(*norma));
    r->SkladZespolu = 4;
    ruszt->Rusztowanie()->Automatyczna = false;

    d.Pozycja(5, d.Grupa("2"))->setNazwa("Druga grupa");

    auto szablon = std::make_unique<TWermatSzablon>();
    szablon->Typ = 3;
    szablon->Przedmiar = true;
    BlkWriteHeader(szablon->Stream, "Wydruk");
    k.Szablony().Dodaj(std::move(szablon));

    // Periods kept, switched off (the switch travels only in working copies).
    k.OkresyRozl().setAktywne(true);
    k.OkresyRozl().setAktywne(false);
    k.HistZmian().Dodaj("anna", 600, 44000);
    k.HistZmian().Dodaj("jan", 300, 44100);
}

// The tree text the structure viewer shows of the estimate (calculated first).
inline std::string Drzewo(TWermat2& k) {
    k.Przelicz();
    TDrzewoWermata r;
    r.Pokaz(k, "test");
    return r.Tekst();
}

inline void Zapisz(TWermat2& k, TStream& s) {
    s.SetPosition(0);
    s.SetSize(0);
    k.ZapiszStrumien(s);
}

inline void Wczytaj(TWermat2& k, TStream& s) {
    s.SetPosition(0);
    k.WczytajStrumien(s);
}

inline std::string Bajty(TMemoryStream& m) { return std::string(m.Memory(), static_cast<size_t>(m.Size())); }

inline void UstawBajty(TMemoryStream& m, const std::string& b) {
    m.Clear();
    m.WriteBuffer(b.data(), static_cast<std::int64_t>(b.size()));
    m.SetPosition(0);
}

}  // namespace lurax::testing
