// The print dialog "Wybierz drukarkę i parametry drukowania": the printer (a system queue or
// a PDF file), the pages (all, the current one, a set or printout elements), the imposition
// (normal, reduced, booklet), duplex by hand, copies, colour, the test print and the bitmap
// fallback. It prints through TPetlaDruku (print/WydrukiDrukuj.h); the settings live in
// `UstawieniaDrukarki`. Other windows open it by class name "TWydrukiDrukuj" with a
// `TZadanieDruku` in `TZadanieOkna::Dane`.
//
// Main (GUI) thread only.
#pragma once

#include "print/WydrukiDrukuj.h"
#include "ui/uLurForm.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace lurax {

class TEmfViewer;
class TLurBtn;

// The entries of the printer list: "queue  [location]" for every queue, then the PDF file.
struct TPozycjaDrukarki {
    std::string Opis;     // cp1250, as listed and stored in "NazDr"
    std::string Kolejka;  // the queue's name; empty for the PDF file
};
std::vector<TPozycjaDrukarki> ListaDrukarek();
// "%s  [%s]" with the location (or description) when there is one.
std::string OpisDrukarki(const std::string& nazwa, const std::string& miejsce);

class TWydrukiDrukuj : public TLurForm {
public:
    ~TWydrukiDrukuj() override;

    std::string Tytul;
    void UstawStrony(const TEmfViewer& viewer);
    void UstawStrony(std::vector<std::shared_ptr<const TStronaWydruku>> strony, int pageNr,
                     const TMarginesyDruku& marginesy);
    void DodajElement(const std::string& nazwa, int iloscStron);
    // One run; false when it did not print (a question answered no, an error shown).
    bool Drukuj(bool interaktywny, const std::string& tytul, const std::string& zestaw);

    // Where a chosen entry prints; tests hand in a recording target. The default opens the
    // queue, or asks for the PDF file. Returns nullptr when the user gave up.
    std::function<std::unique_ptr<ICelDruku>(const TPozycjaDrukarki&)> Cel;
    // The test print's random point.
    std::function<int(int)> Losuj;
    // The printer list; the system's unless a test sets it before the window is shown.
    std::vector<TPozycjaDrukarki> Drukarki;

    QComboBox* cbDrukarki;
    QPushButton *btnWlasciwosci, *btnWyborElemWydr, *btnZaawansowane, *btnTest;
    QRadioButton *rbStrony1, *rbStrony2, *rbStrony3, *rbEmfMode, *rbBmpMode;
    QLineEdit* edStrony;
    TLurBtn *btnNormalne, *btnZmniejszone, *btnKsiazeczka;
    QCheckBox *cbOdwrotnie, *cbDwustronnie, *cbOdwrotnie2, *cbKolorowy, *cbNoAbortProc;
    QSpinBox* edKopie;
    QLabel* lblDwustronnie;
    QFrame *pZaawansowane, *pElementy;
    std::vector<QCheckBox*> cbElementy;

    int Tryb() const { return fTryb; }
    void UstawTryb(int tryb);
    void Odswiez();
    void WydrukProbny();
    void PokazElementy();

    void hbAccept(QObject* sender) override;
    void GetHelpTopic(QWidget*, std::string& key) override { key = "Wydruki,Drukuj"; }

protected:
    void FormCreate() override;
    void FormInit() override;
    bool FormCloseQuery() override;
    void FormKeyDown(int& key, TShiftState shift) override;

private:
    // The form's groups in their order of creation (the Tab order), then the events.
    void UtworzDrukarkeIStrony(QWidget* w);
    void UtworzTryby(QWidget* w);
    void UtworzOpcje(QWidget* w);
    void UtworzZaawansowane(QWidget* w);
    void Polacz();
    void Otworz();
    void Rozmiar(bool zaawansowane);
    void Zapamietaj();
    TPetlaDruku Petla(ICelDruku& cel, std::vector<std::shared_ptr<const TStronaWydruku>> strony) const;
    std::unique_ptr<ICelDruku> CelDomyslny(const TPozycjaDrukarki& p);
    void Wlasciwosci();
    void WybranoDrukarke();
    void ElementyZmienione();
    template <class F>
    bool Uruchom(F&& praca);
    void PowiedzGdzieZapisano(ICelDruku* cel);

    std::vector<std::shared_ptr<const TStronaWydruku>> fStrony;
    bool fJestLista = false;
    int fPageNr = 0;
    TMarginesyDruku fMarginesy;
    std::vector<TRecElemWydr> fElementy;
    int fTryb = kTrybNormalny;
    bool fWymuszonyDuplex = false;
    bool fOtwarty = false;
    int fWybrana = -1;
    bool fDrukuje = false, fStop = false;
    std::unique_ptr<ICelDruku> fKolejka;  // the chosen queue, with the properties set on it
    QMetaObject::Connection fFokus;
};

// Registers "TWydrukiDrukuj" with the window factory.
void RejestrujOknaDruku();

}  // namespace lurax
