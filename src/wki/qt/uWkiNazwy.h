// The two small dialogs of the investment cost table windows: the title data of a table
// (name, two location lines, CPV code and name), which also finishes the creation of a new
// table, and the list of a table's columns with their visibility. Both are owned by the
// table window. Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

#include <functional>

class QLabel;
class QListWidget;

namespace lurax {

class TLurBtn;
class TLurEdit;
class TPanelEx;
class TWkiKolumny;
class TWkiTabela;

class TWkiNazwy : public TLurForm {
public:
    TPanelEx* pNazwy = nullptr;
    TLurEdit *edCPVsymbol = nullptr, *edCPVnazwa = nullptr, *edNazwa = nullptr;
    TLurEdit *edLokaliz1 = nullptr, *edLokaliz2 = nullptr;
    TLurBtn* btnWyborCPV = nullptr;
    TWkiTabela* Tabela = nullptr;
    std::function<void()> PoAkceptacji, PoAnulowaniu;

    ~TWkiNazwy() override;
    bool Zaakceptowany() const { return zaakceptowany_; }
    void WyborCPV();

protected:
    void FormCreate() override;
    TLurEdit* PoleNazw(int x, int y, int w);
    void KlawiszeCpv();
    void FormInit() override;
    void UpdateActiveLook() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;
    void GetHelpTopic(QWidget*, std::string& key) override { key = "Wki,Nazwy"; }

private:
    void Wejscie(TLurEdit* e);
    bool zaakceptowany_ = false;
};

class TWkiEdKol : public TLurForm {
public:
    TPanelEx* pMain = nullptr;
    QListWidget* lista = nullptr;
    TLurBtn *btnPopraw = nullptr, *btnDodaj = nullptr, *btnUsun = nullptr;
    TWkiKolumny* Kolumny = nullptr;

protected:
    void FormCreate() override;
    void FormInit() override;
    void hbAccept(QObject*) override { close(); }
    void GetHelpTopic(QWidget*, std::string& key) override { key = "Wki,Kolumny"; }
};

}  // namespace lurax
