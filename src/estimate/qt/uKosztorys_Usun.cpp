// Deleting rows of the estimate (F8): the current row's object or, while marking, every
// marked object not covered by a marked parent; confirmed first, deleted last to first as
// one undo step, which a refusal on the way (the last group, the last position of a group,
// the last resource use of a position) restores whole.
#include "estimate/qt/uKosztorys_Edycja.h"

#include "estimate/qt/uKosztorys_Model.h"
#include "estimate/qt/uKosztorys_Przyciski.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/qt/KomunikatyKosztorysu.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "ui/IChildHost.h"
#include "ui/bajery.h"
#include "ui/grid/LurGrid.h"
#include "ui/okienko.h"
#include "ui/uLurForm.h"

#include <QScopeGuard>

#include <vector>

namespace lurax {

namespace {

const std::string kTytul = "Potwierdź usuwanie"_cp;

// Climbs from the group's parent to the root looking for mark flag 3; the group's own flag is left
// to the caller, so a marked top group still answers false.
bool ZaznaczonyPrzodek(const TGrupa& g) {
    for (const TGrupa* x = g.Nadrzedna(); x; x = x->Nadrzedna())
        if (x->getFlaga(3)) return true;
    return false;
}

// Marked positions, or the marked lines and resource uses of unmarked ones, down through
// their sub-positions.
void ZbierzPozycje(TPozycje& lista, std::vector<TWermatObj*>& wynik) {
    // The engine's lists count from 1 to GetCount() inclusive, and getIndeks() gives the same
    // numbering, here and in the rest of the deletion.
    for (int i = 1; i <= lista.GetCount(); ++i) {
        TPozycja& p = *lista.GetItem(i);
        if (p.getFlaga(3)) {
            // A marked position goes in alone: its lines, resource uses and sub-positions are not
            // looked at, since they go with it and listing them too would delete them twice.
            wynik.push_back(&p);
            continue;
        }
        for (int j = 1; j <= p.Skladniki().GetCount(); ++j)
            if (p.Skladniki().GetItem(j)->getFlaga(3)) wynik.push_back(p.Skladniki().GetItem(j));
        for (int j = 1; j <= p.Srodki().GetCount(); ++j)
            if (p.Srodki().GetItem(j)->getFlaga(3)) wynik.push_back(p.Srodki().GetItem(j));
        ZbierzPozycje(p.PozycjeScal(), wynik);
    }
}

// Collects in display order, parents before their contents, with marks under a marked object left
// out. With groups A (marked), A.1 and B, where only one position of B is marked, the result is A
// and that position.
std::vector<TWermatObj*> Zaznaczone(TWermat2& k) {
    std::vector<TWermatObj*> wynik;
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) {
        TGrupa& g = *k.Grupy().Grupa(i);
        // Skips the subgroup and its positions alike, even if marked themselves, because removing
        // the marked ancestor takes the whole subtree.
        if (ZaznaczonyPrzodek(g)) continue;
        if (g.getFlaga(3)) wynik.push_back(&g);
        else ZbierzPozycje(g.Pozycje(), wynik);
    }
    return wynik;
}

// Names the undo step. The order of the tests matters: marking wins over the type, and the
// description is tested before the position because a description row's object is the position
// itself. What falls through is a resource use or a TMaterPom.
std::string EtykietaObiektu(TWermatObj* o, bool zaznaczanie, bool opis) {
    if (zaznaczanie) return "Usunięcie zaznaczonych danych"_cp;
    if (dynamic_cast<TGrupa*>(o)) return "Usunięcie grupy"_cp;
    if (opis) return "Usunięcie opisu pozycji"_cp;
    if (dynamic_cast<TPozycja*>(o)) return "Usunięcie pozycji"_cp;
    if (dynamic_cast<TSkladnik*>(o)) return "Usunięcie składnika przedmiarowego w pozycji"_cp;
    return "Usunięcie środka w pozycji"_cp;
}

// The group and its subgroups are every group of the estimate.
bool CalyKosztorys(TWermat2& k, TGrupa& g) {
    // Counts the groups whose chain of parents, starting with the group itself, reaches g. With
    // groups 1, 1.1 and 2, group 1 counts 2 of 3 and the answer is false; without group 2 it is 2
    // of 2 and true.
    int ile = 0;
    for (int i = 1; i <= k.Grupy().GetCount(); ++i)
        for (TGrupa* x = k.Grupy().Grupa(i); x; x = x->Nadrzedna())
            if (x == &g) {
                ++ile;
                break;
            }
    return ile == k.Grupy().GetCount();
}

// Adds the comparison's 0 or 1 for each group; deeper descendants do not count, only those whose
// immediate parent is g.
int PodgrupBezposrednich(TWermat2& k, const TGrupa& g) {
    int n = 0;
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) n += k.Grupy().Grupa(i)->Nadrzedna() == &g;
    return n;
}

// One run of the deletion: the undo copy taken on the first change and the object to
// select afterwards.
class TUsuwanie {
public:
    TUsuwanie(TWermatMgr& m, TLurGrid& grid, TWermat2& k, std::string etykieta)
        : fM(m), fGrid(grid), fK(k), fEtykieta(std::move(etykieta)) {}

    // Set anew by each deletion, so after a run it belongs to the object deleted last; null when
    // the whole estimate goes.
    TWermatObj* Wybrany = nullptr;
    // True once the undo copy exists. The caller reads it after a failure to know whether there is
    // anything to take back.
    bool Kopia = false;

    void Usun(TWermatObj* o, bool opis) {
        if (auto* g = dynamic_cast<TGrupa*>(o)) UsunGrupe(*g);
        else if (auto* p = dynamic_cast<TPozycja*>(o)) opis ? UsunOpis(*p) : UsunPozycje(*p);
        else if (auto* s = dynamic_cast<TSkladnik*>(o)) UsunLinie(*s);
        else if (auto* u = dynamic_cast<TPozSrodek*>(o)) UsunSrodek(*u);
        else if (auto* m = dynamic_cast<TMaterPom*>(o)) UsunMaterPom(*m);
    }

private:
    // Has to run before every change to the model, after any question: the first call saves the
    // state, later ones do nothing, so a run of many deletions stays one undo step.
    void Zmiana() {
        if (Kopia) return;
        fM.DodajKopie(fEtykieta);
        Kopia = true;
    }
    // A question after something already went: the grid shows what is left meanwhile.
    void PrzedPytaniem() {
        if (Kopia) fGrid.InvalidateGrid();
    }

    void UsunGrupe(TGrupa& g) {
        if (CalyKosztorys(fK, g)) {
            PrzedPytaniem();
            if (!OkienkoTAK(
                    "UWAGA - ostatnia grupa !",
                    "Usunięcie tej grupy spowoduje\rUSUNIĘCIE KOSZTORYSU !\rCzy chcesz usunąć ten kosztorys ?"_cp))
                throw EAbort();
            Wybrany = nullptr;
        } else {
            // The group after the subtree, or the one before when it is the last.
            int i = g.getIndeks() + 1;
            while (i <= fK.Grupy().GetCount() && CzyPonizej(*fK.Grupy().Grupa(i), g)) ++i;
            // Chosen before the removal shifts the indexes. With groups A, A.1, B, deleting A
            // starts at 2, steps over A.1 and picks B; deleting B ends at 4, past the count of 3,
            // and picks A.1.
            Wybrany = i <= fK.Grupy().GetCount() ? fK.Grupy().Grupa(i)
                      : g.getIndeks() > 1        ? fK.Grupy().Grupa(g.getIndeks() - 1)
                                                 : nullptr;
        }
        Zmiana();
        fK.Grupy().Usun(g.getIndeks());
    }
    static bool CzyPonizej(const TGrupa& x, const TGrupa& g) {
        for (const TGrupa* n = x.Nadrzedna(); n; n = n->Nadrzedna())
            if (n == &g) return true;
        return false;
    }

    void UsunPozycje(TPozycja& p) {
        TPozycje& lista = p.getLista();
        TGrupa& g = p.Grupa();
        // Only a top-level position that is the last in a group without subgroups takes the group
        // with it, and only if another group exists; the sole group of an estimate is left empty
        // instead.
        if (!p.Nadrzedna() && lista.GetCount() == 1 && PodgrupBezposrednich(fK, g) == 0 && fK.Grupy().GetCount() >= 2) {
            PrzedPytaniem();
            if (!OkienkoOkAnuluj(kTytul, "Usunięcie ostatniej pozycji spowoduje usunięcie grupy\ro symbolu: "_cp +
                                             g.getSymbolPelny() + "   (" + ZKoduWewn(g.getNazwa()) + ")!"))
                throw EAbort();
            // Cannot lead to the question about the whole estimate: the group has no subgroups and
            // there are at least two groups, so CalyKosztorys counts 1 against 2 or more.
            UsunGrupe(g);
            return;
        }
        const int i = p.getIndeks();
        // In a list of three, deleting 1 or 2 selects the next one and deleting 3 selects number
        // 2. An only sub-position hands the selection to its parent position, an only top-level
        // one to the group.
        Wybrany = i < lista.GetCount()   ? static_cast<TWermatObj*>(lista.GetItem(i + 1))
                  : lista.GetCount() > 1 ? lista.GetItem(i - 1)
                  : p.Nadrzedna()        ? static_cast<TWermatObj*>(p.Nadrzedna())
                                         : &g;
        Zmiana();
        lista.Usun(i);
    }

    void UsunOpis(TPozycja& p) {
        Zmiana();
        p.setOpis({});
        Wybrany = &p;
    }

    // A position may be left without lines, so nothing is asked. Choosing the position as the row
    // to select happens only when its last line goes, which Usun relies on at its end.
    void UsunLinie(TSkladnik& s) {
        TSkladniki& lista = s.Pozycja().Skladniki();
        const int i = s.getIndeks();
        Wybrany = i < lista.GetCount()   ? static_cast<TWermatObj*>(lista.GetItem(i + 1))
                  : lista.GetCount() > 1 ? static_cast<TWermatObj*>(lista.GetItem(i - 1))
                                         : &s.Pozycja();
        Zmiana();
        lista.Usun(i);
    }

    void UsunSrodek(TPozSrodek& u) {
        TPozycja& p = u.Pozycja();
        TPozSrodki& lista = p.Srodki();
        // A position must keep at least one resource use, so deleting the only one becomes
        // deleting the position, which may in turn ask about the group. Refusing either question
        // aborts the whole run.
        if (lista.GetCount() == 1) {
            PrzedPytaniem();
            if (PokazOkienko("Nie może istnieć pozycja bez żadnego nakładu !"_cp,
                             "Usunięcie ostatniego nakładu spowoduje usunięcie pozycji\ro numerze: "_cp +
                                 p.getNumerPelny() + "   (" + ZKoduWewn(p.Symbol()) + ")!",
                             mbQuestion, mbOk | mbAnuluj) != mrOk)
                throw EAbort();
            UsunPozycje(p);
            return;
        }
        const int i = u.getIndeks();
        // At least two entries remain at this point, so the last one always has a predecessor.
        Wybrany = i < lista.GetCount() ? lista.GetItem(i + 1) : lista.GetItem(i - 1);
        Zmiana();
        lista.Usun(i);
    }

    void UsunMaterPom(TMaterPom& m) {
        TPozycja& p = m.Pozycja();
        Zmiana();
        // The object is not taken out of a list; its type is set to 0 instead.
        m.setTyp(0);
        Wybrany = &p;
        // Runs backwards so that the last labour or material use is selected; entries without a
        // resource are passed over, and with no match the position stays selected.
        for (int i = p.Srodki().GetCount(); i >= 1; --i) {
            TSrodek* s = p.Srodki().GetItem(i)->Srodek();
            if (s && (s->Typ() == kTypRobocizna || s->Typ() == kTypMaterial)) {
                Wybrany = p.Srodki().GetItem(i);
                break;
            }
        }
    }

    TWermatMgr& fM;
    TLurGrid& fGrid;
    TWermat2& fK;  // within one call
    std::string fEtykieta;
};

// Called before the object is flagged or anything is asked, so an unsupported type stops the
// command with nothing changed.
std::string TekstPytania(TWermatObj* o, bool opis) {
    if (dynamic_cast<TGrupa*>(o)) return "całą GRUPĘ\r(łącznie z ewentualnymi podgrupami i pozycjami)"_cp;
    if (dynamic_cast<TPozycja*>(o)) return opis ? "\rwskazany opis pozycji" : "\rzaznaczoną pozycję"_cp;
    if (dynamic_cast<TSkladnik*>(o)) return "\rzaznaczony składnik przedmiaru"_cp;
    if (dynamic_cast<TPozSrodek*>(o) || dynamic_cast<TMaterPom*>(o)) return "\rzaznaczony środek"_cp;
    throw Exception("Niewłaściwy typ obiektu do usunięcia"_cp);
}

}  // namespace

// Gathers the objects, asks, deletes inside one BeginUpdate/EndUpdate pair, then brings the window
// in line with the result. Does nothing without an estimate or while the row editor is working.
void TKosztorysEdycja::Usun() {
    if (!JestWermat() || EdytorPracuje()) return;
    TBusyCursorScope kursor;
    TWermat2& k = *okno_.Kosztorys();
    TWermatMgr& m = *okno_.Menedzer();
    TLurGrid* grid = k_.grid;
    TStanZaznaczania& stan = okno_.Zaznaczanie();
    const bool zaznaczanie = stan.ZaznaczanieDoKopii;
    TWermatObj* o = nullptr;
    const TRodzajWiersza r = Rodzaj(o);
    const bool opis = !zaznaczanie && r == rwPozOpis;
    std::vector<TWermatObj*> lista = zaznaczanie ? Zaznaczone(k) : std::vector<TWermatObj*>{};
    // The estimate's header row has an object too, but is not deletable; leaving it out leads to
    // the message below.
    if (!zaznaczanie && o && r != rwNagKoszt) lista.push_back(o);
    if (lista.empty()) throw ESafeException("Zaznacz najpierw dane do usunięcia !"_cp);
    const std::string pytanie = "Czy na pewno chcesz usunąć "_cp;
    if (zaznaczanie) {
        if (!OkienkoTakNie(kTytul, pytanie + "\rwszystkie zaznaczone wiersze ?")) throw EAbort();
    } else {
        const std::string tekst = pytanie + TekstPytania(o, opis) + " ?";
        // Flag 5 stays on the object only while the question is open. The guard clears it on every
        // way out, including the abort after a refusal, and repaints the grid.
        TWermatMgr::UstawFlage(*o, 5);
        auto czysc = qScopeGuard([&m, grid] {
            m.WyczyscFlage(5);
            grid->repaint();
        });
        grid->repaint();
        const TGridRect c = grid->CellRect(0, grid->Row());
        // The question is placed at the middle of the current row: a row from 40 to 60 gives 50.
        const int y = (c.Top + c.Bottom) / 2;
        const bool tak = dynamic_cast<TGrupa*>(o) ? OkienkoTAKXY(kTytul, tekst, grid, -1, y)
                                                  : OkienkoTakNieXY(kTytul, tekst, grid, -1, y);
        if (!tak) throw EAbort();
    }
    TUsuwanie u(m, *grid, k, EtykietaObiektu(lista.front(), zaznaczanie, opis));
    // Read before the objects go.
    const bool ostatniaLinia = dynamic_cast<TSkladnik*>(lista.front()) != nullptr;
    k.BeginUpdate();
    try {
        // Going backwards, marked siblings after the current object are already gone, so the next
        // one picked for selection is not itself waiting to be deleted.
        for (auto it = lista.rbegin(); it != lista.rend(); ++it) u.Usun(*it, opis);
    } catch (...) {
        try {
            // The update has to be closed before the undo; an error from closing it is dropped so
            // that the original exception is the one passed on.
            k.EndUpdate();
        } catch (...) {}
        // Without a copy from this run, Cofnij would take back some earlier step of the user's.
        if (u.Kopia) m.Cofnij();
        throw;
    }
    const bool zmiany = k.EndUpdate();
    if (!zmiany) return;
    // With no group left the estimate is closed without saving, and the row and button updates
    // below are skipped.
    if (k.BrakGrup()) {
        m.ZamknijNowyBezZapisu(true);
        m_.DrzewoNieaktualne();
        okno_.OdswiezStan();
        return;
    }
    // Marking ends only after a successful deletion; a refusal leaves the mode on. The copy source
    // is released only if it is this window.
    if (stan.ZaznaczanieDoKopii) {
        stan.ZaznaczanieDoKopii = false;
        if (IChildHost* h = forma_.Host(); h && h->ZrodloKopii() == &forma_) h->SetZrodloKopii(nullptr);
        forma_.ApplyColors();
    }
    if (u.Wybrany) k_.wiersze->SzukajWiersza(u.Wybrany, false);
    // SzukajWiersza moves the selection with the grid's select handler detached, so the buttons
    // must be set for the new row here.
    c_.przyciski.Ustaw(grid->Row());
    okno_.OdswiezStan();
    // A line went and the selection fell back to its position, so that position has no lines left.
    if (ostatniaLinia && dynamic_cast<TPozycja*>(u.Wybrany)) PostKomunikatKosztorysu(&forma_, TKomunikat::Wiersz822);
}

}  // namespace lurax
