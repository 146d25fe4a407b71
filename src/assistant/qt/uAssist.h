// The assistant window: one page of the help archive at a time beside an optional topic list,
// links, history, its own size and place anchored to the program's controls and clear of the
// areas it must not cover, following the user's work (a page's conditional follow-ups), and in
// tutorial mode the playback of the page's runs through the two input threads, whose input
// reaches only this program's own widgets.
// A tool window of its own (frameless, on top), one per process, made by `GetAssist`.
// Main (GUI) thread only.
#pragma once

#include "assistant/uAssistKosztorysOkna.h"
#include "assistant/uAssistArchiwum.h"
#include "assistant/uAssistGeometria.h"
#include "assistant/uAssistKosztorys.h"
#include "assistant/uAssistWarunki.h"
#include "assistant/uAssistXml.h"
#include "engine/WermatMgr_Uslugi.h"
#include "ui/vcl/VclTypes.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace lurax {

class ITimer;
class TAssistWatek;
class TLurBtn;
class TRWRichEdit;
class TAssistWejscieQt;

struct THistoryItem {
    std::string Skrypt;
    std::string Sciezka;
    int Przewiniecie = 0;
    pugi::xml_node Element;  // the topic-list item it was recorded with
};

// Narration; the default plays sound files through the multimedia library.
class IAssistDzwiek {
public:
    virtual ~IAssistDzwiek() = default;
    virtual void Graj(const std::string& plik) = 0;  // UTF-8 path, asynchronously
    virtual void Stop() = 0;
};

// What the assistant asks of the main window; the shell installs it.
struct TAssistUslugi {
    std::function<QWidget*()> GlowneOkno;
    std::function<void()> OdswiezMenu;
    // A start-panel item ("KosNowy", "KosOtworz", "Szkolka") on the screen; empty for others.
    std::function<QRect(const std::string&)> ProstokatPozycjiPanelu;
    // Clicks the main menu's "MENU" item when its tag is 0 (start panel shown).
    std::function<void()> KliknijMenu;
    // A main-menu item by component name ("mKosNowy"), on the screen; empty when none.
    std::function<QRect(const std::string&)> ProstokatMenu;
    std::function<IKosztorysOknaAsystenta*(QWidget* okno)> Kosztorys;
    // Where "exec" links may open files besides the extraction folder (the program's folders).
    std::vector<std::string> FolderyExec;
    // The help archive; empty: "ash=", else the carried one in the libraries folder.
    std::string Archiwum;
};
TAssistUslugi& AssistUslugi();

class TAssist : public QWidget, public IAsystent {
public:
    static TAssist* GetAssist();
    static bool AssistExists();
    static TAssist* Instancja();
    ~TAssist() override;

    // ---- Entry operations.
    void PokazTemat(const std::string& skrypt, const std::string& strona, bool zLista);
    void PokazKrok(const std::string& strona) override;
    void AssistZmianaKontekstu();
    void ZatrzymajSkrypt(const std::string& komunikat);
    bool SkryptAktywny(const std::string& strona) override;
    // Sees every event of the application first; never consumes one.
    void FiltrKomunikatu(QObject* odbiorca, QEvent* e);
    void FocusAssist();

    // ---- Internal operations (tests reach them).
    void PokazStrone(const std::string& skrypt, const std::string& sciezka, bool automat);
    void UstawRozmiar();
    void UstawPolozenie(bool kotwica);
    void UlozOkno();
    void ZbudujSpis();
    QWidget* ZnajdzKontrolke(const std::string& nazwa);
    TProstokatAsysty ProstokatKontrolki(QWidget* k, const std::string& tryb);
    void PokazInfo(QWidget* przy, TColor kolor, const std::string& tekst, int ms, TColor kolorTekstu);
    void OdtworzDzwiek(bool wlacz);
    void Link(const std::string& id, const std::string& tekst);
    void Zamknij();  // the close button and Esc

    // Navigation.
    void IdzDoElementu(pugi::xml_node item);
    void Poprzedni();
    void Nastepny();
    void Wyzej();
    void Wstecz();
    void Przeladuj();  // F5
    void PrzelaczSpis(bool otworz);

    // Playback.
    void RunTimerTimer(QObject* sender);
    void BRunPlayClick(QObject* sender);
    void BRunStepClick(QObject* sender);
    void UstawPredkosc(int x);
    void WykonajKrok();
    void KoniecWatku(TAssistWatek* w);
    void WatchDogTimer();

    // ---- State for tests and the gallery.
    bool Samouczek() const { return samouczek_; }
    bool SpisOtwarty() const { return spisOtwarty_; }
    std::string BiezacySkrypt() const;
    std::string BiezacaStrona() const;
    const std::vector<THistoryItem>& Historia() const { return historia_; }
    TRWRichEdit* Tekst() const { return RichEdit; }
    QTreeWidget* Drzewo() const { return Tree; }
    QWidget* Balon() const { return InfoPanel; }
    QString TekstBalonu() const;
    bool Graj() const;
    int LicznikZatrzyman() const { return licznikBalonow_; }
    bool WatekDziala() const { return watekKursora_ || watekKlawiatury_; }
    int Naglowek() const { return naglowek_; }
    int LicznikWczytan() const { return licznikWczytan_; }
    void UstawZegar(class IAssistZegar* zegar) { zegar_ = zegar; }
    void UstawDzwiek(std::unique_ptr<IAssistDzwiek> d);
    TAssistWejscieQt& Wejscie() { return *wejscie_; }

    TLurBtn *BMenu, *BMinus, *BPlus, *BUp, *BBack, *BClose, *BRunList, *BRunPrior, *BRunNext, *BRunPlay, *BRunStep,
        *BRunTry;
    QWidget* pbRunSpeed;

protected:
    TAssist();
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class TAssistKontekstQt;
    struct TStan {
        pugi::xml_node skrypt, krok, element;
        bool samouczek;
    };
    void Utworz();
    void ZbudujKontrolki();
    void ZbudujPrzyciski();
    void ZbudujTekst();
    void ZbudujDrzewo();
    void ZbudujZegary();
    TLurBtn* Przycisk(const std::string& hint, const std::string& opis, std::function<void()> akcja);
    void WczytajXml();
    void Init(pugi::xml_node init);
    void PokazStroneZBledem(const std::string& skrypt, const std::string& sciezka);
    // Steps of showing a page: the script and page asked for (or the error), the playback
    // stopped, the page made current, its place in the history, the text shown.
    std::pair<pugi::xml_node, pugi::xml_node> ZnajdzStrone(const std::string& skrypt, const std::string& sciezka,
                                                           const std::string& nazwa) const;
    void ZatrzymajOdtwarzanie();
    void PrzejdzNaStrone(pugi::xml_node s, pugi::xml_node k, const std::string& zadana);
    void ZapiszWHistorii(bool przeladowanie);
    void WyswietlStrone(const std::string& rtf, bool zmienionySkrypt);
    // Steps of the page's size and place.
    void CzytajRozmiar(pugi::xml_node okno, TUstawieniaRozmiaru& u, const QRect& ekran, int pasek);
    void Dopasuj(const TUstawieniaRozmiaru& u, int pasek, int staraW, int staraH);
    int WysokoscTekstu(int szerokosc) const;
    void CzytajUnikane(pugi::xml_node okno, IAssistKontekst& kontekst);
    // The first anchor whose conditions hold; `jakikolwiek` tells whether any held.
    std::optional<TPunktAsysty> Zaczep(pugi::xml_node okno, IAssistKontekst& kontekst, const QRect& ekran,
                                       bool& jakikolwiek);
    std::optional<TPunktAsysty> PunktZaczepu(const std::string& ctrl, const std::string& tryb, const QRect& ekran);
    void PoStronie();
    void Kolory();
    void UstawPrzyciski();
    void ZaznaczWSpisie();
    void Spis(QTreeWidgetItem* rodzic, pugi::xml_node n);
    void KlikWSpisie(QTreeWidgetItem* it, int x);
    void Probuj();
    void KursorWroc(int wParam);
    void ZapamietajKlik(QWidget* przycisk);
    bool MozeOtworzyc(const std::string& plik) const;
    void Exec(const std::string& plik);
    void RysujTytul(class QPainter& p, int lewa, int prawa);
    void RysujSpis(class QPainter& p);
    void TimerTick();
    void PrzygotujOdtwarzanie();
    std::vector<pugi::xml_node> Przebiegi() const;
    void WykonajAkcje(pugi::xml_node events);
    bool AkcjaMysz(pugi::xml_node a);
    bool AkcjaTekst(pugi::xml_node a);
    bool AkcjaKlawisz(pugi::xml_node a);
    std::unique_ptr<TAssistWatek> WatekKlawisza(pugi::xml_node a);
    bool AkcjaMenu(pugi::xml_node a);
    void Dalej();
    void PostNext(int wParam);
    int PoziomPredkosci() const;
    void StartKursora(QPoint cel, pugi::xml_node a, unsigned flagi);
    void Fokus(QWidget* k);
    void ZakonczWatki();
    void OdswiezPrzyciskiGrania();

    // Components.
    TRWRichEdit* RichEdit;
    QTreeWidget* Tree;
    QWidget* InfoPanel;
    QLabel* lblPlayInfo;
    std::unique_ptr<ITimer> Timer, RunTimer, InfoTimer, WatchDog;

    // Archive and document.
    std::unique_ptr<TAssistArchiwum> archiwum_, dzwieki_;
    TAssistDokument doc_;
    std::string folder_;

    // Page state.
    pugi::xml_node skrypt_, krok_, element_, tryElement_;
    bool samouczek_ = false;
    bool sledzSpis_ = true;
    bool zmiana_ = false;  // a page switch is under way (the Timer's tag)
    std::string zadanaSciezka_;
    std::vector<THistoryItem> historia_;
    std::vector<TProstokatAsysty> unikane_;
    TRozmiarOkna granice_{};
    std::optional<TPunktAsysty> kotwica_;
    std::optional<QRect> prostokatUzytkownika_;
    bool uzytkownikZListą_ = false;
    TColor kolor_ = 15334634, kolorNaglowka_ = 0, kolorWcisniety_ = 0;
    std::string tytul_;
    int naglowek_ = 34;
    int szerListy_ = 150;
    bool spisOtwarty_ = false;
    bool przyciskSpisu_ = true;
    int przewiniecie_ = -1;  // the scroll to restore after "Wstecz" or a reload
    int licznikWczytan_ = 0;

    // Mouse: dragging and sizing by the user, the remembered click.
    int hitTest_ = 0;
    QPoint chwyt_;
    QRect startRect_;
    QPointer<QWidget> klikniety_;
    QPoint klikEkran_, klikWzgledny_;

    // Playback.
    int nrPrzebiegu_ = 0, nrAkcji_ = 0;
    std::string idPrzebiegu_;
    TAssistWatek* watekKursora_ = nullptr;
    TAssistWatek* watekKlawiatury_ = nullptr;
    bool graj_ = false, krokWcisniety_ = false;
    int tagKroku_ = 0, predkosc_ = 0, tagRunTimer_ = 0;
    bool dzwiekCzeka_ = false;
    int licznikBalonow_ = 0;
    std::string wybranyPrzebieg_;  // set by a "run" link for the next start
    IAssistZegar* zegar_;
    std::unique_ptr<TAssistWejscieQt> wejscie_;
    std::unique_ptr<IAssistDzwiek> dzwiek_;
    std::string plikDzwieku_;
    std::string tekstBalonu_;
};

}  // namespace lurax
