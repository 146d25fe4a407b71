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
// The window (uEdytorStrony.cpp: building, loading, saving, keys, the controls' state) keeps
// the wiring; the work is done by its parts, each with its own state and header, asking the
// window through a small interface the window implements: the blocks on the page
// (uEdytorStrony_Bloki.h, `IOknoBlokow`), what every block editor shares
// (uEdytorStrony_Edytor.h, `IOknoEdytora`), the kinds' editors (uEdytorStrony_Teksty.h,
// uEdytorStrony_Poziomy.h, with the row list of "Zakres"), the insert panel
// (uEdytorStrony_Wstaw.h, `IOknoWstawiania`) and the designer tools (uEdytorStrony_Projekt.h,
// `IOknoProjektu`). The parts share the window's data through `TDaneStrony`
// (uEdytorStrony_Dane.h). Main (GUI) thread only.
#pragma once

#include "print/EdytorBloku.h"
#include "print/EdytorStrony.h"
#include "print/qt/editor/uEdytorStrony_Bloki.h"
#include "print/qt/editor/uEdytorStrony_Dane.h"
#include "print/qt/editor/uEdytorStrony_Edytor.h"
#include "print/qt/editor/uEdytorStrony_Poziomy.h"
#include "print/qt/editor/uEdytorStrony_Projekt.h"
#include "print/qt/editor/uEdytorStrony_Teksty.h"
#include "print/qt/editor/uEdytorStrony_Wstaw.h"
#include "ui/uLurForm.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;
class QListWidget;
class QScrollBar;

namespace lurax {

class TLurBtn;
class TNazwyKoszt;
class TPanelEx;
class TParamWydruku;
class TPoziomyCen;
class TWermatSzablony;

// The window's own controls.
struct TKontrolkiEdytoraStrony {
    TPanelEx *pGora = nullptr, *pButtons = nullptr, *ToolBarTop = nullptr, *Panel3 = nullptr, *pTlo = nullptr;
    QScrollBar* ScrollBar = nullptr;
    TLurBtn *btnWstaw = nullptr, *btnDomyslne = nullptr, *btnWyczysc = nullptr, *btnWczytaj = nullptr;
    QComboBox *cbFontNames = nullptr, *cbFontNames2 = nullptr, *cbFontSize = nullptr;
};

class TEdytorStrony : public TLurForm,
                      private TKontrolkiEdytoraStrony,
                      private IOknoProjektu,
                      private IOknoWstawiania,
                      private IOknoBlokow,
                      private IOknoEdytora {
public:
    TEdytorStrony();
    ~TEdytorStrony() override;

    // The working copies, read by the opener in its OnZapisz handler.
    TKopieEdytoraStrony Kopie() const;
    const TParamWydruku* Param() const { return ParamWydruku.get(); }
    // Raised by Zapisz after the edited template went into the copy of the set.
    void UstawOnZapisz(TNotifyEvent zdarzenie) { OnZapisz = std::move(zdarzenie); }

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
    TPanelEx* PanelBloku(const recBlok& blok) const { return bloki_.PanelBloku(blok); }
    recBlok* BlokPanelu(const QObject* panel) { return bloki_.BlokPanelu(panel); }

    // ---- The controls, read-only: the window's own and its parts'.
    const TKontrolkiEdytoraStrony& Elementy() const { return *this; }
    const TKontrolkiBlokow& KontrolkiBlokow() const { return bloki_.Kontrolki(); }
    const TKontrolkiEdytora& KontrolkiEdytora() const { return edytor_.Kontrolki(); }
    const TKontrolkiWstawiania& KontrolkiWstawiania() const { return wstaw_.Kontrolki(); }
    // The row list of "Zakres".
    QListWidget* ListaZakresu() const { return zakres_.Lista(); }

    // ---- Blocks on the page (uEdytorStrony_Bloki.h).
    void UstawBelke() { bloki_.UstawBelke(); }
    void Usun() { bloki_.Usun(); }
    void NastepnyBlok() { bloki_.NastepnyBlok(); }
    void PokazSymbol() { bloki_.PokazSymbol(); }
    void Edytuj() { edytor_.Edytuj(); }

    // ---- Inserting (the panel: uEdytorStrony_Wstaw.h; placing: uEdytorStrony_Bloki.h).
    void Wstaw();
    void ZamknijWstawianie() { wstaw_.Zamknij(); }
    // The keyboard back on the page: the selected block, else the page itself.
    void FokusNaBloku();
    TLurBtn* PrzyciskRodzaju(int rodzaj) const { return wstaw_.PrzyciskRodzaju(rodzaj); }
    void PrzyciskWstawiania(int rodzaj) { wstaw_.Przycisk(rodzaj); }
    void WstawBlok(int x, int y) { bloki_.WstawBlok(x, y); }
    void PolozBlok(int x, int y, int wariant) { bloki_.PolozBlok(x, y, wariant); }
    void WlaczPrzyciski() { wstaw_.WlaczPrzyciski(); }

    // ---- Block editors (uEdytorStrony_Edytor.h and the kinds' parts).
    void ZatwierdzBlok() { edytor_.ZatwierdzBlok(); }
    void AnulujBlok() { edytor_.AnulujBlok(); }
    void ZastosujCzcionke() { edytor_.ZastosujCzcionke(); }
    // The editor panel that is open, nullptr when none.
    TPanelEx* PanelEdytora() const { return edytor_.PanelEdytora(); }
    bool EdytorZmieniony() const { return edytor_.EdytorZmieniony(); }
    // The picture file and the colour chosen by the user; false when given up. Tests replace them.
    void UstawWyborObrazka(std::function<bool(std::string& plik)> wybor) { teksty_.WybierzObrazek = std::move(wybor); }
    void UstawWyborKoloru(std::function<bool(std::int32_t& kolor)> wybor) { edytor_.WybierzKolor = std::move(wybor); }
    // Puts the picture of the file at the caret of the free text; raises EGraphicError
    // ("Nieznany format pliku graficznego") for a file that cannot be read.
    void WstawObrazek(const std::string& plik) { teksty_.WstawObrazek(plik); }

    // ---- "Zakres" (uEdytorStrony_Poziomy.h).
    void Zakres() { zakres_.Zakres(); }
    void ZatwierdzZakres() { zakres_.ZatwierdzZakres(); }
    void AnulujZakres() { zakres_.AnulujZakres(); }

    // ---- Designer tools (uEdytorStrony_Projekt.h).
    void TrybProjektanta() { projekt_.Wlacz(); }
    void Domyslne() { projekt_.Domyslne(); }
    void WyczyscBloki() { projekt_.WyczyscBloki(); }
    void WspolnaCzcionka(const std::string& nazwa) { projekt_.WspolnaCzcionka(nazwa); }
    void WczytajWzorzec() { projekt_.WczytajWzorzec(); }
    // The choice windows of "Wczytaj wzorzec..."; false when the user gave up. Tests replace it.
    using TWyborZListy = std::function<bool(const std::string& tytul, const std::string& naglowek,
                                            const std::vector<std::string>& linie, int& wybrana)>;
    void UstawWyborZListy(TWyborZListy wybor) { WybierzZListy = std::move(wybor); }

    // Refreshes the enabled and visible state of the controls.
    void UstawKontrolki();
    bool KlawiszEnter();
    // The shown and enabled button of the block bar or the edit bar whose caption underlines
    // the letter `key` ("&Zakres", "&OK", "Zmień &wszędzie"), nullptr when none does.
    QAbstractButton* PrzyciskLitery(int key) const;
    bool KlawiszOkna(int key, TShiftState shift) const override;
    bool KlawiszEscape();
    void UpdateActiveLook() override;
    void GetHelpTopic(QWidget*, std::string& key) override { key = "Wydruki,EdycjaStrony"; }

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
    void BudujPasekProjektanta();
    void UlozPrzyciskiWstawiania(int zLista) { wstaw_.UlozPrzyciski(zLista); }
    int RodzajWcisniety() const { return wstaw_.RodzajWcisniety(); }
    TDaneStrony Dane() {
        return {fSzablon.get(), fBloki.get(), Szablony, ParamWydruku,   Nazwy,
                PoziomyCenT,    PoziomyCenI,  fWermat,  fMaskaPoziomow, fMaskaWartosci};
    }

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
    void WstawZKlawiatury() override { bloki_.WstawZKlawiatury(); }
    void OdswiezKontrolki() override { UstawKontrolki(); }

    // IOknoBlokow
    bool EdycjaBlokow() const override { return Edycja(); }
    bool WstawianieBlokow() const override { return Wstawianie(); }
    bool ProjektantBlokow() const override { return Projektant(); }
    QWidget* EdytorBlokow() const override;
    bool ListaCzcionekRozwinieta() const override;
    bool BelkaEdycji() override;
    void EdytujBlok() override { edytor_.Edytuj(); }
    void ZakresBloku() override { zakres_.Zakres(); }
    void ZmianaBlokow() override { Zmiana(); }
    void OdswiezKontrolkiBlokow() override { UstawKontrolki(); }
    int RodzajDoWstawienia() const override { return RodzajWcisniety(); }
    void ZwolnijRodzaj(int rodzaj) override;
    std::vector<int> PodpisyDoWstawienia() const override { return wstaw_.WariantyPodpisow(); }
    void WlaczWstawianie() override { wstaw_.WlaczPrzyciski(); }
    void ZamknijWstawianieBlokow() override { wstaw_.Zamknij(); }

    // IOknoEdytora
    TPanelEx* PanelBlokuEdytora(const recBlok& blok) const override { return bloki_.PanelBloku(blok); }
    void UsunBlokEdytora(recBlok& blok) override {
        bloki_.UsunBlokZeStrony(blok);
        bloki_.FokusNaStronie();
    }
    void UstawBelkeEdytora() override { bloki_.UstawBelke(); }
    bool EdycjaEdytora() const override { return Edycja(); }
    bool WstawianieEdytora() const override { return Wstawianie(); }
    void ZamknijWstawianieEdytora() override { wstaw_.Zamknij(); }
    void UkryjBelkeBlokow() override;
    void WlaczWstawianieEdytora() override { wstaw_.WlaczPrzyciski(); }
    void OdswiezKontrolkiEdytora() override { UstawKontrolki(); }
    void ZmianaEdytora() override { Zmiana(); }
    void WczytajRodzaj(int rodzaj) override;
    void ObrazekEdytora() override { teksty_.WybierzIWstawObrazek(); }
    void OkEdycji() override;
    void AnulujEdycji() override;

    // The working copies (read by the opener through Kopie()) and the template being edited.
    std::unique_ptr<TWermatSzablony> Szablony;
    std::unique_ptr<TParamWydruku> ParamWydruku;
    std::unique_ptr<TNazwyKoszt> Nazwy;
    std::unique_ptr<TPoziomyCen> PoziomyCenT;
    std::unique_ptr<TPoziomyCen> PoziomyCenI;
    std::unique_ptr<recSzablon> fSzablon;
    std::unique_ptr<TBlokiDanych> fBloki;
    TUchwytKosztorysu fWermat;
    std::uint16_t fMaskaPoziomow = 0;
    std::uint8_t fMaskaWartosci = 0;
    bool fZmieniony = false;
    bool fZamykanie = false;
    TNotifyEvent OnZapisz;
    TWyborZListy WybierzZListy;
    QObject* fFiltr = nullptr;

    // The parts, built after the data they are handed.
    TEdytorStronyProjekt projekt_{*this};
    TEdytorStronyWstaw wstaw_{*this};
    TEdytorStronyBloki bloki_{*this, Dane()};
    TEdytorStronyEdytor edytor_{*this, *this, Dane()};
    TEdytoryTekstow teksty_{*this, edytor_, Dane()};
    TEdytoryPoziomow poziomy_{edytor_, Dane()};
    TEdytorStronyZakres zakres_{*this, edytor_, bloki_, wstaw_, Dane()};
};

// Registers "TEdytorStrony" with the window factory.
void RejestrujOknaEdytoraStrony();

}  // namespace lurax
