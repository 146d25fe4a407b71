// Help topic keys of the estimate window and its first tips, decided without widgets.
#include "estimate/KosztorysPomoc.h"

#include "core/CpLiteral.h"
#include "estimate/KosztorysTryby.h"

#include <gtest/gtest.h>

using namespace lurax;

namespace {

// Only three fields of the question are filled here; the ATH import, the editor's choice, the
// omitted control and the pressed new button keep their defaults. A check that needs one of those
// builds its own TPytaniePomocy.
std::string Temat(const std::string& kontrolka, int tryb, bool przycisk = false) {
    TPytaniePomocy p;
    p.Kontrolka = kontrolka;
    p.Tryb = tryb;
    p.PrzyciskKlawisza = przycisk;
    return TematPomocy(p);
}

}  // namespace

TEST(TematPomocy, TheWindowPerMode) {
    const std::pair<int, const char*> tabela[] = {
        {kTrybWybor, "Koszt,KosztWyb"},    {kTrybWykop, "Koszt,WybWykop"},    {kTrybUsuwanie, "Koszt,WybUsun"},
        {kTrybEksportATH, "Koszt,WybATH"}, {kTrybLimit, "Koszt,WybLimit"},    {kTrybTabela, "Koszt,WybTabela"},
        {kTrybNowy, "Koszt,KosztNowy"},    {kTrybWzorzec, "Koszt,NowyWzorz"}, {kTrybAktualizacja, "Koszt,KosztAkt"},
        {kTrybWydruki, "Koszt,KosztWyd"},  {kTrybArchiwum, "Koszt,"},         {kTrybOtwieranie, "Koszt,"},
    };
    // With no control named, the mode alone decides the key. Archive and opening expect the bare
    // prefix "Koszt,", which is a different answer from the empty string expected for some
    // controls below.
    for (const auto& [tryb, klucz] : tabela) EXPECT_EQ(Temat("", tryb), klucz) << tryb;
    TPytaniePomocy ath;
    ath.Tryb = kTrybNowy;
    // The import flag has to win over the mode: kTrybNowy without it gives "Koszt,KosztNowy" in
    // the table above.
    ath.ImportATH = true;
    EXPECT_EQ(TematPomocy(ath), "Koszt,NowyATH");
}

TEST(TematPomocy, ControlsAndPanels) {
    // The key has the form panel/button, and the panel half follows the mode: the same bWybUsun
    // falls under WybIkony while choosing and under NowyIkony for a new estimate.
    EXPECT_EQ(Temat("bWybUsun", kTrybWybor, true), "Koszt,WybIkony/bWybUsun");
    EXPECT_EQ(Temat("bWybUsun", kTrybNowy, true), "Koszt,NowyIkony/bWybUsun");
    EXPECT_EQ(Temat("bAktDodaj", kTrybAktualizacja, true), "Koszt,bAktDodaj");
    EXPECT_EQ(Temat("bWybTop", kTrybWybor, true), "Koszt,bWybTopBtm");
    EXPECT_EQ(Temat("bAktWybor", kTrybAktualizacja, true), "Koszt,bAktWybor");
    TPytaniePomocy ed;
    ed.Kontrolka = "bAktWybor";
    ed.PrzyciskKlawisza = ed.WyborDlaEdytora = true;
    EXPECT_EQ(TematPomocy(ed), "Koszt,bAktWyborEd");
    TPytaniePomocy pominiety;
    pominiety.Kontrolka = "bWybZaznacz";
    // An omitted control gives a wholly empty key, without even the "Koszt," prefix, although it
    // is also marked as a key's button.
    pominiety.PrzyciskKlawisza = pominiety.Pominiety = true;
    EXPECT_EQ(TematPomocy(pominiety), "");
    TPytaniePomocy gora;
    gora.Kontrolka = "pGoraWyb";
    EXPECT_EQ(TematPomocy(gora), "Koszt,WybIkony");
    // The mode is left at its default, so only the pressed button moves the same panel from
    // WybIkony to NowyIkony.
    gora.WybNowyWcisniety = true;
    EXPECT_EQ(TematPomocy(gora), "Koszt,NowyIkony");
    // These controls are not key buttons. Labels borrow the key of their field, so lblSym leads to
    // edSym, and one control may change answer with the mode: kostree has a key in kTrybWybor and
    // none in kTrybWykop.
    const std::tuple<const char*, int, const char*> tabela[] = {
        {"pGoraAkt", kTrybAktualizacja, "Koszt,AktIkony"},
        {"pGoraWyd", kTrybWydruki, "Koszt,WydIkony"},
        {"pCapTypKoszt", kTrybAktualizacja, "Koszt,pTypKoszt"},
        {"cTypWydruku", kTrybWydruki, "Koszt,pTypWydr"},
        {"edSym", kTrybNowy, "Koszt,NowyNowy/edSym"},
        {"lblSym", kTrybWzorzec, "Koszt,NowyWzorz/edSym"},
        {"edSym", kTrybNazwy, "Koszt,"},
        {"lblWzorzec", kTrybNowy, "Koszt,cbWzorzec"},
        {"kostree", kTrybWybor, "Koszt,kostree"},
        {"kostree", kTrybWykop, ""},
        {"pDolnyKos", kTrybAktualizacja, "Koszt,pKosWartosci"},
        {"pDrukujZaraz", kTrybAktualizacja, "Koszt,pDrukujZaraz"},
        {"pWybZazn", kTrybLimit, "Koszt,WybLimit/pZazn"},
        {"pWybZazn", kTrybArchiwum, "Koszt,"},
        {"grid", kTrybAktualizacja, ""},
    };
    for (const auto& [k, tryb, klucz] : tabela) EXPECT_EQ(Temat(k, tryb), klucz) << k << " " << tryb;
}

TEST(Wskazowki, NewEstimateBalloons) {
    TStanWskazowek s;
    s.Tryb = kTrybAktualizacja;
    s.SiatkaMaFokus = true;
    s.Rodzaj = 3;
    EXPECT_TRUE(Wskazowki(s).empty());  // not a new estimate
    s.NowyKosztorys = true;
    s.BrakPozycji = true;
    auto d = Wskazowki(s);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].Kotwica, "bAktDodaj");
    EXPECT_EQ(d[0].Linia1, "Dodaj pierwszą pozycję kosztorysu (F7)."_cp);
    s.Rodzaj = 4;
    // BrakPozycji is still set from the step above. Two tips come back now and their order is
    // checked: the F5 one at bAktModyf first, then the one about adding a group.
    s.PozycjaRozwinieta = s.PierwszaGrupaMaWiecejPozycji = true;
    d = Wskazowki(s);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_TRUE(d[0].F5);
    EXPECT_EQ(d[0].Kotwica, "bAktModyf");
    EXPECT_EQ(d[1].Linia2, "Aby dodać grupę, przejdź najpierw do wiersza grupy"_cp);
    s.Zaznaczanie = true;
    EXPECT_TRUE(Wskazowki(s).empty());

    TStanWskazowek e;
    e.Tryb = kTrybAktualizacja;
    e.NowyKosztorys = e.EdytorPracuje = true;
    e.Rodzaj = 4;
    // For field 2 the wording depends on appending, for field 3 on the type letter ('C' asks for a
    // norm symbol, 'R' does not). The grid focus is not set in this state, so the tips come from
    // the working editor.
    const std::tuple<int, char, bool, std::string> pola[] = {
        {2, ' ', true, "Wybierz podstawę pozycji z listy..."_cp},
        {2, ' ', false, "Podstawa (typ) pozycji.  F4 - Wybór"_cp},
        {3, 'C', false, "Wpisz symbol (normy) np. 202-01-01-01-00\rlub wybierz ze zbioru klikając \"F4\"-Wybór"_cp},
        {3, 'R', false, "Wpisz symbol lub wybierz ze zbioru (F4)"},
        {7, ' ', false, "Podaj ilość."_cp},
    };
    for (const auto& [pole, litera, dopisywanie, tekst] : pola) {
        e.Pole = pole;
        e.LiteraTypu = litera;
        e.Dopisywanie = dopisywanie;
        d = Wskazowki(e);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].Kotwica, "edytor");
        EXPECT_EQ(d[0].Linia1, tekst) << pole;
        EXPECT_EQ(d[0].Wybierz, pole == 2 && dopisywanie);
    }
    // The type letter still holds the ' ' of the last table row; row kind, field and appending are
    // what change here.
    e.Rodzaj = 10;
    e.Pole = 1;
    e.Dopisywanie = true;
    d = Wskazowki(e);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].Linia2, "Aby zakończyć dopisywanie składników naciśnij \"Escape\"."_cp);
    TStanWskazowek nowy;
    nowy.Tryb = kTrybNowy;
    d = Wskazowki(nowy);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].Kotwica, "edSym");
}
