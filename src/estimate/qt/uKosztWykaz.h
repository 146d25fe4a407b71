// The estimate list window (`TKosztWykaz`): a tree of estimates for one of five tasks chosen
// before the window is shown: keeping the names of buildings and objects (1), choosing one
// estimate for another window (2), converting estimates of the DOS version (3, not available
// here) or of the older generation's tables (4), and copying estimates in from a folder or
// from the online account (5). In modes 3 to 5 the marked estimates are confirmed in a grid
// where each gets its target symbol; the runs themselves are in KosztWykaz.h.
// Main (GUI) thread only.
#pragma once

#include "estimate/KosztWykaz.h"
#include "ui/dialogs/explorator.h"
#include "ui/uLurForm.h"

#include <QMetaObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QRadioButton;

namespace lurax {

class TGridHeader;
class TKosTree;
class TLurBtn;
class TLurEdit;
class TLurGrid;
class TLurGridEdit;
class TLurTekst;
class TPanelEx;
class TWorkingDlg;
class TZbSlownik;
struct TKTElement;

class TKosztWykaz : public TLurForm {
public:
    enum : int { kZrodlo = 0, kCel = 1, kNazwa = 2, kIstnieje = 3 };
    TKosztWykaz();
    ~TKosztWykaz() override;

    // ---- the modes (call one before the window is shown)
    void TrybNazwy();
    void TrybWybor();
    void TrybKonwersjaDOS();
    void TrybKonwersja2000();
    void TrybDokopiowanie();
    int Tryb() const { return tryb_; }
    bool Potwierdzenie() const { return potwierdzenie_; }

    // ---- controls
    TKosTree* tree = nullptr;
    TPanelEx *pGora = nullptr, *pGoraNazwy = nullptr, *pGoraKat = nullptr, *pGoraDokop = nullptr;
    TPanelEx *pPasek = nullptr, *pInfo = nullptr, *pZazn = nullptr, *pRozwin = nullptr;
    TPanelEx *pGrid = nullptr, *pGoraGrid = nullptr, *pGridInfo = nullptr;
    TLurBtn *bNazwyPopraw = nullptr, *bNazwyUsuw = nullptr, *bNazwyWydruk = nullptr;
    TLurBtn *bZaznacz = nullptr, *bOdznacz = nullptr, *bRozwin = nullptr, *bGridPopraw = nullptr;
    TLurTekst* edit = nullptr;
    TLurEdit *edKatalog = nullptr, *edKatDokop = nullptr;
    QLabel *lblKatalog = nullptr, *lblKatDokop = nullptr, *lblNetUser = nullptr;
    QRadioButton *rbDokopPlik = nullptr, *rbDokopNET = nullptr;
    TGridHeader* gridhdr = nullptr;
    TLurGrid* grid = nullptr;
    TLurGridEdit* gridedit = nullptr;
    std::unique_ptr<TWorkingDlg> WorkingDlg;
    std::unique_ptr<TZbSlownik> slownik;
    TExplorer Explorer;
    // Runs the folder chooser; tests answer it without the dialog.
    std::function<bool(TExplorer&)> WykonajWybor = [](TExplorer& e) { return e.Execute(); };

    // Mode 2: called with the window when an estimate is chosen (the tree's selected symbol).
    std::function<void(TKosztWykaz*)> OnWybrano;
    // The dictionary's operations; default the window's `slownik`. Tests replace them.
    std::function<void()> OtworzSlownik;
    std::function<void(const std::string& symbol, int rodzaj, const std::string& nazwa)> ZapiszNazwe;
    std::function<void(int rodzaj, const std::string& symbol)> UsunNazwe;

    std::vector<TWierszWykazu> Wiersze;  // the confirmation grid's rows

    // ---- operations
    void Wczytaj();
    void Aktualizuj();
    void UtworzListe();
    void ZamknijListe();
    void Dokopiuj();
    void Konwertuj();
    void Zakoncz();
    void bNazwyPoprawClick();
    void bNazwyUsuwClick();
    void bNazwyWydrukClick();
    void bRozwinClick();
    void bGridPoprawClick();
    void edKatalogButtonClick(TLurEdit* ed);
    void ZapiszEdycje();
    void UkryjEdycje();
    // Alt+K and Alt+I of the folder panels: the folder edit or the source choice.
    void KlawiszFolderu(bool katalog);
    bool EdycjaNazwy() const;
    bool EdytorSiatki() const;
    TLurEdit* EdycjaKatalogu() const { return tryb_ == kWykazDokopiowanie ? edKatDokop : edKatalog; }

    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;
    void GetHelpTopic(QWidget* control, std::string& key) override;
    void UpdateActiveLook() override;

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    bool KlawiszOkna(int key, TShiftState shift) const override;
    bool FormCloseQuery() override;
    void FormResize() override;

private:
    void UtworzGore();
    void UtworzPasek();
    void UtworzSiatke();
    void UtworzGoreSiatki();
    void UtworzEdytorSiatki();
    void PodlaczZdarzenia();
    void UstawTryb(int tryb, bool zaznaczanie);
    TStanWykazu Stan() const;
    void PokazWyglad(const TWygladWykazu& w);
    void Akceptuj();
    void Anuluj();
    bool KlawiszDrzewa(int key);
    void AkceptujKatalog();
    void RbDokopClick(bool plik);
    void WierszSiatki(int r);
    void RysujKomorke(QPainter& p, int col, int row, QRect r, bool wybrana);
    void PolozEdycje();
    void UstawKolumny();
    bool CzyIstnieje(const std::string& symbol) const;

    int tryb_ = kWykazWybor;
    bool potwierdzenie_ = false;
    TKTElement* edytowany_ = nullptr;
    QMetaObject::Connection fokus_;
};

// Registers "TKosztWykaz" with the window factory: requests "Dokopiowanie" (the estimate
// window's F7), "Wybor" (callers that choose an estimate), "Nazwy", "Konwersja2000" and
// "KonwersjaDOS" (refused: the DOS converter does not exist here).
void RejestrujOknoWykazu();

}  // namespace lurax
