// The ATH symbol mapping window ("Wykaz norm Athenasoft"): the table WYKATH in a grid under
// a header whose two spans choose the order (ATH symbol or own symbol), a row editor over the
// current row, the check for repeated symbols, new catalogues from the catalogue list, and a
// test panel that translates a symbol one second after the last key stroke. The user's rows
// are kept in the account's own table; the service's rows are read-only.
// Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

#include <memory>

class QLabel;
class QTimer;

namespace lurax {

class TGridHeader;
class TLurBtn;
class TLurDBGrid;
class TLurEdit;
class TLurGridEdit;
class TLurNorma;
class TZbWyk;
class TZbWykAth;

class TKnrWykAth : public TLurForm {
public:
    ~TKnrWykAth() override;

    TGridHeader* Header;
    TLurDBGrid* Grid;
    TLurGridEdit* Edytor;
    TLurBtn *btnDodNowe, *btnSprawdz, *btnTest, *btnPorz, *btnPopraw, *btnDodaj, *btnUsun;
    QWidget *pPrzyciski, *pTest;
    QLabel *lblSymA, *lblSymS;
    TLurEdit* edSymA;
    TLurNorma* edSymS;
    QTimer *TimerAth, *TimerLur;

    TZbWykAth& Zbior() const { return *zb_; }
    // The order shown: 0 by ATH symbol, 1 by own symbol.
    int Porzadek() const;
    void UstawPorzadek(int tryb);
    // Refreshes the buttons, the cancel caption and the hint for where the focus is.
    void OdswiezKontrolki();

    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;
    void GetHelpTopic(QWidget*, std::string& key) override { key = "Nor,WykazAth"; }

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormKeyDown(int& key, TShiftState shift) override;

private:
    void UtworzPrzyciski(QWidget* w);
    void UtworzTest(QWidget* w);
    void UtworzSiatke(QWidget* w);
    void Popraw();
    void Dodaj();
    void Akceptuj();
    void Anuluj();
    void Usun();
    void DodNowe();
    void Sprawdz();
    void PokazTest();
    void UkryjTest();
    void Tlumacz(bool zAth);
    void PolozEdytor();
    void StartEdytora();

    std::unique_ptr<TZbWykAth> zb_;
    QMetaObject::Connection fokus_;
};

// Registers "TKnrWykAth" with the window factory.
void RejestrujOknaWymiany();

}  // namespace lurax
