// The program's settings: defaults from an empty file, the round trip, keys of other
// versions, the read rules and the password kept out of the file.
#include "shell/Ustawienia.h"
#include "estimate/KosztWlasne.h"
#include "ui/edit/kalk.h"

#include "core/OstatnieKatalogi.h"
#include "core/ProgramState.h"
#include "core/ext_EMail.h"

#include <gtest/gtest.h>

#include <map>

namespace lurax {
namespace {

// Runs the settings reader and writer over INI text held in memory, with the outside services
// replaced by fakes. The settings are global variables shared by all tests, so the fixture puts
// them back to defaults before and after each one. A test feeds text through WczytajUstawienia,
// which fills the globals, and ZapiszUstawienia, which puts them back into the same TMyIniFile,
// then compares both the globals and the resulting text. The fakes fix the day and the version, so
// the written text is predictable, while the error count and the secret store are members a test
// can change or inspect between calls.
class UstawieniaTest : public ::testing::Test {
protected:
    // Three of the lambdas below, and UsunSekret too, capture this, so they are valid only while
    // the fixture object lives; TearDown has to remove them.
    void SetUp() override {
        UstawieniaDomyslne();
        auto& u = UstawieniaUslugi();
        u.Dzisiaj = [] { return 46000; };
        u.WersjaProgramu = [] { return std::string("26.12.cNET"); };
        u.BledyTegoUruchomienia = [this] { return bledy; };
        // An absent secret comes back as nullopt, which keeps it distinct from a stored empty
        // string.
        u.CzytajSekret = [this](const std::string& k) -> std::optional<std::string> {
            const auto it = sejf.find(k);
            return it == sejf.end() ? std::nullopt : std::optional(it->second);
        };
        u.ZapiszSekret = [this](const std::string& k, const std::string& s) {
            sejf[k] = s;
            return true;
        };
        u.UsunSekret = [this](const std::string& k) { return sejf.erase(k) > 0; };
    }
    // The services outlive the fixture, so they are emptied here; otherwise the next user of the
    // settings would call lambdas pointing at a destroyed object.
    void TearDown() override {
        UstawieniaUslugi() = {};
        UstawieniaDomyslne();
    }
    // Reads the text, writes the settings back, returns the file's text.
    std::string Przebieg(const std::string& tekst) {
        // Reading and writing share one ini object on purpose: sections, keys and comments unknown
        // to the settings survive only because they are still in it when the values are written.
        // The globals keep what was read, so callers can check them afterwards.
        TMyIniFile ini;
        ini.LoadFromText(tekst);
        WczytajUstawienia(ini);
        ZapiszUstawienia(ini);
        return ini.SaveToText();
    }

    // Read through the captured this at each call, so a test can raise it between two writes and
    // the next write sees the new count.
    int bledy = 0;
    // Stands in for the secret store; tests look into it directly to see what was saved under
    // kSekretICB.
    std::map<std::string, std::string> sejf;
};

// What one run writes from an empty file: every key with its built-in default.
const char* const kZPustego =
    "[Instalacja]\r\nSymbKos1=3\r\nSymbKos2=2\r\n\r\n"
    "[ParametrySystemu]\r\nSlownikWspolny=1\r\nPodpowiedzi=1\r\nAnimacje=1\r\nObrazekMenu=1\r\nDormantBmps=1\r\n"
    "PoprzednieUruchomienie=46000\r\nPoprzedniaWersja=26.12.cNET\r\nErrorCounter=0\r\nLastErrCounter=0\r\n"
    "Wydruki_WspMM=180\r\n\r\n"
    "[UstawieniaKosztorys]\r\nCoIleAutoZapis=10\r\nMaxKopieWermata=10\r\nMaxKopieDysk=3\r\nCoIleNumPozycji=10\r\n"
    "CoIleNumSklad=1\r\nPoziomZaokraglania=5\r\nNowyKosPokazNAZiPC=0\r\nPodsumowaniaPozI=1\r\nModZawartPozycji=0\r\n"
    "SzybkieDopisPoz=0\r\nKopiujCalySymbol=0\r\nDomyslneBezZaokr=1\r\nZerowaIloscPoz=0\r\nSprawdzNazwKos=1\r\n"
    "WydrukiBezEdycji=0\r\nKostreeDaty=0\r\nSzablonyPodglad=1\r\nKosztSzukPelne=0\r\nZapisCenWlasnych=0\r\n"
    "ImportATH_zostawNazwyPoz=0\r\n\r\n"
    "[UstawieniaCenniki]\r\nPozCenMA1=?\r\nPozCenMA2=?\r\nPozCenMA3=?\r\nPozCenSP1=?\r\nPozCenSP2=?\r\nPozCenSP3=?\r\n"
    "PozCenSJ=\r\nPozCenRO=?\r\nPozCenNA=?\r\nPozCenCR2=\r\nPozCenCR2s=\r\nMaterNoweNazwy=0\r\nNormyPokazCeny=1\r\n"
    "NorScNoweNazwy=1\r\nUkryjZeroweCeny=1\r\nDodKolumnyMA=\r\nicbLocal=0\r\nicbFile=\r\nicbAddr=https://"
    "icb.example\r\nicbUser=\r\n"
    "icbPass=\r\n\r\n"
    "[UstawieniaDrukarki]\r\nNazDr=\r\nTryb=1\r\nOdwr=1\r\nOdwr2=0\r\n2str=0\r\nNoAbort=0\r\nNoEMF=0\r\nKolor=0\r\n"
    "Kopie=1\r\n\r\n"
    "[UstawieniaOgolne]\r\nJestLuraxDOS=0\r\nKatalogLurDOS=\r\nKonwerterDOS=\r\nKatalogKALold=\r\n"
    "KatAktual=\r\nKatDokopCenyKw=\r\nKatDokopPozCen=\r\nKatDokopKoszt=\r\nKatWykopKoszt=\r\n"
    "KatImportATH=\r\nKatExportATH=\r\nKatExportXLS=\r\nKatZapisWydr=\r\nKatOtwWydr=\r\nKatZapisPDF=\r\n"
    "KatExcelWydr=\r\nKatKolory=\r\nKatStyle=\r\nKatTeksty=\r\nKatObrazki=\r\nPlikDBEdit=\r\nFiltrowanieKart=0\r\n"
    "KalkMnoz=1\r\n"
    "KalkDziel=1\r\nKalkPlus=0\r\nKalkMinus=0\r\n\r\n"
    "[KoloryKosztorys]\r\nbcGridHdr=$008989F8\r\nfcGridHdr=$00000000\r\nbcWybrany=$00FF4040\r\nfcWybrany=$00FFFFFF\r\n"
    "bcZazn=$00F7F7F7\r\nfcZazn=$000000FF\r\nbcWklejony=$0033FF33\r\nbcNagKoszt=$00AEDFF7\r\nbcGrupy=$00C6ECD6\r\n"
    "bcPozycje=$00DDF2F4\r\nbcPozScal=$00F1E7C0\r\nbcSkladniki=$00B8D7F5\r\nbcSrodki=$00F5FFFF\r\nfcR=$00D50000\r\n"
    "fcM=$00004AD5\r\nfcS=$00008000\r\nfcT=$00000080\r\nwersja=26.12.cNET\r\n\r\n"
    "[PokazInfo]\r\nWysylkaEMail=1\r\nKosF4MatPopr=1\r\nKosF4SprPopr=1\r\nKosF4NorPopr=1\r\ncenSzukajPodpowiedz="
    "1\r\n\r\n"
    // The preview's page settings, missing from the file, take the default print parameters.
    "[WydrPodglad]\r\nMargT=15\r\nMargB=25\r\nMargL=20\r\nMargR=10\r\nLiniiNaStr=84\r\n\r\n";

// The text is compared byte for byte, so the order of sections and keys, the CRLF ends and the
// number formats all count. Adding a setting or changing a default means updating kZPustego as
// well.
TEST_F(UstawieniaTest, EmptyFileGivesDefaultsAndTheWrittenFileReadsBackIdentically) {
    // Variables changed beforehand must come back to their defaults.
    ParametrySystemu.Podpowiedzi = false;
    // The values set here differ from the expected defaults, for example 7 against KalkMnoz=1 and
    // 9 against MaxKopieDysk=3. A reader that skipped missing keys would leave them in place and
    // they would show up in the written text.
    UstawieniaOgolne.KalkMnoz = 7;
    KoloryKosztorys.fcT = 1;
    MaxKopieDysk = 9;
    WspolnySlownik = false;
    DomyslneBezZaokr = false;
    PokazujInfoEMail = false;
    SymbKos1 = 4;
    UstawieniaCenniki.icbPass = "stare";

    const std::string pierwszy = Przebieg("");
    EXPECT_EQ(pierwszy, kZPustego);
    // The second pass can match exactly because bledy stays 0 and adds nothing to ErrorCounter.
    EXPECT_EQ(Przebieg(pierwszy), pierwszy);

    // Every key the schema writes is in the file, and nothing it only reads is missing.
    TMyIniFile ini;
    ini.LoadFromText(pierwszy);
    for (const TOpisKlucza& k : SchematUstawien()) {
        std::string v;
        // The equality works both ways: a key marked Zapisywany must be found, and a key without
        // that mark must be absent from the written file.
        EXPECT_EQ(IniFindValue(ini.Section(k.Sekcja), k.Klucz, v), k.Zapisywany) << k.Sekcja << "/" << k.Klucz;
    }
}

TEST_F(UstawieniaTest, ChangedValuesRoundTripAndForeignKeysStay) {
    // Mixes an unknown section, an unknown key, a comment line and an older key name with known
    // settings, so one pass shows what is kept, converted or dropped.
    const std::string obcy =
        "[Obca]\r\nX=1\r\n\r\n"
        "[ParametrySystemu]\r\n; "
        "komentarz\r\nNowyKlucz=7\r\nWydrukiWspMM=150\r\nPodpowiedzi=0\r\nErrorCounter=4\r\n\r\n"
        "[UstawieniaOgolne]\r\nKalkMnoz=2,5\r\nKatExportXLS=/dom/xls/\r\nKatOtwWydr=/dom/wydruki/\r\n\r\n"
        "[KoloryKosztorys]\r\nwersja=09.03.1NET\r\nfcR=255\r\n\r\n"
        "[UstawieniaDrukarki]\r\n2str=1\r\nKopie=3\r\n\r\n"
        "[Aktualizacja]\r\nBYLA_AKTUALIZACJA=1\r\n\r\n";
    const std::string tekst = Przebieg(obcy);
    EXPECT_FALSE(ParametrySystemu.Podpowiedzi);
    // The file uses a decimal comma. 2.5 is exact in binary, so comparing it as long double here
    // and as float below needs no tolerance.
    EXPECT_EQ(UstawieniaOgolne.KalkMnoz, 2.5L);
    EXPECT_EQ(PamiecKalk().Mnoz, 2.5f);  // the operand window starts with the saved operand
    EXPECT_EQ(UstawieniaOgolne.KatExportXLS, "/dom/xls/");
    EXPECT_EQ(OstatnieKatalogi().OtwarcieWydrukow, "/dom/wydruki/");  // where a printout was last opened from
    EXPECT_EQ(KoloryKosztorys.fcR, 255);
    EXPECT_TRUE(UstawieniaDrukarki.DwieStrony);
    EXPECT_EQ(UstawieniaDrukarki.Kopie, 3);

    TMyIniFile ini;
    ini.LoadFromText(tekst);
    // Unknown sections keep their place as well as their content: the first one stays first
    // although known sections are added.
    EXPECT_EQ(ini.SectionName(0), "Obca");
    EXPECT_EQ(IniReadStr(ini.Section("Obca"), "X", ""), "1");
    const TMyIniSection& ps = ini.Section("ParametrySystemu");
    EXPECT_EQ(ps[0], "; komentarz");
    EXPECT_EQ(IniReadStr(ps, "NowyKlucz", ""), "7");
    std::string v;
    EXPECT_FALSE(IniFindValue(ps, "WydrukiWspMM", v));  // the older key goes
    EXPECT_EQ(IniReadStr(ini.Section("UstawieniaOgolne"), "KalkMnoz", ""), "2,5");
    // Colours are accepted in decimal but written as eight hex digits after a dollar sign, so 255
    // comes back as $000000FF.
    EXPECT_EQ(IniReadStr(ini.Section("KoloryKosztorys"), "fcR", ""), "$000000FF");
    EXPECT_EQ(IniReadStr(ini.Section("KoloryKosztorys"), "wersja", ""), "09.03.1NET");  // kept when present
    EXPECT_EQ(IniReadStr(ini.Section("Aktualizacja"), "BYLA_AKTUALIZACJA", ""), "1");
    // One pass brings the text to its final form; a second must change nothing, ErrorCounter=4
    // included, as this run has no errors.
    EXPECT_EQ(Przebieg(tekst), tekst);
}

TEST_F(UstawieniaTest, ReadRules) {
    struct Przypadek {
        const char* plik;
        // Text that is not a recognised true value reads as false and does not fall back to the
        // default: "yes" gives false although the default is 1.
        bool podpowiedzi;
        // The file's 5 survives only with version 03.11.s; with 03.10.x or no version the result
        // is 1.
        int sklad;
        // Numbers may be hexadecimal after a dollar sign, so $10 gives 16, while abc falls back to
        // 10.
        int maxKopie;
    } przypadki[] = {
        // Components numbered by one for files of versions before 03.11.r (and without one).
        {"[ParametrySystemu]\nPoprzedniaWersja=03.10.x\n[UstawieniaKosztorys]\nCoIleNumSklad=5\n", true, 1, 10},
        {"[ParametrySystemu]\nPoprzedniaWersja=03.11.s\n[UstawieniaKosztorys]\nCoIleNumSklad=5\n", true, 5, 10},
        {"[UstawieniaKosztorys]\nCoIleNumSklad=5\n", true, 1, 10},
        // Booleans are "1" or "on" in any case; unreadable numbers take the default.
        {"[ParametrySystemu]\nPodpowiedzi=On\n[UstawieniaKosztorys]\nMaxKopieWermata=abc\n", true, 1, 10},
        {"[ParametrySystemu]\nPodpowiedzi=yes\n[UstawieniaKosztorys]\nMaxKopieWermata=$10\n", false, 1, 16},
    };
    for (const Przypadek& p : przypadki) {
        // Resets the globals so that no row can pass on values left by the row before it.
        UstawieniaDomyslne();
        TMyIniFile ini;
        ini.LoadFromText(p.plik);
        WczytajUstawienia(ini);
        EXPECT_EQ(ParametrySystemu.Podpowiedzi, p.podpowiedzi) << p.plik;
        EXPECT_EQ(UstawieniaKosztorys.CoIleNumSklad, p.sklad) << p.plik;
        EXPECT_EQ(MaxKopieWermata, p.maxKopie) << p.plik;
    }

    // The stored rounding level is written but never read back.
    TMyIniFile ini;
    ini.LoadFromText("[UstawieniaKosztorys]\nPoziomZaokraglania=3\n[Instalacja]\nSymbKos1=2\nSymbKos2=3\n");
    // Three different levels tell the sources apart: 3 in the file, 1 in memory, 5 as the default.
    // Reading must end at 5, so it discards both of the others.
    SetPoziomZaokraglania(1);
    WczytajUstawienia(ini);
    EXPECT_EQ(PoziomZaokraglania, 5);
    // The file swaps the defaults 3 and 2, which shows that both values were really read.
    EXPECT_EQ(SymbKos1, 2);
    EXPECT_EQ(SymbKos2, 3);
    SetPoziomZaokraglania(2);
    ZapiszUstawienia(ini);
    // The write takes the level currently in force, 2, and replaces the 3 that was still in the
    // ini object.
    EXPECT_EQ(IniReadStr(ini.Section("UstawieniaKosztorys"), "PoziomZaokraglania", ""), "2");
}

TEST_F(UstawieniaTest, ErrorsOfTheRunAreCountedOnceHoweverOftenTheSettingsAreWritten) {
    TMyIniFile ini;
    ini.LoadFromText("[ParametrySystemu]\nErrorCounter=10\n");
    WczytajUstawienia(ini);
    // The count given by the service is the total for the run, not an increment. From 10, the
    // first write gives 12, the second 10 + 3 = 13, not 15, and the third leaves 13.
    bledy = 2;
    ZapiszUstawienia(ini);
    bledy = 3;
    ZapiszUstawienia(ini);  // e.g. the rounding dialog, then the exit
    ZapiszUstawienia(ini);
    const TMyIniSection& ps = ini.Section("ParametrySystemu");
    EXPECT_EQ(IniReadInt(ps, "ErrorCounter", 0), 13);
    // LastErrCounter holds this run's errors alone, while ErrorCounter accumulates over runs.
    EXPECT_EQ(IniReadInt(ps, "LastErrCounter", 0), 3);
    EXPECT_EQ(ParametrySystemu.ErrorCounter, 13);
}

TEST_F(UstawieniaTest, ThePriceServicePasswordNeverEntersTheFile) {
    // An older file's password moves to the secret store and leaves the file.
    std::string tekst = Przebieg("[UstawieniaCenniki]\nicbUser=jan\nicbPass=tajne\n");
    EXPECT_EQ(UstawieniaCenniki.icbPass, "tajne");
    EXPECT_EQ(sejf[kSekretICB], "tajne");
    // Searches the whole text, so the password may not turn up under another key either.
    EXPECT_EQ(tekst.find("tajne"), std::string::npos);

    // The next run takes it from the store; a changed password replaces it there.
    UstawieniaDomyslne();
    TMyIniFile ini;
    ini.LoadFromText(tekst);
    WczytajUstawienia(ini);
    // The file no longer holds the password and the globals were reset, so this value has to come
    // from sejf.
    EXPECT_EQ(UstawieniaCenniki.icbPass, "tajne");
    UstawieniaCenniki.icbPass = "nowe";
    // Writing the settings is also what updates the store; assigning icbPass alone does not reach
    // it.
    ZapiszUstawienia(ini);
    EXPECT_EQ(sejf[kSekretICB], "nowe");
    EXPECT_EQ(ini.SaveToText().find("nowe"), std::string::npos);

    // Without a store the password lives for the session only.
    UstawieniaUslugi().CzytajSekret = nullptr;
    UstawieniaUslugi().ZapiszSekret = nullptr;
    UstawieniaUslugi().UsunSekret = nullptr;
    UstawieniaDomyslne();
    tekst = Przebieg("[UstawieniaCenniki]\nicbPass=tajne\n");
    EXPECT_EQ(UstawieniaCenniki.icbPass, "tajne");
    EXPECT_EQ(tekst.find("tajne"), std::string::npos);
}

TEST_F(UstawieniaTest, OwnPricesAreNeverSavedWhateverTheFileHeld) {
    // Starts from the opposite answer, and the file holds 1, so both the variable and the key must
    // be overridden for the checks below to pass.
    TKosztWlasne::StanPytania = TKosztWlasne::kTak;
    const std::string zapisany = Przebieg("[UstawieniaKosztorys]\r\nZapisCenWlasnych=1\r\n");
    EXPECT_NE(zapisany.find("ZapisCenWlasnych=0\r\n"), std::string::npos);
    EXPECT_EQ(TKosztWlasne::StanPytania, TKosztWlasne::kNigdy);
}

}  // namespace
}  // namespace lurax
