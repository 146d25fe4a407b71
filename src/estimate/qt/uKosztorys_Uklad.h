// The estimate window's layout part (`TKosztorysUklad`): the captions, which panels show in a
// mode, the flow of the top panels' buttons, the symbol panel, the trees, and the active
// look. The window owns one and calls it when its size, its mode or its activity changes;
// what the part asks of the window goes through `IKosztorysOkno` and `IOknoUkladu`.
// Main (GUI) thread only.
#pragma once

#include <string>

class QWidget;

namespace lurax {

class IKosztorysOkno;
class TKosztorysTryb;
class TKosztorysTryby;
class TLurForm;
struct TKontrolkiKosztorysu;
struct TListy;
struct TStanTytulu;
struct TTytul;
struct TWynikPrzeplywu;

// What the layout part asks of the estimate window beyond `IKosztorysOkno`.
class IOknoUkladu {
public:
    virtual ~IOknoUkladu() = default;
    // Places the type key button at the caption part's right end; the part's new width.
    virtual int UkladTypu(int szerokosc) = 0;
    // The view tabs of the settlement window take their place.
    virtual void UkladZakladekOkna() = 0;
    // Marking for a transfer ends (the source's cancel).
    virtual void KoniecZaznaczania() = 0;
    virtual bool CzekaATH() const = 0;
    virtual bool UtworzonyTutaj() const = 0;
    virtual bool DlaWki() const = 0;
    virtual bool OknaRozmieszczone() const = 0;
    // The user's domain and login for mode 10's second caption ("": none).
    virtual std::string KontoWTytule() const = 0;
};

class TKosztorysUklad {
public:
    TKosztorysUklad(TLurForm& forma, IKosztorysOkno& okno, IOknoUkladu& uklad, const TKontrolkiKosztorysu& k,
                    TKosztorysTryb& tryb, TKosztorysTryby& tryby)
        : forma_(forma), okno_(okno), uklad_(uklad), k_(k), tryb_(tryb), tryby_(tryby) {}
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

    TLurForm& forma_;
    IKosztorysOkno& okno_;
    IOknoUkladu& uklad_;
    const TKontrolkiKosztorysu& k_;
    TKosztorysTryb& tryb_;
    TKosztorysTryby& tryby_;
};

}  // namespace lurax
