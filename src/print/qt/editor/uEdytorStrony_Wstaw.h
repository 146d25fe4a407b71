// The page editor's insert panel (`TEdytorStronyWstaw`): its buttons (one per kind, "at most
// one" kinds disabled while on the page), the row list under the price levels, values and
// signatures buttons, and the kind and rows a click on the page places. The part builds the
// panel and owns its state; the page editor places the blocks. What the part asks of the
// editor goes through `IOknoWstawiania`. Main (GUI) thread only.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <cstdint>
#include <vector>

class QLabel;
class QListWidget;
class QScrollArea;
class QWidget;

namespace lurax {

class TBlokiDanych;
class TLurBtn;
class TPanelEx;

// What the insert panel asks of the page editor.
class IOknoWstawiania {
public:
    virtual ~IOknoWstawiania() = default;
    // The designer's insert buttons show.
    virtual bool ProjektantWstawiania() const = 0;
    // The estimate of the template is in bill-of-quantities mode (no price levels nor values);
    // its offer side (or no estimate).
    virtual bool PrzedmiarWstawiania() const = 0;
    virtual bool StronaTWstawiania() const = 0;
    virtual TBlokiDanych& BlokiWstawiania() = 0;
    // The template's row masks, and a mask chosen in the row list (the block of that kind
    // on the page takes it).
    virtual std::uint16_t MaskaPoziomowWstawiania() const = 0;
    virtual std::uint8_t MaskaWartosciWstawiania() const = 0;
    virtual void ZmienMaskePoziomow(std::uint16_t maska) = 0;
    virtual void ZmienMaskeWartosci(std::uint8_t maska) = 0;
    // The page moved right by the open panel (0 when it closes).
    virtual void PrzesunStrone(int x) = 0;
    // The kind whose button is down placed from the keyboard (where no click tells the place).
    virtual void WstawZKlawiatury() = 0;
    // The editor's controls follow the panel.
    virtual void OdswiezKontrolki() = 0;
};

// The panel's controls, built by the part.
struct TKontrolkiWstawiania {
    TPanelEx* pPola = nullptr;
    std::vector<TLurBtn*> Przyciski;  // in the order of RodzajeWstawiane()
    QListWidget* cblZakres = nullptr;
    QLabel* lblWstaw = nullptr;
    TLurBtn* btnZamknij = nullptr;
};

class TEdytorStronyWstaw {
public:
    explicit TEdytorStronyWstaw(IOknoWstawiania& okno) : okno_(okno) {}
    TEdytorStronyWstaw(const TEdytorStronyWstaw&) = delete;
    TEdytorStronyWstaw& operator=(const TEdytorStronyWstaw&) = delete;

    // The panel in the editor's client area, hidden.
    void Zbuduj(QWidget* obszar);
    const TKontrolkiWstawiania& Kontrolki() const { return k_; }

    // "Wstaw blok": the panel at the left of the client area, the page moved right.
    void Otworz();
    void Zamknij();
    bool Otwarty() const;
    // Some kind of data block can still be inserted ("Wstaw blok" is useful).
    bool Mozliwe() const { return mozliwe_; }
    TLurBtn* PrzyciskRodzaju(int rodzaj) const;
    // The kind whose button is down, -1 when none.
    int RodzajWcisniety() const;
    // A kind's button pressed: the others released, the row list shown under it.
    void Przycisk(int rodzaj);
    // The buttons enabled by the kinds on the page.
    void WlaczPrzyciski();
    // The visible buttons laid out, the row list under the button of `zLista` (-1 none).
    void UlozPrzyciski(int zLista);
    // The checked signature rows (their variants), in list order.
    std::vector<int> WariantyPodpisow() const;
    // A key while the panel is open (`fokus` the control with the keyboard); true when taken.
    // Up and Down walk the buttons, Space presses one, Enter presses it and inserts (a kind
    // with rows goes into its list first), Tab goes into the list and back; in the list the
    // arrows and Space are its own and Enter inserts.
    bool Klawisz(int key, TShiftState shift, QWidget* fokus);
    // The keyboard on the panel: the button that is down, else the first that can be pressed.
    void FokusNaPanelu();

    // ---- Row lists (this panel's and the one of "Zakres").
    void WypelnijListe(QListWidget* lista, int rodzaj);
    void UstawListe(QListWidget* lista, int rodzaj);
    static std::uint16_t MaskaZListyPoziomow(QListWidget* lista);
    static std::uint8_t MaskaZListyWartosci(QListWidget* lista);

private:
    void PokazZakres(int rodzaj);
    int IndeksPrzycisku(const QWidget* w) const;
    bool Dostepny(int i) const;
    void PrzejdzPrzycisk(int od, int krok);
    void DoListy();
    void WstawTeraz();
    void ZmianaListy();

    IOknoWstawiania& okno_;
    TKontrolkiWstawiania k_;
    // The buttons with their row list, scrolled in a low window.
    QScrollArea* przewijanie_ = nullptr;
    QWidget* stos_ = nullptr;
    bool mozliwe_ = true;
};

}  // namespace lurax
