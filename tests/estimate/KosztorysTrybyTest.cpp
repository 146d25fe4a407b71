// The estimate window's decisions without widgets: hint bar per mode, captions, the flow of
// the top panels, the choice buttons' enabled states and the tree's keys.
#include "estimate/KosztorysTryby.h"

#include "core/CpLiteral.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

TEST(KosztorysPasek, EnterEscAndKeyTextPerMode) {
    struct Wiersz {
        int tryb;
        // The tree being empty and the focus being in the symbol field are separate inputs because
        // either one makes the new estimate mode ask for the symbol. Only when both are false does
        // the bar offer TAB to go back to it.
        bool symbolFokus, puste, wki;
        std::string akceptuj, anuluj, anulujPodp, srodek;
        // False only for the copying-out and marking rows of the table; it is the bar's own
        // statement on whether the cancel text should be replaced.
        bool zmienAnuluj;
    };
    const Wiersz tabela[] = {
        {kTrybWybor, false, false, false, "", "Zamknij", "Esc - zamknięcie okna"_cp, "ENTER - wybór"_cp, true},
        {kTrybWybor, false, false, true, "", "Zamknij", "Esc - zamknięcie okna"_cp,
         "ENTER - otwarcie koszt.    T - Tabela Zbiorcza", true},
        {kTrybWykop, false, false, false, "&Dalej", "", "Esc - rezygnacja z wykopiowania kosztorysów"_cp,
         "Zaznacz kosztorysy do wykopiowania", false},
        {kTrybZaznaczanie, false, false, false, "", "", "Esc - rezygnacja z zaznaczania",
         "Wybierz operację (ikony na górze)"_cp, false},
        {kTrybNowy, true, false, false, "", "Zamknij", "Esc - zamknięcie okna"_cp, "Podaj 8-znakowy symbol kosztorysu",
         true},
        {kTrybNowy, false, false, false, "", "Zamknij", "Esc - zamknięcie okna"_cp, "TAB - powrót do symbolu"_cp, true},
        {kTrybNowy, false, true, false, "", "Zamknij", "Esc - zamknięcie okna"_cp, "Podaj 8-znakowy symbol kosztorysu",
         true},
        {kTrybOtwieranie, false, false, false, "", "", "", "", true},
        {kTrybOtwarty, false, false, false, "", "", "", "", true},
        {kTrybAktualizacja, false, false, false, "Wy&druk", "Zamknij", "Esc - zamknięcie kosztorysu"_cp, "", true},
        {kTrybWydruki, false, false, false, "", "Cofnij", "Esc - powrót do aktualizacji kosztorysu"_cp, "", true},
    };
    for (const Wiersz& w : tabela) {
        TStanPaska s;
        s.Tryb = w.tryb;
        s.FokusWSymbolu = w.symbolFokus;
        s.DrzewoPuste = w.puste;
        s.WyborDlaWki = w.wki;
        const TPasek p = PasekTrybu(s);
        // Adds the mode number to a failure message, because the expectations below would
        // otherwise not show which table row broke.
        SCOPED_TRACE(w.tryb);
        EXPECT_EQ(p.Akceptuj, w.akceptuj);
        EXPECT_EQ(p.Anuluj, w.anuluj);
        EXPECT_EQ(p.AnulujPodp, w.anulujPodp);
        EXPECT_EQ(p.Srodek, w.srodek);
        EXPECT_EQ(p.ZmienAnuluj, w.zmienAnuluj);
    }
    // The printouts keep the accept text set with the printout; only the hint changes.
    TStanPaska wydruki;
    wydruki.Tryb = kTrybWydruki;
    EXPECT_FALSE(PasekTrybu(wydruki).ZmienAkceptuj);
}

TEST(KosztorysPasek, UpdateModeVariants) {
    TStanPaska s;
    s.Tryb = kTrybAktualizacja;
    // In plain update mode the middle text is the row's own text handed through unchanged. It
    // stays set for the rest of the test, so each later result shows a state that overrides it.
    s.TekstWiersza = "ENTER - poprawa";
    EXPECT_EQ(PasekTrybu(s).Srodek, "ENTER - poprawa");
    EXPECT_TRUE(PasekTrybu(s).DrukujZaraz);
    s.TrybPrzegladania = true;
    EXPECT_EQ(PasekTrybu(s).Srodek, "Aby dokonać zmian, ustaw najpierw \"Poziomy Cen\""_cp);
    s.TrybPrzegladania = false;
    // The compact layout clears both the accept text, which is "Wy&druk" in the table above, and
    // the row's text.
    s.UkladKompaktowy = true;
    EXPECT_EQ(PasekTrybu(s).Akceptuj, "");
    EXPECT_EQ(PasekTrybu(s).Srodek, "");
    // Still compact, but a different source fills the middle again, with the colour tag included
    // in the string.
    s.InneZrodlo = true;
    EXPECT_EQ(PasekTrybu(s).Srodek, "#YELLOW#+Shift - przenosi");
    // The editor turns Esc from closing the estimate into dropping the entered data, so both the
    // caption and its hint must change.
    s.EdytorPracuje = true;
    EXPECT_EQ(PasekTrybu(s).Anuluj, "Anuluj");
    EXPECT_EQ(PasekTrybu(s).AnulujPodp, "Esc - Anulowanie wprowadzonych danych");
}

TEST(KosztorysTytul, CaptionsPerMode) {
    TStanTytulu s;
    s.Tryb = kTrybWybor;
    s.DomenaILogin = "127.0.0.1 : nowak";
    TTytul t = TytulTrybu(s);
    EXPECT_EQ(t.Main, "Wybór kosztorysu"_cp);
    EXPECT_EQ(t.Tryb2, "127.0.0.1 : nowak");
    EXPECT_FALSE(t.ShowSymbol);
    // Same mode, different heading: settlement replaces the choice caption, and in update mode it
    // also gives "Rozliczanie:".
    s.Rozliczanie = true;
    EXPECT_EQ(TytulTrybu(s).Main, "Rozliczenia - wybór"_cp);
    s.Tryb = kTrybAktualizacja;
    t = TytulTrybu(s);
    EXPECT_EQ(t.Main, "Rozliczanie:");
    EXPECT_TRUE(t.ShowSymbol && t.ShowKind);
    s.Rozliczanie = false;
    s.TrybPrzegladania = true;
    // Browse mode is reported in the separate Tryb field, not in Main, so the heading itself is
    // not what tells the user about it.
    EXPECT_EQ(TytulTrybu(s).Tryb, "TYLKO PODGLĄD"_cp);
    s.Tryb = kTrybOtwarty;
    // TrybPrzegladania is still true at this point; the new estimate heading must appear
    // regardless.
    s.Nowy = true;
    EXPECT_EQ(TytulTrybu(s).Main, "NOWY:");
    TStanTytulu szkolka;
    szkolka.Tryb = kTrybSzkolka;
    // A fresh state is used so that none of the flags above play a part. Here the result says that
    // the caption is not to be changed.
    EXPECT_FALSE(TytulTrybu(szkolka).Zmien);
    EXPECT_EQ(NazwaTypuKosztorysu(2, false, false), "INWESTORSKI");
    EXPECT_EQ(NazwaTypuKosztorysu(2, false, true), "PRZEDMIAR");
    // With both flags true the first one wins: the third argument alone turns type 2 into
    // "PRZEDMIAR", but together they give "POWYKONAWCZY".
    EXPECT_EQ(NazwaTypuKosztorysu(2, true, true), "POWYKONAWCZY");
    EXPECT_EQ(KontekstTrybu(kTrybWybor), "kosztwybor");
    EXPECT_EQ(KontekstTrybu(kTrybNowy), "");
}

// Every choice button 48 pixels wide (the gap 5, the right limit that of a window whose
// client is `w` wide with the scroll buttons 15 pixels at the right).
TWynikPrzeplywu PrzeplywWyboru(int tryb, int w) {
    const TListy l = UkladWybor({tryb, w, false, false});
    std::map<std::string, int> szer;
    for (const auto* lista : {&l.A, &l.B, &l.C})
        for (const std::string& n : *lista)
            if (!n.empty()) szer[n] = 48;
    std::map<std::string, TRodzajKontrolki> rodzaje;
    // These three are declared hidden, yet the flow still returns a place for them, which the test
    // reads with at() and expects to be invisible.
    for (const char* n : {"bWybKonw", "bWybArch", "bWybNazwy"}) rodzaje[n] = TRodzajKontrolki::Ukryty;
    // For a width of 700 the bevel is at 684 and the right limit is min(684, 675) = 675. In a
    // window narrower than 691 the bevel itself becomes the limit.
    const int bevel = w - 16;
    return Przeplyw(l, szer, rodzaje, bevel, std::min(bevel, 675), 5);
}

TEST(KosztorysPrzeplyw, ChoicePanelAt700HidesWhatWouldOverlapTheRightGroup) {
    const TWynikPrzeplywu r = PrzeplywWyboru(kTrybWybor, 700);
    // B: L and T end at M = min(675 - 5, 684 - 4) = 670.
    EXPECT_EQ(r.Miejsca.at("bWybTabela").Lewa, 622);
    EXPECT_EQ(r.Miejsca.at("bWybLimit").Lewa, 574);
    // After the group is placed, M has moved to its left edge and bounds the buttons coming from
    // the left. Excel ends at 514 + 48 = 562 and fits, while Usuń would end at 615 and does not.
    EXPECT_EQ(r.M, 574);
    EXPECT_TRUE(r.Miejsca.at("bWybLimit").Widoczny);
    // A: N O P - * - Wejdź Wstecz - Szukaj - Wykop - Dokop (Konw) ATH Excel - Usuń (Arch):
    // Excel ends at 562, Usuń would span 567-615 over "L".
    EXPECT_TRUE(r.Miejsca.at("bWybNowy").Widoczny);
    EXPECT_EQ(r.Miejsca.at("bWybExcel").Lewa, 514);
    EXPECT_TRUE(r.Miejsca.at("bWybExcel").Widoczny);
    EXPECT_EQ(r.Miejsca.at("bWybUsun").Lewa, 567);
    EXPECT_FALSE(r.Miejsca.at("bWybUsun").Widoczny);
    for (const char* n : {"bWybKonw", "bWybArch", "bWybNazwy"}) EXPECT_FALSE(r.Miejsca.at(n).Widoczny) << n;
    // C starts at R and runs out of the panel: the printouts' button is hidden.
    EXPECT_EQ(r.Miejsca.at("bWybWydruki").Lewa, 675);
    EXPECT_FALSE(r.Miejsca.at("bWybWydruki").Widoczny);
}

TEST(KosztorysPrzeplyw, MarkingPanelButtonsFollowTheWidth) {
    struct Wiersz {
        int w;
        bool wejdz, wykop;
    };
    // The widths come in pairs around two limits: bWybWykop joins at 583 and bWybWejdz at 671.
    // Moving either limit by one pixel breaks a row.
    for (const Wiersz& c :
         {Wiersz{582, false, false}, Wiersz{583, false, true}, Wiersz{670, false, true}, Wiersz{671, true, true}}) {
        const TListy l = UkladWybor({kTrybZaznaczanie, c.w, false, false});
        // Only membership in list A is looked at; whether a button then fits is left to Przeplyw,
        // which this test does not call.
        auto ma = [&](const std::string& n) { return std::find(l.A.begin(), l.A.end(), n) != l.A.end(); };
        EXPECT_TRUE(ma("bWybRozwin") && ma("bWybTabela")) << c.w;
        EXPECT_EQ(ma("bWybWejdz"), c.wejdz) << c.w;
        EXPECT_EQ(ma("bWybWykop"), c.wykop) << c.w;
    }
}

TEST(KosztorysPrzeplyw, LabelsAndBevelsMakeTheTallPanel) {
    // The other two groups are empty, so the result depends only on the left flow, its labels and
    // the bevel between them.
    const TListy l{{"lblA", "b1", "b2", "bvl", "lblB", "b3"}, {}, {}};
    const std::map<std::string, int> szer = {{"b1", 40},   {"b2", 40},   {"b3", 40},
                                             {"lblA", 30}, {"lblB", 30}, {"bvl", 2}};
    const std::map<std::string, TRodzajKontrolki> rodzaje = {
        {"lblA", TRodzajKontrolki::Etykieta}, {"lblB", TRodzajKontrolki::Etykieta}, {"bvl", TRodzajKontrolki::Bevel}};
    const TWynikPrzeplywu r = Przeplyw(l, szer, rodzaje, 900, 754, 3);
    EXPECT_TRUE(r.ZEtykietami);
    EXPECT_EQ(r.Wysokosc, 53);
    // The buttons sit lower to leave room for the labels above them, and the height of 53 belongs
    // to this labelled layout.
    EXPECT_EQ(r.Miejsca.at("b1").Gora, 17);
    // The label spans its buttons: closed by the bevel at x 84 -> width 84 - 6 - 2.
    EXPECT_EQ(r.Miejsca.at("lblA").Lewa, 6);
    EXPECT_EQ(r.Miejsca.at("lblA").Szerokosc, 76);
    EXPECT_EQ(r.Miejsca.at("bvl").Lewa, 86);
    // The last label is still pending at the end and moves 8 pixels right.
    EXPECT_EQ(r.Miejsca.at("lblB").Lewa, 90 + 2 + 8);
    EXPECT_EQ(r.Miejsca.at("b3").Lewa, 90);
}

// The conversion of older versions' estimates (F11) is offered too: an empty list is where
// a user coming from an older version starts.
TEST(KosztorysPrzyciski, EmptyTreeInModeTenEnablesNewPreviousCopyInATHAndConversion) {
    TStanPrzyciskow s;
    // Logged in, not blocked and with no rows: the enabled buttons are those that need no selected
    // estimate.
    s.Tryb = kTrybWybor;
    s.DrzewoPuste = true;
    s.Zalogowany = true;
    std::vector<std::string> wlaczone;
    for (const auto& [n, v] : WlaczonePrzyciski(s))
        if (v) wlaczone.push_back(n);
    // The comparison is sensitive to order, so the names have to come out in this alphabetical
    // sequence.
    EXPECT_EQ(wlaczone, (std::vector<std::string>{"bWybATH", "bWybDokop", "bWybKonw", "bWybNowy", "bWybPop"}));
    // Blocking overrides the enabled five as well; the loop goes through every reported button,
    // not only those.
    s.Zablokowane = true;
    for (const auto& [n, v] : WlaczonePrzyciski(s)) EXPECT_FALSE(v) << n;
}

TEST(KosztorysPrzyciski, EnterAndBackspaceFollowTheSelectedRow) {
    TStanPrzyciskow s;
    s.Tryb = kTrybWybor;
    s.DrzewoPuste = false;
    struct Wiersz {
        int tryb, rodzaj, typ;
        bool wejdz, wstecz;
    };
    // Going back is possible on kinds 2 and 3 in both modes tried. Entering works for all four
    // kinds while choosing, but marking refuses it on kind 3, the row that differs from the choice
    // table.
    for (const Wiersz& w : {Wiersz{kTrybWybor, 1, 1, true, false}, Wiersz{kTrybWybor, 2, 2, true, true},
                            Wiersz{kTrybWybor, 3, 3, true, true}, Wiersz{kTrybWybor, 4, 4, true, false},
                            Wiersz{kTrybZaznaczanie, 3, 3, false, true}, Wiersz{kTrybZaznaczanie, 1, 1, true, false}}) {
        s.Tryb = w.tryb;
        s.RodzajWybranego = w.rodzaj;
        s.TypWybranego = w.typ;
        const auto m = WlaczonePrzyciski(s);
        EXPECT_EQ(m.at("bWybWejdz"), w.wejdz) << w.tryb << " " << w.rodzaj;
        EXPECT_EQ(m.at("bWybWstecz"), w.wstecz) << w.tryb << " " << w.rodzaj;
    }
}

TEST(KosztorysKlawisze, TreeKeysClickTheirButtons) {
    // Function keys are counted from this base, so F1 + 4 is F5, F1 + 8 is F9 and F1 + 2 is F3,
    // which has no button here.
    constexpr int F1 = 0x01000030;
    struct Wiersz {
        int key;
        bool alt, ctrl;
        std::string przycisk;
    };
    for (const Wiersz& w :
         {Wiersz{'N', false, false, "bWybNowy"}, Wiersz{'N', true, false, "bWybNowy"},
          Wiersz{'A', false, false, "bWybATH"}, Wiersz{'A', true, false, ""}, Wiersz{'E', true, false, ""},
          Wiersz{'T', true, false, "bWybTabela"}, Wiersz{'N', false, true, ""},
          Wiersz{F1 + 4, false, false, "bWybSzukaj"}, Wiersz{F1 + 8, false, false, "bWybArch"},
          Wiersz{F1 + 2, false, false, ""}, Wiersz{'X', false, false, ""}})
        EXPECT_EQ(PrzyciskKlawiszaDrzewa(w.key, w.alt, w.ctrl), w.przycisk) << w.key << " " << w.alt;
}

}  // namespace
}  // namespace lurax
