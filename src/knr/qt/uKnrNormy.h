// The norms window "NORMY": the norm catalogues of the online service browsed level by level
// (catalogues, chapters, tables, columns, variants) down to the inputs of one norm, with a
// typed symbol to jump to, the range chooser, the level list filled in idle time, and the
// inputs priced from two price columns and four rates (the price panel). Opened on its own
// from the menu and the start panel, and as a norm picker by other windows (the picker
// protocol of `TOknoKatalogu`: F11 chooses, `PoWyborze` receives the symbol).
//
// The search (F5) is this library's sub-window; the description (F6) and printout (F2)
// windows belong to windows of their own; their keys work once those window classes are
// registered ("TKnrOpisy2", "TKnrNorDruk"). A norm without inputs or without a name gets
// its name and unit entered here, optionally offered by a pattern norm (uKnrNormy_Nowa.cpp).
// Main (GUI) thread only.
#pragma once

#include "catalogs/zbNazNorm2.h"
#include "catalogs/zbNorCen.h"
#include "catalogs/zbOpis.h"
#include "catalogs/zbWyk.h"
#include "knr/qt/uKnrNormy_Ceny.h"
#include "knr/qt/uKnrNormy_ZKosztorysu.h"
#include "knr/qt/uKnrSzukaj.h"
#include "knr/KnrEdytorSrodkow.h"
#include "knr/uKnrNormyTryby.h"
#include "ui/katalog/OknoKatalogu.h"

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QFont;
class QLabel;
class QPushButton;
class QTabBar;

namespace lurax {

class TCustomLurEdit;
class TGridHeader;
class TLurBtn;
class TLurDBGrid;
class TLurEdit;
class TLurGrid;
class TLurGridEdit;
class TLurListBox;
class TLurLiczba;
class TLurNorma;
class TLurTekst;
class TPanelEx;
class TWybPozCen;
class TWybZakres;

class TKnrNormy : public TOknoKatalogu, private IOknoCenNorm, private IOknoNormZKosztorysu {
public:
    TKnrNormy();
    ~TKnrNormy() override;

    // ---- Data sets.
    std::unique_ptr<TZbNorCen> zbiorNor;
    std::unique_ptr<TZbNorma> zbiorNor2;
    std::unique_ptr<TZbNazNorm> zbiorNaz;
    std::unique_ptr<TZbNazNorm> zbiorNazPom;
    std::unique_ptr<TZbOpisy> zbiorOpisy;
    std::unique_ptr<TZbWyk> zbiorWyk;
    TWybPozCen *wpcMat = nullptr, *wpcSpr = nullptr;

    // ---- Controls.
    TLurNorma* edSymbol = nullptr;
    QCheckBox* cbWarianty = nullptr;
    QTabBar* tabs = nullptr;
    QPushButton* btnRozwinNazwy = nullptr;
    TPanelEx *pNazwyKRT = nullptr, *pNazwaN = nullptr, *pGridWybor = nullptr, *pGridNorma = nullptr;
    QLabel *lblKatalog = nullptr, *lblRozdzial = nullptr, *lblTabela = nullptr;
    QLabel *lblNorma = nullptr, *lblJednostka = nullptr, *lblNorNazJM = nullptr;
    QLabel *lblInfoNowaNorma = nullptr, *lblInfoWklej = nullptr, *lblSerwis = nullptr;
    TGridHeader *hdrWybor = nullptr, *hdrNorma = nullptr;
    TLurGrid* gridWybor = nullptr;
    TLurDBGrid* gridNorma = nullptr;
    TLurBtn *bWybor = nullptr, *bSzukaj = nullptr, *bOpis = nullptr, *bPlus = nullptr, *bMinus = nullptr,
            *bWstecz = nullptr, *bWejdz = nullptr, *bPopraw = nullptr, *bDodaj = nullptr, *bUsun = nullptr,
            *bWydruk = nullptr, *bPrzerzut = nullptr;
    TWybZakres* wybZakres = nullptr;
    // The input editor over the inputs grid and its unit list.
    TLurGridEdit* editor = nullptr;
    TLurListBox* lbJM = nullptr;
    // Prices.
    TPanelEx* pCeny = nullptr;
    QCheckBox* cbCeny = nullptr;
    QPushButton* btnCeny = nullptr;
    TPanelEx *pPozCen = nullptr, *pWartosci = nullptr, *pWartosci2 = nullptr;
    TLurLiczba *edCenyR = nullptr, *edCenyKz = nullptr, *edCenyKo = nullptr, *edCenyZ = nullptr;
    TLurEdit *edCenyM1 = nullptr, *edCenyM2 = nullptr, *edCenyS1 = nullptr, *edCenyS2 = nullptr;
    TLurBtn* btnCenyOk = nullptr;
    QLabel *lblWartKz = nullptr, *lblWartKo = nullptr, *lblWartZysk = nullptr, *lblWartNormy = nullptr,
           *lblWartNazJM = nullptr;
    // A new norm: the banner, the pattern field, the missing-name notice, name and unit.
    TPanelEx *pNowaNorma = nullptr, *pKopiowanie = nullptr, *pBrakNazwy = nullptr;
    QLabel* lblBrakNazwy = nullptr;
    TLurNorma* edWzorzec = nullptr;
    TLurTekst* edNorma = nullptr;
    TLurEdit* edNorJM = nullptr;

    // ---- State.
    bool PrzerzutNaKazdymPoziomie = false;
    std::string SymbolDoZaznaczenia;
    int ZrodloZmiany = 1;  // 0 up, 1 a jump, 2 down
    bool Serwis() const { return Akordy.Poziom1(); }
    int Tryb() const { return zbiorNor->ZbiorTryb(); }
    bool Warianty() const;
    bool PokazCeny() const;
    bool ListaKompletna() const;

    // ---- Operations.
    // Moves to the level that fits a typed symbol; true when it names an existing norm.
    bool PokazSymbol(const std::string& symbol, bool otworzNaklady);
    // The search window's callback: shows the symbol; true when the window shows it now.
    bool PokazZnaleziona(const std::string& symbol);
    void UaktualnijWidok();
    void UlozKontrolki();
    // One entry of the level list; false once the list is complete.
    bool DoczytajListe();
    // Fills the rest of the level list at once (tests; the window does it in idle time).
    void DoczytajWszystko();
    void WstawDoListy(const std::string& symbol, const std::string& nazwa, const std::string& jm,
                      const std::string& cena, int klucz);
    std::string SymbolWiersza() const;
    void ZapamietajSymbol(const std::string& symbol, int mode);

    void bWejdzClick();
    void bWsteczClick();
    void bPlusClick();
    void bMinusClick();
    void bWyborClick();
    void bPrzerzutClick();
    // F5: the search sub-window, made once and activated while it is shown.
    void bSzukajClick();
    TKnrSzukaj* OknoSzukania() const { return szukaj_; }

    // ---- Editing the inputs of a norm (own norms, or any in the service mode).
    void bPoprawClick();
    void bDodajClick();
    // An input at the inputs level; a whole norm or table from the level list (service mode).
    void bUsunClick();
    bool Edycja() const;
    // The rules of the open editor (none while it is closed).
    TEdytorSrodkow* EdytorSrodkow() const { return edytor_.get(); }
    // A tab chosen by the user (tab bar, range chooser) or by the variants switch.
    void tabsChange(bool zUzytkownika, bool zWariantow = false);
    void cbWariantyClick();
    void btnRozwinNazwyClick();

    // ---- A new own norm from the items marked in the estimate window that is the transfer
    // source: when `lblInfoWklej` shows, the paste window opens (after the current event) and
    // true comes back; otherwise false.
    bool NormaZKosztorysuGdyZrodlo() { return zKosztorysu_.GdyZrodlo(); }
    void NormaZKosztorysu() { zKosztorysu_.Otworz(); }

    // ---- Prices (uKnrNormy_Ceny.h).
    TKnrNormyCeny& Ceny() { return ceny_; }
    void WczytajDomyslneCeny() { ceny_.WczytajDomyslne(); }
    // Takes the rates and price lists of another norm price data set (an estimate's).
    void KopiujUstawieniaCen(TDataSet* zrodlo) { ceny_.KopiujUstawienia(zrodlo); }
    void UstawCenniki(const std::string& m1, const std::string& m2, const std::string& s1, const std::string& s2) {
        ceny_.UstawCenniki(m1, m2, s1, s2);
    }
    void cbCenyClick(bool zUzytkownika) { ceny_.Przelacz(zUzytkownika); }
    bool CennikiZnane() const { return ceny_.CennikiZnane(); }
    void PokazWartosciNormy() { ceny_.PokazWartosci(); }
    void btnCenyClick() { ceny_.Panel(); }
    void btnCenyOkClick() { ceny_.Akceptuj(); }
    void pPozCenExit() { ceny_.Opusc(); }
    // Texts of the inputs grid's cells for the current record (columns 0..8).
    std::string TekstKomorki(int kolumna, bool& pogrubiony, TColor& kolor);

    // ---- A new norm's name and unit (the window's queued steps).
    // The entry of a pattern norm's symbol (F4 its picker, Esc none).
    void WpisWzorca();
    // The entry of the name and unit: `wzorzec` -1 a norm that lacks its name, 0 no
    // pattern, 1 a pattern chosen in the pattern field.
    void WpisNazwy(int wzorzec);
    // The entry finished: the labels show the name and unit; a norm without inputs starts
    // its first.
    void KoniecWpisuNazwy();
    // Enter in the pattern, name and unit fields.
    void edWzorzecEnter();
    void edNormaEnter();
    void edNorJMEnter();
    // A norm reached without inputs: the new norm's entry (or another road to its inputs).
    void NormaBezNakladow();
    // The entry of a new norm's name is under way (its fields or panels are shown).
    bool WpisNowejNormy() const { return etapNowej_ != TEtapNowej::Brak && etapNowej_ != TEtapNowej::TylkoOdczyt; }

    // ---- Overrides of the base window.
    void UpdateActiveLook() override;
    void SourceWindowChanged() override;
    void GetViewKey(std::string& key) override;
    void GetHelpTopic(QWidget* control, std::string& key) override;
    void ShowFirstTip(bool immediate) override;
    void UstawKolory(const std::string& schemat, TColor ikona) override;

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormShow() override;
    void FormResize() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;

private:
    void ZbudujGore();
    void ZbudujPrzyciski();
    void ZbudujListe();
    void ZbudujNaklady();
    void ZbudujNazwyNormy();
    void ZbudujWartosci();
    void ZbudujPanelCen();
    void ZbudujPoziomyCen(const QFont& font);
    void ZbudujWyboryCennikow();
    void ZbudujKlawisze();
    void ZmienTryb(int mode, const std::string& param);
    void PrzedZmianaTrybu();
    void PoZmianieTrybu();
    void PokazNazwyPoziomu(int mode, const std::string& param);
    void PokazPrzyciski();
    void PokazHinty();
    void OtworzOkno(const char* klasa, const std::string& symbol, const std::string& tryb = {});
    void KolumnyNaklady();
    void KolumnyListy();
    void FocusChanged();
    void WejscieDoRamki();
    void ZbudujEdytor();
    static QFont VclFontSrodkow();
    void WczytajSrodki();
    void PrzeczytajNaklady();
    bool ZacznijEdycje(bool nowy);
    void UstawOpisy();
    void PrzygotujEdytor(bool nowy);
    void StartEdytora();
    void OdswiezJednostke();
    void PrzejdzDoSrodka(int index);
    bool WyjsciePola(int pole);
    void editorAccept();
    void KoniecEdycji();
    void WyborWEdytorze();
    void ListaJednostek();
    void UsunSrodek();
    void UsunNormeLubTablice();
    int UsunWlasne(const std::string& tabela, const std::string& klucz);
    // A new norm's name (uKnrNormy_Nowa.cpp).
    void ZbudujNowaNorma();
    void ZbudujPolaNowejNormy();
    void PodlaczListeJednostek();
    void PodlaczKlawiszeNowejNormy();
    void NowaNormaPoZmianie();
    void PokazNowaNorme();
    void UlozNowaNorme();
    bool FokusNowejNormy();
    bool AnulujNowaNorme();
    void WyborWzorca();
    void ListaJednostekNormy();
    bool ZnajdzNazwe(const std::string& symbol, std::string& nazwa, std::string& jm);
    void ZapiszNazweNormy();
    void TylkoDoOdczytu(bool brakNazwy);
    void Postuj(std::function<void()> krok);

    // IOknoCenNorm
    TZbNorCen& ZbiorCen() const override { return *zbiorNor; }
    int PoziomOkna() const override;
    bool Otwierane() const override { return wOtwarciu_; }
    void UlozOkno() override { UlozKontrolki(); }
    void OdswiezWidok() override { UaktualnijWidok(); }
    // IOknoNormZKosztorysu
    TLurForm* ZrodloPrzerzutu() const override;
    bool InfoWklejWidoczne() const override;
    std::string SymbolNormy() const override;
    std::string KluczNormy() const override;
    void PokazZapisanaNorme(const std::string& symbol) override;

    TKnrNormyCeny ceny_{*this, *this};
    TKnrNormyZKosztorysu zKosztorysu_{*this, *this};
    TKlawiszeKatalogu klawisze_;
    QPointer<TKnrSzukaj> szukaj_;
    std::unique_ptr<ISlownikSrodkow> slownik_;
    std::vector<TSrodekNormy> srodki_;
    std::unique_ptr<TEdytorSrodkow> edytor_;
    int poprawiany_ = -1;
    TSrodekNormy poprawianyRekord_;
    std::string nazwaJednostkiEd_;
    bool wyborSrodka_ = false;
    bool infoModyfikacji_ = true;
    std::unique_ptr<TLadowaczListy> ladowacz_;
    std::vector<TWierszListy> klucze_;
    QMetaObject::Connection focusConn_;
    bool wOtwarciu_ = true;
    // A search showed its hit here: when it closes, the keyboard goes to the hit.
    bool poSzukaniu_ = false;
    bool czyCenyUstawione_ = false;
    // The inputs asked again for the same norm (editing): no new norm's entry starts then.
    bool czytanieNakladow_ = false;
    enum class TEtapNowej { Brak, Wzorzec, Nazwa, TylkoOdczyt };
    TEtapNowej etapNowej_ = TEtapNowej::Brak;
    int wzorzecNowej_ = 0;
};

}  // namespace lurax
