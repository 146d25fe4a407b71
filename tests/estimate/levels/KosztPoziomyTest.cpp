// The price levels window against the reference service and its sample catalogue (level
// names, blocks, the RO241R and NA241R rate files): the worked traditional estimate taken
// through a run of accepted changes, each checked against amounts worked by hand and against
// a copy changed directly through the model; cancelling; the defaults mode with a preset.
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "estimate/dialogs/levels/uKosztRoznic.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztEdytorKatalog.h"
#include "core/ext_Tekst.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"

#include "catalogs/zb.h"
#include "core/CpLiteral.h"
#include "core/MyIniFiles.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/WermatMgr.h"
#include "engine/WermatMgr_Zwalnianie.h"
#include "engine/net/WermatMgr_Net.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Store.h"
#include "support/KosztorysWSklepie.h"
#include "support/KosztorysPoziomow.h"
#include "support/NetTestSupport.h"
#include "support/OknoPoziomowWSerwisie.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"
#include "support/ExpectKw.h"
#include "ui/HintBar.h"
#include "testhost/TestHost.h"
#include "ui/rtf/uXRtfViewer.h"
#include "core/Katalogi.h"
#include "core/Exceptions.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurLiczba.h"
#include "ui/vcl/VclText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>
#include <tuple>
#include <string>

namespace lurax {
namespace {

void Zbuduj(TWermat2& k) { test::ZbudujKosztorysPoziomow(k); }

void Zapisz(const std::string& symbol, TWermat2& k) { test::ZapiszWSklepie(symbol, k); }

std::string Zrzut(TWermat2& k) {
    TPamiecKontenera c;
    k.ZapiszStrumien(c);
    return std::string(static_cast<const char*>(c.Memory()), static_cast<std::size_t>(c.Size()));
}

struct TKwoty {
    Extended R, M, Kz, S, Ko, Z, netto, vat, brutto;
};

TKwoty Kwoty(TWermat2& k) {
    const TWartosciKosztorys& w = k.Wartosci();
    const TWartosci& x = w.WartosciWszystkie();
    return {x.Robocizna,         x.Material,   x.KosztyZakupu,      x.Sprzet, x.KosztyOgolne, x.Zysk,
            w.WartoscKosztNetto, w.WartoscVAT, w.WartoscKosztBrutto};
}

void Porownaj(const TKwoty& a, const TKwoty& b, const std::string& krok) {
    const Extended x[] = {a.R, a.M, a.Kz, a.S, a.Ko, a.Z, a.netto, a.vat, a.brutto};
    const Extended y[] = {b.R, b.M, b.Kz, b.S, b.Ko, b.Z, b.netto, b.vat, b.brutto};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(static_cast<double>(x[i]), static_cast<double>(y[i]), 1e-6) << krok << " " << i;
}

class KosztPoziomy : public test::OknoPoziomowWSerwisie {
protected:
    void TearDown() override {
        delete okno.data();
        if (mgr.JestWermat()) mgr.ZamknijBezZapisu();
        OknoPoziomowWSerwisie::TearDown();
    }
    static void Czekaj() {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    TKosztPoziomy* Otworz(TWermatMgr* m) {
        okno = TLurForm::Create<TKosztPoziomy>(host.get(), m, nullptr);
        okno->show();
        Czekaj();
        return okno.data();
    }
    // Types a number into a number edit and leaves it, as the user does.
    void Wpisz(TLurLiczba* e, Extended x) {
        e->setFocus();
        Czekaj();
        e->SetLiczba(x);
        QTest::keyClick(e, Qt::Key_Tab);
        Czekaj();
    }
    void Akceptuj() {
        okno->hb->OnAccept(nullptr);
        Czekaj();
    }
    static void Klawisz(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(w, Qt::Key(key), m);
        Czekaj();
    }
    // Opens the differentiation of indirect costs (amounts with `kwoty`), sets the cells
    // {column, row, value} through its row editor's model and closes it with Esc.
    void RoznicowanieWpisz(bool kwoty, std::initializer_list<std::tuple<int, int, Extended>> komorki) {
        if (!kwoty) okno->btnRoznicKo->click();
        Czekaj();
        auto* r = dynamic_cast<TKosztRoznic*>(okno->SubForm());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Model().Temat(), kwoty ? 4 : 0 + 1);
        for (auto [kol, wiersz, x] : komorki) r->Model().UstawWartosc(kol, wiersz, x);
        Klawisz(r->grid, Qt::Key_Escape);
        QTest::qWait(50);
        Czekaj();
        EXPECT_EQ(okno->SubForm(), nullptr);
    }

    test::ScriptedPrompter prompter;
    TWermatMgr mgr;
    QPointer<TKosztPoziomy> okno;
};

TEST_F(KosztPoziomy, AcceptedChangesGiveTheTotalsWorkedByHandAsOneUndoStepEach) {
    {
        TWermat2 k;
        Zbuduj(k);
        Zapisz("TRA00001", k);
    }
    mgr.Otworz("TRA00001");
    mgr.Przelicz();
    EXPECT_KW(mgr.getWermat().Wartosci().WartoscKosztBrutto, 503.70L);
    TWermat2 wzor;
    Zbuduj(wzor);

    struct Krok {
        const char* opis;
        std::function<void()> wOknie;
        std::function<void(TWermat2&)> wModelu;
        TKwoty reka;
    };
    const Krok kroki[] = {
        // Labour 25.00: group 1 R 75, Ko 0.6 x 115 = 69, Z 0.1 x 184 = 18.40, total 265.40;
        // surcharge R 7.50, Ko 4.50, Z 1.20; the frozen 100.00 of group 2 stays: 165 + 16.50.
        // All 460.10, discount -23.01, net 437.09, VAT 100.53, gross 537.62.
        {"labour rate",
         [&] { Wpisz(okno->edStawkaR, 25); },
         [](TWermat2& k) {
             k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaR, 25);
             for (int i = 1; i <= k.Srodki().GetCount(); ++i) {
                 TSrodek& s = *k.Srodki().Srodek(i);
                 if ((s.Typ() & 0x7F) == kTypRobocizna && !s.CenyT().GetItem(1)->Zamrozona())
                     s.CenyT().GetItem(1)->setCena(25);
             }
         },
         {192.5L, 60, 3, 40, 69 + 4.5L + 50 + 5, 18.4L + 1.2L + 15 + 1.5L, 437.09L, 100.53L, 537.62L}},
        // Purchase costs 8 % of 60: 4.80; all 461.90, discount -23.10, net 438.80, VAT 100.92,
        // gross 539.72.
        {"purchase-cost rate",
         [&] { Wpisz(okno->edStawkaKz, 8); },
         [](TWermat2& k) { k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaKz, 0.08L); },
         {192.5L, 60, 4.8L, 40, 128.5L, 36.1L, 438.80L, 100.92L, 539.72L}},
        // Indirect costs on R alone (S released): group 1 Ko 45, Z 0.1 x 160 = 16, total 240.80;
        // group 2 keeps its own set. All 435.50, discount -21.78, net 413.72, VAT 95.16,
        // gross 508.88.
        {"indirect-cost base",
         [&] { okno->ko[3]->click(); },
         [](TWermat2& k) { k.PoziomyCenT().NarzutyKo().setOdCzego(kOdR); },
         {192.5L, 60, 4.8L, 40, 45 + 4.5L + 50 + 5, 16 + 1.2L + 15 + 1.5L, 413.72L, 95.16L, 508.88L}},
        // VAT 8 %: 33.10, gross 446.82.
        {"VAT",
         [&] { Wpisz(okno->edStawkaVAT, 8); },
         [](TWermat2& k) { k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaVAT, 0.08L); },
         {192.5L, 60, 4.8L, 40, 104.5L, 33.7L, 413.72L, 33.10L, 446.82L}},
        // A surcharge of 2 % of the whole: 8.71, net 444.21, VAT 35.54, gross 479.75.
        {"surcharge",
         [&] { Wpisz(okno->edStawkaDopl, 2); },
         [](TWermat2& k) { k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaDopl, 0.02L); },
         {192.5L, 60, 4.8L, 40, 104.5L, 33.7L, 444.21L, 35.54L, 479.75L}},
        // Group I's indirect costs 40 % of R, typed in the differentiation: Ko 30, Z 14.50,
        // total 224.30; surcharge R 7.50, Ko 3, Z 1.05. All 417.35, surcharge 8.35, net 425.70,
        // VAT 34.06, gross 459.76.
        {"group rate",
         [&] {
             RoznicowanieWpisz(false, {{2, 0, 40}});
         },
         [](TWermat2& k) { k.Grupy().Grupa(1)->getNarzuty(1).setStawkaOdR(0.4f); },
         {192.5L, 60, 4.8L, 40, 88, 32.05L, 425.70L, 34.06L, 459.76L}},
        // A lump sum of 100 in place of the rates: no group charges Ko; Z group I 0.1 x 115 =
        // 11.50 (191.30), surcharge R 7.50, Z 0.75; group II 100 + 10, surcharge 10 + 1. All
        // 320.55; the sum's 100 is added; surcharge 2 % of 420.55 = 8.41; net 428.96, VAT 34.32,
        // gross 463.28.
        {"lump sum",
         [&] {
             Klawisz(okno->edStawkaKo, Qt::Key_W);
             Wpisz(okno->EdKwota1, 100);
         },
         [](TWermat2& k) { k.PoziomyCenT().KwotaKosztow = 100; },
         {192.5L, 60, 4.8L, 40, 0, 23.25L, 428.96L, 34.32L, 463.28L}},
        // Amounts per group, 60 and 30 (the levels' sum 90): Ko 60 and 30 in the groups, Z
        // 17.50 and 13. All 419.55, surcharge 8.39, net 427.94, VAT 34.24, gross 462.18.
        {"group amounts",
         [&] {
             ASSERT_TRUE(okno->EdKwota1->isVisible());
             okno->EdKwota1->setFocus();
             Klawisz(okno->EdKwota1, Qt::Key_G);
             RoznicowanieWpisz(true, {{2, 0, 60}, {2, 1, 30}});
             EXPECT_EQ(okno->EdKwota1->Liczba(), 90);
         },
         [](TWermat2& k) {
             k.Grupy().Grupa(1)->setKwKoszt(60);
             k.Grupy().Grupa(2)->setKwKoszt(30);
             k.PoziomyCenT().KwotaKosztow = 90;
         },
         {192.5L, 60, 4.8L, 40, 90, 32.25L, 427.94L, 34.24L, 462.18L}},
        // Profit per base, S at 20 %: group I Z 7.50 + 8 + 6 = 21.50. All 423.55, surcharge
        // 8.47, net 432.02, VAT 34.56, gross 466.58.
        {"per-base rates",
         [&] {
             okno->btnRozwinNarzutyClick(true);
             Wpisz(okno->edOd[3], 20);
             okno->btnRozwinNarzutyClick(true);
         },
         [](TWermat2& k) { k.PoziomyCenT().NarzutyZysk().setStawkaOdS(0.2f); },
         {192.5L, 60, 4.8L, 40, 90, 36.25L, 432.02L, 34.56L, 466.58L}},
    };
    for (const Krok& krok : kroki) {
        const int kopii = mgr.IloscKopii();
        ASSERT_NE(Otworz(&mgr), nullptr) << krok.opis;
        krok.wOknie();
        Akceptuj();
        EXPECT_TRUE(okno.isNull()) << krok.opis;
        Czekaj();
        ASSERT_EQ(mgr.IloscKopii(), kopii + 1) << krok.opis;
        EXPECT_EQ(mgr.getKopia(mgr.IloscKopii() - 1).Opis, "Zmiana poziomów cen"_cp) << krok.opis;
        krok.wModelu(wzor);
        // The levels' own notice, as for any change of the levels.
        wzor.Changed(nullptr, 4, 510);
        wzor.Przelicz();
        Porownaj(Kwoty(mgr.getWermat()), krok.reka, krok.opis);
        Porownaj(Kwoty(mgr.getWermat()), Kwoty(wzor), krok.opis);
    }
    // The frozen labour price kept its 100.00; the other follows the rate.
    EXPECT_EQ(prompter.boxes.size(), 0u);
    mgr.ZamknijBezZapisu();
}

TEST_F(KosztPoziomy, CancelLeavesTheEstimateAsItWasAndAsksOnlyAfterChanges) {
    {
        TWermat2 k;
        Zbuduj(k);
        Zapisz("TRA00002", k);
    }
    mgr.Otworz("TRA00002");
    const std::string przed = Zrzut(mgr.getWermat());
    const int kopii = mgr.IloscKopii();

    // Only switching sides: nothing differs, no question.
    Otworz(&mgr);
    okno->cbTrybClick(okno->cbInw);
    okno->cbTrybClick(okno->cbTrad);
    QTest::keyClick(okno->edStawkaKz, Qt::Key_Escape);
    Czekaj();
    EXPECT_TRUE(okno.isNull());
    for (const auto& b : prompter.boxes) ADD_FAILURE() << b.caption;

    // A change on the investor side, back on the offer side: the question comes; Nie keeps the
    // window, Tak closes it.
    Otworz(&mgr);
    okno->cbTrybClick(okno->cbInw);
    Wpisz(okno->edStawkaVAT, 7);
    okno->cbTrybClick(okno->cbTrad);
    prompter.answers = {mrNie, mrTak};
    okno->close();
    Czekaj();
    ASSERT_FALSE(okno.isNull());
    okno->close();
    Czekaj();
    EXPECT_TRUE(okno.isNull());
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[0].caption, "Anulowanie zmian w Poziomach Cen"_cp);
    EXPECT_EQ(Zrzut(mgr.getWermat()), przed);
    EXPECT_EQ(mgr.IloscKopii(), kopii);
    EXPECT_FALSE(mgr.JestWermatTymczasowy());
}

// Accepting writes the working copy back and opens the resource prices window. Cancelling
// that window (its own undo, then the acceptance's) or a failure on the way undoes the
// acceptance: the levels window stays on its edits, over a working copy that is still alive,
// and a second acceptance writes them.
TEST_F(KosztPoziomy, UndoneAcceptanceKeepsTheEditsForAnotherTry) {
    {
        TWermat2 k;
        Zbuduj(k);
        Zapisz("TRA00002", k);
    }
    auto& uslugi = UslugiPoziomow();
    const auto otworzCeny = uslugi.OtworzCeny;
    auto przywroc = qScopeGuard([&] { uslugi.OtworzCeny = otworzCeny; });
    for (const bool awaria : {false, true}) {
        SCOPED_TRACE(awaria ? "failure" : "prices cancelled");
        mgr.Otworz("TRA00002");
        ASSERT_TRUE(mgr.getWermat().JestT());
        // Calculated as the window has it: an undo gives the estimate back calculated.
        mgr.getWermat().Przelicz();
        const std::string przed = Zrzut(mgr.getWermat());
        const int kopii = mgr.IloscKopii();
        std::function<void()> anulujCeny;
        uslugi.OtworzCeny = [&](TLurForm*, TWermatMgr& m, bool, bool, bool, std::function<void()>,
                                std::function<void()> anuluj) -> bool {
            if (awaria) throw ESafeException("Awaria");
            // What the prices window does on opening and on cancelling.
            m.DodajKopie("Zmiany cen indywidualnych"_cp);
            anulujCeny = [&m, anuluj] {
                m.CofnijZachowajWydruk();
                anuluj();
            };
            return true;
        };

        Otworz(&mgr);
        okno->cbTrybClick(okno->cbInw);
        Wpisz(okno->edStawkaVAT, 7);
        prompter.answers = {mrTak};
        if (awaria) {
            EXPECT_THROW(okno->hb->OnAccept(nullptr), ESafeException);
        } else {
            Akceptuj();
            ASSERT_TRUE(anulujCeny);
            ASSERT_FALSE(mgr.getWermat().JestT());
            anulujCeny();
        }
        Czekaj();

        ASSERT_FALSE(okno.isNull());
        EXPECT_EQ(Zrzut(mgr.getWermat()), przed);
        EXPECT_EQ(mgr.IloscKopii(), kopii);
        TPoziomyEdycja& e = okno->Edycja();
        ASSERT_TRUE(mgr.JestWermatTymczasowy());
        EXPECT_EQ(&e.Biezace(), &mgr.getWermatTymczasowy().PoziomyCenI());
        EXPECT_TRUE(e.Kopia().JestT());
        EXPECT_FALSE(e.StronaT);
        EXPECT_NEAR(static_cast<double>(e.Biezace().getStawka(TPoziomyCen::kStawkaVAT)), 0.07, 1e-7);

        uslugi.OtworzCeny = nullptr;
        prompter.answers = {mrTak};
        Akceptuj();
        EXPECT_TRUE(okno.isNull() || !okno->isVisible());
        EXPECT_FALSE(mgr.getWermat().JestT());
        EXPECT_NEAR(static_cast<double>(mgr.getWermat().PoziomyCenI().getStawka(TPoziomyCen::kStawkaVAT)), 0.07, 1e-7);
        EXPECT_EQ(mgr.IloscKopii(), kopii + 1);
        delete okno.data();
        mgr.ZamknijBezZapisu();
    }
}

TEST_F(KosztPoziomy, MissingLevelBlocksAcceptanceUntilAPresetFillsIt) {
    {
        TWermat2 k;
        Zbuduj(k);
        k.PoziomyCenT().setSymbol(13, "MA999X");
        Zapisz("TRA00003", k);
    }
    mgr.Otworz("TRA00003");
    Otworz(&mgr);
    EXPECT_TRUE(okno->Edycja().Brak(5));
    EXPECT_EQ(okno->naz[4]->Text(), "Brak poziomu");
    EXPECT_FALSE(okno->naz[4]->isEnabled());
    Akceptuj();
    ASSERT_FALSE(okno.isNull());
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Błędy w poziomach cen !"_cp);
    // The block of the offer side, answering NIE: only the missing and the empty lists change.
    prompter.answers = {mrNie};
    okno->Edycja().WczytajBlokPoziomow("01", true, true);
    okno->PokazDane();
    EXPECT_FALSE(okno->Edycja().Brak(5));
    EXPECT_EQ(okno->sym[0]->Text(), "RO241R");
}

TEST_F(KosztPoziomy, DefaultsModeTakesTheBlockWithItsRatesAndWritesBothSections) {
    Otworz(nullptr);
    EXPECT_EQ(okno->Caption(), "Domyślne Poziomy Cen"_cp);
    EXPECT_FALSE(okno->cbPrzedm->isVisible());
    prompter.answers = {mrTak, mrTak};
    okno->lbPoziomyAccept(0);
    Czekaj();
    const TPoziomyEdycja& e = okno->Edycja();
    EXPECT_EQ(e.Symbol(1), "RO241R");
    EXPECT_EQ(e.Symbol(5), "MA241R");
    EXPECT_EQ(e.Symbol(8), "NA241R");
    EXPECT_KW(e.Biezace().getStawka(TPoziomyCen::kStawkaR), 30);
    EXPECT_NEAR(static_cast<double>(e.Biezace().NarzutyKo().getStawka()), 0.65, 1e-6);
    EXPECT_EQ(e.Biezace().NarzutyKo().getOdCzego(), kOdR | kOdS);
    EXPECT_EQ(FromQ(okno->lblKo->text()), "Koszty pośrednie od R+S"_cp);
    Akceptuj();
    EXPECT_TRUE(okno.isNull());
    EXPECT_EQ(DomyslnePoziomyCenT().getSymbol(2), "RO241R");
    TMyIniFile zapisany;
    zapisany.FileName = ustawienia.FileName;
    zapisany.Load();
    EXPECT_NE(zapisany.FindSection("DomyslnePozCenT"), nullptr);
    EXPECT_NE(zapisany.FindSection("DomyslnePozCenI"), nullptr);
}

// ---- Keys and notices.

class KosztPoziomyOkno : public KosztPoziomy {
protected:
    // The worked estimate opened under a symbol of its own, with `przygotuj` applied first.
    void OtworzKosztorys(const std::string& symbol, const std::function<void(TWermat2&)>& przygotuj = {}) {
        TWermat2 k;
        Zbuduj(k);
        if (przygotuj) przygotuj(k);
        Zapisz(symbol, k);
        mgr.Otworz(symbol);
        mgr.Przelicz();
    }
    // "Różnicowanie" of the indirect costs opened from the window; null when it did not open.
    TKosztRoznic* OtworzRoznicowanie() {
        okno->btnRoznicKo->click();
        Czekaj();
        return dynamic_cast<TKosztRoznic*>(okno->SubForm());
    }
};

TEST_F(KosztPoziomyOkno, LetterKeysOfTheOverheadEditsPressTheirButtons) {
    OtworzKosztorys("KLA00001");
    Otworz(&mgr);
    TPoziomyEdycja& e = okno->Edycja();
    TPoziomyCen& p = e.Biezace();
    struct Przypadek {
        TLurLiczba* TKosztPoziomy::*pole;
        int klawisz;
        std::function<bool()> sprawdz;
        const char* opis;
    };
    const Przypadek przypadki[] = {
        {&TKosztPoziomy::edStawkaKo, Qt::Key_S, [&] { return p.NarzutyKo().getOdCzego() == kOdR; }, "Ko: S off"},
        {&TKosztPoziomy::edStawkaKo, Qt::Key_M, [&] { return p.NarzutyKo().getOdCzego() == (kOdR | kOdM); },
         "Ko: M on"},
        {&TKosztPoziomy::edStawkaZysk, Qt::Key_K, [&] { return p.NarzutyZysk().getOdCzego() == (kOdR | kOdS); },
         "Z: K off"},
        {&TKosztPoziomy::edStawkaDopl, Qt::Key_Z, [&] { return p.getOdCzegoDopl(3) == (kOdCalosci & ~kOdZ); },
         "surcharge: Z off"},
        {&TKosztPoziomy::edStawkaVAT, Qt::Key_Z,
         [&] { return p.VATzwolniony && p.getStawka(TPoziomyCen::kStawkaVAT) == 0 && !okno->edStawkaVAT->isEnabled(); },
         "VAT exempt"},
        {&TKosztPoziomy::edStawkaKo, Qt::Key_W, [&] { return e.KwotaKosztowOtwarta && okno->PaKwota1->isVisible(); },
         "Ko: amount panel"},
        {&TKosztPoziomy::EdKwota1, Qt::Key_P, [&] { return !e.KwotaKosztowOtwarta && okno->edStawkaKo->isVisible(); },
         "amount: back to the rate"},
    };
    for (const Przypadek& c : przypadki) {
        TLurLiczba* pole = okno->*c.pole;
        pole->setFocus();
        Czekaj();
        Klawisz(pole, c.klawisz);
        EXPECT_TRUE(c.sprawdz()) << c.opis;
    }
    // The labels follow the bases and the surcharge's sign.
    EXPECT_EQ(FromQ(okno->lblKo->text()), "Koszty pośrednie od R+M"_cp);
    EXPECT_EQ(FromQ(okno->lblDopl->text()), "Opust od R+M+T+S+Ko");
}

// A rate typed and left by an arrow is kept as it is by Tab, and the arrow moves on.
TEST_F(KosztPoziomyOkno, ArrowsLeaveARateKeepingWhatWasTyped) {
    OtworzKosztorys("KLA00003");
    Otworz(&mgr);
    const struct {
        Qt::Key klawisz;
        const char* napis;
        Extended stawka;
    } przypadki[] = {{Qt::Key_Down, "70", 70}, {Qt::Key_Up, "55,5", 55.5}, {Qt::Key_Tab, "61", 61}};
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.napis);
        TLurLiczba* pole = okno->edStawkaKo;
        pole->setFocus();
        Czekaj();
        ASSERT_TRUE(pole->hasFocus());
        QTest::keyClicks(pole, c.napis);
        Klawisz(pole, c.klawisz);
        EXPECT_NEAR(static_cast<double>(pole->Liczba()), static_cast<double>(c.stawka), 1e-4);
        // The rate is kept as a single.
        EXPECT_NEAR(static_cast<double>(okno->Edycja().Biezace().NarzutyKo().getStawka() * 100),
                    static_cast<double>(c.stawka), 1e-4);
    }
}

// A rate as wide as its field allows is taken whichever way the field is left: by Tab or by
// a click into another field.
TEST_F(KosztPoziomyOkno, TypedRateIsTakenWhenLeftByTabOrAClick) {
    OtworzKosztorys("KLA00005");
    Otworz(&mgr);
    auto kliknij = [](QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
        Czekaj();
    };
    const struct {
        TLurLiczba* TKosztPoziomy::*pole;
        const char* napis;
        Extended stawka;
        TLurLiczba* TKosztPoziomy::*klik;  // null: left by Tab
    } przypadki[] = {{&TKosztPoziomy::edStawkaZysk, "123,5", 123.5, nullptr},
                     {&TKosztPoziomy::edStawkaZysk, "99,5", 99.5, &TKosztPoziomy::edStawkaKo},
                     {&TKosztPoziomy::edStawkaR, "123,56", 123.56, &TKosztPoziomy::edStawkaKz},
                     {&TKosztPoziomy::edWspR, "12,567", 12.567, &TKosztPoziomy::edStawkaKz},
                     {&TKosztPoziomy::edStawkaKo, "999,9", 999.9, &TKosztPoziomy::edStawkaVAT}};
    for (int raz = 0; raz < 2; ++raz)
        for (const auto& c : przypadki) {
            SCOPED_TRACE(c.napis);
            TLurLiczba* pole = okno->*c.pole;
            kliknij(pole);
            ASSERT_TRUE(pole->hasFocus());
            Klawisz(pole, Qt::Key_End);
            Klawisz(pole, Qt::Key_Home, Qt::ShiftModifier);
            QTest::keyClicks(pole, c.napis);
            if (c.klik) kliknij(okno->*c.klik);
            else Klawisz(pole, Qt::Key_Tab);
            EXPECT_FALSE(pole->hasFocus());
            EXPECT_NEAR(static_cast<double>(pole->Liczba()), static_cast<double>(c.stawka), 1e-4);
            EXPECT_EQ(pole->Text(), std::string(c.napis));
        }
    const TPoziomyCen& p = okno->Edycja().Biezace();
    EXPECT_NEAR(static_cast<double>(p.NarzutyZysk().getStawka() * 100), 99.5, 1e-3);
    EXPECT_NEAR(static_cast<double>(p.getStawka(TPoziomyCen::kStawkaR)), 123.56, 1e-4);
}

// Esc straight after typing a rate counts the typed rate as a change: the window asks, Nie
// keeps the window with the rate taken, Tak drops it and leaves the estimate as it was.
TEST_F(KosztPoziomyOkno, EscAfterTypingARateAsksBeforeDroppingIt) {
    OtworzKosztorys("KLA00004");
    const std::string przed = Zrzut(mgr.getWermat());
    Otworz(&mgr);
    TLurLiczba* pole = okno->edStawkaKo;
    pole->setFocus();
    Czekaj();
    ASSERT_TRUE(pole->hasFocus());
    QTest::keyClicks(pole, "70");
    prompter.answers = {mrNie};
    Klawisz(pole, Qt::Key_Escape);
    ASSERT_FALSE(okno.isNull());
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Anulowanie zmian w Poziomach Cen"_cp);
    EXPECT_NEAR(static_cast<double>(okno->Edycja().Biezace().NarzutyKo().getStawka() * 100), 70.0, 1e-4);
    EXPECT_NEAR(static_cast<double>(okno->edStawkaKo->Liczba()), 70.0, 1e-4);

    prompter.answers = {mrTak};
    Klawisz(QApplication::focusWidget() ? QApplication::focusWidget() : okno.data(), Qt::Key_Escape);
    EXPECT_TRUE(okno.isNull());
    EXPECT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(Zrzut(mgr.getWermat()), przed);
}

TEST_F(KosztPoziomyOkno, InvestorSideHidesPurchaseCostsAndKeepsRPlusS) {
    OtworzKosztorys("KLA00002");
    Otworz(&mgr);
    // Alt+I is also the box's own accelerator, which clicks it after its animation.
    Klawisz(okno->edStawkaKz, Qt::Key_I, Qt::AltModifier);
    QTest::qWait(250);
    TPoziomyEdycja& e = okno->Edycja();
    ASSERT_FALSE(e.StronaT);
    EXPECT_TRUE(okno->cbInw->isChecked());
    EXPECT_FALSE(okno->ko[2]->isVisible());
    EXPECT_EQ(okno->ko[3]->x(), okno->ko[1]->x() + 20);  // S where T was
    EXPECT_FALSE(okno->edStawkaDopR->isVisible());
    EXPECT_FALSE(okno->btnKwotaKoszty->isVisible());
    const TOdCzego przed = e.Biezace().NarzutyKo().getOdCzego();
    EXPECT_FALSE(okno->ko[0]->isEnabled());
    okno->ko[0]->click();  // disabled: nothing
    EXPECT_EQ(e.Biezace().NarzutyKo().getOdCzego(), przed);
    Wpisz(okno->edStawkaKo, 72);
    EXPECT_EQ(e.Biezace().NarzutyKo().getOdCzego(), kOdR | kOdS);
    EXPECT_EQ(e.Symbol(8), "NA0000");
    Klawisz(okno->edStawkaKz, Qt::Key_O, Qt::AltModifier);
    QTest::qWait(250);
    EXPECT_TRUE(e.StronaT);
}

// Alt+P is what the levels panel's hint advertises: the preset list, never the bill of
// quantities (whose box a stray Alt+P used to tick, leaving the estimate without prices).
TEST_F(KosztPoziomyOkno, AltPDropsThePresetListAndLeavesTheModeAlone) {
    OtworzKosztorys("KLA00003");
    Otworz(&mgr);
    ASSERT_TRUE(okno->cbPrzedm->isVisible());
    for (int i = 0; i < 2; ++i) {
        Klawisz(okno->edStawkaKz, Qt::Key_P, Qt::AltModifier);
        QTest::qWait(250);
        EXPECT_TRUE(okno->lbPoziomy->isVisible());
        EXPECT_FALSE(okno->cbPrzedm->isChecked());
        Klawisz(okno->lbPoziomy, Qt::Key_Escape);
        EXPECT_FALSE(okno->lbPoziomy->isVisible());
        EXPECT_TRUE(okno->isVisible());
    }
}

TEST_F(KosztPoziomyOkno, PerBasePanelClosesOnEscOrABaseButtonAndItsRatesShowAsALabel) {
    OtworzKosztorys("KLA00003");
    Otworz(&mgr);
    TPoziomyEdycja& e = okno->Edycja();
    okno->btnRozwinNarzutyClick(false);
    ASSERT_TRUE(okno->pNarzutyOd->isVisible());
    EXPECT_TRUE(okno->edOd[0]->hasFocus());
    Klawisz(okno->edOd[0], Qt::Key_Escape);
    EXPECT_FALSE(okno->pNarzutyOd->isVisible());
    EXPECT_FALSE(okno.isNull());
    okno->btnRozwinNarzutyClick(false);
    okno->ko[1]->click();
    EXPECT_FALSE(okno->pNarzutyOd->isVisible());
    EXPECT_EQ(e.Biezace().NarzutyKo().getOdCzego(), kOdR | kOdS);  // the button only closed the panel
    // 12,5 % on R and S, 10 % on M: the row shows the description instead of the rate.
    okno->btnRozwinNarzutyClick(false);
    Wpisz(okno->edOd[0], 12.5L);
    Wpisz(okno->edOd[1], 10);
    Wpisz(okno->edOd[3], 12.5L);
    EXPECT_EQ(e.Symbol(8), "NA0000");
    okno->btnRozwinNarzutyClick(false);
    ASSERT_FALSE(okno->pNarzutyOd->isVisible());
    EXPECT_TRUE(okno->lblNarzutyOdKo->isVisible());
    EXPECT_FALSE(okno->edStawkaKo->isVisible());
    EXPECT_EQ(FromQ(okno->lblNarzutyOdKo->text()), "  R,S:12,5%  M:10%");
    okno->btnRozwinNarzutyClick(false);
    okno->btnOdAnuluj->click();
    Czekaj();
    const TWermatNarzuty& n = e.Biezace().NarzutyKo();
    EXPECT_NEAR(n.StawkaOdM(), 0.125f, 1e-6);
    EXPECT_EQ(n.getOdCzego(), kOdR | kOdM | kOdS);
    EXPECT_TRUE(okno->edStawkaKo->isVisible());
}

// An undo step that gives the manager another working copy frees the old one (on the freeing
// thread, waited for here): the window, its per-base panel and the differentiation opened from
// it go on with the copy there is now, never with the freed one (which ASan would report).
TEST_F(KosztPoziomyOkno, AnUndoUnderTheOpenWindowLeavesItAndItsDifferentiationOnTheNewWorkingCopy) {
    OtworzKosztorys("KLA00009");
    Otworz(&mgr);
    TPoziomyEdycja& e = okno->Edycja();
    auto nowaKopia = [&] {
        const TWermat2* stara = &mgr.getWermatTymczasowy();
        mgr.DodajKopie("Krok"_cp);
        mgr.CofnijDoTymczasowego();
        CzekajNaZwolnienia();
        Czekaj();
        EXPECT_NE(&mgr.getWermatTymczasowy(), stara);
        return &mgr.getWermatTymczasowy();
    };

    auto* r = OtworzRoznicowanie();
    ASSERT_NE(r, nullptr);
    const std::string grupa = r->Model().Komorka(0, 0);
    TWermat2* k = nowaKopia();
    ASSERT_FALSE(r->Model().Wiersze().empty());
    EXPECT_EQ(r->Model().Komorka(0, 0), grupa);
    r->Model().UstawWartosc(2, 0, 7);  // R of the first group
    EXPECT_NEAR(k->Grupy().Grupa(1)->getNarzuty(1).StawkaOdR(), 0.07f, 1e-6);
    r->grid->InvalidateGrid();
    Klawisz(r->grid, Qt::Key_Escape);
    QTest::qWait(50);
    Czekaj();
    ASSERT_EQ(okno->SubForm(), nullptr);

    okno->btnRozwinNarzutyClick(false);
    ASSERT_TRUE(okno->pNarzutyOd->isVisible());
    k = nowaKopia();
    EXPECT_EQ(&e.Strona(true), &k->PoziomyCenT());
    EXPECT_EQ(&e.Strona(false), &k->PoziomyCenI());
    Wpisz(okno->edOd[1], 10);  // M of the per-base indirect costs
    EXPECT_NEAR(e.Biezace().NarzutyKo().StawkaOdM(), 0.10f, 1e-6);
    EXPECT_EQ(e.NarzutyOd(), &e.Biezace().NarzutyKo());
    Wpisz(okno->edStawkaVAT, 8);
    EXPECT_NEAR(static_cast<double>(k->getPoziomyCen().getStawka(TPoziomyCen::kStawkaVAT)), 0.08, 1e-7);
}

// A rate of an offer or investor estimate's differentiation opens no calculator on "+", "-",
// "/" or "*" ("*" folds the groups there); a traditional estimate's rate keeps it.
TEST_F(KosztPoziomyOkno, DifferentiationRatesTakeACalculatorOnlyInATraditionalEstimate) {
    int n = 0;
    for (const std::uint8_t typ : {TWermat2::kTradycyjny, TWermat2::kOfertowy}) {
        SCOPED_TRACE(static_cast<int>(typ));
        OtworzKosztorys("KLK0000" + std::to_string(++n), [typ](TWermat2& k) { k.setTypKosztorysu(typ); });
        Otworz(&mgr);
        auto* r = OtworzRoznicowanie();
        ASSERT_NE(r, nullptr);
        QTest::qWait(20);
        auto* stawka = dynamic_cast<TLurLiczba*>(r->gridedit->FieldEditor());
        ASSERT_NE(stawka, nullptr);
        EXPECT_EQ(stawka->JestKalkulator, typ == TWermat2::kTradycyjny);
        Klawisz(r->grid, Qt::Key_Escape);
        QTest::qWait(50);
        Czekaj();
        delete okno.data();
        mgr.ZamknijBezZapisu();
    }
}

// A rate typed for a group repaints the whole grid: the items below it, which follow the
// group, show the new rate at once, not only after the editor visited them.
TEST_F(KosztPoziomyOkno, DifferentiationRateTypedRepaintsTheRowsThatFollowIt) {
    OtworzKosztorys("KLK00011", [](TWermat2& k) { k.setTypKosztorysu(TWermat2::kOfertowy); });
    Otworz(&mgr);
    auto* r = OtworzRoznicowanie();
    ASSERT_NE(r, nullptr);
    QTest::qWait(20);
    struct TMalowania : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++n;
            return false;
        }
    } malowania;
    for (const char* stawka : {"12,5", "7"}) {
        SCOPED_TRACE(stawka);
        QTest::qWait(50);
        r->grid->viewport()->installEventFilter(&malowania);
        malowania.n = 0;
        QWidget* pole = r->gridedit->FieldEditor();
        ASSERT_NE(pole, nullptr);
        QTest::keyClicks(pole, stawka);
        QTest::keyClick(pole, Qt::Key_Tab);
        QTest::qWait(50);
        EXPECT_GT(malowania.n, 0) << "the grid was not repainted";
        r->grid->viewport()->removeEventFilter(&malowania);
    }
    Klawisz(r->grid, Qt::Key_Escape);
    QTest::qWait(50);
    Czekaj();
}

// The arrows in the row editor move one row each way and keep the rate typed before them; a
// click on a rate of the row being edited stays on that row. Closing the current edit must not
// count as Enter after the last field, which goes on to the next row.
TEST_F(KosztPoziomyOkno, DifferentiationArrowsMoveOneRowAndKeepTheRateTyped) {
    OtworzKosztorys("KLK00012", [](TWermat2& k) { k.setTypKosztorysu(TWermat2::kOfertowy); });
    Otworz(&mgr);
    auto* r = OtworzRoznicowanie();
    ASSERT_NE(r, nullptr);
    QTest::qWait(20);
    ASSERT_GE(r->grid->RowCount(), 3);
    auto wcisnij = [&](Qt::Key klawisz, const char* tekst = nullptr) {
        QWidget* pole = r->gridedit->FieldEditor();
        ASSERT_NE(pole, nullptr);
        if (tekst) QTest::keyClicks(pole, tekst);
        QTest::keyClick(pole, klawisz);
        QTest::qWait(20);
        Czekaj();
    };
    wcisnij(Qt::Key_Down, "12,5");
    EXPECT_EQ(r->grid->Row(), 1);
    EXPECT_EQ(r->Model().Wartosc(2, 0), r->Model().Wartosc(2, 1)) << "the rate typed went into the first row";
    EXPECT_EQ(r->Model().Wartosc(2, 0).find("12"), 0u) << r->Model().Wartosc(2, 0);
    wcisnij(Qt::Key_Down);
    EXPECT_EQ(r->grid->Row(), 2);
    wcisnij(Qt::Key_Up);
    EXPECT_EQ(r->grid->Row(), 1);
    wcisnij(Qt::Key_Up);
    EXPECT_EQ(r->grid->Row(), 0);
    // A click on the last rate column of the row being edited.
    const int x = r->gridedit->width() - 10, y = r->gridedit->height() / 2;
    QTest::mouseClick(r->gridedit, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QTest::qWait(20);
    Czekaj();
    EXPECT_EQ(r->grid->Row(), 0);
    const int ostatnia = r->grid->ColCount() - 1;
    EXPECT_EQ(r->gridedit->ActiveField, ostatnia);
    // A rate typed, then a click on a rate of another row: the window stays open, the rate is
    // the row's it was typed in, and the editor stands on the row clicked.
    QTest::keyClicks(r->gridedit->FieldEditor(), "9");
    const QPointer<TKosztRoznic> okno = r;
    const TGridRect c = r->grid->CellRect(2, 2);
    QTest::mouseClick(r->grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2));
    QTest::qWait(20);
    Czekaj();
    ASSERT_TRUE(okno && okno->isVisible()) << "the click closed the window";
    EXPECT_EQ(r->grid->Row(), 2);
    EXPECT_EQ(r->gridedit->ActiveField, 2);
    EXPECT_EQ(r->Model().Wartosc(ostatnia, 0).find('9'), 0u) << r->Model().Wartosc(ostatnia, 0);
    EXPECT_NE(r->Model().Wartosc(ostatnia, 2).find('9'), 0u) << r->Model().Wartosc(ostatnia, 2);
    // The buttons clicked while a rate is being edited keep the window open too.
    for (QPushButton* b : {r->btnPrzywroc, r->btnRozwin}) {
        b->click();
        QTest::qWait(20);
        Czekaj();
        ASSERT_TRUE(okno && okno->isVisible()) << b->text().toStdString();
    }
    Klawisz(r->grid, Qt::Key_Escape);
    QTest::qWait(50);
    Czekaj();
}

TEST_F(KosztPoziomyOkno, AthDifferenceIsShownOnceAboveOnePercent) {
    const std::pair<Extended, bool> przypadki[] = {{503.70L, false}, {500, false}, {480, true}};
    int n = 0;
    for (auto [ath, komunikat] : przypadki) {
        prompter.boxes.clear();
        OtworzKosztorys("ATH0000" + std::to_string(++n), [](TWermat2& k) { k.setFlagi(TWermat2::kFlagaATH, true); });
        mgr.getWermat().Wartosci().athWartosc = ath;
        Otworz(&mgr);
        ASSERT_EQ(prompter.boxes.size(), komunikat ? 1u : 0u) << static_cast<double>(ath);
        if (komunikat) {
            EXPECT_EQ(prompter.boxes[0].caption, "Różnica w wartości kosztorysu !"_cp);
            EXPECT_NE(prompter.boxes[0].text.find("503,70"), std::string::npos);
            // The computed value is the program's own, said in plain words.
            EXPECT_NE(prompter.boxes[0].text.find("\rWartość obliczona w programie:   "_cp), std::string::npos);
        }
        EXPECT_EQ(mgr.getWermat().Wartosci().athWartosc, 0);
        delete okno.data();
        Otworz(&mgr);
        EXPECT_EQ(prompter.boxes.size(), komunikat ? 1u : 0u);
        delete okno.data();
        mgr.ZamknijBezZapisu();
    }
}

TEST_F(KosztPoziomyOkno, DosEstimateShowsItsNoticeAndAnulujClosesTheWindow) {
    OtworzKosztorys("DOS00001", [](TWermat2& k) { k.setFlagi(TWermat2::kFlagaKonwZDOSa, true); });
    bool anulowane = false;
    okno = TLurForm::Create<TKosztPoziomy>(host.get(), &mgr, nullptr);
    okno->PoAnulowaniu = [&](TKosztPoziomy*, TCloseAction*) { anulowane = true; };
    okno->show();
    Czekaj();
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Uwaga !");
    EXPECT_TRUE(okno.isNull());
    EXPECT_TRUE(anulowane);
    EXPECT_FALSE(mgr.JestWermatTymczasowy());
}

TEST_F(KosztPoziomyOkno, BillPageAcceptanceOnlySetsTheModeAndKeepsTheLevels) {
    OtworzKosztorys("PRZ00001");
    const std::uint8_t stan = mgr.getWermat().getPoziomyCen().Stan();
    const int kopii = mgr.IloscKopii();
    Otworz(&mgr);
    okno->cbTrybClick(okno->cbPrzedm);
    EXPECT_TRUE(okno->pRamka2->isVisible());
    Klawisz(okno->pRamka2, Qt::Key_Return);
    EXPECT_TRUE(okno.isNull());
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(mgr.getWermat().getTrybPrzedmiar());
    EXPECT_EQ(mgr.getWermat().getPoziomyCen().Stan(), stan);
    EXPECT_EQ(mgr.IloscKopii(), kopii + 1);
}

TEST_F(KosztPoziomyOkno, SwapButtonsAskFirst) {
    OtworzKosztorys("ZAM00001");
    Otworz(&mgr);
    TPoziomyEdycja& e = okno->Edycja();
    ASSERT_TRUE(okno->btnM12->isVisible());
    for (int odpowiedz : {mrNie, mrTak}) {
        prompter.answers = {odpowiedz};
        okno->btnM12->click();
        Czekaj();
        EXPECT_EQ(e.Symbol(4), odpowiedz == mrTak ? "MA241R" : "MA000W");
        EXPECT_EQ(e.Symbol(5), odpowiedz == mrTak ? "MA000W" : "MA241R");
    }
    EXPECT_EQ(prompter.boxes.back().text, "Czy zamienić miejscami\rcenniki materiałów ?"_cp);
}

TEST_F(KosztPoziomyOkno, AmountsWithGroupAmountsAskBeforeTheGroupsAreCleared) {
    OtworzKosztorys("KWO00001", [](TWermat2& k) {
        k.setTypKosztorysu(TWermat2::kOfertowy);
        k.Grupy().Grupa(1)->setKwKoszt(100);
        k.Grupy().Grupa(2)->setKwKoszt(50);
        k.PoziomyCenT().KwotaKosztow = 150;
    });
    Otworz(&mgr);
    TPoziomyEdycja& e = okno->Edycja();
    // A non-zero amount opens its panel with the layout.
    ASSERT_TRUE(e.KwotaKosztowOtwarta);
    EXPECT_EQ(okno->EdKwota1->Liczba(), 150);
    prompter.answers = {mrNie};
    Wpisz(okno->EdKwota1, 200);
    EXPECT_EQ(okno->EdKwota1->Liczba(), 150);
    EXPECT_EQ(e.Kopia().Grupy().SumaKwotKosztow(), 150);
    prompter.answers = {mrTak};
    Wpisz(okno->EdKwota1, 200);
    EXPECT_EQ(e.Biezace().KwotaKosztow, 200);
    EXPECT_EQ(e.Kopia().Grupy().SumaKwotKosztow(), 0);
    EXPECT_EQ(prompter.boxes.back().caption, "Na pewno?");
    // Accepted with the amount button up again: no amounts left anywhere.
    okno->btnKwotaKoszty->click();
    Czekaj();
    ASSERT_FALSE(e.KwotaKosztowOtwarta);
    Akceptuj();
    ASSERT_TRUE(okno.isNull());
    EXPECT_EQ(mgr.getWermat().PoziomyCenT().KwotaKosztow, 0);
    EXPECT_EQ(mgr.getWermat().Grupy().SumaKwotKosztow(), 0);
}

// Reopened with amounts, the window shows them in their rates' places, and Tab and the arrows
// reach them there: the rates' order, not after every other control.
TEST_F(KosztPoziomyOkno, AmountsShownAgainAreReachedInTheirRatesPlaces) {
    OtworzKosztorys("KWO00002", [](TWermat2& k) {
        k.setTypKosztorysu(TWermat2::kOfertowy);
        k.PoziomyCenT().KwotaKosztow = 1500.5L;
        k.PoziomyCenT().KwotaZysku = 20;
    });
    Otworz(&mgr);
    ASSERT_TRUE(okno->EdKwota1->isVisible());
    ASSERT_TRUE(okno->EdKwota2->isVisible());
    EXPECT_FALSE(okno->edStawkaKo->isVisible());
    for (int klawisz : {int(Qt::Key_Tab), int(Qt::Key_Down)}) {
        SCOPED_TRACE(klawisz);
        okno->edStawkaKz->setFocus();
        Czekaj();
        ASSERT_TRUE(okno->edStawkaKz->hasFocus());
        Klawisz(okno->edStawkaKz, Qt::Key(klawisz));
        ASSERT_TRUE(okno->EdKwota1->hasFocus()) << FromQ(QApplication::focusWidget()->objectName());
        Klawisz(okno->EdKwota1, Qt::Key(klawisz));
        EXPECT_TRUE(okno->EdKwota2->hasFocus()) << FromQ(QApplication::focusWidget()->objectName());
    }
    // Reached, the amount takes a new value.
    Wpisz(okno->EdKwota1, 1750.25L);
    EXPECT_EQ(okno->Edycja().Biezace().KwotaKosztow, 1750.25L);
}

// An amount typed and ended by Enter (or accepted by Alt+D straight from the field) is the
// amount accepted: the user never left the field.
TEST_F(KosztPoziomyOkno, AnAmountTypedAndEndedByEnterIsAccepted) {
    for (auto [klawisz, mod] : {std::pair{int(Qt::Key_Return), Qt::NoModifier}, {int(Qt::Key_D), Qt::AltModifier}}) {
        SCOPED_TRACE(klawisz);
        OtworzKosztorys("KWO00003", [](TWermat2& k) { k.setTypKosztorysu(TWermat2::kOfertowy); });
        Otworz(&mgr);
        okno->edStawkaKo->setFocus();
        Czekaj();
        // "W" turns the rate into an amount and puts the keyboard there.
        Klawisz(okno->edStawkaKo, Qt::Key_W);
        ASSERT_TRUE(okno->EdKwota1->hasFocus()) << FromQ(QApplication::focusWidget()->objectName());
        okno->EdKwota1->selectAll();
        QTest::keyClicks(okno->EdKwota1, "1750,25");
        Czekaj();
        Klawisz(okno->EdKwota1, klawisz, mod);
        if (!okno.isNull()) Akceptuj();
        ASSERT_TRUE(okno.isNull());
        EXPECT_EQ(mgr.getWermat().PoziomyCenT().KwotaKosztow, 1750.25L);
        mgr.ZamknijBezZapisu();
    }
}

TEST_F(KosztPoziomyOkno, RegulationTextsOpenInTheViewerAndAMissingOneIsReported) {
    OtworzKosztorys("ROZ00001");
    RejestrujOknaRtf();
    KatalogBibliotek = tmp.Path() + "/LUR/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(KatalogBibliotek)));
    // The program carries the texts; the start copies them into "LUR".
    ASSERT_TRUE(QFile::copy(":/lur/R2.RTF", QString::fromStdString(KatalogBibliotek + "R2.RTF")));
    Otworz(&mgr);
    okno->btnRozporzClick(1);
    Czekaj();
    auto* viewer = dynamic_cast<TXRtfViewer*>(okno->SubForm());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Caption(), "Podgląd tekstu rozporządzenia - Rozporządzenie MI z 18.05.2004 r."_cp);
    delete viewer;
    try {
        okno->btnRozporzClick(0);
        ADD_FAILURE() << "no error for a missing text";
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(), "Nie znaleziono tekstu rozporządzenia !\r(plik: "_cp + KatalogBibliotek + "R1.RTF)");
    }
}

TEST_F(KosztPoziomyOkno, ANewEstimateWithEveryLevelGetsTheDalejTip) {
    LurFormServices().Podpowiedzi = [] { return true; };
    mgr.Nowy("NOW00009");
    Otworz(&mgr);
    const TPoziomyEdycja& e = okno->Edycja();
    ASSERT_TRUE(e.PoziomyKompletne());
    // Defaults of a fresh settings file: the offer block 01 applied with its rates.
    EXPECT_EQ(e.Symbol(1), "RO241R");
    okno->ShowFirstTip(true);
    Czekaj();
    EXPECT_FALSE(host->findChildren<THintPanel*>().isEmpty() && okno->findChildren<THintPanel*>().isEmpty());
    LurFormServices() = {};
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// A new user's first estimate: the default levels put the own, empty lists first ("MA000W",
// "SP000W") and the catalogue's lists second. Accepting them opens the lists of those levels,
// so a norm loaded afterwards prices what the own lists lack from the second lists (cement
// 0,55 per kg in MA241R is 550,00 per Mg, the norm's unit; brick 1,20; the mixer 40,00 and the
// excavator 180,00 in SP241R).
TEST_F(KosztPoziomy, AcceptedDefaultLevelsPriceANewEstimateFromTheSecondLists) {
    TKosztDM dm;
    for (TZbior* z : std::initializer_list<TZbior*>{&dm.Mater, &dm.Sprzet, &dm.NazNorm}) z->Open();
    mgr.Nowy("NOW00011");
    okno = TLurForm::Create<TKosztPoziomy>(host.get(), &mgr, &dm);
    okno->show();
    Czekaj();
    ASSERT_EQ(okno->Edycja().Symbol(4), "MA000W");
    ASSERT_EQ(okno->Edycja().Symbol(5), "MA241R");
    prompter.answers = {mrTak};
    Akceptuj();
    EXPECT_TRUE(okno.isNull() || !okno->isVisible());
    TWermat2& k = mgr.getWermat();
    ASSERT_TRUE(k.PoziomyCenT().getStan(TPoziomyCen::kUstalone));
    EXPECT_EQ(k.PoziomyCenT().getSymbol(13), "MA241R");
    TKatalogEdytoraDM katalog(dm);
    TGrupa* g = k.Grupy().DodajNowa();
    g->setSymbol("1");
    const struct {
        const char* norma;
        std::uint8_t typ;
        const char* symbol;
        Extended cena;
    } oczekiwane[] = {
        {"0202-01-03-01-00", kTypMaterial, "1510101", 550.00L}, {"0202-01-03-01-00", kTypMaterial, "1530101", 1.20L},
        {"0202-01-03-01-00", kTypSprzet, "21101", 40.00L},      {"0201-02-01-01-00", kTypSprzet, "11101", 180.00L},
        {"0201-02-01-01-00", kTypSprzet, "31101", 150.00L},
    };
    std::map<std::string, TPozycja*> pozycje;
    for (const auto& o : oczekiwane) {
        SCOPED_TRACE(std::string(o.norma) + " " + o.symbol);
        TPozycja*& p = pozycje[o.norma];
        if (!p) {
            p = g->Pozycje().DodajNowa();
            p->setTypSymbol(' ', std::string(o.norma) + " ");
            katalog.ZaladujTresc(*p);
        }
        const TPozSrodek* uzycie = nullptr;
        for (int i = 1; i <= p->Srodki().GetCount(); ++i) {
            const TPozSrodek* u = p->Srodki().GetItem(i);
            if ((u->Srodek()->Typ() & 0x7F) == o.typ && Trim(u->Srodek()->Symbol()) == o.symbol) uzycie = u;
        }
        ASSERT_NE(uzycie, nullptr);
        EXPECT_KW(uzycie->CenaT()->Cena(), o.cena);
    }
}

// The resource prices window opened by an acceptance learns how the side's levels stood
// before it: never set (every price is taken, nothing asked) and from a DOS conversion (the
// works prices are refreshed), not as the acceptance has just marked them. Each estimate
// goes over to the investor side, so that the acceptance asks and the window opens.
TEST_F(KosztPoziomyOkno, PricesWindowHearsTheLevelsAsTheyWereBeforeTheAcceptance) {
    auto& uslugi = UslugiPoziomow();
    const auto otworzCeny = uslugi.OtworzCeny;
    auto przywroc = qScopeGuard([&] { uslugi.OtworzCeny = otworzCeny; });
    const struct {
        const char* symbol;
        bool bylyUstalone, konwersjaDOS;
    } przypadki[] = {{"STA00001", true, false}, {"NIE00001", false, false}, {"DOS00002", true, true}};
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.symbol);
        OtworzKosztorys(c.symbol, [&](TWermat2& k) {
            for (TPoziomyCen* p : {&k.PoziomyCenT(), &k.PoziomyCenI()}) {
                p->setStan(TPoziomyCen::kBylyUstalone, c.bylyUstalone);
                p->setStan(TPoziomyCen::kKonwersjaDOS, c.konwersjaDOS);
            }
        });
        int otwarte = 0;
        bool wszystkieCeny = false, poDOS = false;
        uslugi.OtworzCeny = [&](TLurForm*, TWermatMgr&, bool wszystkie, bool, bool dos, std::function<void()>,
                                std::function<void()>) -> bool {
            ++otwarte, wszystkieCeny = wszystkie, poDOS = dos;
            return true;
        };
        Otworz(&mgr);
        okno->cbTrybClick(okno->cbInw);
        prompter.answers = {mrTak};
        Akceptuj();
        ASSERT_EQ(otwarte, 1) << (prompter.boxes.empty() ? "no question" : prompter.boxes.back().caption);
        EXPECT_EQ(wszystkieCeny, !c.bylyUstalone);
        EXPECT_EQ(poDOS, c.konwersjaDOS);
        // What the estimate keeps is marked set all the same.
        EXPECT_TRUE(mgr.getWermat().PoziomyCenI().getStan(TPoziomyCen::kBylyUstalone));
        EXPECT_FALSE(mgr.getWermat().PoziomyCenI().getStan(TPoziomyCen::kKonwersjaDOS));
        delete okno.data();
        mgr.ZamknijBezZapisu();
    }
}

// An estimate imported from an ATH file holds the file's levels: set (its prices are the
// file's, not those of levels never set), with the file's labour rate and no price list; the
// defaults' block waits for this window. Its first acceptance asks, and the resource prices
// window hears the levels as set, every list changed (so that its question offers the lists'
// prices) and the labour rate not: the same at every import, on either side, and for an
// import an earlier version stored marked never set. Once accepted, an acceptance without a
// change asks nothing and opens no prices window.
TEST_F(KosztPoziomyOkno, AnAthEstimatesFirstAcceptanceOffersTheListsAndTakesNothingUnasked) {
    auto& uslugi = UslugiPoziomow();
    const auto otworzCeny = uslugi.OtworzCeny;
    auto przywroc = qScopeGuard([&] { uslugi.OtworzCeny = otworzCeny; });
    int otwarte = 0;
    bool wszystkieCeny = true;
    std::function<void()> zatwierdz;
    uslugi.OtworzCeny = [&](TLurForm*, TWermatMgr&, bool wszystkie, bool, bool, std::function<void()> z,
                            std::function<void()>) -> bool {
        ++otwarte, wszystkieCeny = wszystkie, zatwierdz = std::move(z);
        return true;
    };
    // The last as an earlier version stored an import before its levels were accepted:
    // marked never set.
    const struct {
        const char* symbol;
        bool inwestorski, bylyUstalone;
    } przypadki[] = {
        {"ATH00011", false, true}, {"ATH00012", false, true}, {"ATH00013", true, true}, {"ATH00014", false, false}};
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.symbol);
        OtworzKosztorys(c.symbol, [&](TWermat2& k) {
            if (c.inwestorski) k.setOfertowy(false);
            k.setFlagi(TWermat2::kFlagaATH, true);
            TPoziomyCen& p = k.getPoziomyCen();
            p.setStan(TPoziomyCen::kUstalone, false);
            p.setStan(TPoziomyCen::kBylyUstalone, c.bylyUstalone);
            p.setSymbol(1, "01");
            p.setStawka(TPoziomyCen::kStawkaR, 28);
        });
        otwarte = 0;
        prompter.boxes.clear();
        Otworz(&mgr);
        EXPECT_TRUE(okno->Edycja().PoziomyZPliku());
        prompter.answers = {mrTak};
        Akceptuj();
        ASSERT_EQ(otwarte, 1) << (prompter.boxes.empty() ? "no question" : prompter.boxes.back().caption);
        EXPECT_EQ(prompter.boxes.back().text, "Czy akceptujesz podane poziomy cen ?"_cp);
        EXPECT_FALSE(wszystkieCeny);
        const TPoziomyCen& p = mgr.getWermat().getPoziomyCen();
        for (int n : {3, 4, 5}) EXPECT_TRUE(p.getZmienione(n)) << n;
        EXPECT_FALSE(p.getZmienione(2));
        EXPECT_NEAR(static_cast<double>(p.getStawka(TPoziomyCen::kStawkaR)), 28, 1e-9);
        EXPECT_TRUE(p.getStan(TPoziomyCen::kUstalone));
        zatwierdz();
        Czekaj();
        EXPECT_TRUE(okno.isNull() || !okno->isVisible());
        delete okno.data();
        prompter.boxes.clear();
        Otworz(&mgr);
        Akceptuj();
        EXPECT_EQ(otwarte, 1);
        EXPECT_TRUE(prompter.boxes.empty()) << prompter.boxes.front().caption;
        EXPECT_TRUE(okno.isNull() || !okno->isVisible());
        delete okno.data();
        mgr.ZamknijBezZapisu();
    }
}

}  // namespace
}  // namespace lurax
