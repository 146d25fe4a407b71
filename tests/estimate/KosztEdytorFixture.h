// The row editor's test doubles: a view that records what the editor asks of its controls
// and window, a catalogue of maps, and a fixture with a new estimate holding group "1".
#pragma once

#include "support/FakeWermatStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ProgramState.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "engine/Wermat2_Obiekty_JednOdnies.h"
#include "engine/Wermat2_Obiekty_OkresyRozl.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Srodki.h"
#include "core/ext_Zaokr.h"
#include "estimate/KosztEdytor.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

namespace lurax {
namespace test_edytor {

using test::ScriptedPrompter;

// Lets TKosztEdytor be tested without windows or catalogue files. The view holds the current
// control's text in a string and records refusals, notes, posted keys and errors, while the
// catalogue answers from maps that a test fills and can be told to fail. The fixture builds a new
// estimate with one group, connects its manager to the editor and types through Wpisz, which sets
// the text and leaves the field. Posted keys are only recorded, so a test that expects Enter or F4
// must carry on by itself.
struct FakeWidok : IWidokEdytora {
    std::string tekst;
    int pole = 0;
    std::vector<std::string> odrzucone, notatki;
    std::vector<int> klawisze;
    int usuniete = 0, wstawione = 0, bledy = 0;
    bool shift = false, kolumnaSST = false;
    int wariant = 0;
    // The editor's value lands in tekst, so calling NastepnePole without typing confirms the field
    // as shown, which is how the Enter-through-the-row tests work.
    void PokazKontrolke(int p, const TKontrolkaPola&, const std::string& w, bool) override {
        pole = p;
        tekst = w;
    }
    void UkryjKontrolke() override { pole = 0; }
    std::string TekstKontrolki() override { return tekst; }
    void UstawTekstKontrolki(const std::string& t) override { tekst = t; }
    bool KontrolkaMaFokus() override { return true; }
    void Odrzuc(const std::string& k) override { odrzucone.push_back(k); }
    void Notatka(const std::string& t) override {
        // Empty notes are dropped, so notatki.back() is the last note with text.
        if (!t.empty()) notatki.push_back(t);
    }
    void Podpowiedz(const std::string&) override {}
    void WyslijKlawisz(int k) override { klawisze.push_back(k); }
    void Odswiez() override {}
    bool Aktywne() const override { return true; }
    bool Rozliczanie() const override { return false; }
    bool OknoSamouczka() const override { return false; }
    int Wariant() const override { return wariant; }
    bool KolumnaNumeruSST() const override { return kolumnaSST; }
    int BiezacyWiersz() override { return 3; }
    void UsunWierszTymczasowy() override { ++usuniete; }
    void WstawWierszTymczasowy(int, TRodzajWiersza) override { ++wstawione; }
    void PokazObiekt(TWermatObj*) override {}
    void OdswiezStan() override {}
    bool PoZatwierdzeniu(int, TWermatObj*, bool) override { return false; }
    // Returning false plays a view without the excavation dialog, upon which the editor refuses
    // the symbol; the symbol asked for is still recorded.
    bool Wykop(const std::string& s, bool) override {
        wykopy.push_back(s);
        return false;
    }
    std::vector<std::string> wykopy;
    bool Shift() const override { return shift; }
    void PokazBlad(const std::exception&) override { ++bledy; }
    void PokazListe(const TListaWyboru& l, const std::string& t) override {
        lista = l;
        tekstListy = t;
    }
    bool JednostkiOdniesienia() override { return false; }
    // Pickers registered for these letters; the last one opened and its starting text.
    std::set<char> wybieraki;
    bool slownikCPV = false;
    std::string otwarty, kodCPV;
    bool JestWybierak(char l, bool) const override { return wybieraki.count(l) > 0; }
    bool OtworzWybierak(char l, const std::string& t, bool) override {
        // Letter and starting text in one string: 'M' opened with "120" is recorded as "M:120".
        otwarty = std::string(1, l) + ":" + t;
        return wybieraki.count(l) > 0;
    }
    bool JestSlownikCPV() const override { return slownikCPV; }
    bool SlownikCPV(const std::string& kod) override {
        kodCPV = kod;
        return slownikCPV;
    }
    bool ProcentOkresu(const std::string& t, Extended& p) override {
        tytulProcentu = t;
        // A negative procent, the default, means the user cancelled, and p is left untouched. With
        // 50 and 40 of 100 already settled, the editor fills in 30, half of the remaining 60.
        if (procent < 0) return false;
        p = procent;
        return true;
    }
    TListaWyboru lista;
    std::string tekstListy, tytulProcentu;
    Extended procent = -1;
};

struct FakeKatalog : IKatalogEdytora {
    // Keys are full symbols including the last character; each value is a name and a unit.
    std::map<std::string, std::pair<std::string, std::string>> normy, nazwy;
    // The same count is returned for any fragment. Set it to 3 to make a fragment ambiguous and
    // send the editor to its picker.
    int warianty = 1;
    int zaladowane = 0;
    bool zawiedz = false;
    int Warianty(char, const std::string&) override { return warianty; }
    bool Norma(const std::string& s, std::string& n, std::string& jm) override { return Znajdz(normy, s, n, jm); }
    bool NazwaNormy(const std::string& s, std::string& n, std::string& jm) override { return Znajdz(nazwy, s, n, jm); }
    // Shares the map with NazwaNormy, so giving a symbol a name there also makes it a composite
    // element.
    bool ElementScalony(const std::string& s) override { return nazwy.count(s) > 0; }
    std::map<std::string, std::pair<std::string, std::string>> sprzet, materialy;
    std::map<std::string, std::string> ath;
    bool Sprzet(const std::string& s, std::string& n) override {
        std::string jm;
        return Znajdz(sprzet, s, n, jm);
    }
    bool Material(const std::string& s, std::string& n, std::string& jm) override {
        return Znajdz(materialy, s, n, jm);
    }
    // The count test keeps ath[s] from inserting an empty entry for an unknown symbol.
    std::string SymbolZAth(const std::string& s) override { return ath.count(s) ? ath[s] : std::string(); }
    // A fixed price per catalogue unit: for a norm in m2 and a row in 100 m2 the editor should
    // show 1250.
    Extended CenaNormy(TWermat2&, const std::string&) override { return 12.5L; }
    void ZaladujTresc(TPozycja&) override {
        // Counted before the throw, so zaladowane includes failed attempts.
        ++zaladowane;
        if (zawiedz) throw ESafeException("awaria zapisu");
    }
    TCennikiSrodkow Cenniki(TWermat2&) override {
        // Obeys the same switch as ZaladujTresc, so a write that asks only for the price lists can
        // be made to fail as well.
        if (zawiedz) throw ESafeException("awaria zapisu");
        return {};
    }
    std::set<std::string> rusztowania;
    // Only the first six characters count, so "0202-01-03-01-00 " is looked up as "0202-0".
    bool Rusztowanie(const std::string& s) override { return rusztowania.count(s.substr(0, 6)) > 0; }
    bool SymbolKompletny(char, const std::string&) override { return true; }
    std::string TypKatalogu(const std::string&) override { return "KNR"; }
    int cenyWlasne = 0;
    void CenaWlasna(TSrCena&) override { ++cenyWlasne; }
    // Exact match only; on a miss n and jm keep what the caller had in them.
    static bool Znajdz(const std::map<std::string, std::pair<std::string, std::string>>& m, const std::string& s,
                       std::string& n, std::string& jm) {
        auto it = m.find(s);
        if (it == m.end()) return false;
        n = it->second.first;
        jm = it->second.second;
        return true;
    }
};

// The closing blank is part of the key: an own norm has "+" in that place, and a lookup without
// either finds nothing in normy.
inline const std::string kNorma = "0202-01-03-01-00 ";  // 17 characters as stored

class KosztEdytorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        // Set after ResetProgramState so that the reset cannot undo it.
        KatalogDanych = tmp.Path() + "/";
        mgr.Nowy("ABC12345");
        grupa = k().Grupy().DodajNowa();
        grupa->setSymbol("1");
        grupa->setNazwa("Roboty");
        ed.UstawMenedzer(&mgr);
        katalog.normy[kNorma] = {"Wykopy", "060"};
    }
    // Asks the manager on every call, because a rollback or undo replaces the estimate and makes
    // older references stale.
    TWermat2& k() { return mgr.getWermat(); }
    TPozycja* Pozycja(int numer) {
        // Adds to grupa without checking the number, so avoiding duplicates is up to the test.
        TPozycja* p = grupa->Pozycje().DodajNowa();
        p->setNumer(numer);
        return p;
    }
    // A norm position "Wykopy" in m3.
    TPozycja* PozycjaNormy(int numer) {
        TPozycja* p = Pozycja(numer);
        p->setTypSymbol(' ', kNorma);
        p->setNazwa("Wykopy");
        p->setSJMnor("060");
        p->setSJM("060");
        p->setSJMed("060");
        return p;
    }
    // Types into the current field and presses Enter.
    void Wpisz(const std::string& t) {
        // Replaces the whole text of the control. A refused value throws EAbort out of here, so
        // tests of refusals set widok.tekst and call NastepnePole themselves.
        widok.tekst = t;
        ed.NastepnePole(true);
    }

    test::TempDir tmp;
    test::FakeWermatStore store;
    ScriptedPrompter prompter;
    TWermatMgr mgr;
    FakeWidok widok;
    FakeKatalog katalog;
    // Declared after widok and katalog, which it is built from: members are constructed in this
    // order and destroyed in reverse.
    TKosztEdytor ed{widok, katalog};
    // Owned by the estimate. After mgr restores a copy it must be fetched again with
    // k().Grupy().Grupa(1).
    TGrupa* grupa = nullptr;
};

}  // namespace test_edytor
}  // namespace lurax
