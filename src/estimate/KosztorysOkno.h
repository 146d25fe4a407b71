// What the estimate grid's row part (the row map, the row layout and the row painter) reads
// of the estimate window that holds it, and the few things it asks the window to do; the
// dialogs opened over the window reach it through the same face. The window implements
// `IKosztorysOkno`; tests fake it. Plain C++ so that the layout and the
// map can be tested without widgets. Main (GUI) thread only.
#pragma once

#include <cstdint>
#include <string>

namespace lurax {

class TKosztDM;
class TKosztorysWiersze;
class TPozycja;
class TWermat2;
class TWermatMgr;

// Colours of the estimate grid (Windows colour values, blue in the high byte). The defaults
// are those of the program's estimate palette; the window hands over the palette in use,
// read afresh at every paint so that a scheme change needs only a repaint.
struct TKoloryKosztorysu {
    std::int32_t bcWybrany = 0x00FF4040, fcWybrany = 0x00FFFFFF;
    std::int32_t bcZazn = 0x00F7F7F7, fcZazn = 0x000000FF;
    std::int32_t bcWklejony = 0x0033FF33, bcNagKoszt = 0x00AEDFF7;
    std::int32_t bcGrupy = 0x00C6ECD6, bcPozycje = 0x00DDF2F4;
    std::int32_t bcPozScal = 0x00F1E7C0, bcSkladniki = 0x00B8D7F5;
    std::int32_t bcSrodki = 0x00F5FFFF, fcR = 0x00D50000;
    std::int32_t fcM = 0x00004AD5, fcS = 0x00008000;
    std::int32_t fcT = 0x00000080;
};

// The window's marking state that the row part reads and changes.
struct TStanZaznaczania {
    bool ZaznaczanieDoKopii = false;  // rows are being marked for a transfer
    bool WyborRusztowania = false;    // positions are being chosen for scaffolding
    bool BrakZaznaczen = true;        // no object of the estimate is marked
    bool WierszeNieaktualne = false;  // the map waits for a rebuild
    bool PodswietlWklejone = false;   // pasted rows are highlighted
    bool AnulujPoPrzerzucie = false;  // leave copy marking when the window is next active
};

// Where the window is docked and what its partner is.
struct TDokowanieOkna {
    enum TStrona : std::uint8_t { dkBrak, dkLewa, dkPrawa };
    TStrona Strona = dkBrak;
    bool PartnerJestKopia = false;  // the partner holds a converted copy of an estimate
    bool JestKopia = false;         // this window holds a converted copy
    // Docked beside another estimate window, and the pair is an estimate and its converted
    // copy: the narrow offer layouts then leave room for the partner's columns.
    bool ParaZKopia() const { return (Strona == dkLewa && PartnerJestKopia) || (Strona == dkPrawa && JestKopia); }
};

class IKosztorysOkno {
public:
    virtual ~IKosztorysOkno() = default;

    // ---- what is open
    // The open estimate and its manager; nullptr while none is open.
    virtual TWermat2* Kosztorys() = 0;
    virtual TWermatMgr* Menedzer() = 0;
    // The window's mode (30 and 31 while an estimate is being opened; 32 shows the empty
    // estimate's panel row 40 pixels high).
    virtual int Tryb() const = 0;

    // ---- roles
    virtual bool Rozliczanie() const = 0;    // a settlement window
    virtual bool OknoSamouczka() const = 0;  // the assistant's tutorial window
    virtual bool Aktywne() const = 0;        // the active window of the main window
    virtual TDokowanieOkna Dokowanie() const = 0;

    // ---- marking
    virtual TStanZaznaczania& Zaznaczanie() = 0;
    // No other window is the main window's copy source.
    virtual bool ZrodloKopiiWolne() const = 0;
    // This window becomes the main window's copy source.
    virtual void UstawZrodloKopii() = 0;

    // ---- the row editor
    // The editor is active on the grid's current row and paints that row itself.
    virtual bool EdytorRysujeWiersz(int row) const = 0;
    // The editor edits the position of the row (its content rows are then drawn without
    // texts; its measurement lines are not).
    virtual bool CzyWierszEdytowany(int row) const = 0;
    // The description editor is open over this row.
    virtual bool EdytorOpisuOtwarty(int row) const = 0;

    // ---- look
    virtual const TKoloryKosztorysu& Kolory() const = 0;
    // The selection pulse is in its second phase (the selected row is drawn inset).
    virtual bool FazaPulsu() const = 0;
    // The setting "PodsumowaniaPozI": unit price calculation rows under positions.
    virtual bool PodsumowaniaPozI() const = 0;

    // ---- asking the window
    // The window's state changed (marks, modes): buttons and hints follow.
    virtual void OdswiezStan() = 0;
    // The grid's colours follow the marking state (header and grid repainted).
    virtual void OdswiezKolory() = 0;
    // Opens the measurement line list of the current position at line `indeks` (0-based),
    // posted so that it runs after the current handler.
    virtual void PokazLinieSkladnika(int indeks) = 0;

    // ---- what the dialogs over the window read and ask
    // The catalogues' data module and the grid's rows (nullptr before the window is created).
    virtual TKosztDM* DaneKatalogow() = 0;
    virtual TKosztorysWiersze* WierszeOkna() = 0;
    // The estimate's errors do not stop its printout (the options' and the error list's switch).
    virtual bool BledyIgnorowane() const = 0;
    virtual void UstawIgnorujBledy(bool ignoruj) = 0;
    // Autosave follows the changed options.
    virtual void UstawAutozapis() = 0;
    // The price levels asked for while the estimate opened were cancelled.
    virtual void PoziomyAnulowane() = 0;
    // ...and their window is being freed, before that cancel is carried out: the refreshes
    // meanwhile must not end the opening as if the levels had been accepted.
    virtual void PoziomyOdrzucone() = 0;
    // The window's own accept and cancel, as its hint bar's buttons give them.
    virtual void AkceptujWybor() = 0;
    virtual void AnulujWybor() = 0;
};

}  // namespace lurax
