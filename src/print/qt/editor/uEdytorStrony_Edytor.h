// What every block editor of the page editor shares (`TEdytorStronyEdytor`): opening in place
// of the block's panel, OK and Anuluj, the edit bar, the fields (heights, colours, hints, the
// typing limit, the choice list), the font toolbar and Enter in a field. The kinds' editors
// (uEdytorStrony_Teksty.h, uEdytorStrony_Poziomy.h) build their fields through its steps;
// the row list of "Zakres" shares its edit bar. What the part asks of the page editor goes
// through `IOknoEdytora`. Main (GUI) thread only.
#pragma once

#include "print/EdytorBloku.h"
#include "print/qt/editor/uEdytorStrony_Bloki.h"
#include "print/qt/editor/uEdytorStrony_Dane.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QWidget;

namespace lurax {

class TLurBtn;
class TLurForm;
class TLurListBox;
class TPanelEx;

// What the block editors ask of the page editor.
class IOknoEdytora {
public:
    virtual ~IOknoEdytora() = default;
    // The block's panel on the page; the block taken off the page.
    virtual TPanelEx* PanelBlokuEdytora(const recBlok& blok) const = 0;
    virtual void UsunBlokEdytora(recBlok& blok) = 0;
    // The block bar placed for the selection.
    virtual void UstawBelkeEdytora() = 0;
    // A block editor or the row list is open (nothing else opens then).
    virtual bool EdycjaEdytora() const = 0;
    virtual bool WstawianieEdytora() const = 0;
    virtual void ZamknijWstawianieEdytora() = 0;
    virtual void UkryjBelkeBlokow() = 0;
    // The insert panel's buttons enabled by the kinds on the page; the controls' state.
    virtual void WlaczWstawianieEdytora() = 0;
    virtual void OdswiezKontrolkiEdytora() = 0;
    // The template was changed by the editor.
    virtual void ZmianaEdytora() = 0;
    // The kind's editor built on a new editor panel (raises when the kind has none).
    virtual void WczytajRodzaj(int rodzaj) = 0;
    // The toolbar's picture button.
    virtual void ObrazekEdytora() = 0;
    // OK and Anuluj of the edit bar: the row list's when open, else the block editor's.
    virtual void OkEdycji() = 0;
    virtual void AnulujEdycji() = 0;
};

// The page editor's font bar, built by the window; the editor adds its buttons.
struct TPasekEdytora {
    TPanelEx* ToolBarTop = nullptr;
    QComboBox *cbFontNames = nullptr, *cbFontSize = nullptr;
};

// The controls the part builds: the toolbar's buttons, the edit bar and the choice list.
struct TKontrolkiEdytora {
    TLurBtn *btnImage = nullptr, *btnKolor = nullptr, *btnBold = nullptr, *btnItalic = nullptr;
    TLurBtn *btnUnderline = nullptr, *btnLeft = nullptr, *btnCenter = nullptr, *btnUndo = nullptr;
    TLurBtn *btnCut = nullptr, *btnCopy = nullptr, *btnPaste = nullptr;
    TPanelEx* pButtonsEdit = nullptr;
    TLurBtn *btnOk = nullptr, *btnWyjdz = nullptr;
    QCheckBox* cbZmienWszedzie = nullptr;
    TLurListBox* lbOpis = nullptr;
};

class TEdytorStronyEdytor : private TKontrolkiEdytora {
public:
    TEdytorStronyEdytor(TLurForm& forma, IOknoEdytora& okno, const TDaneStrony& d)
        : forma_(forma), okno_(okno), d_(d) {}
    ~TEdytorStronyEdytor();
    TEdytorStronyEdytor(const TEdytorStronyEdytor&) = delete;
    TEdytorStronyEdytor& operator=(const TEdytorStronyEdytor&) = delete;

    // The toolbar's buttons, the edit bar and the choice list, hidden.
    void Zbuduj(const TKontrolkiStrony& strona, const TPasekEdytora& pasek);
    const TKontrolkiEdytora& Kontrolki() const { return *this; }

    // ---- The open editor.
    // The editor panel that is open, nullptr when none.
    TPanelEx* PanelEdytora() const;
    bool Otwarty() const { return fEdytor != nullptr; }
    bool EdytorZmieniony() const { return fEdytorZmieniony; }
    void Edytuj();
    void ZatwierdzBlok();
    void AnulujBlok();
    void PolozPrzyciskiEdycji();
    void ZastosujCzcionke();
    void UstawCzcionkePola(QWidget* pole, const TCzcionkaBloku& czcionka);
    // "Zmień wszędzie" checked: the part of the template copied into the other kinds' ones.
    void ZmienWszedzie(int czesc);

    // ---- Keys. Enter in the open editor's field; true when taken here.
    bool KlawiszEnter();
    // The choice list is dropped down (Esc and Enter are its own then); hidden.
    bool ListaOtwarta() const;
    void UkryjListe();

    // The colour chosen by the user; false when given up. Tests replace it.
    std::function<bool(std::int32_t& kolor)> WybierzKolor;

private:
    friend class TEdytoryTekstow;
    friend class TEdytoryPoziomow;
    friend class TEdytorStronyZakres;
    class TFiltrPol;
    friend class TFiltrPol;

    // One field of the open editor.
    struct TPole {
        QWidget* W = nullptr;
        bool Opis = false;  // drawn in the label font
        bool TylkoOdczyt = false;
        TRodzajPola Rodzaj = TRodzajPola::Edytowalne;
        // Full for the typing limit; none: the field has no limit.
        std::function<bool()> Pelne;
        std::vector<std::string> Wybor;   // the choice button's list
        bool WyborPrzyPrzycisku = false;  // filled when the button is pressed
    };

    void BudujPasekEdycji();
    void BudujPrzyciskiTekstu(int& x);
    void BudujPrzyciskiSchowka(int& x);
    void BudujKlawiszeEdycji();
    TPanelEx* NowyPanelEdytora(const char* nazwa, int minSzerokosc, const recBlok& blok);
    TPole& DodajPole(QWidget* w, bool opis, bool tylkoOdczyt, TRodzajPola rodzaj = TRodzajPola::Edytowalne);
    QWidget* NowaLinia(const char* nazwa);
    QWidget* NowyMemo(const char* nazwa, bool wiersze);
    TPole* Pole(const QWidget* w);
    void WejscieDoPola(QWidget* w);
    void WyjscieZPola();
    bool KlawiszPola(QWidget* w, QKeyEvent* e);
    void ZmianaTekstuPola(QWidget* w);
    void WczytajCzcionki();
    void UlozEdytor();
    void PrzewinDoEdytora();
    void ZamknijEdytor();
    void PokazWybor(QWidget* pole);
    void WybranoZListy();
    void PasekZPola(QWidget* w);
    TPasekCzcionki StanPaska() const;
    void UstawPasek(const TPasekCzcionki& p);
    void KolorPrzycisku(std::int32_t kolor);
    void ZmianaPaska();
    int WysokoscPola(QWidget* w) const;

    TLurForm& forma_;
    IOknoEdytora& okno_;
    TDaneStrony d_;
    TPanelEx *Panel3 = nullptr, *pTlo = nullptr;
    QScrollBar* ScrollBar = nullptr;
    QObject* fFiltr = nullptr;
    TPanelEx* ToolBarTop = nullptr;
    QComboBox *cbFontNames = nullptr, *cbFontSize = nullptr;

    recBlok* fBlokEdytowany = nullptr;
    std::vector<TPole> fPola;
    QPointer<QWidget> fPoleAktywne;
    std::string fTekstPola;
    bool fEdytorZmieniony = false, fOpisyZmienione = false, fWypelnianiePaska = false;
    std::int32_t fKolor = 0;
    std::function<void()> fUklad, fZapisz;
    bool fUkladanie = false;
    QObject* fFiltrPol = nullptr;
    QWidget* fPierwszePole = nullptr;
    QPointer<QWidget> fPoleWyboru;
    // The open block editor's panel.
    QPointer<QWidget> fEdytor;
};

// The text of a block editor's field (line, memo or rich text), cp1250 with CR LF line ends.
std::string TekstPolaEdytora(const QWidget* pole);
void UstawTekstPolaEdytora(QWidget* pole, const std::string& tekst);
// The width in pixels of a field's text in the field's own font.
int SzerokoscTekstuPola(const QWidget* pole);

}  // namespace lurax
