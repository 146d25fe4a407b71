// The estimate information window: the change history of an estimate (who worked on it,
// when and for how long) and its formatted comment, printed at the end of the title page.
// Opened from the tree of estimates for an estimate that is not open, it reads the
// estimate itself and saves the comment back under the store's lock; opened from the names
// editor, it writes the comment into the estimate its manager holds at the accept.
// Main (GUI) thread only.
#pragma once

#include "engine/UchwytKosztorysu.h"
#include "ui/uLurForm.h"
#include "ui/vcl/VclTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QSplitter;

namespace lurax {

class THistZmian;
class TLurBtn;
class TPanelEx;
class TRWRichEdit;
class TWermat2;
class TWermatMgr;

// The history as listed: one line per entry but the last (date and time, tab, user, tab,
// from the second entry on the seconds worked padded to 12), and the seconds of every entry
// from the second through the last.
struct THistoriaInfo {
    std::vector<std::string> Linie;
    long long Razem = 0;
};
THistoriaInfo LinieHistorii(const THistZmian& historia);

// The caption of a button painted in a colour: black on a light colour, white on a dark one.
TColor KolorNapisu(TColor tlo);

class TKosztInfo : public TLurForm {
public:
    TKosztInfo();
    ~TKosztInfo() override;

    TPanelEx *pHistoria = nullptr, *pKomentarz = nullptr;
    QSplitter* splitter = nullptr;
    QListWidget* lbHistoria = nullptr;
    QLabel* lblCzasPracy = nullptr;
    TRWRichEdit* edKomentarz = nullptr;
    TLurBtn *btnKolor = nullptr, *btnBold = nullptr, *btnItalic = nullptr, *btnUnderline = nullptr;
    QComboBox *cbFontNames = nullptr, *cbFontSize = nullptr;

    // The estimate of this symbol (8 characters) is read by the window and saved back.
    void UstawPlik(const std::string& symbol);
    // The window works on this estimate (not owned), one that no manager replaces.
    void UstawKosztorys(TWermat2* kosztorys);
    // The window works on the estimate this manager holds, whatever object it is at each
    // use: an undo in the meantime puts another estimate object in its place.
    void UstawMenedzer(TWermatMgr* menedzer);
    // The comment alone, in a smaller window.
    void TylkoKomentarz();

    TWermat2* Kosztorys() const { return kosztorys_.Wskaznik(); }
    bool Zmieniony() const;
    TColor KolorPrzycisku() const { return kolor_; }

    void hbAccept(QObject* sender) override;

    // Whether an estimate window of this program holds the estimate open (the one hook of
    // `KosztorysWOknie`); its answer refuses the save.
    static std::function<bool(const std::string& symbol)>& KosztorysOtwarty();
    // The colour dialog, replaced by tests; false when cancelled.
    std::function<bool(TColor& kolor)> WybierzKolor;

protected:
    void FormCreate() override;
    void FormInit() override;
    bool FormCloseQuery() override;
    void FormKeyDown(int& key, TShiftState shift) override;

private:
    void Zbuduj();
    void ZbudujHistorie();
    void ZbudujKomentarz();
    void ZbudujPasek(QWidget* p);
    void Wczytaj();
    void StanPaska();
    void Styl(TLurBtn* b, int styl);
    void btnKolorClick();
    void ZapiszWMagazynie();
    void PokazAkceptuj();
    std::string symbol_;
    TUchwytKosztorysu kosztorys_;
    std::unique_ptr<TWermat2> wlasny_;
    bool tylkoKomentarz_ = false;
    bool stan_ = false;
    TColor kolor_ = clBlack;
};

}  // namespace lurax
