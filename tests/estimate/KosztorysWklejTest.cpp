// Marked rows as a transfer source offers them, the paste menu's places and captions, and
// the paste of groups, positions, resource uses and measurement lines into an estimate:
// symbols and numbers continued, following ones renumbered, refusals, the conversion factor,
// and the removal of a move.
#include "estimate/KosztorysPrzerzut.h"
#include "estimate/KosztorysWklej.h"
#include "estimate/KosztorysWzorce.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Obiekty_JednOdnies.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "support/EstimateGridFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

using testing::MaleKosztorysy;

// Small in-memory estimates are marked, pasted into, moved from and copied, and the resulting
// symbols, numbers, flags and messages are checked. Selection tests count the marks, derive one
// transfer kind from them and gather the objects of that kind; menu tests turn a kind and a place
// into captions and states. Paste tests carry such a list from a source estimate into a separate
// target through the fixture's Wklej, and template tests read estimates back from an in-memory
// store. The two flag numbers tie these together: kZnak is the user's mark and kWklejony is what a
// paste leaves on its results.
constexpr int kZnak = 3, kWklejony = 4;

// Engine lists count from 1, so the loop runs to GetCount() inclusive.
std::vector<std::int32_t> Numery(const TPozycje& l) {
    std::vector<std::int32_t> n;
    for (int i = 1; i <= l.GetCount(); ++i) n.push_back(l.GetItem(i)->Numer());
    return n;
}

// Grupy() is a flat list in tree order, with subgroups straight after their parent, as in "1",
// "2", "2.B", "3". One comparison therefore checks nesting and order together.
std::vector<std::string> SymboleKosztorysu(TWermat2& k) {
    std::vector<std::string> s;
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) s.push_back(k.Grupy().Grupa(i)->getSymbolPelny());
    return s;
}

// Each pointer becomes a TWermatObj* before it turns into void*. The order matters because a void*
// made straight from a derived pointer need not hold the address of its TWermatObj base.
std::vector<void*> Lista(std::initializer_list<TWermatObj*> o) { return {o.begin(), o.end()}; }

// ---------------------------------------------------------------- the source's side

TEST(PrzerzutKosztorysu, KindSingleAndListOfWhatIsMarked) {
    MaleKosztorysy d;
    TGrupa* g1 = d.Grupa("1");
    TPozycja* p1 = d.PozycjaRMS(g1);
    TPozycja* p2 = d.Pozycja(g1);
    TSkladnik* l2 = d.Linia(p2, "3");
    TGrupa* g2 = d.Grupa("2");
    TPozycja* s = d.Pozycja(g2);
    s->setTyp(kTypScalona);
    d.Pozycja(g2);
    struct Przypadek {
        const char* nazwa;
        std::vector<TWermatObj*> znaki;
        std::uint8_t rodzaj;
        bool pojedynczy;
        std::vector<TWermatObj*> lista;
    };
    TPozSrodek* u1 = p1->Srodki().GetItem(1);
    // The kind and the single flag come from the counts of marks, while the list holds the objects
    // of the chosen kind in tree order. In the use case only u1 is listed, yet the flag is false
    // because a position is marked too.
    const std::vector<Przypadek> przypadki = {
        {"nothing", {}, 0, false, {}},
        {"one group", {g2}, kPrzerzutGrupy, true, {g2}},
        {"a merged position", {s}, kPrzerzutScalone, true, {s}},
        {"positions and a group", {p1, p2, g2}, kPrzerzutPozycje, false, {p1, p2, g2}},
        // The lines of a marked position are not counted; only the marked use is.
        {"a use beside a position", {p2, l2, u1}, kPrzerzutSrodki, false, {u1}},
        {"a line", {l2}, kPrzerzutSkladniki, true, {l2}},
    };
    for (const Przypadek& p : przypadki) {
        // All cases share one estimate, so marks left by the previous case would be counted in the
        // next.
        for (int i = 1; i <= d.k.Grupy().GetCount(); ++i) d.k.Grupy().Grupa(i)->setFlaga(kZnak, false);
        // The casts give the braced list one element type; without them it could not be deduced
        // from mixed pointers.
        for (TWermatObj* o : {static_cast<TWermatObj*>(p1), static_cast<TWermatObj*>(p2), static_cast<TWermatObj*>(s),
                              static_cast<TWermatObj*>(l2), static_cast<TWermatObj*>(u1)})
            o->setFlaga(kZnak, false);
        for (TWermatObj* o : p.znaki) o->setFlaga(kZnak, true);
        // Starts as true so that a case expecting false passes only if the function writes the
        // flag.
        bool pojedynczy = true;
        const std::uint8_t r = RodzajZaznaczenia(PoliczZaznaczone(d.k), pojedynczy);
        EXPECT_EQ(r, p.rodzaj) << p.nazwa;
        EXPECT_EQ(pojedynczy, p.pojedynczy) << p.nazwa;
        // Marks of other kinds are dropped before the list is gathered, in the same order for each
        // case.
        ZostawZaznaczoneRodzaju(d.k, r);
        std::vector<void*> lista;
        PobierzZaznaczone(d.k, r, lista);
        EXPECT_EQ(lista, std::vector<void*>(p.lista.begin(), p.lista.end())) << p.nazwa;
    }
    // Uses transferred drop the marks of the positions they were marked with.
    EXPECT_FALSE(p2->getFlaga(kZnak));
}

TEST(PrzerzutKosztorysu, AMoveRemovesGroupsPositionsUsesAndLines) {
    MaleKosztorysy d;
    TGrupa* g1 = d.Grupa("1");
    TPozycja* p1 = d.PozycjaRMS(g1);
    d.Linia(p1, "1");
    TSkladnik* l = d.Linia(p1, "2");
    TPozycja* p2 = d.Pozycja(g1);
    d.Pozycja(g1);
    TGrupa* g2 = d.Grupa("2");
    d.Grupa("2.1", g2);
    // A list of the positions kind may hold groups as well. Removing g2 takes its subgroup along,
    // so of three groups only "1" is left, and g1 keeps two of its three positions.
    UsunPrzeniesione(d.k, kPrzerzutPozycje, Lista({p2, g2}));
    EXPECT_EQ(SymboleKosztorysu(d.k), (std::vector<std::string>{"1"}));
    EXPECT_EQ(g1->Pozycje().GetCount(), 2);
    // Both uses are looked up before the call, so 1 and 3 are places in the list of three as it
    // stood before the removal.
    UsunPrzeniesione(d.k, kPrzerzutSrodki, Lista({p1->Srodki().GetItem(1), p1->Srodki().GetItem(3)}));
    EXPECT_EQ(p1->Srodki().GetCount(), 1);
    UsunPrzeniesione(d.k, kPrzerzutSkladniki, Lista({l}));
    EXPECT_EQ(p1->Skladniki().GetCount(), 1);
}

// ---------------------------------------------------------------- the menu

TEST(MenuWklejania, PlacesOfferedAndTheirCaptions) {
    MaleKosztorysy d;
    TGrupa* g = d.Grupa("1");
    TPozycja* p = d.Pozycja(g);
    TPozycja* s = d.Pozycja(g);
    s->setTyp(kTypScalona);
    // The last two values tell whether the cursor stands on a group row or on a position row; the
    // group is given in either case.
    TMiejsceWklejania naPozycji{g, p, false, true};
    TMiejsceWklejania naScalonej{g, s, false, true};
    TMiejsceWklejania naGrupie{g, nullptr, true, false};

    // The second argument chooses singular or plural captions and the third chooses the verb:
    // false gives "Wklej", true gives "Przenieś". An entry can be visible yet disabled, so the two
    // states are checked separately.
    auto m = MenuWklejania(kPrzerzutGrupy, true, false, naGrupie);
    EXPECT_EQ(m[kWklejGrTutaj].Opis, "Wklej jako grupę w tym miejscu"_cp);
    EXPECT_TRUE(m[kWklejGrTutaj].Wlaczona);
    EXPECT_EQ(m[kWklejGrKoniec].Opis, "Wklej jako grupę na końcu kosztorysu"_cp);
    EXPECT_EQ(m[kWklejPodGrupy].Opis, "Wklej jako podgrupę tej grupy"_cp);
    EXPECT_FALSE(m[kWklejPScTutaj].Wlaczona);  // not on a position row
    EXPECT_FALSE(m[kWklejPScKonPoz].Widoczna);
    EXPECT_FALSE(m[kWklejSrodki].Widoczna);

    m = MenuWklejania(kPrzerzutGrupy, false, true, naScalonej);
    EXPECT_EQ(m[kWklejGrTutaj].Opis, "Przenieś jako grupy w to miejsce"_cp);
    EXPECT_EQ(m[kWklejPScTutaj].Opis, "Przenieś jako pozycje scalone w to miejsce"_cp);
    // A merged position without sub-positions is pasted "into", not "at the end of".
    EXPECT_EQ(m[kWklejPScKonPoz].Opis, "Przenieś jako pozycje scalone do tej pozycji"_cp);
    EXPECT_EQ(m[kWklejPozKonGr].Opis, "Przenieś oddzielne pozycje na koniec tej grupy"_cp);

    // A merged position is offered the same places as a plain one, so the caption says "pozycję"
    // and the entry for pasting as merged positions is hidden.
    m = MenuWklejania(kPrzerzutScalone, true, false, naPozycji);  // 3 counts as 4
    EXPECT_EQ(m[kWklejGrKoniec].Opis, "Wklej jako grupę na końcu kosztorysu"_cp);
    EXPECT_FALSE(m[kWklejPScTutaj].Widoczna);
    EXPECT_EQ(m[kWklejPozTutaj].Opis, "Wklej pozycję w tym miejscu"_cp);

    // Uses can become positions of the group or join the current position, but they cannot form a
    // group at the end of the estimate.
    m = MenuWklejania(kPrzerzutSrodki, false, false, naPozycji);
    EXPECT_EQ(m[kWklejPozKonGr].Opis, "Wklej jako pozycje na końcu tej grupy"_cp);
    EXPECT_EQ(m[kWklejSrodki].Opis, "Wklej jako nakłady do tej pozycji"_cp);
    EXPECT_TRUE(m[kWklejSrodki].Wlaczona);
    EXPECT_FALSE(m[kWklejGrKoniec].Widoczna);
    // A merged position takes no resource uses directly, so the entry is disabled there.
    EXPECT_FALSE(MenuWklejania(kPrzerzutSrodki, true, false, naScalonej)[kWklejSrodki].Wlaczona);

    m = MenuWklejania(kPrzerzutSkladniki, true, true, naPozycji);
    EXPECT_EQ(m[kWklejSkladniki].Opis, "Przenieś składniki do tej pozycji"_cp);
    EXPECT_FALSE(m[kWklejPozTutaj].Widoczna);

    // A marked group offers no place in itself; a group on level 5 takes no subgroups.
    g->setFlaga(kZnak, true);
    m = MenuWklejania(kPrzerzutGrupy, true, false, naGrupie);
    EXPECT_FALSE(m[kWklejGrTutaj].Wlaczona);
    EXPECT_TRUE(m[kWklejGrKoniec].Wlaczona);
    // The mark is cleared so that the refusal below comes from the depth alone.
    g->setFlaga(kZnak, false);
    TGrupa* gl = g;
    // Group "1" is level 1 and each turn goes one deeper, so four turns end on level 5.
    for (const char* s5 : {"1.1", "1.1.1", "1.1.1.1", "1.1.1.1.1"}) gl = d.Grupa(s5, gl);
    EXPECT_FALSE(MenuWklejania(kPrzerzutGrupy, true, false, {gl, nullptr, true, false})[kWklejPodGrupy].Wlaczona);
}

// ---------------------------------------------------------------- the paste

class Wklejanie : public ::testing::Test {
protected:
    // Target: group 1 with positions 10, 20, 30 and group 2; source: group A with a subgroup
    // and two positions of 4 and 6 "szt".
    void SetUp() override {
        g1 = cel.Grupa("1");
        // The numbers are set by hand in steps of 10, so the tests can tell a continued number
        // (40) from a renumbered one.
        for (int i = 0; i < 3; ++i) cel.Pozycja(g1)->setNumer(10 * (i + 1));
        g2 = cel.Grupa("2");
        a = zrodlo.Grupa("A");
        zrodlo.Grupa("B", a);
        q1 = zrodlo.Pozycja(a, 4);
        q2 = zrodlo.Pozycja(a, 6);
    }
    // Runs a whole paste in the order it needs: the callback is set first, then prepare, paste and
    // finish. If a step throws, the later ones are skipped and pierwszy keeps the value of the
    // previous paste. Each call builds a new TWklejanie, so nothing that object remembers passes
    // to the next paste.
    void Wklej(TMiejsceWklejania m, int tag, std::uint8_t rodzaj, std::vector<void*> lista) {
        TWklejanie w(cel.k, m, tag, rodzaj);
        w.PodajLiczbe = PodajLiczbe;
        w.Przygotuj();
        w.Wklej(lista);
        w.Zakoncz();
        pierwszy = w.Pierwszy();
    }
    MaleKosztorysy cel, zrodlo;
    TGrupa *g1 = nullptr, *g2 = nullptr, *a = nullptr;
    TPozycja *q1 = nullptr, *q2 = nullptr;
    TWermatObj* pierwszy = nullptr;
    // Stays empty unless a test sets it; it must be set before Wklej, which copies it into the
    // paste object.
    std::function<bool(const std::string&, const std::string&, Extended&)> PodajLiczbe;
    test::ScriptedPrompter prompter;
};

TEST_F(Wklejanie, PositionsPastedAsAGroupMakeOneNewGroup) {
    // The current group only marks the cursor here: the new group goes to the end and takes the
    // next symbol, 3. Both positions share it and are numbered afresh from 10.
    Wklej({g2, nullptr, true, false}, kWklejGrKoniec, kPrzerzutPozycje, Lista({q1, q2}));
    ASSERT_EQ(SymboleKosztorysu(cel.k), (std::vector<std::string>{"1", "2", "3"}));
    TGrupa* n = cel.k.Grupy().Grupa(3);
    EXPECT_EQ(pierwszy, n);
    EXPECT_EQ(Numery(n->Pozycje()), (std::vector<std::int32_t>{10, 20}));
    EXPECT_TRUE(n->getFlaga(kWklejony));
    EXPECT_TRUE(n->Pozycje().GetItem(2)->getFlaga(kWklejony));
}

TEST_F(Wklejanie, AGroupPastedHereTakesTheSymbolAndTheRestMoveOn) {
    Wklej({g2, nullptr, true, false}, kWklejGrTutaj, kPrzerzutGrupy, Lista({a}));
    // The copy of A takes "2" and the old group 2 becomes "3". Subgroup B keeps its own part of
    // the symbol, hence "2.B", and pushes g2 to fourth place in the flat list.
    EXPECT_EQ(SymboleKosztorysu(cel.k), (std::vector<std::string>{"1", "2", "2.B", "3"}));
    EXPECT_EQ(cel.k.Grupy().Grupa(2)->getNazwa(), "Grupa A");
    EXPECT_EQ(cel.k.Grupy().Grupa(4), g2);
    // As a subgroup it takes its parent's first free subgroup symbol.
    Wklej({g1, nullptr, true, false}, kWklejPodGrupy, kPrzerzutGrupy, Lista({a}));
    // The new subgroup comes right after group 1, at vector index 1, and its source symbol A is
    // replaced.
    EXPECT_EQ(SymboleKosztorysu(cel.k)[1], "1.1");
}

TEST_F(Wklejanie, SubgroupsTooDeepAreRefusedAndNothingStays) {
    TGrupa* g = g2;
    // Three more levels under group 2 give a parent on level 4. A would land on level 5 and its
    // subgroup B on level 6, one too deep.
    for (int i = 0; i < 3; ++i) g = cel.Grupa("1", g);
    const auto przed = SymboleKosztorysu(cel.k);
    try {
        Wklej({g, nullptr, true, false}, kWklejPodGrupy, kPrzerzutGrupy, Lista({a}));
        FAIL() << "no refusal";
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(), "Nie można wkleić !\rPrzekroczono dopuszczalny poziom podgrup."_cp);
    }
    // The exception left Wklej before Zakoncz, so the refusal itself must leave the groups as they
    // were.
    EXPECT_EQ(SymboleKosztorysu(cel.k), przed);
    // A leaf group still fits on the fifth level.
    Wklej({g, nullptr, true, false}, kWklejPodGrupy, kPrzerzutGrupy, Lista({zrodlo.k.Grupy().Grupa(2)}));
    EXPECT_EQ(SymboleKosztorysu(cel.k).back(), "2.1.1.1.1");
}

TEST_F(Wklejanie, AGroupBecomesAMergedPositionOnlyWithAReferenceUnit) {
    try {
        Wklej({g2, nullptr, true, false}, kWklejPScKonGr, kPrzerzutGrupy, Lista({a}));
        FAIL() << "no refusal";
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(), "Nie można wkleić !\rNie podano jednostki odniesienia dla grupy A"_cp);
    }
    a->JednOdnies().setSJM("050");
    a->JednOdnies().setIlosc(2);
    // B gets a reference unit too, because it becomes a merged position inside the one made from
    // A.
    zrodlo.k.Grupy().Grupa(2)->JednOdnies().setSJM("050");
    zrodlo.k.Grupy().Grupa(2)->JednOdnies().setIlosc(1);
    Wklej({g2, nullptr, true, false}, kWklejPScKonGr, kPrzerzutGrupy, Lista({a}));
    // A count of one also shows that the refused attempt left no position behind.
    ASSERT_EQ(g2->Pozycje().GetCount(), 1);
    TPozycja* s = g2->Pozycje().GetItem(1);
    EXPECT_EQ(s->Typ(), kTypScalona);
    EXPECT_EQ(s->Symbol2(), "Grupa A");
    EXPECT_EQ(s->SJMnor(), "050");
    EXPECT_EQ(s->Numer(), 10);
    // The positions numbered from 1, each per unit of the merged one; the subgroup nested.
    ASSERT_EQ(s->PozycjeScal().GetCount(), 3);
    // Positions inside a merged one are numbered in steps of 1, not 10: the two positions of A
    // come first and B follows as the third.
    EXPECT_EQ(Numery(s->PozycjeScal()), (std::vector<std::int32_t>{1, 2, 3}));
    // The line divides the source quantity, 4, by the reference quantity of A, 2.
    EXPECT_EQ(s->PozycjeScal().GetItem(1)->Skladniki().GetItem(1)->getTekst(), "4,00000 / 2,000");
    EXPECT_EQ(s->PozycjeScal().GetItem(3)->Typ(), kTypScalona);
}

TEST_F(Wklejanie, PositionsPastedBeforeTheCurrentRenumberTheRestInSteps) {
    TPozycja* p20 = g1->Pozycje().GetItem(2);
    Wklej({g1, p20, false, true}, kWklejPozTutaj, kPrzerzutPozycje, Lista({q1, q2}));
    // The pasted pair takes 20 and 30, so the old 20 becomes 40 and the old 30 becomes 50.
    EXPECT_EQ(Numery(g1->Pozycje()), (std::vector<std::int32_t>{10, 20, 30, 40, 50}));
    EXPECT_EQ(g1->Pozycje().GetItem(4), p20);
    EXPECT_TRUE(g1->Pozycje().GetItem(2)->getFlaga(kWklejony));
    // At the end of the group: the next multiple of the step.
    Wklej({g1, p20, false, true}, kWklejPozKonGr, kPrzerzutPozycje, Lista({q1}));
    EXPECT_EQ(Numery(g1->Pozycje()).back(), 60);
}

TEST_F(Wklejanie, IntoAMergedPositionEachGetsALineUnlessItsQuantityIsZero) {
    TPozycja* s = cel.Pozycja(g2, 4);
    s->setTyp(kTypScalona);
    Wklej({g2, s, false, true}, kWklejPozKonPoz, kPrzerzutPozycje, Lista({q2}));
    ASSERT_EQ(s->PozycjeScal().GetCount(), 1);
    EXPECT_EQ(s->PozycjeScal().GetItem(1)->Numer(), 1);
    // The pasted quantity, 6, is divided by the merged position's quantity, 4.
    EXPECT_EQ(s->PozycjeScal().GetItem(1)->Skladniki().GetItem(1)->getTekst(), "6,00000 / 4,000");
    // With a quantity of zero the division is impossible, so the next paste must carry the
    // quantity 4 over as a plain number.
    s->UstawIlosc(s->SJM(), true, 0);
    Wklej({g2, s, false, true}, kWklejPozKonPoz, kPrzerzutPozycje, Lista({q1}));
    TPozycja* druga = s->PozycjeScal().GetItem(2);
    EXPECT_EQ(druga->Numer(), 2);
    EXPECT_EQ(druga->Skladniki().GetCount(), 0);  // no "q / 0" line
    EXPECT_NEAR(double(druga->Ilosc()), 4, 1e-9);
}

TEST_F(Wklejanie, ResourceUsesAddedOrMadePositionsAndDuplicatesRefused) {
    TPozycja* p = g1->Pozycje().GetItem(1);
    // A catalogue index is kept padded to its width; the refusal names it without the blank.
    TPozSrodek* m = zrodlo.Uzyj(q1, kTypMaterial, 2.5L, 10, "033", "1000777 ");
    Wklej({g1, p, false, true}, kWklejSrodki, kPrzerzutSrodki, Lista({m}));
    ASSERT_EQ(p->Srodki().GetCount(), 1);
    EXPECT_NEAR(double(p->Srodki().GetItem(1)->IloscNor()), 2.5, 1e-9);
    EXPECT_TRUE(p->Srodki().GetItem(1)->getFlaga(kWklejony));
    try {
        Wklej({g1, p, false, true}, kWklejSrodki, kPrzerzutSrodki, Lista({m}));
        FAIL() << "no refusal";
    } catch (const ESafeException& e) {
        // Only the start of the message is compared, since the name of the resource follows the
        // symbol. The closing part of the expected text also proves the padding blank is gone.
        EXPECT_EQ(e.Message().rfind(
                      "Nie można wkleić !\rW pozycji jest już środek o tym samym symbolu !\r(M 1000777 - "_cp, 0),
                  0u)
            << e.Message();
    }
    Wklej({g1, p, false, true}, kWklejPozKonGr, kPrzerzutSrodki, Lista({m}));
    TPozycja* n = g1->Pozycje().GetItem(4);
    // The group ends with 30, so the new position gets the next step of 10.
    EXPECT_EQ(n->Numer(), 40);
    EXPECT_EQ(n->Typ(), kTypMaterial);
    EXPECT_EQ(n->Symbol(), m->Srodek()->Symbol());
    EXPECT_EQ(n->SJM(), "033");
    // The norm of the use becomes the quantity of the new position, whose own use then has the
    // norm 1: 2.5 × 1 gives the same amount as before. The quantity of the source position, 4,
    // plays no part.
    EXPECT_NEAR(double(n->Ilosc()), 2.5, 1e-9);
    EXPECT_NEAR(double(n->Srodki().GetItem(1)->IloscNor()), 1, 1e-9);
}

TEST_F(Wklejanie, TheFactorIsAskedOncePerUnitAndPosition) {
    // Lines of a "szt" position into an "m²" one: the units do not convert, and the question
    // writes the square as a message box can show it.
    TPozycja* cil = g1->Pozycje().GetItem(1);
    cil->setSJMnor("050");
    cil->setSJM("050");
    TSkladnik* a1 = zrodlo.Linia(q1, "2");
    TSkladnik* a2 = zrodlo.Linia(q1, "3");
    int pytania = 0;
    // The first call fails with 0 and the second gives 2, which imitates a user who cancels the
    // number dialog and then fills it in.
    PodajLiczbe = [&pytania](const std::string& z, const std::string& na, Extended& x) {
        EXPECT_EQ(z, "szt");
        EXPECT_EQ(na, "m2");
        x = ++pytania == 1 ? 0 : 2;  // the first dialog is cancelled: the question comes again
        return pytania > 1;
    };
    // Both answers serve the first line: its box opens, the number dialog is cancelled, and the
    // box opens again. The second line reuses the factor 2 without asking, so two boxes are all
    // that appear.
    prompter.answers = {mrExtra, mrExtra};
    Wklej({g1, cil, false, true}, kWklejSkladniki, kPrzerzutSkladniki, Lista({a1, a2}));
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[0].caption, "Uwaga !");
    EXPECT_EQ(prompter.boxes[0].text,
              "Nie można automatycznie przeliczyć ilości\r(zmiana jednostki miary: \"szt\" > \"m2\")"_cp);
    ASSERT_EQ(cil->Skladniki().GetCount(), 2);
    EXPECT_NEAR(double(cil->Skladniki().GetItem(1)->Krotnosc()), 2, 1e-9);
    EXPECT_NEAR(double(cil->Skladniki().GetItem(2)->Krotnosc()), 2, 1e-9);
    EXPECT_EQ(Numery(g1->Pozycje())[0], 10);
    EXPECT_EQ(cil->Skladniki().GetItem(2)->Numer(), 2);
    // Another position asks again; Ok takes 1, Anuluj ends the paste.
    TPozycja* inna = g1->Pozycje().GetItem(2);
    inna->setSJMnor("050");
    inna->setSJM("050");
    prompter.answers = {mrOk};
    Wklej({g1, inna, false, true}, kWklejSkladniki, kPrzerzutSkladniki, Lista({a1}));
    // The callback would have returned 2 by now, so a factor of 1 shows that Ok skips the number
    // dialog.
    EXPECT_NEAR(double(inna->Skladniki().GetItem(1)->Krotnosc()), 1, 1e-9);
    prompter.answers = {mrAnuluj};
    // The position is the same as before, yet the question returns, because a factor lasts only
    // for one paste.
    EXPECT_THROW(Wklej({g1, inna, false, true}, kWklejSkladniki, kPrzerzutSkladniki, Lista({a1})), EAbort);
}

// ---------------------------------------------------------------- templates

class Wzorce : public ::testing::Test {
protected:
    // Stores two templates alike in content, each with groups "1" and "2" and three resource uses
    // in its first position. A fresh estimate is built on each turn, so they share no objects.
    void SetUp() override {
        for (const char* s : {"WZR00001", "WZR00002"}) {
            MaleKosztorysy w;
            w.k.setTypKosztorysu(TWermat2::kInwestorski);
            w.PozycjaRMS(w.Grupa("1"));
            w.Pozycja(w.Grupa("2"));
            w.Policz();
            w.k.ZapiszDoSieci(s, false);
        }
    }
    // The order of these members matters: zakres refers to magazyn, so the store must be built
    // before it and destroyed after it.
    TMagazynWPamieci magazyn;
    TZakresMagazynu zakres{magazyn};
    MaleKosztorysy nowy;
};

TEST_F(Wzorce, OneGivesItsSettingsAndTopGroups) {
    TKopiowanieWzorcow o;
    o.Ceny = true;
    int grupy = 0;
    o.OnGrupa = [&grupy] { ++grupy; };
    // Each pair holds the symbol the template is stored under and the form shown to the user.
    KopiujWzorce(nowy.k, {{"WZR00001", "WZR-00-001"}}, o);
    EXPECT_EQ(SymboleKosztorysu(nowy.k), (std::vector<std::string>{"1", "2"}));
    // The callback runs once for each top group copied, here two.
    EXPECT_EQ(grupy, 2);
    EXPECT_EQ(nowy.k.getTypKosztorysu(), TWermat2::kInwestorski);
    EXPECT_EQ(nowy.k.Grupy().Grupa(1)->Pozycje().GetItem(1)->Srodki().GetCount(), 3);
}

TEST_F(Wzorce, SeveralGoUnderGroupsNamedAfterThemAndAnOpenOneIsAsked) {
    TKopiowanieWzorcow o;
    std::vector<std::string> zapytane;
    o.OtwartyGdzieIndziej = [&zapytane](const std::string& s) {
        zapytane.push_back(s);
        return true;
    };
    // With more than one template the groups no longer go in at the top: each template gets a
    // group of its own and its two groups become subgroups, six groups in all.
    KopiujWzorce(nowy.k, {{"WZR00001", "WZR-00-001"}, {"WZR00002", "WZR-00-002"}}, o);
    // The question is given the stored symbol, not the one with dashes, and the answer true lets
    // the copying go on.
    EXPECT_EQ(zapytane, (std::vector<std::string>{"WZR00001", "WZR00002"}));
    EXPECT_EQ(SymboleKosztorysu(nowy.k), (std::vector<std::string>{"1", "1.1", "1.2", "2", "2.1", "2.2"}));
    EXPECT_EQ(ZKoduWewn(nowy.k.Grupy().Grupa(4)->getNazwa()), "Kosztorys: WZR-00-002");
    // The user who stops at the question gets the silent abort.
    MaleKosztorysy drugi;
    // The callback is replaced in the same options object, so the refusal is the only difference
    // from the run above.
    o.OtwartyGdzieIndziej = [](const std::string&) { return false; };
    EXPECT_THROW(KopiujWzorce(drugi.k, {{"WZR00001", "WZR-00-001"}}, o), EAbort);
}

// A template whose group holds a scaffolding item: the item comes over with its list, which
// points at the copied item it serves, not at the template's.
TEST_F(Wzorce, AScaffoldingItemComesOverWithItsList) {
    MaleKosztorysy w;
    TGrupa* g = w.Grupa("1");
    TPozycja* robota = w.Pozycja(g);
    TPozycja* ruszt = g->Pozycje().DodajNowa();
    ruszt->setTyp(kTypSprzet);
    ruszt->setTypSymbol('Z', "4801-01");
    // The list entry refers to the position it serves, so copying the list as it is would leave it
    // pointing into the template.
    ruszt->Rusztowanie()->Add(new TRusztPozycja(*robota))->SkladZespolu = 3;
    w.k.ZapiszDoSieci("WZR00003", false);
    KopiujWzorce(nowy.k, {{"WZR00003", "WZR-00-003"}}, {});
    TPozycje& kopie = nowy.k.Grupy().Grupa(1)->Pozycje();
    ASSERT_EQ(kopie.GetCount(), 2);
    ASSERT_TRUE(kopie.GetItem(2)->JestRusztowaniem());
    ASSERT_EQ(kopie.GetItem(2)->Rusztowanie()->GetCount(), 1);
    // Addresses are compared, because an equal copy elsewhere would not do: the entry must refer
    // to the first position of this estimate.
    EXPECT_EQ(&kopie.GetItem(2)->Rusztowanie()->GetItem(1)->Pozycja(), kopie.GetItem(1));
}

TEST_F(Wzorce, AReadErrorNamesTheTemplateAndTheReason) {
    TPamiecKontenera smieci;
    // Thirteen bytes that cannot be read as an estimate, stored under a valid symbol, so the
    // reading fails after the template has been found.
    smieci.WriteBuffer("LURAX2001xxxx", 13);
    magazyn.Zapisz("ZLY00001", smieci, false);
    const std::vector<std::pair<std::string, std::string>> przypadki = {
        {"BRAK0001", "Sprawdź, czy nie jest on już otwarty\r(w innym oknie lub na innym komputerze)."_cp},
        {"ZLY00001", ""},
    };
    // The first symbol was never stored and the second holds the damaged content. Both must end in
    // the same exception type and the same opening sentence with the symbol; the reason is
    // compared only where the case gives one.
    for (const auto& [symbol, powod] : przypadki) {
        try {
            KopiujWzorce(nowy.k, {{symbol, symbol}}, {});
            FAIL() << symbol;
        } catch (const ESafeException& e) {
            EXPECT_EQ(e.Message().rfind("Nie można otworzyć kosztorysu "_cp + symbol + " !\r", 0), 0u) << e.Message();
            if (!powod.empty()) {
                EXPECT_NE(e.Message().find(powod), std::string::npos);
            }
        }
    }
}

TEST(ReorganizacjaGrup, AGroupOfMoreThanFiveSubgroupsTakesTheFirstOnesChildren) {
    MaleKosztorysy d;
    TGrupa* g = d.Grupa("K");
    TGrupa* pierwsza = d.Grupa("1", g);
    TGrupa* wnuk = d.Grupa("1", pierwsza);
    // Together with the first subgroup this makes six, one over the limit of five.
    for (const char* s : {"2", "3", "4", "5", "6"}) d.Grupa(s, g);
    ReorganizujGrupy(d.k);
    EXPECT_EQ(g->Symbol(), "1");
    // The grandchild moves up one level, from the first subgroup to K itself, and K is given the
    // symbol "1".
    EXPECT_EQ(wnuk->Nadrzedna(), g);
    EXPECT_EQ(pierwsza->Nadrzedna(), g);  // the emptied subgroup stays
}

}  // namespace
}  // namespace lurax
