// "Parametry ekonomiczno-techniczne": the reference units of an open estimate (a main unit
// and any number of additional ones, each with a quantity), edited in place in a small grid.
// Every change goes straight into the estimate inside one update bracket held from the first
// show to the end of the window, with one undo step that is dropped when nothing changed.
// The opener must free the window before the estimate manager it was given.
// Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

#include <functional>
#include <memory>
#include <string>

namespace lurax {

class TGridHeader;
class TJednOdnies;
class TLurBtn;
class TLurGrid;
class TLurGridEdit;
class TLurListBox;
class TWermatMgr;

class TKosztJednOdn : public TLurForm {
public:
    TKosztJednOdn();
    ~TKosztJednOdn() override;

    // Set by the caller before the window is shown.
    TWermatMgr* WermatMgr = nullptr;
    // Runs whenever the window ends (the row editor refreshes its field).
    std::function<void()> OnZamkniecie;

    TGridHeader* hdr = nullptr;
    TLurGrid* grid = nullptr;
    TLurGridEdit* editor = nullptr;
    TLurListBox* lbJM = nullptr;
    TLurBtn *bPopraw = nullptr, *bDodaj = nullptr, *bUsun = nullptr, *bPrzerzut = nullptr, *bWybor = nullptr;

    // The bracket is open (between the first show and the end).
    bool WAktualizacji() const { return nawias_ != nullptr; }
    void WypelnijSiatke();
    void Popraw();
    void Dodaj();
    void Usun();
    void Przerzut();
    void Wybor();

protected:
    void FormCreate() override;
    void FormInit() override;
    void UpdateActiveLook() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbCancel(QObject* sender) override;

private:
    class TNawias;
    TJednOdnies& Jednostki() const;
    void UtworzPrzyciski(QWidget* panel);
    void UtworzSiatke(QWidget* panel);
    void UtworzEdytor(QWidget* panel);
    void UtworzListeJednostek(QWidget* panel);
    void OdswiezPrzyciski();
    void Edytuj(int wiersz, bool nowy);
    bool SprawdzKod();
    void AkceptujEdytor();
    void AnulujEdytor();

    std::unique_ptr<TNawias> nawias_;
    QMetaObject::Connection fokus_;
    int wierszEdycji_ = 0;  // the grid row the editor was opened on
};

}  // namespace lurax
