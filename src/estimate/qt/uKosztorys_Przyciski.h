// The estimate window's update panel part (`TKosztorysPrzyciski`): for the current grid row it
// gathers the state of the row, the estimate, the row editor and the layout, applies the
// decision of KosztorysPrzyciski.h to the update buttons, prepares the balloons of names too
// long for their column and gives the hint bar the row's key text. The window owns one and
// hands it the panel's controls; what the part reads of the window goes through
// `IKosztorysOkno` and `IOknoPrzyciskow`. Main (GUI) thread only.
#pragma once

#include "estimate/KosztorysPrzyciski.h"

#include <map>
#include <string>

class QWidget;

namespace lurax {

class IKosztEdytor;
class IKosztorysOkno;
class TKosztorysWiersze;
class TLurBtn;
class TLurForm;
class TPanelEx;

// What the update panel part reads of the estimate window beyond `IKosztorysOkno`.
class IOknoPrzyciskow {
public:
    virtual ~IOknoPrzyciskow() = default;
    // The window holds a converted copy of an estimate.
    virtual bool JestKopiaKonwersji() const = 0;
    // The row editor, nullptr until one is installed.
    virtual IKosztEdytor* EdytorWierszy() const = 0;
    // The grid's row part, nullptr until the grid is built.
    virtual const TKosztorysWiersze* WierszeSiatki() const = 0;
    // The values panel shows the row.
    virtual void WartosciWiersza(int Row) = 0;
};

// The controls of the update panel, built by the window.
struct TKontrolkiPrzyciskow {
    TPanelEx *pCapTypKoszt = nullptr, *pDlugaNazwa = nullptr, *pDlugaNazwa2 = nullptr;
    TLurBtn *btnTypKoszt = nullptr, *bAktOpcje = nullptr, *bAktTES = nullptr, *bAktWybor = nullptr,
            *bAktLimit = nullptr, *bAktBledy = nullptr, *bAktSklad = nullptr, *bAktPopraw = nullptr,
            *bAktDodaj = nullptr, *bAktUsun = nullptr;
    // Every flowed control by name (the window's map, filled as the panels are built).
    const std::map<std::string, QWidget*>* Kontrolki = nullptr;
};

class TKosztorysPrzyciski {
public:
    TKosztorysPrzyciski(TLurForm& forma, IKosztorysOkno& okno, IOknoPrzyciskow& przyciski)
        : forma_(forma), okno_(okno), przyciski_(przyciski) {}
    TKosztorysPrzyciski(const TKosztorysPrzyciski&) = delete;
    TKosztorysPrzyciski& operator=(const TKosztorysPrzyciski&) = delete;

    void Podlacz(const TKontrolkiPrzyciskow& k) { k_ = k; }

    // The buttons, their looks and hints follow the row (modes 30-32 only).
    void Ustaw(int Row);
    // What the decision reads for the row.
    TStanAktualizacji Stan(int Row) const;
    // The hint bar's key text of the row; empty while the editor works.
    std::string Podpowiedz(int Row) const;

private:
    bool EdytorPracuje() const;
    void DlugieNazwy(int Row);

    TLurForm& forma_;
    IKosztorysOkno& okno_;
    IOknoPrzyciskow& przyciski_;
    TKontrolkiPrzyciskow k_;
};

}  // namespace lurax
