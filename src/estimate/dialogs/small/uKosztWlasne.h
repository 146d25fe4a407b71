// "Aktualizacja cennika własnego": after the price of a material or equipment changed in an
// estimate, asks whether the new price also goes into the user's own price list. Saving own
// prices is off in this program, so the question is never on "ask" outside tests; the window
// is what `TKosztWlasne::Zapytaj` shows when it is. Not a child window: a modal box.
// Main (GUI) thread only.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPainter;
class QPushButton;

namespace lurax {

class TGridHeader;
class TKosztDM;
class TLurDBGrid;
class TSrCena;
class TZbCenMS;
class TZbKatalogCen;

class TKosztWlasneOkno : public QDialog {
public:
    TKosztWlasneOkno(QWidget* parent, TSrCena& wariant, TKosztDM& dm);
    ~TKosztWlasneOkno() override;

    TGridHeader* hdr = nullptr;
    TLurDBGrid* grid = nullptr;
    QLabel* lblPytanie = nullptr;
    QPushButton *btnTak = nullptr, *btnNie = nullptr, *btnNigdy = nullptr;

    const std::string& NowaCena() const { return nowaCena_; }
    // The highlighted button follows the shared ask-state (0 Tak, 1 Nie, 2 Nigdy).
    void Podswietl();
    void Przesun(int o);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void UstawDane();
    void RysujKomorke(QPainter& c, QRect r, int kol, std::string& tekst, bool& rysuj);
    void Tak();
    void Koniec(std::uint8_t stan, bool wynik);

    TSrCena& wariant_;
    TKosztDM& dm_;
    bool material_ = true;
    TZbKatalogCen* katalog_ = nullptr;
    TZbCenMS* cennik_ = nullptr;
    std::string symbol_;
    std::string nowaCena_;
};

// Shows the question modally: true for "T A K"; a box closed otherwise raises the silent abort.
bool PokazKosztWlasne(TSrCena& wariant, TKosztDM* dm);

}  // namespace lurax
