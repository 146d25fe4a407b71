// The row editor's controls in the estimate window: the four edit controls laid over the
// edited field's cell in the grid, the green note panel under them, the prompts in the hint
// bar, posted keys, and the painting of the edited row. The logic is `TKosztEdytor`
// (estimate/KosztEdytor.h); this class is its `IWidokEdytora` and the window's editor. The
// window owns one and hands it the grid; what it asks of the window goes through the form and
// `IOknoEdytoraWierszy`. Main (GUI) thread only.
#pragma once

#include "estimate/KolumnyCen.h"
#include "estimate/KosztEdytor.h"
#include "estimate/KosztEdytorKatalog.h"
#include "estimate/qt/uKosztEdytor_Okno.h"
#include "ui/vcl/VclTypes.h"

#include <QPointer>
#include <QRect>

#include <memory>

class QLabel;
class QWidget;

namespace lurax {

class IKanwaWiersza;
class TCustomLurEdit;
class TLurEdit;
class TLurForm;
class TLurGrid;
class TLurLiczba;
class TLurNorma;
class TLurTekst;
class TLurListBox;
class TOknoKatalogu;

class TKosztEdytorOkno : public IWidokEdytora {
public:
    // Builds the controls on the grid's rows; the window's data module must exist.
    TKosztEdytorOkno(TLurForm& forma, IOknoEdytoraWierszy& okno, TLurGrid& grid);
    ~TKosztEdytorOkno() override;

    TKosztEdytor& Edytor() { return *fEdytor; }
    // Starts an edit on a grid row (the window inserts the temporary row of an add first).
    void Rozpocznij(TRodzajWiersza rodzaj, TWermatObj* obiekt, int pole, int tryb);
    // Paints the edited row into a row rectangle; false for a row kind without fields.
    bool RysujWiersz(IKanwaWiersza& kanwa, int szerokosc, int wysokosc);
    // Re-places the current control (after scrolling or resizing).
    void Przesun();
    // Puts the focus back into the current control.
    void UstawFokus();
    // Esc reached through the window: the control's value restored, then back to the first
    // field of an add or the edit cancelled.
    void Esc();
    TCustomLurEdit* Kontrolka() const { return fBiezaca; }
    QLabel* PanelNotatki() const { return fNotatka; }
    // The window's active and blocked state as tests set it offscreen.
    bool WymusAktywne = false;

    // ---- IWidokEdytora
    void PokazKontrolke(int pole, const TKontrolkaPola& k, const std::string& wartosc, bool zachowaj) override;
    void UkryjKontrolke() override;
    std::string TekstKontrolki() override;
    void UstawTekstKontrolki(const std::string& tekst) override;
    bool KontrolkaMaFokus() override;
    void Odrzuc(const std::string& komunikat) override;
    void Notatka(const std::string& tekst) override;
    void Podpowiedz(const std::string& tekst) override;
    void WyslijKlawisz(int klawisz) override;
    void Odswiez() override;
    bool Aktywne() const override;
    bool Rozliczanie() const override;
    bool OknoSamouczka() const override;
    int Wariant() const override;
    bool KolumnaNumeruSST() const override;
    int BiezacyWiersz() override;
    void UsunWierszTymczasowy() override;
    void WstawWierszTymczasowy(int wiersz, TRodzajWiersza rodzaj) override;
    void PokazObiekt(TWermatObj* obiekt) override;
    void OdswiezStan() override;
    bool PoZatwierdzeniu(int tryb, TWermatObj* obiekt, bool otworzSkladniki) override;
    void PoCofnieciuLinii(TWermatObj* obiekt, int kontynuacja) override;
    bool Wykop(const std::string& symbol, bool zmieniony) override;
    bool Shift() const override;
    void PokazBlad(const std::exception& e) override;
    void PokazListe(const TListaWyboru& lista, const std::string& tekst) override;
    bool ProcentOkresu(const std::string& tytul, Extended& procent) override;
    bool JednostkiOdniesienia() override;
    // uKosztEdytor_Wybor.cpp: the catalogue pickers and the CPV dictionary through the
    // window factory, offered only while their classes are registered.
    bool JestWybierak(char litera, bool shift) const override;
    bool OtworzWybierak(char litera, const std::string& tekst, bool shift) override;
    bool JestSlownikCPV() const override;
    bool SlownikCPV(const std::string& kod) override;
    bool JestOknoJednostek() const override;
    bool Wspolczynniki(const TWspRMS& wsp) override;
    // uKosztEdytor_Ruszt.cpp: the scaffolding calculation's choice and time dialog.
    void WyborRusztowania(int parametr, TRusztLista* lista) override;
    bool OknoRusztowania(TRusztLista& lista, const std::string& symbol, const std::string& nazwa) override;
    TLurListBox* Lista() const { return fLista; }
    // The price columns the estimate window's pickers open with, remembered across them.
    TKolumnyCen& KolumnyCen() { return fKolumnyCen; }

private:
    void Podlacz(TCustomLurEdit* e);
    void KeyDown(int& key, TShiftState shift);
    QRect MiejscePola(int pole) const;
    int Poziom() const;
    template <class F>
    void Bezpiecznie(F&& f);
    // A picker's price columns from the remembered ones and the estimate's levels, and its
    // closing that remembers what the user chose there.
    void KolumnyWybieraka(TOknoKatalogu& okno, const std::string& klasa);
    void ZapamietajKolumnyCen(TKolumnyCen::TRodzaj rodzaj, const std::vector<std::string>& kolumny);

    TLurForm& fForma;
    IOknoEdytoraWierszy& fOkno;
    TLurGrid& fGrid;
    // Pickers answer after this object may be gone: they hold a weak reference to it.
    std::shared_ptr<int> fZycie = std::make_shared<int>(0);
    TKatalogEdytoraDM fKatalog;
    std::unique_ptr<TKosztEdytor> fEdytor;
    TLurEdit* fEdit = nullptr;
    TLurTekst* fTekst = nullptr;
    TLurLiczba* fLiczba = nullptr;
    TLurNorma* fNorma = nullptr;
    TCustomLurEdit* fBiezaca = nullptr;
    int fPole = 0;
    QLabel* fNotatka = nullptr;
    TLurListBox* fLista = nullptr;
    TKolumnyCen fKolumnyCen;
    // An arrow of the one-field modes commits: the window's own move to the next row waits.
    bool bezDalszych_ = false;
};

}  // namespace lurax
