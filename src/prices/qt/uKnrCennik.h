// The works price list "CENNIK ROBÓT": the norm catalogues browsed level by level (tabs
// "Katalogi", "Rozdziały", "Tablice", "Kolumny") with, for every norm, its price in one works
// level of the shown column (ordinary works or composite works). Pickers take a norm back
// with F11; the investment tables collect marked norms through the transfer protocol. The
// user's own ("+") records are added, corrected and deleted here, their prices written into
// the shown column's own level; the service chord lifts the "+" rule.
// Main (GUI) thread only.
#pragma once

#include "catalogs/zbNazNorm2.h"
#include "catalogs/zbNorma.h"
#include "catalogs/zbWyk.h"
#include "prices/CenCennikRob.h"
#include "ui/Przerzut.h"
#include "ui/katalog/OknoNazwNorm.h"

#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QRadioButton;

namespace lurax {

class TGridHeader;
class TKnrCennik;
class TLurGrid;
class TPanelEx;
class TWybPozCen;

// The price columns of a works price list window: the levels of both columns, the shown one,
// and the last price asked for.
class TPodgladCR {
public:
    TPodgladCR(TKnrCennik& okno, const std::vector<std::string>& katalogiBezCen)
        : okno_(okno), bezCen_(katalogiBezCen) {}

    // Sets the level of a column by the level rules; true when it changed.
    bool UstawPoziom(int kolumna, const std::string& symbol);
    // Makes the shown column's level the names data set's price column.
    void PokazKolumne(TZbNazNorm& naz);
    int Pokazana = kKolumnaZwykla;
    std::string Poziom(int kolumna) const { return kolumny_.Poziom(kolumna); }
    std::string Podpis(int kolumna) const { return kolumny_.Podpis(kolumna); }
    // The price text of the names data set's current record (empty for no price).
    std::string CenaNormy(TZbNazNorm& naz, bool jednostkaNormy);
    void Wyczysc() { cacheSymbol_.clear(); }

private:
    TKnrCennik& okno_;
    const std::vector<std::string>& bezCen_;
    TKolumnyCR kolumny_;
    std::string cacheSymbol_, cacheCena_;
};

// The level of a column of a works price list window; empty when the column is switched off.
std::string PoziomKolumny(const TKnrCennik* okno, int kolumna);

class TKnrCennik : public TOknoNazwNorm {
public:
    enum : int { kSymbol = 0, kNazwa = 1, kJedn = 2, kCena = 3 };

    TKnrCennik();
    ~TKnrCennik() override;

    std::unique_ptr<TZbNazNorm> zbiorNaz;
    std::unique_ptr<TZbWyk> zbiorWyk;
    std::unique_ptr<TZbNorma> zbiorNor;
    std::vector<std::string> KatalogiBezCen;
    std::unique_ptr<TPodgladCR> Podglad;
    // The marked norms by their symbol without dashes; the objects are this window's.
    std::map<std::string, std::unique_ptr<TZaznObj>> Zaznaczone;

    std::string NazwaWybrana, JednostkaWybrana, CenaWybrana;
    bool TrybZaznaczania = false;
    bool PokazJednostkeNormy = false;
    bool ZapamietujPoziomy = true;
    bool TrybSerwisowy = false;

    TPanelEx* pRodzaj = nullptr;
    QRadioButton *rbZwykle = nullptr, *rbScalone = nullptr;
    TGridHeader* hdrKnr = nullptr;
    TLurGrid* gridKnr = nullptr;
    TWybPozCen* wpc = nullptr;
    QLabel* imgZazn = nullptr;
    TLurBtn *bAktPoz = nullptr, *bWybPoz = nullptr, *bPrzerzut = nullptr;

    // ---- what openers and the main window call
    void UstawPoziom(int kolumna, const std::string& symbol);
    void ZwolnijPoziom(const std::string& symbol);
    // Selects the kind of works (composite or ordinary) and shows its catalogues when visible.
    void UstawScalone(bool scalone);
    bool Scalone() const;
    void IdzDoSymbolu(const std::string& symbol);
    void PokazPoziom(int poziom, const std::string& symbol);

    int Poziom() const { return zbiorNaz->ZbiorTryb(); }
    bool Otwarty() const { return otwarty_; }
    // The text of a column of the names grid for the current record.
    std::string TekstKolumny(int kolumna);
    std::string SymbolWiersza();
    bool JestNorma() const;
    // F11: takes the current row; closes on a norm, else moves on.
    void bPrzerzutClick();
    bool PobierzBiezacy();
    void ZaznaczWiersz();
    void WybierzPoziomCen();
    void bWsteczClick();
    void bWejdzClick();
    void bUsunClick();
    void bSzukajClick();
    void bWyborClick();
    void UaktualnijWidok() override;

    std::uint8_t PrzerzutSprawdz(bool& single, bool prepare) override;
    void PrzerzutPobierz(std::uint8_t kind, TPrzerzutLista& items) override;
    // The opener's two columns (ordinary, composite); taken ones are not remembered here.
    std::vector<std::string> KolumnyCen() const override;
    void UstawKolumnyCen(const std::vector<std::string>& kolumny) override;
    void UpdateActiveLook() override;
    void GetViewKey(std::string& key) override;
    void GetHelpTopic(QWidget* control, std::string& key) override;

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormShow() override;
    void FormResize() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void FormClose(TCloseAction& action) override;
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // The norms' prices take the row editor, but not while norms are being marked.
    bool WierszeEdytowalne() const override { return Poziom() == kCRNormy && !TrybZaznaczania; }
    bool BrakRekordu() override;
    void OtworzEdytor(bool nowy) override;

private:
    void ZbudujPrzyciski();
    void ZbudujGore();
    void ZbudujSiatki();
    void ZbudujEdytor();
    void ZbudujKlawisze();
    void WypelnijKatalogi(const std::string& symbol);
    void PrzewinZnaleziony();
    void UlozKolumny();
    void PokazPrzyciski();
    void PokazHinty();
    void Przeczytaj(const std::string& klucz);
    void PrzygotujEdytor(bool nowy);
    void StartEdytora(int pole);
    bool WyjscieSymbolu();
    bool WyjscieJednostki();
    void ListaJednostek();
    void editorAccept();
    void ZapiszCene(const std::string& tekst);
    bool CenaEdytowalna(const std::string& symbol) const;
    bool SprawdzKlawiszSerwisowy(int key, TShiftState shift);
    void RysujNazwy(QPainter& c, QRect r, int col, int state, std::string& text, bool& drawText);

    QPointer<TLurForm> szukaj_;  // the norm search it opened
    std::vector<bool> naglowkiKnr_;
};

}  // namespace lurax
