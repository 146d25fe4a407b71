// The block price levels window "Poziomy Blokowe": the block levels of the offer ("T") or the
// investor ("I") family, each with its works, labour-rate, materials, equipment and overhead
// levels, the labour rate of its rate group and the overhead percentages of its overhead
// group computed beside them, a details panel naming the levels, and the row editor whose
// level and group fields choose from the level lists (F4). The blocks are the user's own
// (made from the service's on the first change). Main (GUI) thread only.
#pragma once

#include "catalogs/zbCen.h"
#include "prices/CenCennikRob.h"
#include "prices/qt/uCenOknoEdycji.h"

#include <memory>
#include <string>

class QLabel;
class QPushButton;

namespace lurax {

class TGridHeader;
class TLurDBGrid;
class TLurGridEdit;
class TWybPozCen;

class TCenPozBlok : public TCenOknoEdycji {
public:
    enum : int {
        kPoz = 0,
        kNazwa = 1,
        kCR = 2,
        kCS = 3,
        kRO = 4,
        kRO2 = 5,
        kStawka = 6,
        kMA = 7,
        kSP = 8,
        kNA = 9,
        kNA2 = 10,
        kKz = 11,
        kKo = 12,
        kZ = 13
    };

    TCenPozBlok();
    ~TCenPozBlok() override;

    std::unique_ptr<TZbBlok> zPozBlok;
    std::unique_ptr<TZbCenRO> zbiorRO;
    std::unique_ptr<TZbCenNA> zbiorNA;
    TBufor Bufor;

    TGridHeader* gridhdr = nullptr;
    TLurDBGrid* grid = nullptr;
    TWybPozCen* wpc = nullptr;
    QPushButton* btnSzczegoly = nullptr;
    QLabel* pSzczegoly = nullptr;
    TLurBtn *bTrad = nullptr, *bInw = nullptr, *bNarzuty = nullptr, *bPopraw = nullptr, *bDodaj = nullptr,
            *bUsun = nullptr, *bKopiuj = nullptr;

    char Typ() const { return typ_; }
    void UstawTyp(char typ);
    std::string Klucz() const;
    std::string TekstKomorki(int kolumna) const;
    // The entry of the current record computed again.
    void LiczWpis();
    void LiczWszystkie();
    // The text of the details panel for the current block level.
    std::string Szczegoly() const;
    void PokazSzczegoly();
    void bUsunClick();
    void WybierzDoPola();

    void UpdateActiveLook() override;
    void GetHelpTopic(QWidget* control, std::string& key) override;

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormResize() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    TDataSet& ZbiorWierszy() const override { return *zPozBlok; }

private:
    void ZbudujSiatke();
    void ZbudujEdytor();
    void OtworzEdytor(bool nowy) override;
    void Zapisz();
    void PokazPrzyciski();
    void UlozPrzyciskSzczegolow();
    std::string Pole(const char* nazwa) const;
    void Przeczytaj(const std::string& poz);
    void UlozKolumny();

    QMetaObject::Connection focusConn_;
    char typ_ = 'T';
    std::string pozEdytowany_;
    bool wOtwarciu_ = true;
};

}  // namespace lurax
