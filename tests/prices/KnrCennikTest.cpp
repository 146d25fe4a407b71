// The works windows driven by keys against the reference service: the works price list's
// columns and prices (a "!" catalogue, a unit conversion, Ctrl+J), a price typed into an own
// level, an own record added and deleted with its price, the choice and the marks; the
// overheads window's base texts; the block levels' families and entries.
#include "CenMaterFixture.h"

#include "knr/qt/RejestracjaKnr.h"
#include "knr/qt/uKnrSzukaj.h"
#include "prices/CenPoziomy.h"
#include "prices/qt/RejestracjaRobot.h"
#include "prices/qt/uCenPozBlok.h"
#include "prices/qt/uCenStawkiRob.h"
#include "prices/qt/uKnrCennik.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"

#include <QLabel>
#include <QTimer>

#include "ui/grid/LurGrid.h"
#include "ui/grid/WybPozCen.h"
#include <QTabBar>

namespace lurax {
namespace {

class KnrCennikTest : public test::CenMaterFixture {
protected:
    void SetUp() override {
        test::CenMaterFixture::SetUp();
        ResetUstawienRobot();
        RejestrujOknaRobot();
    }
    void TearDown() override {
        for (const char* k : {"TKnrCennik", "TCenStawkiRob", "TCenNarzuty", "TCenPozBlok"})
            WindowFactory().Wyrejestruj(k);
        ResetUstawienRobot();
        test::CenMaterFixture::TearDown();
    }
    template <class T, class F = void (*)(T*)>
    T* Okno(F przed = [](T*) {}) {
        auto* f = TLurForm::Create<T>(host.get());
        przed(f);
        f->show();
        host->ActivateChild(f);
        Chwila();
        return f;
    }
    TKnrCennik* Cennik(const std::string& symbol = {}) {
        auto* f = Okno<TKnrCennik>([&](TKnrCennik* c) { c->SymbolWybrany = symbol; });
        Czekaj([f] { return f->Otwarty(); });
        Chwila();
        return f;
    }
    // Whether the own level holds a price row of the key.
    static bool CenaWlasna(const std::string& poziom, const std::string& klucz) {
        auto dane = MagazynWlasny()->Dane(poziom);
        if (!dane) return false;
        const int k = dane->Kolumna("SYMBOL");
        for (const auto& w : dane->wiersze)
            if (Trim(w[static_cast<std::size_t>(k)].Tekst()) == klucz) return true;
        return false;
    }
    static void Wpisz(QWidget* w, const std::string& t) {
        auto* e = static_cast<TCustomLurEdit*>(w);
        e->SelectAll();
        QTest::keyClicks(e, QString::fromStdString(t));
    }
};

TEST_F(KnrCennikTest, ColumnsPricesAndUnits) {
    TKnrCennik* f = Cennik("0202-01-03-01-00");
    EXPECT_EQ(f->Poziom(), kCRNormy);
    f->UstawPoziom(kKolumnaZwykla, "CR241T");
    EXPECT_EQ(*UstawieniaRobot().PozCenCR2, "CR241T");
    f->IdzDoSymbolu("0202-01-03-01-00");
    EXPECT_EQ(f->TekstKolumny(TKnrCennik::kSymbol), "0202-01-03-01-00");
    EXPECT_EQ(f->TekstKolumny(TKnrCennik::kCena), "285,40");
    // An investor level reads WARTI; "BRAK" and a composite level switch the column off.
    f->UstawPoziom(kKolumnaZwykla, "CR241I");
    EXPECT_EQ(f->TekstKolumny(TKnrCennik::kCena), "280,00");
    for (const char* s : {"BRAK", "CR241S"}) {
        f->UstawPoziom(kKolumnaZwykla, s);
        EXPECT_EQ(f->TekstKolumny(TKnrCennik::kCena), "") << s;
        EXPECT_EQ(PoziomKolumny(f, kKolumnaZwykla), "") << s;
    }
    // A composite norm of a catalogue marked "!" has no price.
    EXPECT_NE(std::find(f->KatalogiBezCen.begin(), f->KatalogiBezCen.end(), "A001"), f->KatalogiBezCen.end());
    f->UstawScalone(true);
    f->UstawPoziom(kKolumnaScalona, "CR000S");
    f->IdzDoSymbolu("A001-01-01-01-00");
    EXPECT_EQ(f->TekstKolumny(TKnrCennik::kSymbol), "A001-01-01-01-00");
    EXPECT_EQ(f->TekstKolumny(TKnrCennik::kCena), "");
}

TEST_F(KnrCennikTest, OwnPriceStoredConvertedAndDeletedWithItsRecord) {
    DodajPoziom("CR061T", "Moje ceny");
    TKnrCennik* f = Cennik("0201-02-01-01-00");
    f->UstawPoziom(kKolumnaZwykla, "CR061T");
    f->IdzDoSymbolu("0201-02-01-01-00");
    ASSERT_EQ(f->TekstKolumny(TKnrCennik::kSymbol), "0201-02-01-01-00");
    // The maker's norm takes a price in the service mode only.
    Klawisz(f->gridNaz, Qt::Key_Return);
    EXPECT_FALSE(f->Edycja());
    Klawisz(f->gridNaz, Qt::Key_F12, Qt::ControlModifier);
    ASSERT_TRUE(f->TrybSerwisowy);
    Klawisz(f->gridNaz, Qt::Key_Return);
    ASSERT_TRUE(f->Edycja());
    Wpisz(f->editor->FieldEditor(), "500");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Chwila();
    f->IdzDoSymbolu("0201-02-01-01-00");
    // Priced per 100 m3: the base unit shows a hundredth, Ctrl+J the stored price.
    EXPECT_EQ(f->TekstKolumny(TKnrCennik::kCena), "5,00");
    Klawisz(f->gridNaz, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(f->TekstKolumny(TKnrCennik::kCena), "500,00");
    Klawisz(f->gridNaz, Qt::Key_F12, Qt::ControlModifier);
    ASSERT_FALSE(f->TrybSerwisowy);

    // An own norm: "+" appended, its name and price stored; the next new row is dropped by Esc.
    Klawisz(f->gridNaz, Qt::Key_F7);
    ASSERT_TRUE(f->Edycja());
    Wpisz(f->editor->FieldEditor(), "0201-02-01-02-00");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Wpisz(f->editor->FieldEditor(), "Moja norma");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Wpisz(f->editor->FieldEditor(), "060");  // a full code moves on by itself
    Wpisz(f->editor->FieldEditor(), "12");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Chwila();
    EXPECT_TRUE(f->Edycja());  // the next new row
    Klawisz(f->editor->FieldEditor(), Qt::Key_Escape);
    Chwila();
    EXPECT_FALSE(f->Edycja());
    f->IdzDoSymbolu("0201-02-01-02-00+");
    ASSERT_EQ(f->TekstKolumny(TKnrCennik::kSymbol), "0201-02-01-02-00+");
    EXPECT_EQ(f->TekstKolumny(TKnrCennik::kCena), "12,00");
    EXPECT_TRUE(CenaWlasna("CR061T", "020102010020+"));
    // Deleting it takes its name and its price; adding it again brings no old price back.
    prompter.answers = {mrTak};
    Klawisz(f->gridNaz, Qt::Key_F8);
    Chwila();
    f->IdzDoSymbolu("0201-02-01-02-00+");
    EXPECT_NE(f->TekstKolumny(TKnrCennik::kSymbol), "0201-02-01-02-00+");
    EXPECT_FALSE(CenaWlasna("CR061T", "020102010020+"));
    // The maker's record refuses deletion outside the service mode.
    f->IdzDoSymbolu("0201-02-01-01-00");
    prompter.boxes.clear();
    Klawisz(f->gridNaz, Qt::Key_F8);
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().text,
              "Można usuwać tylko ceny robót dodane przez siebie\r(z plusem na końcu symbolu)"_cp);
}

TEST_F(KnrCennikTest, ChoiceAndMarks) {
    std::vector<std::string> pola;
    TZadanieOkna z("Wybor", "0202-01-03");
    z.PoWyborze = [&](const std::vector<std::string>& p) { pola = p; };
    auto* f = static_cast<TKnrCennik*>(WindowFactory().Klasa("TKnrCennik")->Utworz(z));
    Czekaj([f] { return f->Otwarty(); });
    f->UstawPoziom(kKolumnaZwykla, "CR241T");
    f->IdzDoSymbolu("0202-01-03-01-00");
    QPointer<TKnrCennik> ja(f);
    Klawisz(f->gridNaz, Qt::Key_F11);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ja);
    ASSERT_EQ(pola.size(), 4u);
    EXPECT_EQ(pola[0], "0202-01-03-01-00 ");
    EXPECT_EQ(pola[3], "285,40");

    // Marking toggles; while another window is the transfer source the first mark aborts silently.
    TKnrCennik* m = Cennik("0202-01-03-01-00");
    m->TrybZaznaczania = true;
    // The mark's sign is a check mark, not letters of the code page.
    EXPECT_EQ(m->imgZazn->text(), QString::fromUtf8("✔ Zazn."));
    m->IdzDoSymbolu("0202-01-03-01-00");
    m->ZaznaczWiersz();
    EXPECT_EQ(m->Zaznaczone.size(), 1u);
    EXPECT_EQ(host->ZrodloKopii(), m);
    bool single = false;
    EXPECT_EQ(m->PrzerzutSprawdz(single, true), 1);
    EXPECT_TRUE(single);
    m->ZaznaczWiersz();
    EXPECT_TRUE(m->Zaznaczone.empty());
    TKnrCennik* n = Cennik("0202-01-03-01-00");
    n->TrybZaznaczania = true;
    n->IdzDoSymbolu("0202-01-03-01-00");
    EXPECT_THROW(n->ZaznaczWiersz(), EAbort);
    EXPECT_TRUE(n->Zaznaczone.empty());
    EXPECT_EQ(host->ZrodloKopii(), m);
}

// F5 opens the norms library's search window by its class name: one window per list, kept
// and brought forward again, searching names; a hit moves the list to the symbol.
TEST_F(KnrCennikTest, SearchIsTheNormsLibrarysWindowKeptAndItsHitMovesTheList) {
    RejestrujOknaKnr();
    TKnrCennik* f = Cennik("0202-01-03-01-00");
    auto szukania = [f] {
        std::vector<TKnrSzukaj*> s;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* k = dynamic_cast<TKnrSzukaj*>(w); k && k->Owner() == f) s.push_back(k);
        return s;
    };
    f->bSzukajClick();
    Chwila();
    ASSERT_EQ(szukania().size(), 1);
    TKnrSzukaj* s = szukania().front();
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(s->TrybNazw);
    EXPECT_EQ(s->KatalogBiezacy, "0202");
    f->bSzukajClick();
    Chwila();
    EXPECT_EQ(szukania().size(), 1);
    ASSERT_TRUE(s->OnZnaleziono);
    f->IdzDoSymbolu("0202-01");
    EXPECT_TRUE(s->OnZnaleziono(s, "0202-01-03-01-00", ""));
    EXPECT_EQ(f->TekstKolumny(TKnrCennik::kSymbol), "0202-01-03-01-00");
    s->close();
    for (const char* k : {"TKnrNormy", "TKnrNazwy", "TKnrSzukaj"}) WindowFactory().Wyrejestruj(k);
}

TEST_F(KnrCennikTest, MenuRequestsOpenInTheirKindOrSwitchAnOpenWindow) {
    const TKlasaOkna* k = WindowFactory().Klasa("TKnrCennik");
    auto* f = static_cast<TKnrCennik*>(k->Utworz(TZadanieOkna("Scalone")));
    Czekaj([f] { return f->Otwarty(); });
    EXPECT_TRUE(f->Scalone());
    const std::string kat = f->gridKnr->Cells(0, f->gridKnr->Row());
    EXPECT_TRUE(!kat.empty() && kat[0] == 'A') << kat;
    ASSERT_TRUE(k->Przyjmuje(f, TZadanieOkna("Zwykle")));
    k->Wykonaj(f, TZadanieOkna("Zwykle"));
    EXPECT_FALSE(f->Scalone());
    EXPECT_EQ(f->Poziom(), kCRKatalogi);
    // A picker belongs to its opener.
    f->TrybWyboru = true;
    EXPECT_FALSE(k->Przyjmuje(f, TZadanieOkna("Zwykle")));
}

TEST_F(KnrCennikTest, OverheadBasesAndGroups) {
    auto* f = Okno<TCenNarzuty>();
    Czekaj([f] { return f->zbCen->Active(); });
    EXPECT_EQ(f->Poziom(), "NA241R");
    EXPECT_TRUE(f->findChild<QLabel*>("lblPoziom")->text().startsWith("NA241R - "));
    EXPECT_EQ(f->TekstKomorki(4), "od R+S");
    EXPECT_EQ(f->TekstKomorki(6), "od R+S+Ko");
    // A new group of an own level: K pressed in the Ko field never reaches the Ko base.
    DodajPoziom("NA061X", "Moje narzuty");
    f->UstawPoziom("NA061X");
    if (!f->zbCen->Active()) f->zbCen->Open();
    f->grid->setFocus();
    Klawisz(f->grid, Qt::Key_F7);
    ASSERT_TRUE(f->Edycja());
    Wpisz(f->editor->FieldEditor(), "07");  // a full code moves on by itself
    Wpisz(f->editor->FieldEditor(), "Nowa");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Wpisz(f->editor->FieldEditor(), "5");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Klawisz(f->editor->FieldEditor(), Qt::Key_K);
    Klawisz(f->editor->FieldEditor(), Qt::Key_M);
    Wpisz(f->editor->FieldEditor(), "60");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    EXPECT_EQ(f->editor->WartosciPol()[4], "od R+M+S");
    Klawisz(f->editor->FieldEditor(), Qt::Key_M);
    Wpisz(f->editor->FieldEditor(), "10");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Chwila();
    if (f->Edycja()) Klawisz(f->editor->FieldEditor(), Qt::Key_Escape);
    Chwila();
    ASSERT_TRUE(f->zbCen->FindKey({"07"}));
    EXPECT_EQ(f->TekstKomorki(4), "od R+M+S");
    EXPECT_EQ(f->TekstKomorki(6), "od R+M+S+Ko");
    EXPECT_EQ(*UstawieniaRobot().PozCenNA, "NA061X");
    // F11 goes over to the block levels and back, one window at a time.
    QPointer<TCenNarzuty> narzuty(f);
    Klawisz(f->grid, Qt::Key_F11);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(narzuty);
    auto* blok = dynamic_cast<TCenPozBlok*>(host->LastActive());
    ASSERT_NE(blok, nullptr);
    Czekaj([blok] { return blok->zPozBlok->Active(); });
    Klawisz(blok->grid, Qt::Key_F11);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(dynamic_cast<TCenNarzuty*>(host->LastActive()), nullptr);
}

TEST_F(KnrCennikTest, BlockFamiliesAndEntries) {
    auto* f = Okno<TCenPozBlok>();
    Czekaj([f] { return f->zPozBlok->Active(); });
    Chwila();
    ASSERT_TRUE(f->zPozBlok->FindKey({"T", "01"}));
    EXPECT_EQ(f->TekstKomorki(TCenPozBlok::kStawka), "30,00");
    EXPECT_EQ(f->TekstKomorki(TCenPozBlok::kKo), "65,0");
    EXPECT_NE(f->Szczegoly().find("od R+S"), std::string::npos);
    // F4 in the rate group field preselects the typed group of the named RO level; the corrected
    // block gets its rate computed again.
    Klawisz(f->grid, Qt::Key_Return);
    ASSERT_TRUE(f->Edycja());
    for (int i = 0; i < 4; ++i) Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    ASSERT_EQ(f->editor->ActiveField, TCenPozBlok::kRO2);
    f->editor->SetEditText("02");
    std::string podswietlona;
    std::function<void()> zamknij = [&] {
        if (!f->wpc->Popup()) return QTimer::singleShot(10, f, zamknij);
        const int h = f->wpc->Popup()->Highlighted();
        podswietlona =
            h >= 0 && h < static_cast<int>(f->wpc->Items.size()) ? f->wpc->Items[static_cast<std::size_t>(h)] : "";
        f->wpc->Popup()->CloseWith(h);
    };
    QTimer::singleShot(10, f, zamknij);
    Klawisz(f->editor->FieldEditor(), Qt::Key_F4);
    Czekaj([&] { return !podswietlona.empty(); });
    // The drop-down is a window of its own that asks for the activation. Closed at once, before
    // the window system's answer came (a loaded machine), it leaves no window active and no
    // control with the keyboard, where a user's click would bring the host back: so does this.
    host->activateWindow();
    Czekaj([this] { return QApplication::activeWindow() == host.get(); });
    EXPECT_EQ(podswietlona.substr(0, 2), "02");
    Chwila();
    f->editor->Accept();
    Chwila();
    ASSERT_TRUE(f->zPozBlok->FindKey({"T", "01"}));
    EXPECT_EQ(f->TekstKomorki(TCenPozBlok::kRO2), "02");
    EXPECT_EQ(f->TekstKomorki(TCenPozBlok::kStawka), "35,20");
    // Block 03 names no groups: zeros.
    ASSERT_TRUE(f->zPozBlok->FindKey({"T", "03"}));
    EXPECT_EQ(f->TekstKomorki(TCenPozBlok::kStawka), "0,00");
    EXPECT_NE(f->Szczegoly().find("Brak poziomu \"RO\" !"), std::string::npos);
    // The investor family: other rows, its own caption, fixed bases. The accepted row's
    // editor closes in a queued step first, and the keys act once the grid has the focus back;
    // a slow build may not have got that far yet.
    Czekaj([f] { return !f->Edycja() && f->bInw->isEnabled(); });
    Klawisz(f->grid, Qt::Key_I);
    EXPECT_EQ(f->Typ(), 'I');
    f->zPozBlok->First();
    EXPECT_EQ(f->TekstKomorki(TCenPozBlok::kPoz), "01");
    EXPECT_EQ(f->TekstKomorki(TCenPozBlok::kCR), "241I");
    EXPECT_NE(f->Szczegoly().find("od R+M+S+Ko"), std::string::npos);
    // A new row while "Inw" is pressed is an investor block.
    Klawisz(f->grid, Qt::Key_F7);
    ASSERT_TRUE(f->Edycja());
    Wpisz(f->editor->FieldEditor(), "09");  // a full code moves on by itself
    Wpisz(f->editor->FieldEditor(), "Nowy");
    f->editor->Accept();
    Chwila();
    if (f->Edycja()) Klawisz(f->editor->FieldEditor(), Qt::Key_Escape);
    Chwila();
    EXPECT_TRUE(f->zPozBlok->FindKey({"I", "09"}));
    Klawisz(f->grid, Qt::Key_T);
    EXPECT_FALSE(f->zPozBlok->FindKey({"T", "09"}));
}

// The hint bar names the main key and the way to the other family; restoring the standard
// blocks has no action, so neither its button nor F5 is offered.
TEST_F(KnrCennikTest, BlockLevelsHintBarAndNoF5) {
    auto* f = Okno<TCenPozBlok>();
    Czekaj([f] { return f->zPozBlok->Active() && f->grid->hasFocus(); });
    Chwila();
    EXPECT_EQ(f->hb->TextCenter(), "Enter - Poprawianie pozycji     I - Poziomy inwestorskie");
    EXPECT_FALSE(f->bKopiuj->isVisibleTo(f));
    const std::string przed = f->Klucz();
    Klawisz(f->grid, Qt::Key_F5);
    EXPECT_FALSE(f->Edycja());
    EXPECT_EQ(f->Klucz(), przed);
    Klawisz(f->grid, Qt::Key_I);
    EXPECT_EQ(f->hb->TextCenter(), "Enter - Poprawianie pozycji     T - Poziomy tradycyjne (ofertowe)");
    // The editor's fields name themselves; closed, the bar names the keys again.
    Klawisz(f->grid, Qt::Key_Return);
    ASSERT_TRUE(f->Edycja());
    EXPECT_EQ(f->hb->TextCenter(), "Podaj nazwę poziomu blokowego"_cp);
    Klawisz(f->editor->FieldEditor(), Qt::Key_Escape);
    Czekaj([f] { return !f->Edycja() && f->grid->hasFocus(); });
    Chwila();
    EXPECT_EQ(f->hb->TextCenter(), "Enter - Poprawianie pozycji     T - Poziomy tradycyjne (ofertowe)");
}

}  // namespace
}  // namespace lurax
