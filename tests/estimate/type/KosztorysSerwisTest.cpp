// The estimate window against the reference service with its sample catalogue, by keys: a
// scaffolding position proposed after a norm that uses scaffolding equipment, its working
// time calculated while it is being added; the counterpart of an exchange position whose
// symbol maps to two norm variants (Shift+F7); and the native copy of the whole estimate
// (Ctrl+F7) under its progress window, tiled beside this one. The time dialog and the norm
// picker are fakes that keep what they were given.
#include "support/OknoKosztorysuFixture.h"

#include "catalogs/zb.h"
#include "core/CpLiteral.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Pliki.h"
#include "estimate/KosztEdytor.h"
#include "estimate/ZadaniaPozycji.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Thread.h"
#include "support/ModalDriver.h"
#include "support/ServiceProcess.h"
#include "support/SerwisLogowanie.h"
#include "ui/WindowFactory.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/okienko.h"
#include "ui/platform/ext_Czekanie_qt.h"
#include "ui/vcl/VclText.h"
#include "core/ext_Tekst.h"
#include "estimate/qt/uKosztorys_Czesci.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <any>
#include <typeinfo>
#include <optional>

namespace lurax {
namespace {

using lurax::testing::MaleKosztorysy;

// Estimates written by the engine land in the window's store, where a new window opens them;
// the wait window is looked at as each one is written.
class MagazynOkna final : public IMagazynKosztorysow {
public:
    explicit MagazynOkna(test::FakeWermatStore& store) : store_(store), poprzedni_(UstawMagazynKosztorysow(this)) {}
    ~MagazynOkna() override { UstawMagazynKosztorysow(poprzedni_); }
    void Otworz(const std::string& symbol, bool, TPamiecKontenera& cel) override {
        const std::string& d = store_.wpisy.at(symbol).dane;
        cel.WriteBuffer(d.data(), static_cast<std::int64_t>(d.size()));
    }
    void Zapisz(const std::string& symbol, TPamiecKontenera& tresc, bool) override {
        store_.wpisy[symbol].dane.assign(static_cast<const char*>(tresc.Memory()),
                                         static_cast<std::size_t>(tresc.Size()));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = dynamic_cast<TMsgOkienko*>(w); o && o->TrybCzekania && o->isVisible())
                czekanie = FromQ(o->lbl->text()) + " " + std::to_string(o->pbar->value());
    }
    bool Istnieje(const std::string& symbol) override { return store_.wpisy.count(symbol) > 0; }
    void Usun(const std::string& symbol, int) override { store_.wpisy.erase(symbol); }
    bool Zablokowany(const std::string&) override { return false; }
    std::string czekanie;  // the wait window's text and per cent at the last save

private:
    test::FakeWermatStore& store_;
    IMagazynKosztorysow* poprzedni_;
};

class KosztorysSerwis : public test::OknoKosztorysuFixture {
protected:
    void SetUp() override {
        OknoKosztorysuFixture::SetUp();
        LurApplication::SetExceptionHandler([this](QObject*, std::exception_ptr e) {
            ++bledy;
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                komunikaty += std::string(typeid(x).name()) + ": " + x.what() + "\n";
            }
        });
        ASSERT_TRUE(test::ZalogujDoSerwisu(service));
        TKlasaOkna r;
        r.Utworz = [this](const TZadanieOkna& z) -> TLurForm* {
            ruszt = std::any_cast<const TZadanieRusztowania&>(z.Dane);
            return TLurForm::Create<TLurForm>(z.Zrodlo);
        };
        r.JestKlasy = [](TLurForm*) { return false; };
        WindowFactory().Zarejestruj("TKosztRusztowanie", r);
        TKlasaOkna n;
        n.Utworz = [this](const TZadanieOkna& z) -> TLurForm* {
            normy = z;
            return nullptr;
        };
        n.JestKlasy = [](TLurForm*) { return false; };
        WindowFactory().Zarejestruj("TKnrNormy", n);
    }
    void TearDown() override {
        WindowFactory().Wyrejestruj("TKosztRusztowanie");
        WindowFactory().Wyrejestruj("TKnrNormy");
        OknoKosztorysuFixture::TearDown();
        test::WylogujZSerwisu();
    }
    TPozycja* Poz(int i) { return K().Grupy().Grupa(1)->Pozycje().GetItem(i); }
    int WierszPozycji(const TWermatObj* p) {
        return okno->Wiersze().Mapa().ZnajdzWiersz(-1, false, p, Rodzaje({rwPozycja}));
    }
    void NaPozycji(const TWermatObj* p) {
        okno->WybierzWiersz(WierszPozycji(p));
        okno->Elementy().grid->setFocus();
    }
    void Klawisz(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(w, Qt::Key(key), m);
        Czekaj();
    }
    TKosztEdytor& Ed() { return okno->OknoEdytora()->Edytor(); }
    // An exchange position: a norm position whose foreign basis is its second symbol.
    TPozycja* PozycjaAth(TGrupa* g, int numer, const std::string& ath) {
        TPozycja* p = d.Pozycja(g, 3, "KNR 2-02");
        p->setNumer(numer);
        p->setSymbol2(ath);
        d.Uzyj(p, kTypRobocizna);
        return p;
    }

    test::TServiceProcess service;
    MaleKosztorysy d;
    std::optional<TZadanieRusztowania> ruszt;
    std::optional<TZadanieOkna> normy;
    std::string komunikaty;  // what went to the application's handler (cp1250)
};

TEST_F(KosztorysSerwis, AScaffoldingProposedAfterItsNormIsCalculatedWhileItIsAdded) {
    TGrupa* g = d.Grupa("1");
    TPozycja* mur = d.Pozycja(g, 4, "0202-01-05-01-00");
    mur->setNumer(10);
    d.Uzyj(mur, kTypRobocizna, 1.9);
    d.Uzyj(mur, kTypSprzet, 0.35, 10, "148", "48010");
    d.Pozycja(g, 2, "0202-02-01-01-00")->setNumer(20);
    d.Policz();
    Otworz(d);
    okno->OknoEdytora()->WymusAktywne = true;
    mur = Poz(1);
    const Extended ilosc = mur->Ilosc();
    NaPozycji(mur);

    // F7 after the norm: the editor proposes its scaffolding at the next number.
    Klawisz(okno->Elementy().grid, Qt::Key_F7);
    ASSERT_TRUE(okno->EdytorPracuje());
    ASSERT_TRUE(Ed().Dopisywanie());
    EXPECT_EQ(Ed().Wartosc(2), "Z");
    EXPECT_EQ(TrimRight(Ed().Wartosc(3)), "48010");
    // Keys typed before a person could read the proposal are dropped: answer it as one does.
    QTest::qWait(QtWaitPump::kProposalGuardMs + 100);
    for (int i = 0; i < 8 && Ed().Pole() != 7; ++i) Klawisz(okno->OknoEdytora()->Kontrolka(), Qt::Key_Return);
    ASSERT_EQ(Ed().Pole(), 7) << "no quantity field: " << prompter.boxes.size() << " boxes";
    ASSERT_GT(okno->Czesci().Model.WierszEdytowany, WierszPozycji(mur));

    // F11 at the quantity: the window's choice; Esc comes back to the add.
    Klawisz(okno->OknoEdytora()->Kontrolka(), Qt::Key_F11);
    ASSERT_TRUE(okno->Zaznaczanie().WyborRusztowania) << komunikaty;
    Klawisz(okno->Elementy().grid, Qt::Key_Escape);
    ASSERT_TRUE(okno->EdytorPracuje());
    EXPECT_EQ(Ed().Pole(), 7);
    EXPECT_EQ(okno->Czesci().Model.WierszEdytowany, WierszPozycji(mur) + 1);
    EXPECT_EQ(okno->Elementy().grid->Row(), okno->Czesci().Model.WierszEdytowany);
    EXPECT_FALSE(ruszt);

    // Again; the norm is marked and Enter takes it.
    Klawisz(okno->OknoEdytora()->Kontrolka(), Qt::Key_F11);
    ASSERT_TRUE(okno->Zaznaczanie().WyborRusztowania);
    mur->setFlaga(3, true);
    Klawisz(okno->Elementy().grid, Qt::Key_Return);
    EXPECT_FALSE(okno->Zaznaczanie().WyborRusztowania);

    // The add goes on: its temporary row is back after the norm's row (collapsed now), under
    // the editor.
    ASSERT_TRUE(okno->EdytorPracuje());
    const int tymczasowy = WierszPozycji(mur) + 1;
    EXPECT_EQ(Ed().Pole(), 7);
    EXPECT_EQ(okno->Czesci().Model.WierszEdytowany, tymczasowy);
    EXPECT_EQ(okno->Elementy().grid->Row(), tymczasowy);
    TRodzajWiersza r;
    TWermatObj* o = nullptr;
    okno->Wiersze().RodzajWiersza(tymczasowy, r, o);
    EXPECT_EQ(o, nullptr);
    EXPECT_EQ(okno->Wiersze().Mapa().Ilosc(), okno->Elementy().grid->RowCount());

    // The dialog calculates on the list; the norm's own quantity must not move.
    ASSERT_TRUE(ruszt && ruszt->Lista);
    TRusztLista& lista = *ruszt->Lista;
    ASSERT_EQ(lista.GetCount(), 1);
    EXPECT_EQ(&lista.GetItem(1)->Pozycja(), mur);
    lista.GetItem(1)->SkladZespolu = 4;
    lista.GetItem(1)->WspPrzestoju = 1;
    lista.Policz();
    EXPECT_GT(lista.CzasPracy, 0);
    EXPECT_EQ(mur->Ilosc(), ilosc);
    ruszt->OnAccept();
    ruszt->OnPoAkceptacji();

    for (int i = 0; i < 6 && okno->EdytorPracuje() && Ed().Dopisywanie() && Ed().Wartosc(2) == "Z"; ++i)
        Klawisz(okno->OknoEdytora()->Kontrolka(), Qt::Key_Return);
    if (okno->EdytorPracuje()) okno->OknoEdytora()->Esc(), Czekaj();
    ASSERT_EQ(K().Grupy().Grupa(1)->Pozycje().GetCount(), 3);
    TPozycja* ruszt2 = Poz(2);
    EXPECT_EQ(ruszt2->Numer(), 11);
    ASSERT_TRUE(ruszt2->JestRusztowaniem());
    ASSERT_EQ(ruszt2->Rusztowanie()->GetCount(), 1);
    EXPECT_EQ(&ruszt2->Rusztowanie()->GetItem(1)->Pozycja(), Poz(1));
    EXPECT_EQ(Poz(1)->Ilosc(), ilosc);
    EXPECT_EQ(bledy, 0);
}

TEST_F(KosztorysSerwis, TwoVariantsOfTheExchangeSymbolOfferTheChoiceAndTheChosenOneIsAdded) {
    TGrupa* g = d.Grupa("1");
    PozycjaAth(g, 10, "KNR 2-02 0201-01");
    d.Policz();
    Otworz(d);
    const std::string tekst = "Znaleziono różne warianty tej normy\rw bazie LURAXa (0202-02-01-..-0.)"_cp;

    // Anuluj: nothing added, no picker.
    NaPozycji(Poz(1));
    prompter.answers = {mrAnuluj};
    Klawisz(okno->Elementy().grid, Qt::Key_F7, Qt::ShiftModifier);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Dopisywanie na podstawie pozycji ATH");
    EXPECT_EQ(prompter.boxes[0].text, tekst);
    EXPECT_FALSE(normy);
    EXPECT_EQ(K().Grupy().Grupa(1)->Pozycje().GetCount(), 1);

    // "Wybierz wariant": the norm catalogue picks on the pattern, the chosen variant is added.
    prompter.answers = {mrExtra1, mrOk};
    Klawisz(okno->Elementy().grid, Qt::Key_F7, Qt::ShiftModifier);
    ASSERT_TRUE(normy);
    EXPECT_EQ(normy->Tryb, "Wybor");
    EXPECT_EQ(normy->Symbol, "0202-02-01-..-0.");
    EXPECT_EQ(K().Grupy().Grupa(1)->Pozycje().GetCount(), 1);
    ASSERT_TRUE(normy->PoWyborze);
    normy->PoWyborze({"0202-02-01-02-00 "});
    Czekaj();
    ASSERT_EQ(K().Grupy().Grupa(1)->Pozycje().GetCount(), 2) << komunikaty;
    TPozycja* n = Poz(2);
    EXPECT_EQ(n->Numer(), 11);
    EXPECT_EQ(TrimRight(n->Symbol()), "0202-02-01-02-00");
    EXPECT_EQ(n->getLiteraTypu(), ' ');
    EXPECT_TRUE(n->getFlaga(4));
    EXPECT_EQ(prompter.boxes.back().text.rfind("Dodano katalogowy odpowiednik", 0), 0u);
    EXPECT_EQ(okno->Menedzer()->getKopia(okno->Menedzer()->IloscKopii() - 1).Opis,
              "Dopisanie pozycji na podstawie pozycji ATH");
    EXPECT_EQ(bledy, 0);
}

TEST_F(KosztorysSerwis, TheNativeCopyIsConvertedUnderItsProgressWindowAndTiledBesideThisOne) {
    TGrupa* g = d.Grupa("1");
    PozycjaAth(g, 10, "KNR 2-02 0201-01");  // two variants: the first, marked
    PozycjaAth(g, 20, "KNR 9-99 0101-01");  // no counterpart: stays
    d.k.setFlagi(TWermat2::kFlagaATH, true);
    d.Policz();
    Otworz(d);
    MagazynOkna magazyn(store);
    // The host stands for the main window, which owns the copy's window.
    host->setObjectName("MainForm");
    host->SideBySideChecked = true;
    std::vector<std::string> klikniecia;
    host->OnClickSideBySide = [&] {
        klikniecia.push_back(std::to_string(host->GetChildCount()) + (host->SideBySideChecked ? " on" : " off") +
                             " menu " + std::to_string(host->WindowMenuRefreshes));
    };
    NaPozycji(Poz(1));
    std::string proponowany;
    test::WhenModal<TXEdytuj>([&](TXEdytuj* e) {
        proponowany = e->edit->Text();
        e->accept();
    });
    prompter.answers = {mrNie, mrOk};
    test::ModalGuard straz;
    Klawisz(okno->Elementy().grid, Qt::Key_F7, Qt::ControlModifier);

    EXPECT_EQ(proponowany, "ABC-12-34A");
    ASSERT_TRUE(store.wpisy.count("ABC1234A"));
    EXPECT_EQ(magazyn.czekanie, "Konwersja kosztorysu 100") << komunikaty;
    // Tiling off before the copy's window, on again after it and the window menu's refresh.
    EXPECT_EQ(klikniecia, (std::vector<std::string>{"1 off menu 0", "2 on menu 1"}));
    TKosztorys* kopiaOkno = nullptr;
    for (int i = 0; i < host->GetChildCount(); ++i)
        if (auto* k = dynamic_cast<TKosztorys*>(host->GetChild(i)); k && k != okno) kopiaOkno = k;
    ASSERT_TRUE(kopiaOkno);
    EXPECT_TRUE(kopiaOkno->Czesci().Model.KopiaKonwersji);
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().caption, "Porównaj oba kosztorysy"_cp);
    EXPECT_NE(prompter.boxes.back().text.find("Pozycje na czerwono - do wyboru wariant normy."), std::string::npos);

    TPamiecKontenera c;
    const std::string& dane = store.wpisy.at("ABC1234A").dane;
    c.WriteBuffer(dane.data(), static_cast<std::int64_t>(dane.size()));
    c.SetPosition(0);
    TWermat2 kopia;
    kopia.WczytajStrumien(c);
    EXPECT_FALSE(kopia.getFlagi(TWermat2::kFlagaATH));
    TPozycje& poz = kopia.Grupy().Grupa(1)->Pozycje();
    ASSERT_EQ(poz.GetCount(), 2);
    EXPECT_EQ(poz.GetItem(1)->Symbol(), std::string(1, '\x01') + "0202-02-01-..-0.");
    EXPECT_TRUE(poz.GetItem(1)->Symbol2().empty());
    EXPECT_EQ(poz.GetItem(2)->Symbol2(), "KNR 9-99 0101-01");
    delete kopiaOkno;
    EXPECT_EQ(bledy, 0);
}

}  // namespace
}  // namespace lurax
