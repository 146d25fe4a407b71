// The estimate window's print view: the page viewer that receives the pages of a print run,
// one tab per printout element in print order, the page counter and zoom panels with their
// arrows, and the viewer's keys. The window forwards the estimate manager's print events
// here and acts on the keys the view hands back; the view reads the run's elements through
// `IZrodloWydrukow`, which the manager answers (tests answer with a fake).
//
// Main (GUI) thread only.
#pragma once

#include "print/PowtarzanieStrony.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QTabBar;
class QToolButton;

namespace lurax {

class TEmfViewer;
class TStronaWydruku;
class TWermatMgr;

// The elements of the last print run as the manager numbers them (0-based, in print order).
class IZrodloWydrukow {
public:
    virtual ~IZrodloWydrukow() = default;
    virtual int WydrukiIlosc() const = 0;
    virtual int WydrukiRodzaj(int i) const = 0;
    virtual int WydrukiStrona(int i) const = 0;  // the first page, -1 while it has none
    virtual std::string WydrukiOpis(int i) const = 0;
    virtual int WydrukNaStronie(int strona) const = 0;  // -1 when no element holds it
};

// The manager's answers.
class TZrodloMenedzera : public IZrodloWydrukow {
public:
    explicit TZrodloMenedzera(TWermatMgr& m) : m_(m) {}
    int WydrukiIlosc() const override;
    int WydrukiRodzaj(int i) const override;
    int WydrukiStrona(int i) const override;
    std::string WydrukiOpis(int i) const override;
    int WydrukNaStronie(int strona) const override;

private:
    TWermatMgr& m_;
};

// The zoom names of levels 0 to 6.
std::string NazwaZoomu(int poziom);

class TWidokWydrukow : public QWidget {
public:
    explicit TWidokWydrukow(QWidget* parent);
    ~TWidokWydrukow() override;

    void UstawZrodlo(std::unique_ptr<IZrodloWydrukow> zrodlo) {
        zrodloWlasne_ = std::move(zrodlo);
        zrodlo_ = zrodloWlasne_.get();
    }
    // Fills the top panel's page and zoom panels with their labels and arrows and keeps them
    // at the right end of their panel. `lewe` are the controls that stand in that panel from
    // its left, in order (the key buttons, then the print-kind list): in a narrow panel the
    // buttons wrap to a further row (the panel grows) and the list hides when it has no room.
    void ZbudujPanele(QWidget* pWydStrona, QWidget* pWydZoom, std::vector<QWidget*> lewe = {});

    TEmfViewer* wydPodglad = nullptr;
    QTabBar* wydZakladki = nullptr;
    QLabel* pWydrukiInfo = nullptr;
    QLabel *lblWydStrona = nullptr, *lblWydZoom = nullptr;
    QToolButton *bWydStronaUp = nullptr, *bWydStronaDn = nullptr, *bWydZoomUp = nullptr, *bWydZoomDn = nullptr;

    // ---- The print run.
    void Start();
    // Without a page the element starts (its tab "..." is appended).
    void NowaStrona(int element, const std::shared_ptr<const TStronaWydruku>& strona);
    void Stop();
    void PokazInfo(const std::string& tekst);

    // ---- Viewer and tabs.
    void wydPodgladChange();
    void wydPodgladMove();
    void wydPodgladZoom();
    // The tab set's change: false refuses it (the element has no page yet).
    bool wydZakladkiChange(int nowa);
    int Zakladka() const { return wybrana_; }  // -1: none selected
    void WybierzZakladke(int n);
    // The element kind on the selected tab and of the page shown; 0 for none.
    int ElementZakladki() const;
    int ElementStrony() const;
    // The estimate closed: no pages, no remembered place, the whole page height.
    void Zamknij();

    // Without tabs (the preview) the keys are the window's and Ctrl keys reach the viewer.
    bool Zakladki = true;
    // Enter, Esc, F3, F4, F6, F7, F9 and F11 pressed on the viewer without shift keys.
    std::function<void(int key)> OnKlawisz;
    // Keys on the viewer; true when consumed.
    bool KlawiszPodgladu(int key, Qt::KeyboardModifiers mods);

    TPowtarzanieStrony& Powtarzanie() { return powtarzanie_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ZaznaczBezZmiany(int n);
    void UlozPanele();
    void KrokStrony(int kierunek);

    std::unique_ptr<IZrodloWydrukow> zrodloWlasne_;
    IZrodloWydrukow* zrodlo_ = nullptr;
    QPointer<QWidget> pStrona_, pZoom_;  // the top panel may go first
    std::vector<QPointer<QWidget>> lewe_;
    bool stronaMiesci_ = true;  // the page panel has room beside the controls on the left
    int wybrana_ = -1;
    TPowtarzanieStrony powtarzanie_;
};

}  // namespace lurax
