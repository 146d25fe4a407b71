// "Wyliczanie czasu pracy rusztowania": the working time of a scaffolding item computed from
// the items it serves, one grid row per link (quantity, labour hours, crew composition, idle
// factor, working time), then the sum, the scaffolding size and the total (sum x size), which
// becomes the scaffolding item's quantity. The window works on the caller's list in place;
// the caller decides through the callbacks whether the changes count. Links without a crew
// composition or idle factor get the catalogue's defaults at the first show.
// Main (GUI) thread only.
#pragma once

#include "core/Types.h"
#include "ui/uLurForm.h"

#include <functional>
#include <string>

class QLabel;

namespace lurax {

class TGridHeader;
class TKosztDM;
class TLurBtn;
class TLurGrid;
class TLurGridEdit;
class TLurListBox;
class TRusztLista;
class TRusztPozycja;

class TKosztRusztowanie : public TLurForm {
public:
    ~TKosztRusztowanie() override;

    // Set by the caller before the window is shown.
    TRusztLista* Lista = nullptr;
    std::string Symbol, Nazwa;  // the name in the internal letter code, as the item keeps it
    TKosztDM* KosztDM = nullptr;
    std::function<void()> OnInit;
    // Runs on accept before the window closes; an exception refuses the accept.
    std::function<void()> OnAccept;
    std::function<void()> OnPoAkceptacji, OnPoAnulowaniu;
    // The crew composition for a served item's symbol and the idle factor for the
    // scaffolding's symbol, from the catalogue.
    int SkladZespolu(const std::string& symbolPozycji) const;
    Extended WspPrzestoju() const;

    TGridHeader* gridhdr = nullptr;
    TLurGrid* grid = nullptr;
    TLurGridEdit *edPoz = nullptr, *edWlk = nullptr;
    TLurListBox* lbJM = nullptr;
    TLurBtn *btnPopraw = nullptr, *btnTablice = nullptr, *btnWybor = nullptr, *btnPrzywroc = nullptr;
    QLabel* lblRuszt2 = nullptr;

    // Rows: 0..n-1 the links, n the sum, n+1 the size, n+2 the total. Texts in the internal
    // letter code (item and unit names keep their exponents).
    int LiczbaLinkow() const;
    std::string TekstKomorki(int kol, int wiersz) const;
    void Popraw();
    void Tablice();
    void Wybor();
    void Przywroc();
    bool Zaakceptowany() const { return zaakceptowany_; }

    // The labels of the size and total rows, kept in the internal letter code.
    static const std::string& EtykietaWielkosci();
    static const std::string& EtykietaCzasu();
    // The last column of a sum (0), size (1) or total (2) row that its label runs over.
    static int OstatniaKolumnaEtykiety(int rodzaj);

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormInit() override;
    void FormResize() override;
    void UpdateActiveLook() override;
    bool FormCloseQuery() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;

private:
    void UtworzPrzyciski(QWidget* panel);
    void UtworzSiatke(QWidget* panel);
    void UtworzEdytory(QWidget* panel);
    void PodlaczEdytory();
    void PodlaczRysowanieWielkosci();
    void UtworzListeJednostek(QWidget* panel);
    void RysujKomorke(QPainter& c, int kol, int wiersz, QRect r, bool wybrany);
    void PolozEdytor(TLurGridEdit* e);
    TRusztPozycja& Link(int wiersz) const;
    bool SprawdzPolePoz();
    bool SprawdzJednostke();
    void AkceptujPoz();
    void AkceptujWlk();
    void PrzejdzWiersz(TLurGridEdit* e, int klawisz);
    void Odswiez();
    void UlozTeraz();
    void UlozKolumny();
    TLurGridEdit* OtwartyEdytor() const;

    bool zaakceptowany_ = false;
    int ruch_ = 0;  // the arrow that takes the open row, 0 for Enter
    QMetaObject::Connection fokus_;
};

}  // namespace lurax
