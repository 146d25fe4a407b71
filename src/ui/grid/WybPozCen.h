// The pick list of the price-list, catalogue and estimate windows: `TWybPozCen` fills its
// lines by kind (the program's price-level lists, block levels, labour and overhead rates, or
// the owner's own lines), opens a drop-down (`TPopupWindow`) with a title tab anchored at a
// point of a control, waits in a local event loop until the user picks or cancels, and reports
// the pick through `Wybrany` and `OnWybor`, which may refuse it and reopen the list. The line
// colours and the drop-down's geometry are plain functions (any thread); the rest is for the
// main (GUI) thread only.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QTimer;

namespace lurax {

class TZbior;

enum TTypWPC {
    wpcWlasny,
    wpcBlok,
    wpcBlokTrad,
    wpcBlokInw,
    wpcRoboc,
    wpcRoboc2,
    wpcNarzuty,
    wpcNarzuty2,
    wpcCenRob,
    wpcCenRobStd,
    wpcCenRobScal,
    wpcMater,
    wpcMaterTrad,
    wpcMaterInw,
    wpcSprzet,
    wpcSprzetTrad,
    wpcSprzetInw,
    wpcKJSprz
};
enum TLewoPrawo { wPrawo, wLewo };

// (Sender, wybrany, var akceptuj, var zamknij)
using TWPCWybEvent = std::function<void(QObject* Sender, const std::string& wybrany, bool& akceptuj, bool& zamknij)>;

// The colour number of a line (0 standard, 1..6 the colours below) and the colour of a number.
int KolorLiniiWPC(TTypWPC typ, const std::string& linia, bool dodatkowa);
TColor KolorWPC(int numer);
// Dated symbols of source "S" (other than works lists) and works lists of source "T" or "S".
bool CennikZrodlaS(const std::string& symbol);

// The drop-down's geometry: its width, height, visible lines and first visible line.
struct TUkladPopup {
    int Width = 0, Height = 0, Visible = 0, First = 0;
    bool Scroll = false;
};
TUkladPopup UkladPopup(int count, int widestLine, int szerokosc, int minSzer, int wysokosc, int lineHeight,
                       int screenHeight, int top, int preset);

class TPopupWindow;

class TWybPozCen : public QObject {
public:
    explicit TWybPozCen(QObject* owner = nullptr);
    ~TWybPozCen() override;

    TTypWPC Typ = wpcWlasny;
    std::string Tytul;
    std::string DodWybor;
    std::vector<std::string> Items;
    TZbior* Zbior = nullptr;
    TLewoPrawo Kierunek = wPrawo;
    QPointer<QWidget> PozWzgl;
    int PozycjaX = 0, PozycjaY = 0;
    int Szerokosc = 60, Wysokosc = 30, MinSzer = 0;
    TNotifyEvent OnBrakPoz;
    TWPCWybEvent OnWybor;
    std::string Wybrany;

    bool Running() const { return running_; }
    TPopupWindow* Popup() const { return popup_; }

    void WczytajPoziomy();
    // Runs the choice; the index of the picked line, -1 when nothing was picked.
    int Execute();

private:
    void DodajPoziomyListy(int rodzaj, int filtr);
    void DodajBloki(const char* typ);
    void DodajZbior(bool robocizna);

    bool running_ = false;
    TPopupWindow* popup_ = nullptr;
};

// The drop-down of `TWybPozCen`: a top-most pop-up with a slanted title tab over the anchor,
// the lines in a sunken frame, scroll arrows when they do not fit, and "Zamknij".
class TPopupWindow : public QWidget {
public:
    TPopupWindow(TWybPozCen& owner, int preset);

    int Result() const { return result_; }
    bool Closed() const { return closed_; }
    int Highlighted() const { return highlight_; }
    int FirstVisible() const { return uklad_.First; }
    const TUkladPopup& Uklad() const { return uklad_; }
    int LineHeight() const { return lineHeight_; }
    // Where the title is drawn on its tab, and whether all of it fits there.
    QString Tytul() const;
    QRect MiejsceTytulu() const;
    bool TytulCaly() const;
    std::function<void()> OnClosed;

    void Open();
    void CloseWith(int result);
    void Scroll(int lines);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    enum TCel { celNic, celLinia, celGora, celDol, celZamknij };
    TCel CelPod(QPoint p, int& linia) const;
    void MoveHighlight(int to);

    TWybPozCen& owner_;
    TUkladPopup uklad_;
    int zakladka_ = 0;  // the title tab's width: the anchor's, or the title's when that is wider
    int lineHeight_ = 16;
    int highlight_ = -1;
    int result_ = -1;
    bool closed_ = false;
    bool firstMove_ = true;
    TCel hover_ = celNic;
    bool pressedZamknij_ = false;
    int wheelRest_ = 0;
    QTimer* repeat_;
};

}  // namespace lurax
