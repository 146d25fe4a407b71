// The price levels window ("Poziomy Cen"): which price-level files feed an estimate's prices,
// its labour rate, coefficients, overheads with their bases, surcharge and VAT, on the offer
// or the investor side, or the bill-of-quantities page. With an estimate manager it edits
// the working copy and writes it back as one undo step; without one it edits the defaults
// of new estimates and stores them in the settings file. The logic is `TPoziomyEdycja`; the
// window fills its controls from it and forwards edits and keys.
//
// Implementation: uKosztPoziomy.cpp (controls, layout, filling), uKosztPoziomy_Akcje.cpp
// (edits, keys, sets, acceptance, closing), uKosztPoziomy_Katalog.cpp (the catalogue side).
// Main (GUI) thread only.
#pragma once

#include "estimate/dialogs/levels/PoziomyEdycja.h"
#include "ui/uLurForm.h"

#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QMenu;
class QLabel;
class QListWidget;
class QPushButton;

namespace lurax {

class TCustomLurEdit;
class TKosztDM;
class TLurEdit;
class TLurLiczba;
class TPanelEx;
class TWybPozCen;
class TZbBlok;
class TZbCenNA;
class TZbCenRO;
class TZbNazwyPC;
class TWermat2;
class TLurBtn;

// What the window needs from the program: the settings file the defaults are written to,
// and the resource prices window (null: acceptance goes on without it).
struct TUslugiPoziomow {
    std::function<TMyIniFile*()> Ustawienia;
    // Opens the resource prices window over the levels window; false when there is none.
    std::function<bool(TLurForm* okno, TWermatMgr& mgr, bool wszystkieCeny, bool zDrugiegoWariantu, bool poKonwersjiDOS,
                       std::function<void()> zatwierdz, std::function<void()> anuluj)>
        OtworzCeny;
    // The bill page's copy-out of the open estimate without prices (ATH: an ATH file, else
    // a zipped estimate); none: the copy-out button stays hidden.
    std::function<void(TLurForm* okno, TWermat2& kosztorys, bool ath)> WykopPrzedmiaru;
};
TUslugiPoziomow& UslugiPoziomow();

class TKosztPoziomy : public TLurForm {
public:
    TKosztPoziomy(TWermatMgr* mgr, TKosztDM* dm);
    ~TKosztPoziomy() override;

    // ---- Options and events of the opener.
    bool WprowadzaniePoziomow = false, OfertaPrzegladania = false, StronaKosztorysu = false;
    std::function<void(TKosztPoziomy*)> PoAkceptacji;
    std::function<void(TKosztPoziomy*, TCloseAction*)> PoAnulowaniu;

    TPoziomyEdycja& Edycja() { return *edycja_; }
    bool Zaakceptowane() const { return zaakceptowane_; }
    // The window has read its price files and takes keys and clicks as the user sees them.
    bool Gotowe() const { return gotowe_ && isVisible(); }

    // ---- Controls.
    QCheckBox *cbPrzedm = nullptr, *cbTrad = nullptr, *cbInw = nullptr;
    TPanelEx *pTryb = nullptr, *pPoziomy = nullptr, *pRamka = nullptr, *pRamka2 = nullptr, *pNarzuty = nullptr;
    TPanelEx *pNarzutyOd = nullptr, *PaKwota1 = nullptr, *PaKwota2 = nullptr, *gbWspRMS = nullptr;
    QLabel *lblPoziomy = nullptr, *lblPoziomyInfo2 = nullptr, *lblPoziomyGlyph = nullptr;
    QListWidget* lbPoziomy = nullptr;
    std::array<QLabel*, 8> lblSlot{};
    std::array<TLurEdit*, 8> sym{};  // symRO, symCR, symCS, symM1, symM2, symS1, symS2, symNA
    std::array<TLurEdit*, 8> naz{};
    TLurLiczba *edStawkaR = nullptr, *edWspR = nullptr, *edWspM = nullptr, *edWspS = nullptr;
    TLurLiczba *edStawkaKz = nullptr, *edStawkaKo = nullptr, *edStawkaZysk = nullptr, *edStawkaDopR = nullptr;
    TLurLiczba *edStawkaDopl = nullptr, *edStawkaVAT = nullptr, *EdKwota1 = nullptr, *EdKwota2 = nullptr;
    std::array<TLurLiczba*, 5> edOd{};
    std::array<QLabel*, 5> lblOd{};
    TLurEdit* edOpisDopl = nullptr;
    QLabel *lblKz = nullptr, *lblKo = nullptr, *lblZysk = nullptr, *lblDopR = nullptr, *lblDopl = nullptr,
           *lblVAT = nullptr;
    QLabel *lblNarzutyOdKo = nullptr, *lblNarzutyOdZysk = nullptr;
    std::array<QPushButton*, 4> ko{};    // R M T S
    std::array<QPushButton*, 5> zysk{};  // R M T S K
    std::array<QPushButton*, 6> dopl{};  // R M T S K Z
    QPushButton *btnKwotaKoszty = nullptr, *btnKwotaZysk = nullptr, *btnVATzw = nullptr, *btnOpisDoplReset = nullptr;
    QPushButton *btnRoznicKo = nullptr, *btnRoznicZy = nullptr, *btnRozwinKo = nullptr, *btnRozwinZysk = nullptr;
    QPushButton *btnOdAnuluj = nullptr, *btnM12 = nullptr, *btnS12 = nullptr;
    std::array<QPushButton*, 3> btnRozporz{};
    TLurBtn* btnPrzedmWykop = nullptr;
    QMenu* mPrzedmWykop = nullptr;
    QAction *mPrzedmWykopLur = nullptr, *mPrzedmWykopATH = nullptr;
    std::array<TWybPozCen*, 8> wpc{};
    TWybPozCen *wpcRO2 = nullptr, *wpcNA2 = nullptr, *wpcBlok = nullptr;

    // ---- Operations (also driven by tests).
    void UstawWidok(bool przedmiar, bool stronaT, bool sprawdz, bool przeladuj);
    void PokazDane(bool wyczysc = false);
    void cbTrybClick(QCheckBox* sender);
    void btnPoziomyClick(QObject* sender);
    void lbPoziomyAccept(int numer);
    void btnOdCzegoClick(QPushButton* sender);
    void btnRozwinNarzutyClick(bool zysk);
    void btnRoznicClick(bool zysk);
    void btnRozporzClick(int nr);
    void PoRoznicowaniu();

    void UpdateActiveLook() override;
    void GetHelpTopic(QWidget* control, std::string& key) override;
    void ShowFirstTip(bool immediate) override;

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    bool KlawiszOkna(int key, TShiftState shift) const override;
    void FormClose(TCloseAction& action) override;
    void hbAccept(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    class TKatalog;
    friend class TKatalog;

    void BudujTryb();
    void BudujPoziomy();
    void BudujListePoziomow();
    void BudujWierszePoziomow();
    void BudujStawki();
    void BudujNarzuty();
    void BudujOdCzego();
    void BudujOpisIKwoty();
    void BudujRoznicowanie();
    void BudujNarzutyOd();
    void BudujPrzedmiar();
    void BudujWykop();
    void UkladNarzutow();
    void PokazNarzuty();
    void PokolorujEdycje();
    void OtworzZbiory();
    void UtworzKatalog();
    void PodlaczEdycje(TCustomLurEdit* e, const std::string& podpowiedz);
    TLurLiczba* PoleLiczby(QWidget* p, int przed, int po, bool ujemne, const std::string& podpowiedz);
    void edEnter(TCustomLurEdit* e);
    void edChange(TCustomLurEdit* e);
    void edExit(TCustomLurEdit* e);
    // Takes the number still being typed in the focused edit, whose value counts only on leaving.
    TLurLiczba* PoleZKlawiatura() const;
    void PrzyjmijWpis();
    bool edKeyDown(TCustomLurEdit* e, int& key, TShiftState shift);
    void ZamknijNarzutyOd(bool dalej);
    void PrzelaczKwote(bool zysk);
    void Przegladanie();
    void Fokus(QWidget* w);
    std::string Podpowiedz(QWidget* w) const;
    void PrzyciskKlik(QPushButton* b);
    void lbPoziomyInfo2Hide();
    void SprawdzAth();

    TWermatMgr* mgr_;
    TKosztDM* dm_;
    std::unique_ptr<TKatalog> katalog_;
    std::unique_ptr<TPoziomyEdycja> edycja_;
    std::unique_ptr<TZbNazwyPC> nazwy_;
    std::unique_ptr<TZbBlok> blok_;
    std::unique_ptr<TZbCenRO> ro_;
    std::unique_ptr<TZbCenNA> na_;
    bool odswiezanie_ = false;
    bool gotowe_ = false;
    bool zaakceptowane_ = false;
    QPointer<TCustomLurEdit> ostatnia_;
    std::map<QWidget*, std::string> podpowiedzi_;
};

void RejestrujOknaPoziomow();

}  // namespace lurax
