// The estimate window's layout part (`TKosztorysUklad`): the captions, which panels show in a
// mode, the flow of the top panels' buttons, the symbol panel, the trees, and the active
// look. The window owns one and calls it when its size, its mode or its activity changes;
// the part reads the window's model, names the type button and the header below it, and
// asks the rest of `IKosztorysOkno`. Main (GUI) thread only.
#pragma once

#include <string>

class QWidget;

namespace lurax {

class IKosztorysOkno;
class TKosztorysTryb;
class TKosztorysNaglowek;
class TKosztorysTryby;
class TKosztorysTyp;
class TLurForm;
class TModelKosztorysu;
struct TKontrolkiKosztorysu;
struct TListy;
struct TStanTytulu;
struct TTytul;
struct TWynikPrzeplywu;

class TKosztorysUklad {
public:
    // The parts it lays out around.
    struct TCzesci {
        TKosztorysTryby& tryby;
        TKosztorysTyp& typ;
        TKosztorysNaglowek& naglowek;
    };
    TKosztorysUklad(TModelKosztorysu& m, IKosztorysOkno& okno, TCzesci czesci);
    TKosztorysUklad(const TKosztorysUklad&) = delete;
    TKosztorysUklad& operator=(const TKosztorysUklad&) = delete;

    // The frame is too narrow for more than the grid's picking strip.
    bool Kompaktowy() const;
    // The window laid out for its mode: captions, panels, flows, the grid and the trees.
    void PokazTryb();
    void UstawDrzewa();
    // The captions' and strips' colours follow the window's activity (after the base form's).
    void WygladAktywny();
    // The grid and its header repainted in the current colours.
    void Przerysuj();
    // Another window became the copy source, or none is.
    void ZrodloZmienione();

private:
    int SzerokoscPaneli() const;
    void UstawTytul(const TTytul& t);
    TStanTytulu StanTytulu() const;
    void UkladSymbolu();
    void UkladSiatki();
    TWynikPrzeplywu Rozloz(QWidget* panel, const TListy& listy, int szerokosc, int R, int G);
    void PrzeplywWybor();
    void PrzeplywAkt();
    void UstawInfoZrodla(const TWynikPrzeplywu& wynik, bool toOkno);
    bool JestWermat() const;
    int Tryb() const;

    TModelKosztorysu& m_;
    TLurForm& forma_;
    IKosztorysOkno& okno_;
    const TKontrolkiKosztorysu& k_;
    TKosztorysTryb& tryb_;
    TCzesci c_;
    TKosztorysTryby& tryby_;
};

}  // namespace lurax
