// The norms window's entry of a new norm's name (`TKnrNormyNowa`): the name and unit of a norm
// reached without inputs or without a name. The user may first give a pattern norm whose name
// and unit are offered (nothing else of it is taken), then enters the name and the unit, which
// go into the norm's name record in the user's own store. The steps run as queued calls, one
// after the other, so each starts after the key that ended the last one has been handled. The
// window owns one, which builds its panels and fields; what the part asks of the window goes
// through `IOknoNorm`. Main (GUI) thread only.
#pragma once

#include <functional>
#include <string>

namespace lurax {

class IOknoNorm;
class TKlawiszeKatalogu;
class TOknoKatalogu;
struct TElementyNorm;

class TKnrNormyNowa {
public:
    TKnrNormyNowa(TOknoKatalogu& forma, IOknoNorm& okno, TElementyNorm& k);
    TKnrNormyNowa(const TKnrNormyNowa&) = delete;
    TKnrNormyNowa& operator=(const TKnrNormyNowa&) = delete;

    // The banner, the pattern field, the missing-name notice, name and unit; the unit list of
    // the input editor (built before) serves the unit field too.
    void Zbuduj();
    // Enter, Esc and F4 of the entry's fields, into the window's key table.
    void Klawisze(TKlawiszeKatalogu& klawisze);

    // Run after every arrival at the inputs level.
    void PoZmianie();
    // A norm reached without inputs: the new norm's entry (or another road to its inputs).
    void BezNakladow();
    // The entry of a pattern norm's symbol (F4 its picker, Esc none).
    void WpisWzorca();
    // The entry of the name and unit: `wzorzec` -1 a norm that lacks its name, 0 no
    // pattern, 1 a pattern chosen in the pattern field.
    void WpisNazwy(int wzorzec);
    // The entry finished: the labels show the name and unit; a norm without inputs starts
    // its first.
    void KoniecWpisuNazwy();
    // Enter in the pattern, name and unit fields.
    void edWzorzecEnter();
    void edNormaEnter();
    void edNorJMEnter();
    // F4 in the pattern field: a norms window picks the pattern; in the unit field: the list.
    void WyborWzorca();
    void ListaJednostek();

    // The panels follow the step; leaving for the symbol field or another level abandons the
    // entry, while the read-only notice stays with its norm.
    void Pokaz();
    void Uloz();
    // The focus of the state display: the entry's fields come before the grids.
    bool Fokus();
    // Esc of the entry; false when it has nothing to cancel.
    bool Anuluj();
    // The entry of a new norm's name is under way (its fields or panels are shown).
    bool WpisNowejNormy() const { return etap_ != TEtap::Brak && etap_ != TEtap::TylkoOdczyt; }

private:
    void ZbudujPolaNowejNormy();
    void PodlaczListeJednostek();
    bool ZnajdzNazwe(const std::string& symbol, std::string& nazwa, std::string& jm);
    void ZapiszNazweNormy();
    void TylkoDoOdczytu(bool brakNazwy);
    void Postuj(std::function<void()> krok);

    TOknoKatalogu& forma_;
    IOknoNorm& okno_;
    TElementyNorm& k_;
    enum class TEtap { Brak, Wzorzec, Nazwa, TylkoOdczyt };
    TEtap etap_ = TEtap::Brak;
    int wzorzec_ = 0;
};

}  // namespace lurax
