// The resource prices window's choices made elsewhere, driven by keys on the reference
// service's sample catalogue: W replacing a resource by the record a catalogue picker hands
// back, F9 walking both sources through the level choosers, and another estimate taken from
// the estimate list as a comparison source. The pickers are stand-ins registered with the
// window factory that keep the request, so the test answers them as the user would.
#include "OknoCenFixture.h"

#include "support/FakeWermatStore.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"
#include "support/ExpectKw.h"

#include "catalogs/zb.h"
#include "catalogs/zbWlasne.h"
#include "catalogs/zbioryCen.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Thread.h"
#include "testhost/TestHost.h"
#include "ui/WindowFactory.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/WybPozCen.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace lurax {
namespace {

// A catalogue window of the kit standing in for the materials window: the test corrects or
// chooses in it as the user would.
class TKatalogZastepczy : public TOknoKatalogu {
public:
    using TOknoKatalogu::Zmiana;
    ~TKatalogZastepczy() override { ZakonczWybor(); }
};

class OknoCenWybor : public test::OknoCenFixture {
protected:
    const char* SymbolKosztorysu() const override { return "CEN00004"; }
    void Wypelnij(TWermat2& k) override { Wypelnij(k, 0.5, 100); }
    void TearDown() override {
        for (const char* k : {"TCenMater", "TCenSprzet", "TKosztWykaz"}) WindowFactory().Wyrejestruj(k);
        test::OknoCenFixture::TearDown();
    }
    // One item with cement (1510101: 0,55 in MA241R) and a mixer (11101: 180 in SP241R) at
    // the given prices, on the offer side's levels.
    static void Wypelnij(TWermat2& k, Extended cenaM, Extended cenaS) {
        test::PozycjaZeSrodkami(k,
                                {{kTypMaterial, "1510101", "033", cenaM, 100}, {kTypSprzet, "11101", "148", cenaS, 1}});
        test::PoziomyUslugi(k);
    }
    // A picker class whose windows only keep the request.
    void Wybierak(const char* klasa) {
        TKlasaOkna k;
        k.Utworz = [this, klasa](const TZadanieOkna& z) -> TLurForm* {
            zadania.emplace_back(klasa, z);
            return nullptr;
        };
        k.JestKlasy = [](TLurForm*) { return false; };
        WindowFactory().Zarejestruj(klasa, k);
    }
    // The materials window as a stand-in of the kit, kept in `katalog` with its request.
    void KatalogZastepczy() {
        TKlasaOkna k;
        k.Utworz = [this](const TZadanieOkna& z) -> TLurForm* {
            zadania.emplace_back("TCenMater", z);
            auto* f = TLurForm::Create<TKatalogZastepczy>(z.Zrodlo);
            f->TrybWyboru = z.Tryb == "Wybor";
            f->SymbolWybrany = z.Symbol;
            f->show();
            katalog = f;
            return f;
        };
        k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKatalogZastepczy*>(f) != nullptr; };
        WindowFactory().Zarejestruj("TCenMater", k);
    }
    void ZamknijKatalog() {
        katalog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Czekaj();
    }
    QPointer<TKatalogZastepczy> katalog;
    static void Klawisz(QWidget* w, int key) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key(key));
        Czekaj();
    }

    // The answers to the level choosers in the order they open: the kind expected ('M' or
    // 'S') and the line to pick by its first characters (empty: cancel). Each answer runs
    // once its drop-down is up; what is left over when the keys end is a missing chooser.
    struct TOdpowiedz {
        char rodzaj;
        std::string linia;
    };
    void Odpowiadaj(std::vector<TOdpowiedz> odpowiedzi) {
        kolejka = std::move(odpowiedzi);
        auto* t = new QTimer(okno.data());
        t->setInterval(5);
        QObject::connect(t, &QTimer::timeout, t, [this] {
            TWybPozCen* w = okno->wybCenyM->Popup()   ? okno->wybCenyM
                            : okno->wybCenyS->Popup() ? okno->wybCenyS
                                                      : nullptr;
            if (!w || w->Popup()->Closed() || w->Popup() == ostatni.data() || kolejka.empty()) return;
            ostatni = w->Popup();
            const TOdpowiedz o = kolejka.front();
            kolejka.erase(kolejka.begin());
            widziane.push_back({w == okno->wybCenyM ? 'M' : 'S', w->Items.empty() ? std::string() : w->Items[0]});
            EXPECT_EQ(o.rodzaj, widziane.back().rodzaj);
            if (o.linia.empty()) return QTest::keyClick(w->Popup(), Qt::Key_Escape);
            int i = 0;
            while (i < static_cast<int>(w->Items.size()) && w->Items[i].rfind(o.linia, 0) != 0) ++i;
            ASSERT_LT(i, static_cast<int>(w->Items.size())) << o.linia;
            QTest::keyClick(w->Popup(), Qt::Key_Home);
            for (int n = 0; n < i; ++n) QTest::keyClick(w->Popup(), Qt::Key_Down);
            QTest::keyClick(w->Popup(), Qt::Key_Return);
        });
        t->start();
    }

    // Where another estimate is read whole from.
    TMagazynWPamieci magazyn;
    TZakresMagazynu zakres{magazyn};
    std::vector<std::pair<std::string, TZadanieOkna>> zadania;
    std::vector<TOdpowiedz> kolejka, widziane;
    QPointer<QWidget> ostatni;
};

TEST_F(OknoCenWybor, WReplacesTheResourceByTheChosenCatalogueRecord) {
    Wybierak("TCenMater");
    TKosztCeny* f = Otworz();
    // No equipment catalogue window: the mixer cannot be replaced, by key or button.
    f->grid->SetRow(Wiersz("11101"));
    Czekaj();
    EXPECT_FALSE(f->bWymien->isEnabled());
    Klawisz(f->grid, Qt::Key_F4);
    EXPECT_TRUE(zadania.empty());

    f->grid->SetRow(Wiersz("1510101"));
    Czekaj();
    ASSERT_TRUE(f->bWymien->isEnabled());
    TSrodek* cement = f->Wiersze().Wiersze[Wiersz("1510101")].Cena->Srodek();
    Klawisz(f->grid, Qt::Key_W);
    ASSERT_EQ(zadania.size(), 1u);
    EXPECT_EQ(zadania[0].first, "TCenMater");
    EXPECT_EQ(zadania[0].second.Tryb, "Wybor");
    EXPECT_EQ(zadania[0].second.Symbol, "1510101 ");
    EXPECT_FALSE(f->Zmieniono());

    // A symbol the catalogue lacks changes nothing and says so.
    zadania[0].second.PoWyborze({"9999999"});
    Czekaj();
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_EQ(cement->Symbol(), "1510101 ");
    EXPECT_FALSE(f->Zmieniono());

    // The chosen record gives symbol, unit and the price of the first list (85,00 in MA241R):
    // 200 units of it make the materials 17 000,00 instead of 100,00.
    bledy.clear();
    zadania[0].second.PoWyborze({"1520101"});
    Czekaj();
    EXPECT_TRUE(bledy.empty()) << bledy.front();
    EXPECT_EQ(cement->Symbol(), "1520101 ");
    EXPECT_EQ(cement->SJM(), "060");
    ASSERT_GE(Wiersz("1520101"), 0);
    EXPECT_KW(f->Wiersze().Wiersze[Wiersz("1520101")].Cena->Cena(), 85);
    EXPECT_TRUE(f->Zmieniono());
    mgr.getWermat().Przelicz();
    EXPECT_KW(mgr.getWermat().Wartosci().WartosciPozZwykle().Material, 17000);
}

TEST_F(OknoCenWybor, ThePickerCorrectsTheCatalogueAndClosingAfterAChangeReplaces) {
    KatalogZastepczy();
    TKosztCeny* f = Otworz();
    TSrodek* cement = f->Wiersze().Wiersze[Wiersz("1510101")].Cena->Srodek();
    // Opened in the correction mode on the resource, as the prices window's sub-window.
    auto otworz = [&](const char* symbol) {
        f->grid->SetRow(Wiersz(symbol));
        Czekaj();
        Klawisz(f->grid, Qt::Key_W);
        ASSERT_TRUE(katalog);
        EXPECT_TRUE(katalog->TrybWyboru);
        EXPECT_EQ(katalog->SymbolWybrany, std::string(symbol) + " ");
        EXPECT_EQ(katalog->Owner(), f);
    };

    // Browsed and closed without a change: the resource stays.
    otworz("1510101");
    ZamknijKatalog();
    EXPECT_EQ(cement->Symbol(), "1510101 ");
    EXPECT_FALSE(f->Zmieniono());

    // A record corrected in the picker, which then closes: the resource takes that record
    // (1520101: unit 060, 85,00 in MA241R).
    otworz("1510101");
    katalog->Zmiana("1520101");
    ZamknijKatalog();
    EXPECT_TRUE(bledy.empty()) << bledy.front();
    EXPECT_EQ(cement->Symbol(), "1520101 ");
    EXPECT_EQ(cement->SJM(), "060");
    ASSERT_GE(Wiersz("1520101"), 0);
    EXPECT_KW(f->Wiersze().Wiersze[Wiersz("1520101")].Cena->Cena(), 85);
    EXPECT_TRUE(f->Zmieniono());

    // A choice made after a correction decides, and is taken once.
    otworz("1520101");
    katalog->Zmiana("1520101");
    katalog->Wybierz("1510101");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Czekaj();
    EXPECT_EQ(cement->Symbol(), "1510101 ");
    EXPECT_KW(f->Wiersze().Wiersze[Wiersz("1510101")].Cena->Cena(), 0.55);
    EXPECT_TRUE(bledy.empty()) << bledy.front();
}

TEST_F(OknoCenWybor, F9ChoosesSourceOneThenSourceTwoFromTheLevelLists) {
    for (int k = kPozRO; k <= kPozSJ; ++k) ListaPozCen(k).Wczytaj(nullptr);
    TKosztCeny* f = Otworz();
    ASSERT_EQ(Naglowek(3), "MA 241R|SP  241R");
    ASSERT_EQ(Naglowek(4), "MA 0000|SP  0000");

    // Source 1 takes MA0000 and keeps its equipment list (chooser cancelled); source 2 follows.
    Odpowiadaj({{'M', "MA0000"}, {'S', ""}, {'M', "MA241R"}, {'S', "SP241R"}});
    Klawisz(f->grid, Qt::Key_F9);
    Czekaj();
    EXPECT_TRUE(kolejka.empty());
    EXPECT_EQ(Naglowek(3), "MA 0000|SP  241R");
    EXPECT_EQ(Naglowek(4), "MA 241R|SP  241R");
    // Without an estimate list the choosers offer the side's levels only.
    for (const TOdpowiedz& w : widziane) EXPECT_EQ(w.linia.substr(0, 2), w.rodzaj == 'M' ? "MA" : "SP");
    EXPECT_KW(f->Wiersze().Wiersze[Wiersz("1510101")].Cena->Srodek()->CenaPorownawcza(2), 0.55);
    EXPECT_FALSE(f->bWybPoz->isDown());

    // Cancelling the first chooser ends F9 without any change.
    widziane.clear();
    Odpowiadaj({{'M', ""}});
    Klawisz(f->grid, Qt::Key_F9);
    Czekaj();
    EXPECT_EQ(widziane.size(), 1u);
    EXPECT_EQ(Naglowek(3), "MA 0000|SP  241R");
    EXPECT_FALSE(f->bWybPoz->isDown());
    EXPECT_TRUE(bledy.empty()) << bledy.front();
}

TEST_F(OknoCenWybor, AnotherEstimateFromTheListBecomesTheSourceAndF9GoesOnToSourceTwo) {
    {
        TWermat2 inny("CEN00009");
        Wypelnij(inny, 0.7, 150);
        inny.Zapisz("CEN00009");
    }
    for (int k = kPozRO; k <= kPozSJ; ++k) ListaPozCen(k).Wczytaj(nullptr);
    Wybierak("TKosztWykaz");
    TKosztCeny* f = Otworz();
    const std::string inny = "Ceny z innego kosztorysu (dla M i S)"_cp;

    // Picking the extra line opens the estimate list instead of the equipment chooser.
    Odpowiadaj({{'M', inny}});
    Klawisz(f->grid, Qt::Key_F9);
    Czekaj();
    EXPECT_TRUE(kolejka.empty());
    ASSERT_EQ(widziane.size(), 1u);
    EXPECT_EQ(widziane[0].linia, inny);
    ASSERT_EQ(zadania.size(), 1u);
    EXPECT_EQ(zadania[0].first, "TKosztWykaz");
    EXPECT_EQ(zadania[0].second.Tryb, "Wybor");
    EXPECT_EQ(Naglowek(3), "MA 241R|SP  241R");

    // The estimate chosen in the list compares both kinds; then source 2's choosers open.
    widziane.clear();
    Odpowiadaj({{'M', ""}});
    zadania[0].second.PoWyborze({"CEN00009"});
    Czekaj();
    EXPECT_TRUE(bledy.empty()) << bledy.front();
    EXPECT_EQ(Naglowek(3), "Kosztorys|" + TWermat2("CEN00009").getSymbol());
    TSrodek* cement = f->Wiersze().Wiersze[Wiersz("1510101")].Cena->Srodek();
    TSrodek* mixer = f->Wiersze().Wiersze[Wiersz("11101")].Cena->Srodek();
    EXPECT_KW(cement->CenaPorownawcza(1), 0.7);
    EXPECT_KW(mixer->CenaPorownawcza(1), 150);
    EXPECT_EQ(widziane.size(), 1u);
    EXPECT_EQ(Naglowek(4), "MA 0000|SP  0000");

    // Choosing the same estimate again changes nothing.
    f->PoWyborzeKosztorysu(1, "CEN00009");
    EXPECT_TRUE(bledy.empty());

    // F9 again over the estimate source: it has no lists, so the choosers start from the
    // level's and a list not chosen anew (equipment, cancelled) falls back to the level's.
    widziane.clear();
    Odpowiadaj({{'M', "MA0000"}, {'S', ""}, {'M', ""}});
    Klawisz(f->grid, Qt::Key_F9);
    Czekaj();
    EXPECT_TRUE(kolejka.empty());
    EXPECT_TRUE(bledy.empty()) << bledy.front();
    EXPECT_EQ(Naglowek(3), "MA 0000|SP  241R");
    EXPECT_KW(mixer->CenaPorownawcza(1), 180);
    EXPECT_EQ(Naglowek(4), "MA 0000|SP  0000");
    EXPECT_FALSE(f->bWybPoz->isDown());
    f->PoWyborzeKosztorysu(1, "CEN00009");
    ASSERT_EQ(Naglowek(3), "Kosztorys|" + TWermat2("CEN00009").getSymbol());
    // An estimate the store lacks leaves the source empty and goes to the error handler.
    f->PoWyborzeKosztorysu(1, "CEN00077");
    EXPECT_EQ(bledy.size(), 1u);
    EXPECT_NE(Naglowek(3).rfind("Kosztorys|", 0), 0u);
    EXPECT_FALSE(f->Zmieniono());
}

}  // namespace
}  // namespace lurax
