// Around opening an estimate: the price-level check, the messages of a failed opening, and
// estimate files from another folder copied into the store (against the reference service).
#include "estimate/KosztorysOtwieranie.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/MyIniFiles.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/WermatMgr.h"
#include "engine/net/WermatMgr_Net.h"
#include "net/net.h"
#include "net/net_Errors.h"
#include "net/net_Session.h"
#include "net/net_Store.h"
#include "support/NetTestSupport.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>

namespace lurax {
namespace {

// ---------------------------------------------------------------- price levels

class PoziomyCenKosztorysu : public ::testing::Test {
protected:
    void SetUp() override {
        TMyIniFile ini;
        DomyslnePoziomyCenT().WczytajDomyslne(ini);
        DomyslnePoziomyCenT().setSymbol(1, "");  // no block: the defaults count as set
        DomyslnePoziomyCenT().setSymbol(15, "CR001S");
        c.OtworzCenniki = [this] {
            ++otwarcia;
            if (cennikiPadaja) throw EWermatError("brak cennika");
        };
    }
    void TearDown() override {
        TMyIniFile ini;
        DomyslnePoziomyCenT().WczytajDomyslne(ini);
    }
    static void Ustal(TPoziomyCen& p) {
        p.setStan(TPoziomyCen::kUstalone, true);
        p.setStan(TPoziomyCen::kBylyUstalone, true);
    }
    TWermat2 k{"POZ00001"};
    TKontekstPoziomow c;
    int otwarcia = 0;
    bool cennikiPadaja = false;
};

TEST_F(PoziomyCenKosztorysu, SetLevelsPassAndOpenTheirPriceListsAfterFillingWhatIsMissing) {
    Ustal(k.PoziomyCenT());
    k.PoziomyCenT().setSymbol(13, "MA????");
    c.SymbolMA3 = [] { return std::string("MA0003"); };
    EXPECT_TRUE(SprawdzPoziomy(k, c));
    EXPECT_EQ(otwarcia, 1);
    EXPECT_EQ(k.PoziomyCenT().getSymbol(15), "CR001S");
    EXPECT_EQ(k.PoziomyCenT().getSymbol(13), "MA0003");
    EXPECT_FALSE(k.TrybPrzegladania());
}

TEST_F(PoziomyCenKosztorysu, UnsetLevelsFlagTwoAndUnopenableListsFail) {
    EXPECT_FALSE(SprawdzPoziomy(k, c));  // never set
    Ustal(k.PoziomyCenT());
    k.setFlagi(TWermat2::kFlagaPokazPC, true);
    EXPECT_FALSE(SprawdzPoziomy(k, c));  // the estimate asks to be shown its levels
    k.setFlagi(TWermat2::kFlagaPokazPC, false);
    cennikiPadaja = true;
    EXPECT_FALSE(SprawdzPoziomy(k, c));
    EXPECT_EQ(otwarcia, 1);
    // A bill of quantities and a read-only estimate need no prices.
    k.setTrybPrzedmiar(true);
    EXPECT_TRUE(SprawdzPoziomy(k, c));
}

TEST_F(PoziomyCenKosztorysu, ASearchHitWithoutLevelsOpensReadOnly) {
    c.ZnalezionyCzeka = true;
    EXPECT_TRUE(SprawdzPoziomy(k, c));
    EXPECT_TRUE(k.TrybPrzegladania());
    EXPECT_EQ(otwarcia, 0);
}

TEST_F(PoziomyCenKosztorysu, ANewEstimateTakesTheUsersDefaultsUnlessNamesAndLevelsAreShownFirst) {
    c.Nowy = true;
    EXPECT_TRUE(SprawdzPoziomy(k, c));
    EXPECT_TRUE(k.PoziomyCenT().getStan(TPoziomyCen::kBylyUstalone));
    EXPECT_EQ(k.PoziomyCenT().getSymbol(15), "CR001S");
    EXPECT_TRUE(k.fZmieniony);  // to be saved: the store holds it without levels
    TWermat2 drugi("POZ00002");
    c.NowyKosPokazNAZiPC = true;
    EXPECT_FALSE(SprawdzPoziomy(drugi, c));
    // A block symbol in the defaults leaves the levels to be completed by the user.
    DomyslnePoziomyCenT().setSymbol(1, "01");
    c.NowyKosPokazNAZiPC = false;
    TWermat2 trzeci("POZ00003");
    EXPECT_FALSE(SprawdzPoziomy(trzeci, c));
    EXPECT_FALSE(trzeci.PoziomyCenT().getStan(TPoziomyCen::kBylyUstalone));
}

// A new estimate imported from an ATH file keeps the file's rates; the user's defaults bring
// the price lists only.
TEST_F(PoziomyCenKosztorysu, ANewEstimateFromAnAthFileKeepsTheFilesRates) {
    TPoziomyCen& d = DomyslnePoziomyCenT();
    d.setStawka(TPoziomyCen::kStawkaVAT, 0);
    d.NarzutyKo().UstawStawki(kOdR | kOdS, 0.65f);
    d.NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0.12f);
    TPoziomyCen& p = k.PoziomyCenT();
    k.setFlagi(TWermat2::kFlagaATH, true);
    p.setStan(TPoziomyCen::kBylyUstalone, true);
    p.setStawka(TPoziomyCen::kStawkaR, 25.5L);
    p.setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    p.NarzutyKo().UstawStawki(kOdR | kOdS, 0.7f);
    p.NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0.1f);
    p.KwotaKosztow = 615;
    c.Nowy = true;
    EXPECT_TRUE(SprawdzPoziomy(k, c));
    EXPECT_FLOAT_EQ(p.NarzutyKo().getStawka(), 0.7f);
    EXPECT_FLOAT_EQ(p.NarzutyZysk().getStawka(), 0.1f);
    EXPECT_NEAR(static_cast<double>(p.getStawka(TPoziomyCen::kStawkaVAT)), 0.23, 1e-6);
    EXPECT_NEAR(static_cast<double>(p.getStawka(TPoziomyCen::kStawkaR)), 25.5, 1e-9);
    EXPECT_EQ(p.KwotaKosztow, 615);
    EXPECT_EQ(p.getSymbol(15), "CR001S");
}

// The file's levels stay set (its prices are not those of levels never set, which take every
// price from the lists unasked), also when a block of the defaults leaves them to be
// completed in the levels window; a new estimate of this program's own has no such levels.
TEST_F(PoziomyCenKosztorysu, AnAthEstimatesLevelsStaySetWhileTheDefaultsBlockWaits) {
    DomyslnePoziomyCenT().setSymbol(1, "01");
    const struct {
        bool ath;
        bool bylyUstalone;
    } przypadki[] = {{true, true}, {false, false}};
    for (const auto& c0 : przypadki) {
        SCOPED_TRACE(c0.ath ? "ATH" : "own");
        TWermat2 nowy("POZ00004");
        TPoziomyCen& p = nowy.PoziomyCenT();
        nowy.setFlagi(TWermat2::kFlagaATH, c0.ath);
        p.setStan(TPoziomyCen::kBylyUstalone, c0.ath);
        p.setStawka(TPoziomyCen::kStawkaR, 28);
        c.Nowy = true;
        EXPECT_FALSE(SprawdzPoziomy(nowy, c));
        EXPECT_FALSE(p.getStan(TPoziomyCen::kUstalone));
        EXPECT_EQ(p.getStan(TPoziomyCen::kBylyUstalone), c0.bylyUstalone);
        EXPECT_EQ(p.getSymbol(1), "01");
    }
}

// ---------------------------------------------------------------- failed opening

TEST(BladOtwarciaKosztorysu, EachErrorKindHasItsBox) {
    auto blad = [](auto e) { return BladOtwarcia(std::make_exception_ptr(e)); };
    TBladOtwarcia b = blad(ENetServError(423, kElFileLocked, "Locked"));
    EXPECT_TRUE(b.Pokaz);
    EXPECT_EQ(b.Tytul, "BŁĄD - Brak dostępu do zbioru !"_cp);
    EXPECT_FALSE(blad(ENetServError(500, "ELURAX_OTHER", "x")).Pokaz);
    EXPECT_EQ(blad(EFOpenError("x")).Tytul, "BŁĄD - Brak dostępu do zbioru !"_cp);
    b = blad(EWermatReadError("Plik jest uszkodzony !"));
    EXPECT_EQ(b.Tytul, "BŁĄD ODCZYTU !"_cp);
    EXPECT_EQ(b.Tekst, "Nie można otworzyć kosztorysu !\rPlik jest uszkodzony !"_cp);
    EXPECT_EQ(blad(EReadError("x")).Tekst, "Nie można otworzyć kosztorysu !\rZbiór jest prawdopodobnie uszkodzony"_cp);
    EXPECT_FALSE(blad(std::runtime_error("x")).Pokaz);
}

// ---------------------------------------------------------------- import

class ImportPliku : public test::NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        ResetProgramState();
        TNetRequest::SetURL(service.Url());
        UruchomKlienta();
        sesja = Loguj();
        ZainstalujWermatMgrNet();
    }
    void TearDown() override {
        UstawWermatStore(nullptr);
        UstawMagazynKosztorysow(nullptr);
        RozpakujLuz = nullptr;
        ZamknijKlienta();
        NetClientTest::TearDown();
        ResetProgramState();
    }
    std::string Loguj() {
        EXPECT_TRUE(Polacz(false));
        Zaloguj(*NetUser(), "Iza", "haslo-Iza", false, true);
        return TNetRequest::GetSession();
    }
    std::string Plik(const std::string& nazwa, const std::string& grupa) {
        TWermat2 k;
        k.Grupy().DodajNowa()->setNazwa(grupa);
        k.ZapiszDoPliku(tmp / nazwa);
        return tmp / nazwa;
    }
    std::string Zip(const std::vector<std::pair<std::string, std::string>>& wpisy) {
        const std::string plik = tmp / "paczka.luz";
        int blad = 0;
        zip_t* z = zip_open(plik.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &blad);
        std::vector<std::string> dane;
        dane.reserve(wpisy.size());
        for (const auto& [nazwa, tresc] : wpisy) {
            dane.push_back(tresc);
            zip_file_add(z, nazwa.c_str(), zip_source_buffer(z, dane.back().data(), dane.back().size(), 0),
                         ZIP_FL_OVERWRITE);
        }
        zip_close(z);
        return plik;
    }
    static std::string Czytaj(const std::string& plik) {
        std::ifstream f(plik, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    static std::string Grupa(const std::string& symbol) {
        TWermat2 k;
        k.WczytajZSieci(symbol, true);
        return k.Grupy().GetCount() ? k.Grupy().Grupa(1)->getNazwa() : std::string();
    }
    test::TServiceProcess service;
    test::TempDir tmp;
    test::ScriptedPrompter prompter;
    std::string sesja;
};

TEST_F(ImportPliku, ALurFileIsConfirmedAndStoredUnderItsSymbol) {
    const std::string plik = Plik("imp00001.lur", "Z pliku");
    prompter.answers = {mrOk};
    EXPECT_EQ(ImportujPlikDoMagazynu(plik, "serwer : Iza"), "IMP00001");
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Otwieranie kosztorysu z innego katalogu...");
    EXPECT_EQ(prompter.boxes[0].text,
              "\vPotwierdź dokopiowanie pliku:\r\""_cp + plik + "\"\fdo katalogu: \"serwer : Iza\"");
    EXPECT_EQ(Grupa("IMP00001"), "Z pliku");
    // Anuluj at the confirmation stores nothing.
    prompter.answers = {mrAnuluj};
    EXPECT_THROW(ImportujPlikDoMagazynu(Plik("imp00002.lur", "x"), "s"), EAbort);
    EXPECT_FALSE(TWermat2::IstniejeWSieci("IMP00002"));
}

TEST_F(ImportPliku, ZippedEstimatesMustHoldOneEstimateNamedByASymbol) {
    const std::string lur = Czytaj(Plik("zip00001.lur", "Z paczki"));
    struct Wiersz {
        std::vector<std::pair<std::string, std::string>> wpisy;
        std::string symbol;  // empty: refused
    };
    const Wiersz tabela[] = {
        {{{"zip00001.lur", lur}}, "ZIP00001"},
        {{{"zip00002.lur", lur}, {"zip00003.lur", lur}}, ""},
        {{{"opis.txt", "tekst"}}, ""},
        {{{"../zip00004.lur", lur}}, "ZIP00004"},  // reduced to its base name
        {{{"zle.lur", lur}}, ""},
    };
    for (const Wiersz& w : tabela) {
        prompter.boxes.clear();
        prompter.answers = {mrOk};
        const std::string plik = Zip(w.wpisy);
        SCOPED_TRACE(w.wpisy.front().first);
        if (w.symbol.empty()) {
            EXPECT_THROW(ImportujPlikDoMagazynu(plik, "s"), EAbort) << w.wpisy.front().first;
            ASSERT_EQ(prompter.boxes.size(), 2u);
            EXPECT_EQ(prompter.boxes[1].caption, "BŁĄD !"_cp);
            EXPECT_EQ(prompter.boxes[1].text.rfind("Nieprawidłowa zawartość pliku .luz\r"_cp, 0), 0u)
                << prompter.boxes[1].text;
        } else {
            EXPECT_EQ(ImportujPlikDoMagazynu(plik, "s"), w.symbol);
            EXPECT_EQ(Grupa(w.symbol), "Z paczki");
        }
    }
}

TEST_F(ImportPliku, AnExistingEstimateIsOverwrittenOnlyAfterTheQuestionAndNotWhileLocked) {
    const std::string plik = Plik("ist00001.lur", "Nowa wersja");
    prompter.answers = {mrOk};
    ImportujPlikDoMagazynu(Plik("ist00001.lur", "Stara wersja"), "s");
    Plik("ist00001.lur", "Nowa wersja");
    // Nie keeps the stored one.
    prompter.answers = {mrOk, mrNie};
    EXPECT_THROW(ImportujPlikDoMagazynu(plik, "s"), EAbort);
    EXPECT_EQ(prompter.boxes.back().text, "Plik: \"IST00001\"\rjuż istnieje! Czy na pewno pokryć ?"_cp);
    EXPECT_EQ(Grupa("IST00001"), "Stara wersja");
    // Held open by another login: the user is told, and Anuluj gives up.
    TWermatMgr trzyma;
    trzyma.Otworz("IST00001");
    Loguj();
    prompter.answers = {mrOk, mrTak, mrAnuluj};
    EXPECT_THROW(ImportujPlikDoMagazynu(plik, "s"), EAbort);
    EXPECT_NE(prompter.boxes.back().text.find("Sprawdź, czy kosztorys ten nie jest wciąż otwarty."_cp),
              std::string::npos);
    EXPECT_EQ(Grupa("IST00001"), "Stara wersja");
    const std::string druga = TNetRequest::GetSession();
    TNetRequest::SetSession(sesja);
    trzyma.ZamknijBezZapisu();
    TNetRequest::SetSession(druga);
    // Tak overwrites.
    prompter.answers = {mrOk, mrTak};
    EXPECT_EQ(ImportujPlikDoMagazynu(plik, "s"), "IST00001");
    EXPECT_EQ(Grupa("IST00001"), "Nowa wersja");
}

// A handed file goes to the store once and the estimate is read from those same bytes
// under the lock taken for the import: nothing is fetched back. Over an existing estimate
// the replaced version becomes a backup.
TEST_F(ImportPliku, AHandedFileIsOpenedFromItsOwnBytesUnderTheImportsLock) {
    for (const bool istnial : {false, true}) {
        SCOPED_TRACE(istnial);
        const std::string plik = Plik("prz00001.lur", istnial ? "Druga" : "Pierwsza");
        const std::string bajty = Czytaj(plik);
        prompter.answers = {mrOk, mrTak};
        std::unique_ptr<IStrumienMagazynu> przyjety;
        ASSERT_EQ(ImportujPlikDoMagazynu(plik, "s", przyjety), "PRZ00001");
        ASSERT_TRUE(przyjety);
        // The last open of the import took the lock without the bytes.
        const std::string otwarcie = service.LastBody("Lur_open");
        EXPECT_NE(otwarcie.find(istnial ? "\r\n\r\nloadHdr\r\n" : "\r\n\r\ncreate\r\n"), std::string::npos) << otwarcie;
        const long long otwarcia = service.Count("Lur_open");
        TWermatMgr m;
        m.OtworzPrzyjety("PRZ00001", std::move(przyjety));
        EXPECT_EQ(service.Count("Lur_open"), otwarcia);
        EXPECT_EQ(m.getWermat().Grupy().Grupa(1)->getNazwa(), istnial ? "Druga" : "Pierwsza");
        // Stored as the file holds it, held for this session only.
        TNetLurMemStream zapisany("PRZ00001");
        zapisany.OpenForRead(true);
        EXPECT_EQ(std::string(zapisany.Memory(), static_cast<std::size_t>(zapisany.Size())), bajty);
        Loguj();
        EXPECT_TRUE(KosztorysZablokowany("PRZ00001"));
        const std::string druga = TNetRequest::GetSession();
        TNetRequest::SetSession(sesja);
        EXPECT_EQ(ListaPlikowPop("PRZ00001")->Count(), istnial ? 1 : 0);
        // Closing without saving goes back to the imported version, not to what was before.
        m.ZamknijBezZapisu();
        EXPECT_EQ(Grupa("PRZ00001"), istnial ? "Druga" : "Pierwsza");
        TNetRequest::SetSession(druga);
        EXPECT_FALSE(KosztorysZablokowany("PRZ00001"));
        TNetRequest::SetSession(sesja);
    }
}

// A failing upload leaves no estimate made for it and no lock; the file is untouched.
TEST_F(ImportPliku, AFailedUploadOfANewEstimateLeavesNothingBehind) {
    const std::string plik = Plik("nie00001.lur", "Plik");
    const std::string bajty = Czytaj(plik);
    service.Fault("Lur_save;status=500;count=1");
    prompter.answers = {mrOk};
    std::unique_ptr<IStrumienMagazynu> przyjety;
    EXPECT_THROW(ImportujPlikDoMagazynu(plik, "s", przyjety), EAbort);
    EXPECT_FALSE(przyjety);
    EXPECT_EQ(prompter.boxes.back().text, "Nie udało sie przekopiować pliku!"_cp);
    EXPECT_FALSE(TWermat2::IstniejeWSieci("NIE00001"));
    EXPECT_EQ(Czytaj(plik), bajty);
}

// The store refuses the file for its size: the user is told so in words (not that the copy
// failed), and nothing is left behind.
TEST_F(ImportPliku, AFileTooLargeForTheStoreIsRefusedInWords) {
    const std::string plik = Plik("duz00001.lur", "Plik");
    service.Fault("Lur_save;status=413;code=ELURAX_TOO_LARGE;params=38482739,33554432;body=x;count=1");
    prompter.answers = {mrOk};
    try {
        ImportujPlikDoMagazynu(plik, "s");
        ADD_FAILURE() << "stored";
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(), "Kosztorys jest za duży do zapisania: 36,7 MB, najwięcej 32,0 MB."_cp);
    }
    for (const auto& b : prompter.boxes) EXPECT_NE(b.text, "Nie udało sie przekopiować pliku!"_cp);
    EXPECT_FALSE(TWermat2::IstniejeWSieci("DUZ00001"));
}

}  // namespace
}  // namespace lurax
