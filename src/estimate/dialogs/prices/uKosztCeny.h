// The resource prices window of one open estimate: every price variant of its side and the
// works prices entered by hand, with bands, sums and the estimate's totals, a row editor for
// names, quantities, prices, rates, markers and the frozen flag, and a values panel. It works
// on the estimate of its manager under one undo copy: accepting keeps the changes, cancelling
// undoes them all. Main (GUI) thread only.
#pragma once

#include "estimate/dialogs/prices/CenyKomorki.h"
#include "estimate/dialogs/prices/CenyOdswiez.h"
#include "estimate/dialogs/prices/CenyPrzerzut.h"
#include "estimate/dialogs/prices/CenySesja.h"
#include "estimate/dialogs/prices/CenyUklad.h"
#include "estimate/dialogs/prices/CenyWiersze.h"
#include "core/Timers.h"
#include "ui/uLurForm.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace lurax {

class TGridHeader;
class TKosztDM;
class TLurGrid;
class TLurGridEdit;
class TLurListBox;
class TSrodek;
class TWermatMgr;
class TWybPozCen;
class TZrodlaCen;

class TKosztCeny : public TLurForm {
public:
    TKosztCeny();
    ~TKosztCeny() override;

    // Set by the opener before the window shows; the data module may be absent (no refresh).
    void UstawMgr(TWermatMgr* mgr, TKosztDM* dm) {
        mgr_ = mgr;
        dm_ = dm;
    }
    std::string NazwaSrodka;
    TOpcjeOdswiezania Opcje;
    std::function<void()> OnZatwierdz, OnAnuluj;
    // 26 from the estimate window, 50 from the price levels window.
    int Odstep = 50;

    QPushButton *bPopraw = nullptr, *bTabela = nullptr, *bEdycjaCen = nullptr, *bWymien = nullptr, *bWyborWM = nullptr,
                *bPokaz = nullptr, *bBledy = nullptr, *bWydruk = nullptr, *bWybPoz = nullptr, *bPrzerzut = nullptr;
    QLabel* ImgZazn = nullptr;
    TLurListBox* lbWyborWM = nullptr;
    TWybPozCen *wybCenyM = nullptr, *wybCenyS = nullptr;
    // The own-list preview's end.
    std::unique_ptr<ITimer> timerPrzywrocPodglad;
    QCheckBox *cbRoboc = nullptr, *cbMater = nullptr, *cbSprzet = nullptr, *cbCenRob = nullptr;
    TGridHeader* hdr = nullptr;
    TLurGrid* grid = nullptr;
    TLurGridEdit* edit = nullptr;
    QFrame* pWartosci = nullptr;

    const TWiersze& Wiersze() const { return wiersze_; }
    bool StronaT() const { return stronaT_; }
    bool Zmieniono() const { return sesja_ && sesja_->Zmieniono(); }

    void BudujWiersze();
    void Sortuj(int kol);
    void Popraw(bool tylkoCena, int pole = -1);
    // The values panel shown (refilled) or hidden; shown with `fokus` it takes the keyboard.
    void PokazWartosci(bool pokaz, bool fokus = true);
    void UaktualnijStan();
    // F2: the limit printout of the rows shown (uKosztCeny_Wydruk.cpp).
    bool MoznaDrukowac() const;
    void Drukuj();

    // Comparison sources: source n (1 or 2) becomes the lists of these symbols; the choice of
    // the user (header click, F9, a band) for both kinds, or kTypMaterial / kTypSprzet only.
    void UstawZrodlo(int n, const std::string& symbolM, const std::string& symbolS);
    void WybierzZrodlo(int n, int typ = 0, int y = -1);
    // Source n becomes the estimate of this symbol (the estimate list's choice).
    void PoWyborzeKosztorysu(int n, const std::string& symbol);
    // W, F4: the current material or equipment resource takes a record of its catalogue.
    bool MoznaWymienic() const;
    // `poPoprawie`: the record was corrected in the picker rather than chosen.
    void ZamienSrodek(TSrodek* srodek, const std::string& symbol, bool poPoprawie = false);
    TZrodlaCen* Zrodla() const { return zrodla_.get(); }
    // Marks and the transfer of marked prices.
    TZaznaczenia* Zaznaczenia() const { return zazn_.get(); }
    void Zaznacz(int wiersz, int kol, bool wlacz);
    void PrzelaczZaznaczenie();
    void ZaznaczKolumne(int kol, int typ);
    void PrzerzutKlik();
    void Przerzut(int kol);
    bool PodgladWlasnych() const { return podglad_; }
    int KolumnaPodswietlona() const { return podswietlona_; }
    // F10 in the field being edited.
    void WartoscDomyslna();

    // Private messages (numbers as the error and occurrence list sends them).
    enum : int {
        kMsgStan = 0x7F3,
        kMsgEdycjaCen = 0x7F4,
        kMsgBledyCen = 0x7F5,
        kMsgWystapienie = 0x7F6,
        kMsgDrugieZrodlo = 0x7F7,
        kMsgDymek = 0x7F8,
    };

protected:
    void FormCreate() override;
    void FormInit() override;
    bool FormCloseQuery() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;
    void UpdateActiveLook() override;
    void GetHelpTopic(QWidget* control, std::string& key) override;
    bool event(QEvent* e) override;

private:
    void Kontrolki();
    void ZbudujSiatke();
    void ZbudujEdytor();
    void PodlaczPasek(QFrame* p);
    void PanelWartosci();
    void Kolumny();
    void PierwszePokazanie();
    void Rysuj(QPainter& c, int kol, int wiersz, QRect r, bool wybrany);
    void RysujPas(QPainter& c, const TWierszCen& w, QRect r);
    void RysujSume(QPainter& c, const TWierszCen& w, int kol, QRect r);
    void gridKeyDown(int& key, TShiftState shift);
    void editAccept();
    void editFieldEnter();
    void editFieldExit();
    void KoniecEdycji();
    TSrCena* CenaWiersza() const;
    TKontekstKomorek Kontekst() const;
    void Przyciski(QFrame* p);
    // The estimate window this window works over (the form implementing `IKosztorysOkno`
    // among its owners), nullptr when none.
    TLurForm* OknoKosztorysu() const;
    void PierwszeZrodla();
    bool WybierzZrodloBool(int n, int typ = 0, int y = -1);
    void OdswiezNaglowki();
    void WczytajPorownawcze();
    void PoZmianieZrodla(int n);
    void gridMouseDown(Qt::MouseButton b, TShiftState shift, int x, int y);
    void gridMouseUp(Qt::MouseButton b, TShiftState shift, int x, int y);
    void gridMouseMove(int x, int y);
    std::string PodpowiedzKomorki(TSrCena& c, int kol) const;
    void KoniecPodgladu();
    void RysujZaznaczenie(QPainter& c, const TWierszCen& w, int kol, QRect r, bool wybrany);
    void Komunikat(int nr, std::intptr_t wParam, QObject* lParam);
    void OtworzBledy(int pozycja);
    void EdytujZListy(int linia);
    void SkokDoPozycji(int indeks);
    void Wystapienia();
    void Wymien();
    void ZapomnijRekord(bool mat, const std::string& symbol);
    bool WybierzKosztorys(int n);
    void ListaWyroznikow();
    // The markers' list takes the keyboard from the row, which stays open under it.
    void editExit();
    bool ListaWyroznikowOtwarta() const;
    void ZamknijListeWyroznikow();
    void editKeyDown(int& key, TShiftState shift);
    void DymekSortowania();
    void PytajOCennikWlasny(TSrCena& c, const std::string& cenaPrzed);

    TWermatMgr* mgr_ = nullptr;
    TKosztDM* dm_ = nullptr;
    std::unique_ptr<TSesjaCen> sesja_;
    TListyCen listy_;
    TWiersze wiersze_;
    TSortowanie sort_;
    std::array<TKolumnaCen, 11> kolumny_{};
    TTrybEdycji tryb_ = TTrybEdycji::Zwykly;
    int poleStartowe_ = -1;
    std::string cenaPrzedEdycja_;
    bool stronaT_ = true;
    bool pokazany_ = false;
    bool zaakceptowany_ = false;
    bool budowanieWierszy_ = false;
    std::vector<QLabel*> kwoty_;
    std::unique_ptr<TZrodlaCen> zrodla_;
    std::unique_ptr<TZaznaczenia> zazn_;
    int podswietlona_ = 0;
    bool podglad_ = false;
    bool skok_ = false;
    int pozycjaBledow_ = 0;
    bool dymekPokazany_ = false;
    // Above zero while the window waits for the service: painting then shows no comparison
    // price it would have to ask for (the wait paints, and a paint must not wait again).
    int pobieranie_ = 0;
    QPointer<QWidget> dymek_;
    // F9 is choosing source 1: an estimate taken from the list goes on to source 2.
    bool f9_ = false;
};

}  // namespace lurax
