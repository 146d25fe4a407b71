// The one body of the materials and the equipment windows, which differ only in what
// `TOpisOknaCen` and the derived window's hooks say: the catalogue data set (the window's own
// or an opener's) browsed by level tabs, index and name, with up to three price columns from
// price levels of its kind and the program's remembered choice of those levels; the level
// chooser over a price column; the key buttons and their keys; the row editor over the grid
// with price entry (F12); the service levels by chord; the price-level files window (F3) and
// the search window (F5) opened for the window; the refresh when the window becomes active
// again.
// Main (GUI) thread only.
#pragma once

#include "ui/grid/WybPozCen.h"
#include "ui/katalog/OknoKatalogu.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QLabel;
class QPainter;
class QRadioButton;
class QRect;
class QTabBar;

namespace lurax {

class TGridHeader;
class TLurBtn;
class TLurDBGrid;
class TLurGridEdit;
class TPanelEx;
class TWybPozCen;
class TWybZakres;
class TZbKatalogCen;

// What sets one catalogue's window apart where the body is the same.
struct TOpisOknaCen {
    int Rodzaj;                  // price-level kind: 3 materials (MA), 4 equipment (SP)
    int KolumnyCen[3];           // the grid columns of the three prices
    int Szerokosc;               // the window's width as it opens
    std::string_view Tytul;      // the caption's start, before the mode
    const char* Otwieranie;      // the hint while the data set opens
    std::uint8_t OstatniaGrupa;  // the last mode that lists groups; the next lists the records
    std::uint8_t TrybIndeksu;    // the records by index
    std::uint8_t TrybNazwy;      // the records by name
    std::uint8_t OstatniTryb;
    int SzerokoscIndeksu;  // the index column's least width
    int ZnakiIndeksu;      // the digits it has room for in the grid's font
};

// The key buttons' list of a catalogue window: `przycisk` put before the button `przed`.
void WstawPrzycisk(std::vector<TOpisPrzycisku>& lista, TLurBtn** przed, TOpisPrzycisku przycisk);

class TCenKatalog : public TOknoKatalogu {
public:
    ~TCenKatalog() override;

    // ---- Controls both windows have.
    TGridHeader* gridhdr = nullptr;
    TLurDBGrid* grid = nullptr;
    TLurGridEdit* editor = nullptr;
    QTabBar* tabs = nullptr;
    TPanelEx* pGora = nullptr;
    QRadioButton *rbAktual = nullptr, *rbWpisCen = nullptr;
    QLabel* ts = nullptr;
    TLurBtn *bWydruk = nullptr, *bAktPoz = nullptr, *bWybor = nullptr, *bSzukaj = nullptr, *bPorz = nullptr,
            *bWstecz = nullptr, *bWejdz = nullptr, *bPopraw = nullptr, *bDodaj = nullptr, *bUsun = nullptr,
            *bWybPoz = nullptr, *bPrzerzut = nullptr, *bPoprzKol = nullptr, *bNastKol = nullptr;
    TWybZakres* wybZakres = nullptr;
    TWybPozCen* wpc = nullptr;
    TWybPozCen* wybind = nullptr;

    int PoziomSerwisowy = 0;
    bool ZapamietujPoziomy = true;
    std::string DodatkowyIndeks;
    int Rodzaj() const { return opis_.Rodzaj; }
    int Tryb() const;
    bool WpisCen() const { return wpisCen_; }
    bool Edycja() const;

    // Shows the level in price column n (1..3): "BRAK" or empty switch it off; "?" or a level
    // the kind's list does not know takes the list's entry count - 3 + n.
    void UstawPoziom(int n, const std::string& symbol);
    void ZwolnijPoziom(const std::string& symbol);
    std::string Poziom(int n) const;
    // The chooser over column n; its choice goes to `UstawPoziom`.
    void WybierzPoziom(int n);
    void bWybPozClick();
    // uCenKatalog_Kolumny.cpp: the three price columns for an opener.
    std::vector<std::string> KolumnyCen() const override;
    void UstawKolumnyCen(const std::vector<std::string>& kolumny) override;

    // Opens a window of another library for this one by class name (the current INDE as
    // the request's symbol); nothing when the class is not registered.
    TLurForm* OtworzOkno(const char* klasa, const std::string& tryb);
    std::string BiezacyIndeks() const;
    TZbKatalogCen* ZbiorKatalogu() const { return zbKat_; }

    // ---- Browsing.
    void UstawTryb(int mode);
    virtual void UstawPoziomSerwisowy(int poziom) = 0;
    void bWejdzClick();
    void bWsteczClick();
    void bPrzerzutClick();
    virtual void bWyborClick();
    virtual void bPorzClick() = 0;

    // ---- Editing.
    // `pole`: the field to start in; `jednoPole`: that field alone, where the window has it.
    virtual void Popraw(int pole = -1, bool jednoPole = false) = 0;
    void Dodaj();
    virtual void Usun() = 0;
    virtual void AnulujEdycje();
    void UstawWpisCen(bool on, bool zUzytkownika = false);
    virtual void PrzewinWpis() = 0;
    // Lays the grid's columns; `dopasuj` fits the window to them where the catalogue does.
    virtual void UlozKolumny(bool dopasuj = false) = 0;

    void UpdateActiveLook() override;

protected:
    // `opis` is kept for the window's life (a constant of the derived window).
    TCenKatalog(const TOpisOknaCen& opis, TZbKatalogCen* zbior);
    void UstawZbiorKatalogu(TZbKatalogCen* zbior) { zbKat_ = zbior; }
    // An opener's data set in place of the window's own: its state kept, to come back when
    // the window closes. False when nothing changes.
    bool PrzejmijZbior(TZbKatalogCen* zbior);
    // The derived destructor's first step: the choice reported, the data set closed (the
    // window's own, `wlasny`) or given back as it was.
    void ZwolnijZbior(TZbKatalogCen* wlasny);
    virtual std::string* UstawieniePoziomu(int n) = 0;
    // Runs when the window's frame gets the focus back after another window had it.
    void PodlaczAktywacje();
    virtual void PoAktywacji();
    virtual void FokusZmieniony();
    virtual void PokazPrzyciski() = 0;
    virtual void PokazHinty() = 0;
    // The window's price columns are in the grid's record: a record of the lowest level.
    bool JestPozycja() const;

    // ---- Building (FormCreate of the derived window calls these in this order).
    void ZbudujPrzyciski();
    // The derived window's own key buttons put into the strip's list where they stand.
    virtual void PrzyciskiWlasne(std::vector<TOpisPrzycisku>& lista) { (void)lista; }
    // F2: the catalogue's printout, where it has one.
    virtual void Drukuj() {}
    // The top panel with the level tabs, and the "Aktualizacja" / "Wpis. cen" switch.
    void ZbudujGore(const std::vector<std::string>& zakladki, int szerokoscZakladek);
    struct TKolumnaSiatki {
        int Szerokosc;
        TAlignment Wyrownanie;
        const char* Naglowek;
    };
    // The grid with its header and columns, the range chooser with its rows, and the level
    // and extra-index choosers; the derived window draws the cells (`RysujKomorke`).
    void ZbudujSiatke(std::span<const TKolumnaSiatki> kolumny, const std::vector<std::string>& zakresy,
                      std::vector<std::string> dodatkoweIndeksy, int szerokoscCeny, TTypWPC typPoziomow);
    int SzerokoscIndeksu() const;
    // A cell's text and look (`drawText` false when the window drew the text itself).
    virtual void RysujKomorke(QPainter& c, const QRect& r, int kol, bool wybrany, std::string& text,
                              bool& drawText) = 0;
    virtual void PodwojnyKlik() = 0;
    // Rows above the browse level in bold blue.
    void RysujNadrzedny(QPainter& c, const QRect& r, bool wybrany) const;
    // The row editor with what both windows do on its events; the derived window adds the
    // field checks and the loss of the focus.
    void ZbudujEdytor();
    virtual void PoAnulowaniuWiersza() {}
    // The keys shared by both windows' grids; the derived window adds its own after.
    void ZbudujKlawisze();
    TKlawiszeKatalogu klawisze_;

    // ---- Life and keys.
    void FormInit() override;
    void FormResize() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbCancel(QObject* sender) override;
    // A key in the grid before the key buttons get it: true when the window took it.
    virtual bool KlawiszSiatki(int key, TShiftState shift) = 0;
    virtual void PoZmianieTrybu() = 0;
    virtual void NaglowekKlik(int kolumna, bool prawy) = 0;
    virtual void PrzygotujEdytor(bool dodawanie) = 0;
    virtual void Zapisz() = 0;
    virtual void EdytorKlawisz(int& key, TShiftState shift) = 0;
    // The caption of the price-entry switch, "Wpis. cen" unless the window enters other things.
    virtual std::string NapisWpisu() const { return "Wpis. cen"; }

    // ---- Shared pieces of the derived windows' steps.
    // The widths of the price-entry column buttons, for `UlozPrzyciski`.
    std::vector<std::pair<const TLurBtn*, int>> PrzyciskiKolumn() const;
    // The caption by mode and the hint bar's cancel text.
    void TytulOkna();
    // The centre hint shared at the grid's foot: price entry without levels, the picker's
    // keys, the mode switch.
    std::string PodpowiedzWpisu() const;
    // Price entry on, with no level in any column.
    bool BezPoziomowWpisu() const;
    // The end of a change of mode: the buttons, hints and context told, the grid redrawn.
    void PoZmianieTrybuKoniec();
    // The caption bar's service label for the level, with its hint.
    void PokazEtykieteSerwisowa(int poziom, const std::string& dodatekPoziomu2);
    // Before correcting: the picker's warning once, and the index order below the second level.
    bool PrzedPoprawianiem(bool& ostrzezony, std::string_view ostrzezenie);
    void PolozEdytor();
    void StartEdytora(int pole);
    // Stores the typed prices into the price columns' levels; a price typed into a level of
    // the service raises EKatalogTylkoDoOdczytu after the user's own levels have stored theirs.
    void ZapiszCeny();
    // Price column n shows a level the user can write prices into.
    bool PoziomKolumnyWlasny(int n) const;
    // In price entry Enter in a price stores the row at once: run when a field is left.
    void CenaEnteremZapisuje();
    // A key that ends price entry in the row editor.
    static bool KoniecWpisu(int key, TShiftState shift);
    // Deleting asks first; a record of the service only at a service level (`bledy` by level).
    bool PotwierdzUsuwanie(const std::string& inde, std::span<const std::string_view> bledy);

    bool wOtwarciu_ = true;
    // The count of the levels' changes the window's prices were read at.
    unsigned zmianyPoziomow_ = 0;
    bool wpisCen_ = false;

private:
    void PodlaczZbior();
    void OdlaczZbior();

    const TOpisOknaCen& opis_;
    TZbKatalogCen* zbKat_;
    QMetaObject::Connection focusConn_;
};

// Lays the visible key buttons along their strip: a button listed in `stale` takes the width
// given there, the others share the rest alike, none narrower than `minSzer`.
void UlozPrzyciski(const std::vector<TLurBtn*>& przyciski, int minSzer = 40,
                   const std::vector<std::pair<const TLurBtn*, int>>& stale = {});

}  // namespace lurax
