// The sending window ("Wysyłka wydruków"): saves the current printout of the window that
// opened it (the estimate window's print view or the preview), or printout files saved
// earlier, into a chosen folder or hands them to the mail program, optionally wrapped with
// the printout viewer into one package. The action itself is `WykonajWysylke`
// (print/WydrukiWyslij.h); the window gathers its state. Main (GUI) thread only.
#pragma once

#include "print/WydrukiWyslij.h"
#include "ui/uLurForm.h"

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace lurax {

class TLurBtn;

class TWydrukiWyslij : public TLurForm {
public:
    QRadioButton *rbWyslij = nullptr, *rbZapisz = nullptr, *rbZapiszKat1 = nullptr, *rbZapiszKat2 = nullptr,
                 *rbZapiszKat3 = nullptr, *rbBiezacy = nullptr, *rbZapisane = nullptr;
    QWidget* pZapiszKat = nullptr;
    QLineEdit *edKat = nullptr, *edPlik = nullptr;
    QPushButton* btnKat = nullptr;
    QCheckBox* cbLurPokaz = nullptr;
    QLabel *lblLurPokaz = nullptr, *lblPlik = nullptr;
    QListWidget* lbLista = nullptr;
    QPushButton *btnListaDodaj = nullptr, *btnListaUsun = nullptr;

    // The current printout's name (cp1250) and how it is saved; set from the owner.
    std::string Nazwa;
    std::function<void(const std::string& file)> ZapiszBiezacy;
    std::string WczytanyZ;
    // The viewer program's file; empty when it is not installed.
    std::string Przegladarka;
    // The first mounted removable volume; empty when there is none.
    std::string Wymienny;

    // Choosers; tests replace them. False when cancelled.
    static std::function<bool(TLurForm*, std::string& katalog)> WybierzKatalog;
    static std::function<bool(TLurForm*, std::vector<std::string>& pliki)> WybierzPliki;

    // Takes the owner's printout; raises "Nieprawidłowe wywołanie TWydrukiWyslij" for an
    // owner that is neither the estimate window nor the preview.
    void Ustaw();
    TWysylkaWydrukow Stan() const;
    void DomyslnaNazwa();
    void Odswiez();
    void btnListaDodajClick();
    void btnListaUsunClick();

    void hbAccept(QObject* sender) override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void UpdateActiveLook() override;
    void GetHelpTopic(QWidget*, std::string& key) override { key = "Koszt,Wyslij"; }

protected:
    void FormCreate() override;
    void FormInit() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void UtworzCelWysylki(QWidget* w);
    void UtworzListeDoWysylki(QWidget* w);
    void PolaczWyborWysylki();
    void PolaczKatalogWysylki();
    bool zmianaNazwy_ = false;
};

}  // namespace lurax
