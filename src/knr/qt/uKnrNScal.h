// The composite elements window "ELEMENTY SCALONE" and, in its excavation mode, the
// excavation catalogue "ZENOLIKS WYKOPÓW": catalogues, chapters, tables and elements of the
// composite catalogue browsed level by level down to the content of an element's items
// (three levels), with the names panel, new elements copied from a pattern, modified copies
// of items, the row editor of items and inputs, the item coefficients, and the excavation
// parameters of excavation elements and items. Opened from the menu, and as a picker of
// elements by other windows (the picker protocol of `TOknoKatalogu`; F11 chooses).
//
// The rules live without Qt in knr/KnrNScal*.h; the tables are read and written through
// `IMagazynNScal` (the service's rows merged with the user's own; the maker's stay
// read-only). The search (F5), the excavation parameters and the pickers of other
// catalogues are other windows, opened by class name through the window factory.
// Main (GUI) thread only.
#pragma once

#include "catalogs/zbNorS.h"
#include "knr/KnrNScalEdytor.h"
#include "knr/KnrNScalPoziom.h"
#include "knr/KnrNScalWykop.h"
#include "ui/katalog/OknoKatalogu.h"

#include <QPointer>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTabBar;

namespace lurax {

class TGridHeader;
class TKnrWklej;
class TLurBtn;
class TLurEdit;
class TLurGrid;
class TLurGridEdit;
class TLurListBox;
class TLurNorma;
class TPanelEx;
class TWybZakres;

class TKnrNScal : public TOknoKatalogu {
public:
    TKnrNScal();
    ~TKnrNScal() override;

    // ---- The caller's settings (before the window is shown).
    bool TrybWykopow = false;
    bool PrzerzutNaKazdymPoziomie = false;
    // The store the window reads and writes (the program's unless a test gives its own).
    void UstawMagazyn(std::unique_ptr<IMagazynNScal> m);
    IMagazynNScal& Magazyn() { return *magazyn_; }

    // ---- Controls.
    TLurNorma *edSymbol = nullptr, *edSymbWz = nullptr;
    QLabel *lblWzor = nullptr, *lblInfoNowy = nullptr, *lblInfoWklej = nullptr, *lblAktualizacja = nullptr;
    QTabBar* tabs = nullptr;
    TPanelEx *pNazwy = nullptr, *pLista = nullptr, *pTresc = nullptr;
    std::vector<QLabel*> lblNazwy;       // catalogue, chapter, table, then the item lines
    std::array<TLurEdit*, 3> edGrupy{};  // the names of the catalogue, chapter and table
    TLurEdit *edNazwa = nullptr, *edJm = nullptr;
    QLabel* lblJmNazwa = nullptr;
    TGridHeader *hdr1 = nullptr, *hdr2 = nullptr;
    TLurGrid *grid1 = nullptr, *grid2 = nullptr;
    TLurGridEdit* editor = nullptr;
    TLurListBox* lbJM = nullptr;
    TWybZakres* wybZakres = nullptr;
    TLurBtn *bWydruk = nullptr, *bWybor = nullptr, *bSzukaj = nullptr, *bModyf = nullptr, *bOpis = nullptr,
            *bPlus = nullptr, *bMinus = nullptr, *bWstecz = nullptr, *bWejdz = nullptr, *bPopraw = nullptr,
            *bDodaj = nullptr, *bUsun = nullptr, *bWspRMS = nullptr, *bPrzerzut = nullptr;
    QPushButton* btnParamWyk = nullptr;

    // ---- State.
    int Poziom() const { return poziom_; }
    const std::string& Symbol() const { return symbol_; }
    const std::string& LP(int n) const { return n == 1 ? lp1_ : n == 2 ? lp2_ : lp3_; }
    bool Pozycje() const { return pozycje_; }
    bool Wykop() const { return wykop_; }
    bool Zmodyfikowany() const { return zmodyfikowany_; }
    const std::string& Odwolanie() const { return odwolanie_; }
    bool Aktualizacja() const { return aktualizacja_; }
    // The first-show work is done (the data sets are open and the first level is shown).
    bool Otwarty() const { return otwarty_; }
    bool Edytowalny() const;
    bool Edycja() const;
    // The rows of the content shown (items or inputs) and the text of a cell.
    const std::vector<TWierszNS>& Wiersze() const { return wiersze_; }
    std::string WartoscKolumny(int kolumna, int wiersz);
    std::string SymbolListy() const;

    // ---- Operations.
    void UstawPoziom(int poziom, const std::string& symbol, const std::string& lp3 = {}, const std::string& lp2 = {},
                     const std::string& lp1 = {});
    // One entry of the level list; false once complete. `DoczytajWszystko` fills the rest.
    bool DoczytajListe();
    void DoczytajWszystko();
    void OdswiezStan();
    // The search window's answer: shows the element; true when it exists.
    bool PokazZnaleziony(const std::string& symbol, const std::string& numery);
    // Runs before any change of the content shown; false when the user refused (or the
    // element is the maker's and the update mode is off).
    bool PotwierdzModyfikacje(bool glebiej);
    Extended PoliczWzorWykopu(const std::string& wzor, bool cicho);
    // The excavation parameters dialog's answer for the displayed key.
    void PoParametrach(const TDaneNorB& dane);
    // The dialog's answer for the symbol of an excavation item in the editor.
    void PoParametrachWykopu(bool zmiana, const std::string& symbol, const TDaneNorB& dane);
    const TDaneNorB* DaneWykopu() const { return daneWykopu_.get(); }

    void bWejdzClick();
    void bWsteczClick();
    void bPlusClick(bool naprzod);
    bool KrokElementu(bool naprzod);
    void bWyborClick();
    void bSzukajClick();
    void bModyfClick();
    void bPoprawClick(int kolumna = -1);
    void bDodajClick();
    void bUsunClick();
    void bWspRMSClick();
    void bPrzerzutClick();
    void btnParamWykClick();
    void PrzelaczAktualizacje();
    void KopiujZWzorca();
    // A new own element (17-character symbol) from the groups and items marked in the
    // estimate window that is the transfer source, through the paste window; its accept
    // writes the element and shows it.
    void ZPozycjiKosztorysu(const std::string& symbol);
    void ZapiszZWklejania(TKnrWklej& okno);

    // ---- Overrides of the base window.
    void UpdateActiveLook() override;
    void GetViewKey(std::string& key) override;
    void GetHelpTopic(QWidget* control, std::string& key) override;
    void UstawKolory(const std::string& schemat, TColor ikona) override;
    void SourceWindowChanged() override;

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void FormResize() override;
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ZbudujGore();
    void ZbudujWzorIInformacje(QWidget* g);
    void ZbudujZnakAktualizacji();
    void ZbudujNazwy();
    void ZbudujSiatki();
    void PodlaczRysowanieTresci();
    void PodlaczZdarzeniaTresci();
    void ZbudujWykopIZakres();
    void ZbudujPrzyciski();
    void ZbudujEdytor();
    void ZbudujListeJednostek();
    void editorKeyDown(int& key, TShiftState shift);
    void ZbudujKlawisze();
    void UlozPrzyciski();
    void PokazTresc();
    void WczytajTresc();
    void PokazNazwy();
    std::vector<std::string> NazwyGrup(std::vector<std::string>& linie);
    void DodajLiniePozycji(std::vector<std::string>& linie);
    int PokazNazweElementu(int y);
    bool UstawPozycje(const TPoziomNScal& p);
    void UstawElement(const TPoziomNScal& p);
    void PokazPoziom();
    void UlozNazwy();
    void PokazPrzyciski();
    void PokazHint();
    std::string HintPolaEdytora() const;
    void Zakladki();
    void WyjdzZSymbolu();
    void NowyElement(const std::string& symbol);
    void PokazInfoNowy();
    void WyjdzZNazwy();
    void WyjdzZJm();
    void WyjdzZGrupy(int i);
    bool SprawdzSymbolWykopu(TLurNorma* pole, const std::string& symbol);
    void KasujWykop() { daneWykopu_.reset(); }
    TDaneNorB& WczytajWykop();
    TKluczNS KluczWidoku() const;
    std::string NazwaPoziomu(const std::string& klucz);
    void UsunListe();
    // Editor.
    bool ZacznijEdycje(bool nowy, int kolumna);
    void UstawPolaEdytora();
    bool WyjsciePola(int pole);
    void editorAccept();
    void KoniecEdycji();
    void WyborWEdytorze();
    void ListaJednostek(const std::string& filtr);
    void PrzejdzDoWiersza(int i);
    void OtworzParametryWykopu(const std::string& symbol, bool zmiana);
    void OtworzPicker(const char* klasa, const char* tryb, const std::string& symbol, TLurNorma* pole);
    void UsunTabeleLubElement();
    void WrocDoWiersza(const std::string& numer, const std::string& ws, const std::string& inde);

    std::unique_ptr<IMagazynNScal> magazyn_;
    std::unique_ptr<TZbNorS> zbiorNorS_;
    TKlawiszeKatalogu klawisze_;
    int poziom_ = kNScElementyTablicy;
    std::string symbol_, lp1_, lp2_, lp3_, prefiks_;
    bool pozycje_ = false, wykop_ = false, zmodyfikowany_ = false, kolumnaWzoru_ = false;
    bool aktualizacja_ = false;
    std::string odwolanie_;
    std::string jmPozycji_;  // unit of the displayed item (the copy's target unit)
    std::vector<TWierszNS> wiersze_;
    std::vector<std::vector<std::string>> teksty_;  // the cells of the content, made once per reading
    std::vector<TWierszNS> nazwyWlasne_;
    std::vector<std::string> listaJm_;
    std::array<std::string, 3> kluczeGrup_;
    std::unique_ptr<TDaneNorB> daneWykopu_;
    std::unique_ptr<TDaneNorB> daneWykopuEd_;
    std::unique_ptr<TEdytorNScal> edytor_;
    int kolumnaStartu_ = -1;
    bool anulowanoDodawanie_ = false;
    bool wpisywanie_ = false;  // the symbol field is being typed: the level follows it
    bool listaKompletna_ = true;
    bool otwarty_ = false;
    bool wOknieWykopu_ = false;
    std::unique_ptr<TLadowaczListy> ladowacz_;
    QPointer<TLurForm> szukaj_;
    QMetaObject::Connection focusConn_;
};

}  // namespace lurax
