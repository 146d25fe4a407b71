// The norm names window "NAZWY NORM": the names of catalogues, chapters, tables and norms
// browsed level by level (tabs "Katalogi", "Rozdziały", "Tablice", "Kolumny"), with a typed
// symbol to jump to, the norm search in its names scope (F5), long names shown under the
// names, and at the full list the row editor that corrects, adds and deletes the user's own
// ("+") names. The service levels (hidden chords) let maintainers see and try the maker's
// records, which the store keeps read-only.
// Main (GUI) thread only.
#pragma once

#include "catalogs/zbNazNorm2.h"
#include "catalogs/zbNorma.h"
#include "knr/KnrNazwySymbol.h"
#include "knr/qt/uKnrSzukaj.h"
#include "ui/katalog/OknoNazwNorm.h"

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

namespace lurax {

class TKnrNazwy : public TOknoNazwNorm {
public:
    TKnrNazwy();
    ~TKnrNazwy() override;

    std::unique_ptr<TZbNazNorm> zbiorNaz;
    std::unique_ptr<TZbNorma> zbiorNor;

    QCheckBox* cbDlugieNazwy = nullptr;
    // The long-name button on the current row and the panel it opens.
    QPushButton* btnDlugaNazwa = nullptr;
    QLabel* pDlugaNazwa = nullptr;

    int Poziom() const { return zbiorNaz->ZbiorTryb(); }
    int PoziomSerwisowy() const { return chordy_.Poziom(); }
    TKnrSzukaj* OknoSzukania() const { return szukaj_; }
    // The text of a grid column for the current record (0 symbol, 2 name, 3 long name,
    // 4 unit code), names in the display letter code.
    std::string TekstKolumny(int kolumna) const;
    void IdzDoSymbolu(const std::string& symbol);
    bool PokazZnaleziona(const std::string& symbol);
    void tabsChange();
    void bWsteczClick();
    void bWejdzClick();
    void bUsunClick();
    void bSzukajClick();
    // F4: the range chooser, or the unit list with the editor on the unit field.
    void bWyborClick();
    void cbDlugieNazwyClick();
    void UaktualnijWidok() override;
    void UstawPrzyciskNazwy();
    void btnDlugaNazwaClick();

    void UpdateActiveLook() override;
    void GetViewKey(std::string& key) override;
    void GetHelpTopic(QWidget* control, std::string& key) override;

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormResize() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void FormClose(TCloseAction& action) override;
    void hbCancel(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // The full list of norms takes the row editor.
    bool WierszeEdytowalne() const override { return Poziom() == 10005; }
    bool BrakRekordu() override;
    void OtworzEdytor(bool nowy) override;

private:
    void ZbudujGore();
    void ZbudujSiatke();
    void ZbudujEdytor();
    void ZbudujDlugaNazwe();
    void ZbudujKlawisze();
    void ZmienTryb(int mode);
    void PrzedZmianaTrybu();
    void PoZmianieTrybu();
    void UlozKontrolki();
    void PrzygotujEdytor(bool nowy);
    void UlozEdytor();
    void StartEdytora();
    void OdswiezJednostke();
    bool WyjsciePola(int pole);
    void editorAccept();
    void ListaJednostek();
    void Przeczytaj(const std::string& klucz);
    bool SprawdzKlawiszSerwisowy(int key, TShiftState shift);
    void PokazPrzyciski();
    void PokazHinty();

    TChordySerwisowe chordy_;
    QPointer<TKnrSzukaj> szukaj_;
    std::string kluczEdytowany_;  // the key of the record being corrected
};

}  // namespace lurax
