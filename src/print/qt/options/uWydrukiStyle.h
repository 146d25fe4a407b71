// The style editor "Edycja Stylu Wydruku": the first page of sample estimate printouts, where
// the user points at a text to see its style and clicks to change its face, colour and
// attributes; one face for all tables; style sheets saved to and loaded from ".sty" files.
// It edits the style list of the print parameters it is given, and only on acceptance.
// Main (GUI) thread only.
#pragma once

#include "engine/UchwytKosztorysu.h"
#include "ui/uLurForm.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QScrollArea;
class QTabBar;

namespace lurax {

class TLurBtn;
class TParamWydruku;
class TStyl;
class TWermat2;
class TWydruk;
class TWydrukiStyle;
struct TCzcionka;

// The white page panel of the editor.
class TStronaStylu : public QWidget {
public:
    explicit TStronaStylu(TWydrukiStyle& okno, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    TWydrukiStyle& fOkno;
};

class TWydrukiStyle : public TLurForm {
public:
    TWydrukiStyle();
    ~TWydrukiStyle() override;

    // The parameters to edit and, for an estimate's options, that estimate.
    void UstawDane(TParamWydruku& param, TUchwytKosztorysu kosztorys);

    // ---- Services; tests replace them.
    // The font dialog over the font; false when cancelled.
    static std::function<bool(QWidget* owner, TCzcionka& czcionka)> WybierzCzcionke;
    // A ".sty" file to write (`zapis`) or read in the folder; empty when cancelled.
    static std::function<std::string(QWidget* owner, bool zapis, const std::string& katalog)> WybierzPlik;
    // Where the choosers of style sheets open: the folder last used for them, else the
    // user's documents folder.
    static std::string KatalogArkuszy();

    // ---- State.
    TWermat2& Przyklad() { return *fPrzyklad; }
    TParamWydruku& ParamPrzykladu();
    TWydruk& Wydruk(int i) { return *fWydruki[static_cast<std::size_t>(i)]; }
    TWydruk& Pokazany() { return Wydruk(fPokazany); }
    int PokazanyNr() const { return fPokazany; }
    TStyl* Podswietlony() const { return fPodswietlony; }
    int Skala() const { return fSkala; }
    bool Przygotowany() const { return fPrzygotowany; }

    void Przygotuj();
    void PokazWydruk(int i);
    void UstawSkale(int procent);
    // The page point (panel pixels) becomes the highlighted style, or none.
    void Wskaz(QPoint p);
    void ZmienStyl();
    void WspolnaCzcionka();
    void Zapisz();
    void Wczytaj();
    void PrzywrocDomyslne();
    void hbAccept(QObject* sender) override;

    TStronaStylu* pbStrona;
    QScrollArea* sbStrona;
    QTabBar* tcWydruki;
    QLabel* lblInfo;
    TLurBtn *btnPomniejsz, *btnPowieksz, *btnWspolna, *btnZapisz, *btnWczytaj, *btnDomyslne;

protected:
    void FormCreate() override;
    void FormInit() override;

public:
    void UlozStrone();

private:
    friend class TStronaStylu;
    void Przepisz();
    void Uloz(int i);

    TParamWydruku* fParam = nullptr;
    TUchwytKosztorysu fKosztorys;
    std::unique_ptr<TWermat2> fPrzyklad;
    std::array<std::unique_ptr<TWydruk>, 5> fWydruki;
    int fPokazany = 1;
    int fSkala = 60;
    TStyl* fPodswietlony = nullptr;
    bool fPrzygotowany = false;
};

}  // namespace lurax
