// The window behind the three investment cost table windows (WKI, PKRB, PKPP). It has two
// faces: the choice panel, which lists the saved tables of its kind and creates new ones, and
// the table panel, which shows one open table in a grid as a tree with a sum row, edits its
// rows with the grid's row editor, opens the title-data dialog, prints, and takes rows from
// a neighbouring aggregated table or works price list (paste and collecting).
//
// Windows of other libraries (the CPV dictionary, the works price list, the estimate window,
// the aggregated table, the print preview) are opened by class name through the window
// factory; an action whose window is not registered is disabled.
//
// Main (GUI) thread only.
#pragma once

#include "ui/DokopWki.h"
#include "ui/grid/PytaniePrzyWierszu.h"
#include "ui/uLurForm.h"
#include "wki/WkiTabela.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;

namespace lurax {

class TGridHeader;
class TLurBtn;
class TLurEdit;
class TLurGrid;
class TLurGridEdit;
class TPanelEx;
class TSlownikDBF;
class TWkiEdytorSiatki;
class TWkiKolumna;
class TWki;

// A key button of a table window's button bar, at x with the width, clicking `klik`.
TLurBtn* PrzyciskWki(QWidget* rodzic, const std::string& opis, int typ, int x, int szer, std::function<void()> klik);

// Class names of the windows the table windows open through the factory.
inline constexpr const char* kWkiKlasaCPV = "TKosztCPV";
inline constexpr const char* kWkiKlasaCennik = "TKnrCennik";
inline constexpr const char* kWkiKlasaKosztorys = "TKosztorys";
inline constexpr const char* kWkiKlasaZbiorczy = "TKosztZbiorczy";
inline constexpr const char* kWkiKlasaPodglad = "TWydrukiPodglad";

class TWki : public TLurForm {
public:
    TWki();
    ~TWki() override;

    // ---- Components.
    TPanelEx *pTabela = nullptr, *pGridTabela = nullptr, *pBtnsTabela = nullptr;
    TGridHeader* hdrTabela = nullptr;
    TLurGrid* gridTabela = nullptr;
    TLurGridEdit* editor = nullptr;
    TLurBtn *bTabPopraw = nullptr, *bTabDodaj = nullptr, *bTabUsun = nullptr, *bTabRozwin = nullptr;
    TLurBtn *bTabKolumny = nullptr, *bTabNazwy = nullptr, *bTabWybor = nullptr, *bTabDokop = nullptr;
    TPanelEx *pWybor = nullptr, *pGridWybor = nullptr, *pBtnsWybor = nullptr;
    TGridHeader* hdrWybor = nullptr;
    TLurGrid* gridWybor = nullptr;
    TLurBtn *bWybNowy = nullptr, *bWybUsun = nullptr, *bWybWejdz = nullptr, *bWybOst = nullptr;
    TPanelEx *pNowy = nullptr, *pGridWybBud = nullptr, *pNowyBud = nullptr, *splitWybBud = nullptr;
    QLabel *lblNowySymbol = nullptr, *lblNowySymBud = nullptr;
    TLurEdit *edNowySymbol = nullptr, *edNowySymBud = nullptr;
    TGridHeader* hdrWybBud = nullptr;
    TLurGrid* gridWybBud = nullptr;
    TPanelEx* pInfoZazn = nullptr;
    QLabel* lblInfoZazn = nullptr;
    QMenu* mWklej = nullptr;
    QAction *mWklejPrzed = nullptr, *mWklejX = nullptr, *mWklejSrodek = nullptr, *mWklejWymien = nullptr;
    QAction *mWklejLuzem = nullptr, *mWklejAnuluj = nullptr;
    QMenu* mDokop = nullptr;
    QAction *mDokopTabela = nullptr, *mDokopCennik = nullptr, *mDokopWki = nullptr, *mDokopPkrb = nullptr;
    std::unique_ptr<TSlownikDBF> zbSlownik;

    // ---- State.
    std::string TytulOkna;
    std::string Rozszerzenie;
    std::unique_ptr<TWkiTabela> Tabela;
    std::uint8_t RodzajZrodla = 0;
    int TrybWklejania = 0;
    bool Pokrywaj = false;
    int TrybKolorow = 0;
    TColor KolorZnaczenia = 0;
    int OdWiersza = 0, DoWiersza = 0, PoziomZnaczenia = 0;
    // The collecting state: 0 none, 1 from an estimate list, 2 from the works price list.
    int DokopTag = 0;
    bool WyborPokazany = false;  // the window was shown with its choice panel
    bool NowaTabela = false;     // new-table mode (the "Nowy" button is down)
    std::string IkonaOkna;       // the short caption ("WKI", "PKRB", "PKPP")

    // ---- Entry operations (the main window and the menu).
    void PokazWybor();
    void OtworzTabele(const std::string& symbol);
    // The file of a table by its symbol as typed; file names are kept in UTF-8.
    std::string PlikTabeli(const std::string& symbol) const;
    // The open (or last listed) table's symbol as the window shows it.
    std::string SymbolTabeli() const;
    // A file's stem as a symbol: UTF-8 names convert; a name in the code page (left by an
    // earlier version) is taken as it is, so that it can still be opened and deleted.
    static std::string SymbolPliku(const std::string& stem);
    bool WolneDoWyboru() const;  // shows its choice list, not in new-table mode
    void KoniecDokopiowania();

    // ---- Faces, buttons and hints.
    virtual std::string TekstInfoZaznaczenia();
    virtual void PokazInfoZaznaczenia();
    virtual void UstawWidok();
    virtual void UstawPrzyciski();
    virtual void UstawHinty();
    void OdswiezWidok();

    // ---- Grid and rows.
    // The object of a grid row: a row of the table, or the table itself for the sum row.
    TWkiWiersz* WierszSiatki(int r) const;
    TWkiWiersz* BiezacyWiersz() const { return WierszSiatki(Row()); }
    int Row() const;
    int LiczbaWierszySiatki() const { return static_cast<int>(wiersze_.size()) + (suma_ ? 1 : 0); }
    void PrzebudujSiatke();
    void IdzDo(TWkiWiersz* w);
    void DodajWiersz(int parametr);
    void PoprawWiersz();
    void UsunWiersz();
    void RozwinWszystko();
    bool Edycja() const;
    void ZakonczEdycje();  // the accept of the row editor
    void AnulujEdycje();   // its cancel

    // ---- Columns.
    virtual void ZdarzenieKolumny(TWkiKolumna& kolumna, int kod, const std::string& tekst);

    // ---- Paste.
    virtual bool CzyWklejacWiersz(void* obj);
    virtual void WklejWiersz(TWkiWiersz& wiersz, void* obj);
    virtual TWkiWiersz* WierszDocelowy(TWkiWiersz* wiersz, void* obj, int tryb);
    virtual void KopiujWiersz(TWkiWiersz& wiersz, void* obj, bool bezLp);
    virtual void KolorWiersza(TWkiKolumna& kolumna, int gridRow);
    // Opens the paste menu at a point of the grid (with the keyboard: below the current row).
    void MenuWklejania(QPoint punkt, bool myszka);
    void Wklej(int tryb);
    void Dokopiuj(QAction* pozycja);
    void ZaznaczZakres(int gridRow, TColor kolor);
    void ResetKolorow();

    // ---- Overrides of the base form.
    void UpdateActiveLook() override;
    void SourceWindowChanged() override;
    void GetHelpTopic(QWidget* control, std::string& key) override;

    // What the table windows ask of the main window; the shell installs it.
    struct TUslugi {
        std::function<bool()> JestRozmieszczenie;   // "Rozmieść sąsiadująco" is checked
        std::function<void()> Rozmiesc;             // clicks it
        std::function<void(TWki*)> InnaInwestycja;  // a further window of the caller's class
        // Chooses from a pop-up menu in place of the user (tests); without it the menu pops up.
        std::function<QAction*(QMenu*)> WyborMenu;
    };
    static TUslugi& Uslugi();

protected:
    void FormCreate() override;
    void FormInit() override;
    bool FormCloseQuery() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    // The derived windows: a new table of the kind, the layout flag before a new table, what
    // runs after the view refresh, the F6 key.
    virtual void PrzedNowaTabela() {}
    virtual void PoOdswiezeniu() {}
    virtual void KlawiszF6() {}
    // The focus went to a control of the window that works with the open row editor.
    virtual bool FokusPozaEdytorem(QWidget*) { return false; }

    // ---- Choice panel.
    void WypelnijListePlikow();
    void WypelnijListeBudow();
    void PrzelaczNowy();
    void WejdzWybrany();
    void UsunPlik();
    bool UtworzTabele();
    void PokazNazwy(bool nowa);
    void PokazKolumny();

    // ---- The row editor's events.
    void PodlaczEdytor();
    void PolozEdytor(TWkiWiersz& w);
    void RozpocznijEdycje(TWkiWiersz& w, bool nowy);
    void PoPolu();

    // Opens another library's window by class name as this window's sub-window; nullptr when
    // the class is not registered.
    TLurForm* OtworzOkno(const char* klasa, struct TZadanieOkna& zadanie);

    TLurForm* AktualneOkno(const char* klasa) const;
    std::unique_ptr<TWkiEdytorSiatki> edytorKolumn_;
    TWkiWiersz* edytowany_ = nullptr;
    bool wpisanySymbol_ = false;
    bool akceptacja_ = false;  // the window accepts the row itself (a field left counts as Enter)
    bool wyjscieTabem_ = false;  // the last key was Tab or Shift+Tab: the field is left storing its text

private:
    void BudujWybor();
    void BudujNowy();
    void BudujNowySymbol();
    void BudujNowaBudowe();
    void BudujListeBudow();
    void BudujTabele();
    void BudujPrzyciskiTabeli();
    void BudujSiatkeTabeli();
    void PodlaczSiatkeTabeli();
    void BudujEdytorTabeli();
    void BudujMenu();
    void KlawiszWyboru(int& key, TShiftState shift);
    void KlawiszTabeli(int& key, TShiftState shift);
    void ZwinLubWyzej(TWkiWiersz& w);
    void KlawiszSymbolu(int& key);
    void RysujKomorke(QPainter& canvas, int col, int row, QRect rect, unsigned state);
    void MyszNadSiatka(int x, int y);
    void MyszPuszczona(Qt::MouseButton b, int x, int y);
    void UstawSzerokosci();
    int SzerokoscTekstu(const std::string& tekst) const;
    int SzerokoscNumeru(const TWkiWiersz& w, int lp) const;
    int SzerokoscNumerow(int lp) const;
    bool NumerUciety(const TWkiWiersz& w, int lp) const;
    int SzerokoscPokazana(int kolumna, int klient) const;
    void OddajSzerokoscNazwom(std::vector<int>& szer, int klient, int& stale, int auto_) const;
    void SzerokosciWyboru();
    void UlozInfoZaznaczenia();
    void DopasujPoczatek();
    void Zmiana(TWkiObiekt& obiekt);
    void Wydruk();
    bool Wolne() const;

    std::vector<TWkiWiersz*> wiersze_;  // grid rows; the sum row is one past the last
    bool suma_ = false;
    std::vector<int> szerokosci_;
    bool zmianaWiersza_ = false;
};

}  // namespace lurax
