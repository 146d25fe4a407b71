// The start panel behind the child windows: a picture with the program's main actions as
// self-painted items (the new and open buttons, the six recent estimates, the columns of
// catalogue, price-list, settlement, investment and administration actions with their small
// submenus, help), the version, the login, a context text for the item under the mouse and,
// during the start, the progress bar. It scales with the window; clicks run the main menu's
// items, so an item is enabled exactly when its menu item is. Main (GUI) thread only.
#pragma once

#include "shell/uMainFormMenu_Model.h"
#include "shell/uMainInit.h"
#include "ui/vcl/VclTypes.h"

#include <QFont>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace lurax {

class TMainMenu;

class TMainFormMenu : public QWidget, public IPostepStartu {
public:
    explicit TMainFormMenu(QWidget* parent = nullptr);

    // What the panel calls; the wiring sets them (PodlaczPanelStartowy).
    std::function<void(const std::string& sciezka)> WykonajPozycje;  // a main-menu item
    std::function<bool(const std::string& sciezka)> PozycjaAktywna;  // its enabled state
    std::function<void(const std::string& symbol)> OtworzOstatni;
    std::function<void()> KomendaPodpowiedzi;
    std::function<std::vector<std::string>()> PobierzOstatnie;
    std::function<std::string()> Login;
    std::function<bool()> ObrazekWlaczony;
    std::function<void(bool)> UstawObrazek;
    std::function<bool()> Podpowiedzi, Animacje, MoznaPokazacStartowa;

    struct TElement {
        const TElementProjektu* Projekt;
        QRect Prostokat;
        std::string Napis, Podpowiedz;
        std::string Symbol;  // a recent button's estimate
        bool Widoczny = true, Aktywny = true, Zaznaczony = false;
        TColor KolorTekstu = clBlack;
    };
    TElement* Element(int kod);
    const TUkladPanelu& Uklad() const { return uklad_; }
    const TStanPanelu& Stan() const { return stan_; }
    int Goracy() const { return goracy_; }
    int Ulozen() const { return ulozen_; }  // how many layouts ran (tests)

    void Rozmiesc(bool wymus);
    void Wykonaj(int kod);
    void UstawDostepnosc(bool doPracy, bool katalogiUzyteczne);
    void OdswiezOstatnie();
    void OdswiezLogin();
    void OdswiezKontekst(int kod = 0);
    void StartPostepu(int razem);
    void TekstPostepu(const std::string& napis);
    void KrokPostepu();
    void KoniecPostepu();
    void UstawAnimacje(bool wlacz);
    void ZnacznikAktualizacji(bool wlacz);
    void PokazStartowa(bool odRazu);
    QRect ProstokatElementu(const std::string& nazwa) const;
    int PrzesuniecieOkien() const;
    void NaElement(int kod);  // the mouse entered an item (0: none)

    // ---- IPostepStartu
    void Dlugosc(int kroki) override { StartPostepu(kroki); }
    void Krok(const std::string& napis) override { TekstPostepu(napis); }
    void Postep(int kroki) override;
    void Koniec() override { KoniecPostepu(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    int ElementPod(QPoint p) const;
    void PokazPodmenu(int kod);
    void Widocznosc();
    void RysujTlo();
    void RysujElement(QPainter& p, const TElement& e) const;
    void RysujPostep(QPainter& p, const TElement& e) const;
    void Tik();

    std::vector<TElement> elementy_;
    TUkladPanelu uklad_;
    TStanPanelu stan_;
    std::array<QFont, 10> czcionki_;
    double skalaCzcionek_ = 0;
    QImage tlo_;
    int goracy_ = 0, podmenu_ = 0, ulozen_ = 0;
    int postepRazem_ = 1, postepZrobione_ = 0;
    int licznik_ = 0;
    bool animacjaZablokowana_ = false;
    QTimer rozmiar_, podpowiedz_, animacja_;
};

// Makes the panel, puts it behind the children and connects it with the menu and the start.
TMainFormMenu* PodlaczPanelStartowy(TMainForm& main, TMainMenu& menu, TStart& start);

}  // namespace lurax
