// The print options window: which printout elements print and in which order, every option
// of each element, the general options, margins, lines per page and styles, and the way into
// the page editor and the attachment editor. Opened for an estimate (its manager in a
// `TZadanieOpcjiWydruku`) it edits copies of the estimate's print parameters, templates,
// title data and price levels and gives them back as one undo step; in the mode "Domyslne"
// it edits the program-wide defaults of new estimates over a sample estimate. Nothing
// reaches the estimate or the defaults before acceptance.
//
// Implementation: uWydrukiOpcje.cpp (building, showing and writing back the controls),
// uWydrukiOpcje_Akcje.cpp (buttons, acceptance, cancelling), uWydrukiOpcje_Lista.cpp (the
// owner-drawn element list). Main (GUI) thread only.
#pragma once

#include "print/OpcjeWydruku.h"
#include "ui/uLurForm.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace lurax {

class TLurBtn;
class TMyIniFile;
class TNazwyKoszt;
class TPanelEx;
class TParamWydruku;
class TPoziomyCen;
class TWermat2;
class TWermatMgr;
class TWermatSzablony;
class TWydrukiOpcje;

// The owner-drawn list of printout elements: rows 20 high, a check box at (3, top + 4), the
// name at x 20; Space or a press on the check box toggles, a press further right drags.
class TListaWydrukow : public QWidget {
public:
    static constexpr int kWiersz = 20;
    explicit TListaWydrukow(TWydrukiOpcje& okno, QWidget* parent);

    std::vector<TWierszElementu> Wiersze;
    int Wybrany = 0;
    int Gora = 0;  // rows scrolled away

    void Wybierz(int wiersz);
    int WierszPod(int y) const;
    int Widocznych() const;
    bool Przeciaganie() const { return fZ >= 0; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Przewin();

    TWydrukiOpcje& fOkno;
    int fZ = -1, fYStart = 0, fCel = -1, fY = 0;
    QTimer* fPrzewijanie;
};

class TWydrukiOpcje : public TLurForm {
public:
    enum TPanel : int {
        pnWszystkie = -1,
        pnLista = 0,
        pnOgolne,
        pnStrTyt,
        pnTabela,
        pnKalk,
        pnPrzed,
        pnLimit,
        pnMarginesy
    };

    TWydrukiOpcje();
    ~TWydrukiOpcje() override;

    // ---- Set by the opener before showing.
    TWermatMgr* Mgr = nullptr;
    int PierwszyElement = 1;
    std::function<void(QObject* okno)> PoAkceptacji;

    // ---- Services the program installs; tests replace them.
    // The settings object the defaults and `WydrukiBezEdycji` go to, saved after writing.
    static std::function<TMyIniFile*()> Ustawienia;
    static std::function<void()> ZapiszUstawienia;
    // Every open estimate window makes its printouts again.
    static std::function<void()> PrzebudujWydruki;
    // The folder of the default attachment texts.
    static std::function<std::string()> KatalogZalacznikow;
    // Edits an attachment's RTF text; false when the user gave up.
    static std::function<bool(QWidget* owner, std::string& rtf)> EdytujZalacznik;
    // Reads an estimate from the store and hands it to `uzyj` (it is freed after).
    static std::function<void(const std::string& symbol, const std::function<void(TWermat2&)>& uzyj)> CzytajKosztorys;

    // ---- The working copies.
    bool TrybDomyslny() const { return Mgr == nullptr; }
    TParamWydruku& Param() { return *fParam; }
    TWermatSzablony& Szablony() { return *fSzablony; }
    TWermat2& Kosztorys() const;  // the edited estimate, or the sample
    bool Przedmiar() const;
    bool Zmieniony() const { return fZmieniony; }
    bool Zaakceptowany() const { return fZaakceptowany; }

    void PokazListe(int element);
    void PokazOpcje(TPanel panel);
    void PobierzOpcje(TPanel panel);
    void ZmianaParametrow(TPanel panel);
    int WybranyElement() const;

    // ---- Actions (uWydrukiOpcje_Akcje.cpp).
    void PrzelaczElement(int wiersz);
    void PrzesunElement(int z, int na);
    void UstawTypKoszt(int typ);  // 0 offer, 2 investor, -1 bill of quantities
    void KolorujTypy();
    void btnWydEdytujClick();
    void btnWydUsunClick();
    void btnWydDomyslneClick();
    void btnWydZKosztClick();
    void WczytajZKosztorysu(const std::string& symbol);
    void btnStyleClick();
    void btnStyleDomyslneClick();
    void hbAccept(QObject* sender) override;
    bool FormCloseQuery() override;
    void GetHelpTopic(QWidget*, std::string& key) override;

    // ---- Controls.
    QTabWidget* pcStrony;
    QWidget *tabZakres, *tabMarginesy;
    TPanelEx* pTypKoszt;
    QRadioButton *rbTypT, *rbTypI, *rbTypP;
    TListaWydrukow* lbWydruki;
    QWidget* pWydruki;
    TLurBtn *btnWydEdytuj, *btnWydDomyslne, *btnWydZKoszt, *btnWydDodaj, *btnWydUsun;
    QCheckBox *cbSymbolKoszt, *cbData, *cbSlepy, *cbWylaczEdycje;
    QRadioButton *rbDataAkt, *rbDataInna;
    QDateEdit* edData;
    QWidget *pZakInne, *pZakStrTyt, *pZakTabela, *pZakKalk, *pZakPrzed, *pZakLimit, *pKalkScal;
    QLabel* lblZakInne;
    QLineEdit *edNagFirmy1, *edNagFirmy2, *edKosztorysant;
    QCheckBox *cbTabTylkoOgolem, *cbTabNazwyOsobno, *cbTabRozbicieCR, *cbTabRozbicieKonc, *cbTabWskazniki,
        *cbTabPodgrupy;
    QCheckBox *cbKalkSymbPoz, *cbKalkNumSpec, *cbKalkOpisyPoz, *cbKalkSklad, *cbKalkNagSklad, *cbKalkNagPoz,
        *cbKalkGrupyStr, *cbKalkPodGrStr, *cbKalkUprLinie;
    QRadioButton *rbKalkPelny, *rbKalkSkr, *rbKalkUpr, *rbKalkScal1, *rbKalkScal2, *rbKalkScal3;
    QLabel* lblKalkUprInfo;
    QCheckBox *cbPrzedSymbPoz, *cbPrzedNumSpec, *cbPrzedOpisyPoz, *cbPrzedSklad, *cbPrzedNagSklad, *cbPrzedWspRMS,
        *cbPrzedGrupyStr, *cbPrzedPodGrStr;
    QRadioButton *rbPrzedPelny, *rbPrzedProsty;
    QCheckBox *cbLimitR, *cbLimitM, *cbLimitS, *cbLimitCR, *cbLimitGrupy;
    QRadioButton *rbLimitRodzWart, *rbLimitRodzIlosc;
    QSpinBox* edLimitDokl;
    QSpinBox *edMargL, *edMargR, *edMargT, *edMargB, *edLiniiNaStr;
    QWidget* pbMarg;
    QLabel* lblStyleInfo;
    TLurBtn *btnStyle, *btnStyleDomyslne;

protected:
    void FormCreate() override;
    void FormShow() override;
    void UpdateActiveLook() override;

private:
    struct TPoleOpcji {
        int Opcja;
        QCheckBox* Pole;
        TPanel Panel;
    };
    void UtworzStrone1();
    void UtworzTypyKosztorysu();
    void UtworzListeWydrukow();
    void UtworzPolaOgolne();
    void UtworzPanele();
    QWidget* NowyPanelZakresu(const std::string& tytul);
    QCheckBox* PolePanelu(QWidget* p, TPanel pn, int opcja, const std::string& opis, QRect r);
    void UtworzPanelStronyTyt();
    void UtworzPanelTabeli();
    void UtworzPanelKalkulacji();
    void UtworzPanelPrzedmiaru();
    void UtworzPanelLimitu();
    void UtworzStrone2();
    void UtworzKopie();
    void UtworzPrzyklad();
    void PolaczZmiany();
    void PobierzListe();
    void PobierzKalk();
    void PokazWszystkiePanele();
    TPanel PanelKontrolki(QObject* kontrolka) const;

    std::vector<TPoleOpcji> fPola;
    std::unique_ptr<TWermat2> fPrzyklad;
    std::unique_ptr<TParamWydruku> fParam;
    std::unique_ptr<TWermatSzablony> fSzablony;
    std::unique_ptr<TNazwyKoszt> fNazwy;
    std::unique_ptr<TPoziomyCen> fPoziomyT, fPoziomyI;
    bool fZmieniony = false;
    bool fZaakceptowany = false;
    int fAktualizacja = 0;
    bool fPokazany = false;
};

// Registers "TWydrukiOpcje" and "TWydrukiStyle" with the window factory.
void RejestrujOknaOpcjiWydruku();

}  // namespace lurax
