// The page editor "Edycja wyglądu wydruku ...": one print template (the whole title page, or
// the header and footer of one element) shown on a page as its data blocks, each on a panel
// that the user points at, drags, widens, deletes and inserts. The editor works on copies of
// the template set, the print parameters, the title data and both price levels; Zapisz puts
// the edited template into its copy of the set and raises `OnZapisz`, and the opener takes the
// copies back from there. Nothing else reaches the opener's objects.
//
// Openers reach it by the class name "TEdytorStrony" of the window factory with a
// `TZadanieEdytoraStrony` (print/EdytorStrony.h) in `TZadanieOkna::Dane`.
//
// Implementation: uEdytorStrony.cpp (window, loading, saving, keys, controls' state),
// uEdytorStrony_Bloki.cpp (blocks on the page: pointing, dragging, placing, painting,
// deleting, Tab), uEdytorStrony_Edytor.cpp (what every block editor shares: opening, OK,
// Anuluj, fields, the font toolbar), uEdytorStrony_Teksty.cpp (the editors of the text,
// title, names, party, company header, date, estimator and CPV blocks),
// uEdytorStrony_Poziomy.cpp (the price-levels and values editors and the row list of
// "Zakres"). The insert panel (uEdytorStrony_Wstaw.h) and the designer tools
// (uEdytorStrony_Projekt.h) are parts of their own, asking the window through
// `IOknoWstawiania` and `IOknoProjektu`. Main (GUI) thread only.
#pragma once

#include "print/EdytorBloku.h"
#include "print/EdytorStrony.h"
#include "print/qt/editor/uEdytorStrony_Projekt.h"
#include "print/qt/editor/uEdytorStrony_Wstaw.h"
#include "ui/uLurForm.h"

#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMouseEvent;
class QScrollArea;
class QScrollBar;

namespace lurax {

class TLurBtn;
class TLurListBox;
class TNazwyKoszt;
class TPanelEx;
class TParamWydruku;
class TPoziomyCen;
class TWermat2;
class TWermatSzablony;

class TEdytorStrony : public TLurForm, private IOknoProjektu, private IOknoWstawiania {
public:
    TEdytorStrony();
    ~TEdytorStrony() override;

    // ---- The working copies, read by the opener in its OnZapisz handler.
    std::unique_ptr<TWermatSzablony> Szablony;
    std::unique_ptr<TParamWydruku> ParamWydruku;
    std::unique_ptr<TNazwyKoszt> Nazwy;
    std::unique_ptr<TPoziomyCen> PoziomyCenT;
    std::unique_ptr<TPoziomyCen> PoziomyCenI;
    TKopieEdytoraStrony Kopie() const;

    TNotifyEvent OnZapisz;

    // Loads a template of the set for editing; objects passed as nullptr come from the set's
    // estimate (or start empty without one). `kosztorys`: that estimate as its manager holds
    // it, when it is an open estimate's.
    void UstawDane(TWermatSzablony& zbior, recSzablon& szablon, TPoziomyCen* poziomyI, TPoziomyCen* poziomyT,
                   TNazwyKoszt* nazwy, TParamWydruku* param, TUchwytKosztorysu kosztorys = {});
    void PokazStrone();
    void ZapiszBloki();
    void Zapisz();
    void Anuluj();

    // ---- State.
    recSzablon& Szablon() { return *fSzablon; }
    TBlokiDanych& Bloki() { return *fBloki; }
    bool Zmieniony() const { return fZmieniony; }
    bool Projektant() const { return projekt_.Wlaczony(); }
    bool Wstawianie() const;
    // A block editor or the row list over the page is open.
    bool Edycja() const;
    std::uint16_t MaskaPoziomow() const { return fMaskaPoziomow; }
    std::uint8_t MaskaWartosci() const { return fMaskaWartosci; }
    // The page's client width.
    int SzerokoscStrony() const;
    TPanelEx* PanelBloku(const recBlok& blok) const;
    recBlok* BlokPanelu(const QObject* panel);

    // ---- Blocks on the page (uEdytorStrony_Bloki.cpp).
    void PrzyciagnijDoSiatki(TPanelEx* panel);
    void UstawBelke();
    void Usun();
    void NastepnyBlok();
    void PokazSymbol();
    void Edytuj();

    // ---- Inserting (the panel: uEdytorStrony_Wstaw.h; placing: uEdytorStrony_Bloki.cpp).
    void Wstaw();
    void ZamknijWstawianie() { wstaw_.Zamknij(); }
    TLurBtn* PrzyciskRodzaju(int rodzaj) const { return wstaw_.PrzyciskRodzaju(rodzaj); }
    void PrzyciskWstawiania(int rodzaj) { wstaw_.Przycisk(rodzaj); }
    void WstawBlok(int x, int y);
    void PolozBlok(int x, int y, int wariant);
    void WlaczPrzyciski() { wstaw_.WlaczPrzyciski(); }

    // ---- Block editors (uEdytorStrony_Edytor.cpp and the kinds' files).
    void ZatwierdzBlok();
    void AnulujBlok();
    void PolozPrzyciskiEdycji();
    void ZastosujCzcionke();
    void UstawCzcionkePola(QWidget* pole, const TCzcionkaBloku& czcionka);
    // The editor panel that is open, nullptr when none.
    TPanelEx* PanelEdytora() const;
    bool EdytorZmieniony() const { return fEdytorZmieniony; }
    // The picture file and the colour chosen by the user; false when given up. Tests replace them.
    std::function<bool(std::string& plik)> WybierzObrazek;
    std::function<bool(std::int32_t& kolor)> WybierzKolor;
    // Puts the picture of the file at the caret of the free text; raises EGraphicError
    // ("Nieznany format pliku graficznego") for a file that cannot be read.
    void WstawObrazek(const std::string& plik);

    // ---- "Zakres" and the price-levels and values editors (uEdytorStrony_Poziomy.cpp).
    void Zakres();
    void ZatwierdzZakres();
    void AnulujZakres();
    bool SprawdzListeZakresu(QListWidget* lista) const;
    void WidocznoscPoziomow();

    // ---- Designer tools (uEdytorStrony_Projekt.h).
    void TrybProjektanta() { projekt_.Wlacz(); }
    void Domyslne() { projekt_.Domyslne(); }
    void WyczyscBloki() { projekt_.WyczyscBloki(); }
    void WspolnaCzcionka(const std::string& nazwa) { projekt_.WspolnaCzcionka(nazwa); }
    void WczytajWzorzec() { projekt_.WczytajWzorzec(); }
    // The choice windows of "Wczytaj wzorzec..."; false when the user gave up. Tests replace it.
    std::function<bool(const std::string& tytul, const std::string& naglowek, const std::vector<std::string>& linie,
                       int& wybrana)>
        WybierzZListy;

    // Refreshes the enabled and visible state of the controls.
    void UstawKontrolki();
    bool KlawiszEnter();
    bool KlawiszEscape();
    // The shown and enabled button of the block bar or the edit bar whose caption underlines
    // the letter `key` ("&Zakres", "&OK", "Zmień &wszędzie"), nullptr when none does.
    QAbstractButton* PrzyciskLitery(int key) const;
    bool KlawiszOkna(int key, TShiftState shift) const override;
    void UpdateActiveLook() override;
    void GetHelpTopic(QWidget*, std::string& key) override { key = "Wydruki,EdycjaStrony"; }

    // ---- Controls.
    TPanelEx *pGora = nullptr, *pButtons = nullptr, *ToolBarTop = nullptr, *Panel3 = nullptr;
    TPanelEx *pTlo = nullptr, *pPola = nullptr, *PanelButtons = nullptr;
    QScrollBar* ScrollBar = nullptr;
    TLurBtn *btnWstaw = nullptr, *btnZamknij = nullptr, *btnEdytuj = nullptr;
    TLurBtn *btnUsun = nullptr, *btnZakres = nullptr, *btnSymbol = nullptr;
    TLurBtn *btnDomyslne = nullptr, *btnWyczysc = nullptr, *btnWczytaj = nullptr;
    std::vector<TLurBtn*> PrzyciskiWstawiania;  // in the order of RodzajeWstawiane()
    QListWidget *cblZakres = nullptr, *cblZakres2 = nullptr;
    QComboBox *cbFontNames = nullptr, *cbFontNames2 = nullptr, *cbFontSize = nullptr;
    QLabel* lblWstaw = nullptr;
    // The block editors' font toolbar, edit bar and choice list.
    TLurBtn *btnImage = nullptr, *btnKolor = nullptr, *btnBold = nullptr, *btnItalic = nullptr;
    TLurBtn *btnUnderline = nullptr, *btnLeft = nullptr, *btnCenter = nullptr, *btnUndo = nullptr;
    TLurBtn *btnCut = nullptr, *btnCopy = nullptr, *btnPaste = nullptr;
    TPanelEx* pButtonsEdit = nullptr;
    TLurBtn *btnOk = nullptr, *btnWyjdz = nullptr;
    QCheckBox* cbZmienWszedzie = nullptr;
    TLurListBox* lbOpis = nullptr;

protected:
    void FormCreate() override;
    void FormInit() override;
    bool FormCloseQuery() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbAccept(QObject*) override { Zapisz(); }
    void hbCancel(QObject*) override { Anuluj(); }

private:
    class TFiltr;
    friend class TFiltr;

    void Zmiana() { fZmieniony = true; }
    bool TabPoBlokach(QWidget* fokus);
    void Zatwierdz();
    void Zamknij();
    void UlozStrone();
    void MaskiDoBlokow();
    void BudujPasekGorny();
    void BudujPasekBlokow();
    void BudujPasekProjektanta();
    void UlozPrzyciskiWstawiania(int zLista) { wstaw_.UlozPrzyciski(zLista); }
    int RodzajWcisniety() const { return wstaw_.RodzajWcisniety(); }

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
    class TFiltrPol;
    friend class TFiltrPol;

    // Common steps of the editors (uEdytorStrony_Edytor.cpp).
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
    void NowyTekst(int y);

    // The kinds (uEdytorStrony_Teksty.cpp, uEdytorStrony_Poziomy.cpp).
    void WczytajTekst();
    void ZapiszTekst();
    void WczytajTytul();
    void ZapiszTytul();
    void WczytajNazwy();
    void ZapiszNazwy();
    void WczytajStrone(int rodzaj);
    void ZapiszStrone();
    void WczytajFirme();
    void ZapiszFirme();
    void WczytajRozne();
    void WyborCPV(QWidget* kod, QWidget* nazwa);
    void ZapiszRozne();
    void WczytajPoziomy();
    std::vector<std::string> WartosciPoziomow(const TPoziomyCen& poziomy, std::uint16_t dane);
    void WierszPoziomow(int r, const TPoziomyCen& poziomy, std::uint16_t dane, const std::string& tekst);
    void UkladPoziomow(TPanelEx* p);
    void ZapiszPoziomy();
    void WczytajWartosci();
    void ZapiszWartosci();
    void ZmienWszedzie(int czesc);

    recBlok* fBlokEdytowany = nullptr;
    std::vector<TPole> fPola;
    QPointer<QWidget> fPoleAktywne;
    std::string fTekstPola;
    bool fEdytorZmieniony = false, fOpisyZmienione = false, fWypelnianiePaska = false;
    std::int32_t fKolor = 0;
    std::function<void()> fUklad, fZapisz;
    bool fUkladanie = false;
    QObject* fFiltrPol = nullptr;
    void WybierzIWstawObrazek();
    void ZmianaListyZakresu();
    void FokusDoBloku();
    QWidget* fPierwszePole = nullptr;
    QPointer<QWidget> fPoleWyboru;

    // Panels and the mouse (uEdytorStrony_Bloki.cpp).
    // A new panel on the page for the block, which owns it from here on.
    TPanelEx* NowyPanel(recBlok& blok, const QRect& granice);
    void WskazBlok(TPanelEx* panel, int x, int y, int& wynik);
    void KursorBloku(TPanelEx* panel, int strefa, Qt::CursorShape& kursor, bool& wybrany);
    void RuchBloku(TPanelEx* panel, QRect& r);
    void KoniecRuchu(TPanelEx* panel);
    void RysujPanel(TPanelEx* panel, QPainter& p, bool& domyslnie);
    void RysujTlo(QPainter& p);
    bool MyszBloku(TPanelEx* panel, QEvent* e);
    bool RuchMyszyBloku(TPanelEx* panel, QMouseEvent* m);
    bool NacisniecieBloku(TPanelEx* panel, QMouseEvent* m, bool edytor);
    bool MyszStrony(QEvent* e);
    void KursorStrony(QPoint p);
    void ZaznaczBlok(recBlok& blok);
    void UsunBlokZeStrony(recBlok& blok);
    void FokusNaStronie();

    // IOknoProjektu
    recSzablon& SzablonProjektu() override { return *fSzablon; }
    TBlokiDanych& BlokiProjektu() override { return *fBloki; }
    TWermatSzablony& ZbiorProjektu() override { return *Szablony; }
    void PokazNarzedzia() override;
    void UstawMaski(std::uint16_t poziomy, std::uint8_t wartosci) override;
    void PrzebudujStrone() override;
    void UsunBlokiStrony() override;
    void CzcionkaPaska(const std::string& nazwa) override;
    void PoWczytaniuWzorca() override;
    bool WybierzWzorzec(const std::string& tytul, const std::string& naglowek, const std::vector<std::string>& linie,
                        int& wybrana) override {
        return WybierzZListy(tytul, naglowek, linie, wybrana);
    }

    // IOknoWstawiania
    bool ProjektantWstawiania() const override { return Projektant(); }
    bool PrzedmiarWstawiania() const override;
    bool StronaTWstawiania() const override;
    TBlokiDanych& BlokiWstawiania() override { return *fBloki; }
    std::uint16_t MaskaPoziomowWstawiania() const override { return fMaskaPoziomow; }
    std::uint8_t MaskaWartosciWstawiania() const override { return fMaskaWartosci; }
    void ZmienMaskePoziomow(std::uint16_t maska) override;
    void ZmienMaskeWartosci(std::uint8_t maska) override;
    void PrzesunStrone(int x) override;
    void OdswiezKontrolki() override { UstawKontrolki(); }

    TEdytorStronyProjekt projekt_{*this};
    TEdytorStronyWstaw wstaw_{*this};
    std::unique_ptr<recSzablon> fSzablon;
    std::unique_ptr<TBlokiDanych> fBloki;
    TUchwytKosztorysu fWermat;
    std::uint16_t fMaskaPoziomow = 0, fMaskaPoziomowKopia = 0;
    std::uint8_t fMaskaWartosci = 0, fMaskaWartosciKopia = 0;
    bool fZmieniony = false;
    bool fZamykanie = false;
    // The open block editor (none until the block editors come).
    QPointer<QWidget> fEdytor;
    QObject* fFiltr = nullptr;
    // The last panel pointed at and where it stood.
    QPointer<TPanelEx> fOstatniPanel;
    QPoint fOstatniaPozycja;
    // A drag of a block panel: the panel, its hit code, where it began.
    QPointer<TPanelEx> fPrzeciagany;
    int fStrefa = 0;
    QPoint fStart;
    QRect fStartGranice;
    bool fPrzesunieto = false;
};

// The text of a block editor's field (line, memo or rich text), cp1250 with CR LF line ends.
std::string TekstPolaEdytora(const QWidget* pole);
void UstawTekstPolaEdytora(QWidget* pole, const std::string& tekst);
// The width in pixels of a field's text in the field's own font.
int SzerokoscTekstuPola(const QWidget* pole);

// Registers "TEdytorStrony" with the window factory.
void RejestrujOknaEdytoraStrony();

}  // namespace lurax
