// The norms window "NORMY": the norm catalogues of the online service browsed level by level
// (catalogues, chapters, tables, columns, variants) down to the inputs of one norm, with a
// typed symbol to jump to, the range chooser, the level list filled in idle time, and the
// inputs priced from two price columns and four rates (the price panel). Opened on its own
// from the menu and the start panel, and as a norm picker by other windows (the picker
// protocol of `TOknoKatalogu`: F11 chooses, `PoWyborze` receives the symbol).
//
// The window builds its controls, keeps its life (creation, first show, close) and its keys,
// and wires its parts, each with its own state and files: the levels (uKnrNormy_Poziomy.h),
// the view (uKnrNormy_Widok.h), the input editor (uKnrNormy_Edycja.h), a new norm's name
// (uKnrNormy_Nowa.h), the prices (uKnrNormy_Ceny.h) and the road from an estimate
// (uKnrNormy_ZKosztorysu.h). The parts ask the window through `IOknoNorm` and never include
// this header. Outside code reads the controls through `Elementy()`.
//
// The search (F5) is this library's sub-window; the description (F6) and printout (F2)
// windows belong to windows of their own; their keys work once those window classes are
// registered ("TKnrOpisy2", "TKnrNorDruk"). Main (GUI) thread only.
#pragma once

#include "knr/qt/uKnrNormy_Ceny.h"
#include "knr/qt/uKnrNormy_Edycja.h"
#include "knr/qt/uKnrNormy_Elementy.h"
#include "knr/qt/uKnrNormy_Nowa.h"
#include "knr/qt/uKnrNormy_Okno.h"
#include "knr/qt/uKnrNormy_Poziomy.h"
#include "knr/qt/uKnrNormy_Widok.h"
#include "knr/qt/uKnrNormy_ZKosztorysu.h"
#include "knr/qt/uKnrSzukaj.h"
#include "ui/katalog/OknoKatalogu.h"

#include <QPointer>

#include <string>

class QFont;

namespace lurax {

class TKnrNormy : public TOknoKatalogu,
                  private TElementyNorm,
                  private IOknoNorm,
                  private IOknoCenNorm,
                  private IOknoNormZKosztorysu {
public:
    TKnrNormy();
    ~TKnrNormy() override;

    // The data sets and controls, read-only for outside code.
    const TElementyNorm& Elementy() const { return *this; }

    // ---- State.
    bool Serwis() const override { return Akordy.Poziom1(); }
    int Tryb() const override { return zbiorNor->ZbiorTryb(); }
    bool Warianty() const override;
    bool PokazCeny() const override;
    bool ListaKompletna() const override { return poziomy_.ListaKompletna(); }
    // F11 allowed at every level, not only at the norm levels (the block deletion's picker).
    void UstawPrzerzutNaKazdymPoziomie(bool tak) { widok_.UstawPrzerzutNaKazdymPoziomie(tak); }
    // The row the level list selects when it arrives, and how the pending level change began.
    const std::string& SymbolDoZaznaczenia() const { return poziomy_.SymbolDoZaznaczenia(); }
    int ZrodloZmiany() const { return poziomy_.ZrodloZmiany(); }

    // ---- Levels (uKnrNormy_Poziomy.h).
    // Moves to the level that fits a typed symbol; true when it names an existing norm.
    bool PokazSymbol(const std::string& symbol, bool otworzNaklady) {
        return poziomy_.PokazSymbol(symbol, otworzNaklady);
    }
    // The search window's callback: shows the symbol; true when the window shows it now.
    bool PokazZnaleziona(const std::string& symbol);
    // One entry of the level list; false once the list is complete.
    bool DoczytajListe() { return poziomy_.DoczytajListe(); }
    // Fills the rest of the level list at once (tests; the window does it in idle time).
    void DoczytajWszystko() override { poziomy_.DoczytajWszystko(); }
    std::string SymbolWiersza() const override { return poziomy_.SymbolWiersza(); }
    void ZapamietajSymbol(const std::string& symbol, int mode) override { poziomy_.ZapamietajSymbol(symbol, mode); }
    void bWejdzClick() { poziomy_.Wejdz(); }
    void bWsteczClick() { poziomy_.Wstecz(); }
    void bPlusClick() { poziomy_.Plus(); }
    void bMinusClick() { poziomy_.Minus(); }
    // F4: by the keyboard's place, the editor's pickers, the pattern's picker, the unit list,
    // back to the catalogues (symbol field) or the range chooser (grids).
    void bWyborClick();
    void bPrzerzutClick();
    // F5: the search sub-window, made once and activated while it is shown.
    void bSzukajClick();
    TKnrSzukaj* OknoSzukania() const { return szukaj_; }
    // A tab chosen by the user (tab bar, range chooser) or by the variants switch.
    void tabsChange(bool zUzytkownika, bool zWariantow = false) { poziomy_.ZmianaZakladki(zUzytkownika, zWariantow); }
    void cbWariantyClick() { poziomy_.PrzelaczWarianty(); }

    // ---- The view (uKnrNormy_Widok.h).
    void UaktualnijWidok() override { widok_.UaktualnijWidok(); }
    void UlozKontrolki() override { widok_.UlozKontrolki(); }
    void btnRozwinNazwyClick() { widok_.RozwinNazwy(); }
    // Texts of the inputs grid's cells for the current record (columns 0..8).
    std::string TekstKomorki(int kolumna, bool& pogrubiony, TColor& kolor) override {
        return widok_.TekstKomorki(kolumna, pogrubiony, kolor);
    }

    // ---- Editing the inputs of a norm (own norms, or any in the service mode).
    void bPoprawClick() { edycja_.Popraw(); }
    void bDodajClick() { edycja_.Dodaj(); }
    // An input at the inputs level; a whole norm or table from the level list (service mode).
    void bUsunClick() { edycja_.Usun(); }
    bool Edycja() const override { return edycja_.Edycja(); }
    // The rules of the open editor (none while it is closed).
    TEdytorSrodkow* EdytorSrodkow() const { return edycja_.EdytorSrodkow(); }

    // ---- A new own norm from the items marked in the estimate window that is the transfer
    // source: when `lblInfoWklej` shows, the paste window opens (after the current event) and
    // true comes back; otherwise false.
    bool NormaZKosztorysuGdyZrodlo() override { return zKosztorysu_.GdyZrodlo(); }
    void NormaZKosztorysu() { zKosztorysu_.Otworz(); }

    // ---- Prices (uKnrNormy_Ceny.h).
    TKnrNormyCeny& Ceny() { return ceny_; }
    void WczytajDomyslneCeny() { ceny_.WczytajDomyslne(); }
    // Takes the rates and price lists of another norm price data set (an estimate's).
    void KopiujUstawieniaCen(TDataSet* zrodlo) override { ceny_.KopiujUstawienia(zrodlo); }
    void UstawCenniki(const std::string& m1, const std::string& m2, const std::string& s1, const std::string& s2) {
        ceny_.UstawCenniki(m1, m2, s1, s2);
    }
    void cbCenyClick(bool zUzytkownika) { ceny_.Przelacz(zUzytkownika); }
    bool CennikiZnane() const { return ceny_.CennikiZnane(); }
    void PokazWartosciNormy() override { ceny_.PokazWartosci(); }
    void btnCenyClick() { ceny_.Panel(); }
    void btnCenyOkClick() { ceny_.Akceptuj(); }
    void pPozCenExit() { ceny_.Opusc(); }

    // ---- A new norm's name and unit (uKnrNormy_Nowa.h).
    void WpisWzorca() { nowa_.WpisWzorca(); }
    void WpisNazwy(int wzorzec) { nowa_.WpisNazwy(wzorzec); }
    void KoniecWpisuNazwy() { nowa_.KoniecWpisuNazwy(); }
    void edWzorzecEnter() { nowa_.edWzorzecEnter(); }
    void edNormaEnter() { nowa_.edNormaEnter(); }
    void edNorJMEnter() { nowa_.edNorJMEnter(); }
    void NormaBezNakladow() { nowa_.BezNakladow(); }
    bool WpisNowejNormy() const { return nowa_.WpisNowejNormy(); }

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
    void OtworzOkno(const char* klasa, const std::string& symbol, const std::string& tryb = {});
    void FocusChanged();
    void WejscieDoRamki();

    // IOknoNorm, IOknoCenNorm
    bool Otwierane() const override { return wOtwarciu_; }
    bool SzukanieWidoczne() const override { return szukaj_ && szukaj_->isVisible(); }
    void Anuluj() override { hbCancel(nullptr); }
    void ZmienTryb(int mode, const std::string& param) override { poziomy_.ZmienTryb(mode, param); }
    void PokazHinty() override { widok_.PokazHinty(); }
    char RodzajEdytowany() const override;
    bool CzytanieNakladow() const override { return edycja_.CzytanieNakladow(); }
    void PokazNowaNorme() override { nowa_.Pokaz(); }
    void UlozNowaNorme() override { nowa_.Uloz(); }
    bool FokusNowejNormy() override { return nowa_.Fokus(); }
    void NowaNormaPoZmianie() override { nowa_.PoZmianie(); }
    TOknoKatalogu* OknoWzorca() override;
    void PoszerzDlaCen() override { ceny_.Poszerz(); }
    TZbNorCen& ZbiorCen() const override { return *zbiorNor; }
    int PoziomOkna() const override;
    void UlozOkno() override { UlozKontrolki(); }
    void OdswiezWidok() override { UaktualnijWidok(); }
    // IOknoNormZKosztorysu
    TLurForm* ZrodloPrzerzutu() const override;
    bool InfoWklejWidoczne() const override;
    std::string SymbolNormy() const override;
    std::string KluczNormy() const override;
    void PokazZapisanaNorme(const std::string& symbol) override;

    TKnrNormyPoziomy poziomy_{*this, *this, *this};
    TKnrNormyWidok widok_{*this, *this, *this};
    TKnrNormyEdycja edycja_{*this, *this, *this};
    TKnrNormyNowa nowa_{*this, *this, *this};
    TKnrNormyCeny ceny_{*this, *this};
    TKnrNormyZKosztorysu zKosztorysu_{*this, *this};
    TKlawiszeKatalogu klawisze_;
    QPointer<TKnrSzukaj> szukaj_;
    QMetaObject::Connection focusConn_;
    bool wOtwarciu_ = true;
};

}  // namespace lurax
