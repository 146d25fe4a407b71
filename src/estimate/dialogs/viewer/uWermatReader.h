// The estimate structure viewer ("WermatReader"): a diagnostic window for the maker's support
// that shows an estimate, an estimate window's working copy or an estimate file as the tree of
// its objects and fields the engine describes (`TDrzewoWermata`), with a second tree beside
// the first, level-wise expand and collapse, and the tree saved as indented text.
// Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QSplitter;
class QToolButton;
class QTreeView;

namespace lurax {

class TDrzewoWermata;
class TModelWermata;
class TWermatMgr;
class TWermatObj;
class TPanelEx;

class TWermatReader : public TLurForm {
public:
    // ---- Components (none exists before FormCreate).
    TPanelEx* pTop = nullptr;
    QSplitter* Splitter1 = nullptr;
    QTreeView* tree = nullptr;
    QTreeView* tree2 = nullptr;
    QToolButton* btnRozwin = nullptr;
    QToolButton* btnDrugie = nullptr;
    QPushButton* btnZapisz = nullptr;
    QLabel* lblBledy = nullptr;

    // ---- State: the description errors of the last display.
    int LiczbaBledow() const { return bledy_; }
    TModelWermata* Model() const { return model_; }
    TModelWermata* Model2() const { return model2_; }

    // Shows the estimate object's description; a read or description failure is reported
    // and the tree shows what could be described.
    void Pokaz(TWermatObj& kosztorys, const std::string& tytul);
    // Reads the (UTF-8 named) file whole and calculates it, each step guarded, and shows it.
    void PokazPlik(const std::string& plik);

    void btnRozwinClick();
    void btnDrugieClick();
    void btnZapiszClick();

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QTreeView* NowyTree();
    void Wyswietl(std::shared_ptr<TDrzewoWermata> drzewo);

    TModelWermata* model_ = nullptr;
    TModelWermata* model2_ = nullptr;
    int bledy_ = 0;
};

// What the viewer asks of the estimate windows: the manager of the estimate an estimate
// window holds (none for another window or one without an estimate). The shell installs it
// with the estimate window; without it the viewer opens files only.
struct TUslugiWermatReader {
    std::function<TWermatMgr*(TLurForm* okno)> Menedzer;
};
TUslugiWermatReader& UslugiWermatReader();

// Registers "TWermatReader" with the window factory. A request with a source window shows
// that window's working copy (" (WermatTemp)") or its estimate (" (Wermat)") and answers none
// when the window holds no estimate; a request with a file shows the file.
void RejestrujOknaPodgladuKosztorysu();

}  // namespace lurax
