// Playback of a tutorial page's runs: the countdown, the play, step and speed controls, the
// dispatcher over runs and actions, the actions, the threads' ends, the watchdog, stopping
// with a message, and narration.
#include "assistant/qt/uAssist.h"

#include "assistant/qt/uAssistKontekst.h"
#include "assistant/qt/uAssistWejscie.h"
#include "assistant/uAssistCursorThread.h"
#include "assistant/uAssistKeyThread.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/Timers.h"
#include "platform/CodePage.h"
#include "ui/LurBtn.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include <filesystem>

namespace lurax {

using assist::Atr;
using assist::AtrInt;

bool TAssist::Graj() const { return graj_; }

void TAssist::UstawDzwiek(std::unique_ptr<IAssistDzwiek> d) { dzwiek_ = std::move(d); }

// Level 3 lies above the 0 to 2 that UstawPredkosc can set. It applies while the rest of a step is
// played after a Stop action paused it.
int TAssist::PoziomPredkosci() const { return tagKroku_ == 1 ? 3 : predkosc_; }

// nrPrzebiegu_ indexes this filtered list, not the page's own runs: with runs a, b, c and
// idPrzebiegu_ "b" the list holds one run, at index 0. The list is rebuilt on each call, so
// idPrzebiegu_ may change only together with a reset of nrPrzebiegu_, as RunTimerTimer does.
std::vector<pugi::xml_node> TAssist::Przebiegi() const {
    std::vector<pugi::xml_node> v;
    for (pugi::xml_node r : assist::Potomkowie(krok_, "Run"))
        if (idPrzebiegu_.empty() || Atr(r, "id") == idPrzebiegu_) v.push_back(r);
    return v;
}

void TAssist::PrzygotujOdtwarzanie() {
    const pugi::xml_node pierwszy = assist::Potomek(krok_, "Run");
    // The countdown is in timer ticks and comes from the first run, 10 by default. A page without
    // runs, or with a delay of 0 or less, leaves here before the buttons are enabled. Any speed
    // above 0 cuts the wait to one tick.
    tagRunTimer_ = pierwszy ? AtrInt(pierwszy, "delay", 10) : 0;
    if (tagRunTimer_ <= 0) return;
    if (predkosc_ > 0) tagRunTimer_ = 1;
    BRunPlay->setEnabled(true);
    BRunStep->setEnabled(true);
    if (graj_) {
        RunTimer->SetEnabled(true);
        dzwiekCzeka_ = true;
    }
}

void TAssist::OdswiezPrzyciskiGrania() {
    BRunPlay->SetDown(graj_);
    BRunStep->SetDown(krokWcisniety_);
    BRunPlay->update();
    BRunStep->update();
}

// Serves both the timer's ticks and direct starts; the sender tells them apart. A start from a
// button or from `this` arms the timer first and then goes on as if a tick had come.
void TAssist::RunTimerTimer(QObject* sender) {
    const bool przycisk = sender == BRunPlay || sender == BRunStep;
    if (sender == this || przycisk) {
        graj_ = true;
        krokWcisniety_ = sender == BRunStep && tagKroku_ == 0;
        RunTimer->SetEnabled(true);
        dzwiekCzeka_ = true;
        BRunPlay->setToolTip({});
        BRunStep->setToolTip({});
        OdswiezPrzyciskiGrania();
    }
    if (przycisk) {
        const pugi::xml_node pierwszy = assist::Potomek(krok_, "Run");
        // A button keeps the full countdown only when narration can play at normal speed.
        // Otherwise the count is 0 and the call falls through to the first action at once.
        tagRunTimer_ = dzwieki_ && predkosc_ == 0 && tagKroku_ == 0 && pierwszy ? AtrInt(pierwszy, "delay", 10) : 0;
    }
    if (!RunTimer->Enabled()) return;
    if (dzwiekCzeka_) {
        dzwiekCzeka_ = false;
        OdtworzDzwiek(true);
    }
    // A count of 3 is used up by three ticks and the fourth one starts playback.
    if (tagRunTimer_ > 0) {
        --tagRunTimer_;
        return;
    }
    RunTimer->SetEnabled(false);
    InfoPanel->hide();
    tryElement_ = {};
    nrPrzebiegu_ = 0;
    nrAkcji_ = 0;
    // The chosen run holds for one playback only: it is moved into the filter and cleared, so the
    // next start takes all runs again unless another is chosen.
    idPrzebiegu_ = wybranyPrzebieg_;
    wybranyPrzebieg_.clear();
    WykonajKrok();
}

void TAssist::BRunPlayClick(QObject* sender) {
    // While a cursor thread is at work the click only switches the flags and the button's look;
    // the thread itself is not touched.
    if (sender && watekKursora_) {
        graj_ = !graj_;
        krokWcisniety_ = false;
        tagKroku_ = 0;
        OdswiezPrzyciskiGrania();
        if (graj_) PokazInfo(BRunPlay, 0x008000, "zielony -> aktywny\rnajlepiej nie przeszkadzać"_cp, 4000, clWhite);
        else PokazInfo(BRunPlay, 0x0000FF, "czerwony -> zatrzymany", 3000, clWhite);
        return;
    }
    RunTimer->SetEnabled(false);
    OdtworzDzwiek(false);
    // A null sender is the forced stop used by the Stop action and ZatrzymajSkrypt: graj_ then
    // ends up false whatever it was, where a real click toggles it.
    graj_ = sender && !graj_;
    krokWcisniety_ = false;
    tagKroku_ = 0;
    OdswiezPrzyciskiGrania();
    if (graj_) {
        QTimer::singleShot(300, this, [this] { RunTimerTimer(BRunPlay); });
    } else {
        BRunPlay->setToolTip(ToQ("Zaczynaj"));
        BRunStep->setToolTip(ToQ("Krok po kroku"));
    }
}

void TAssist::BRunStepClick(QObject*) {
    if (watekKursora_) {
        // During a movement repeated clicks go round three states: the first sets krokWcisniety_,
        // the second swaps it for tagKroku_ 2, the third clears that.
        if (tagKroku_ != 0) {
            tagKroku_ = 0;
        } else if (krokWcisniety_) {
            krokWcisniety_ = false;
            tagKroku_ = 2;
            PokazInfo(BRunStep, 0x00FFFF, "żółty -> czeka przed zakończeniem kroku"_cp, 4000, clBlack);
        } else {
            krokWcisniety_ = true;
            PokazInfo(BRunStep, 0x0000FF, "czerwony -> zatrzyma się na końcu kroku"_cp, 4000, clWhite);
        }
        OdswiezPrzyciskiGrania();
        return;
    }
    QTimer::singleShot(300, this, [this] { RunTimerTimer(BRunStep); });
}

void TAssist::UstawPredkosc(int x) {
    // Positions 0 to 9 give speed 0, 10 to 19 give 1, and everything from 20 up gives 2; negative
    // positions end at 0. Resetting tagKroku_ lets the chosen speed count again, since
    // PoziomPredkosci would otherwise keep returning 3.
    predkosc_ = std::clamp(x / 10, 0, 2);
    tagKroku_ = 0;
    pbRunSpeed->update();
    BRunStep->update();
}

void TAssist::PostNext(int wParam) {
    // "next" with wParam 1 comes from an action that could not start: playback stands.
    if (wParam != 0) return;
    // Queued, not called directly, because callers post first and move the position with Dalej
    // afterwards; a direct call would run the same action again.
    QMetaObject::invokeMethod(
        this, [this] { WykonajKrok(); }, Qt::QueuedConnection);
}

// ------------------------------------------------------------------------------ dispatcher

void TAssist::WykonajKrok() {
    WatchDog->SetEnabled(false);
    const std::vector<pugi::xml_node> przebiegi = Przebiegi();
    TAssistKontekstQt kontekst(*this);
    bool wykonano = false;
    for (int i = nrPrzebiegu_; i < int(przebiegi.size()); ++i) {
        // Conditions are tested only before a run's first action. Its own actions may change the
        // very window or control they name, and a run already begun must not be dropped halfway.
        if (nrAkcji_ == 0 && !WarunkiSpelnione(przebiegi[i], kontekst)) continue;
        nrPrzebiegu_ = i;
        const std::string toc = Atr(przebiegi[i], "toc");
        if (toc == "1") PrzelaczSpis(true);
        else PrzelaczSpis(false);
        WykonajAkcje(assist::Dziecko(przebiegi[i], "Events"));
        wykonano = true;
        break;
    }
    if (!wykonano) {
        if (nrPrzebiegu_ < int(przebiegi.size())) {
            // When no remaining run qualifies, the position moves by one and the search is queued
            // again, so a window that is still changing gets another look. With 3 runs and the
            // position at 1, it goes to 2, then to 3, and the pass at 3 ends the page.
            ++nrPrzebiegu_;
            PostNext(0);
        } else {
            KursorWroc(2);  // playback of the page is over
            wejscie_->UkryjWskaznik();
        }
    }
    WatchDog->SetEnabled(true);
}

// Moves to the next action, or to action 0 of the next run after the last one: with 3 actions the
// index goes 0, 1, 2 and then back to 0 with nrPrzebiegu_ raised. Only element nodes count,
// exactly as in WykonajAkcje; the two counts must stay alike.
void TAssist::Dalej() {
    ++nrAkcji_;
    const std::vector<pugi::xml_node> przebiegi = Przebiegi();
    if (nrPrzebiegu_ < int(przebiegi.size())) {
        int ile = 0;
        for (pugi::xml_node a = assist::Dziecko(przebiegi[nrPrzebiegu_], "Events").first_child(); a;
             a = a.next_sibling())
            if (a.type() == pugi::node_element) ++ile;
        if (nrAkcji_ < ile) return;
    }
    nrAkcji_ = 0;
    ++nrPrzebiegu_;
}

void TAssist::WykonajAkcje(pugi::xml_node events) {
    pugi::xml_node a;
    int i = 0;
    for (pugi::xml_node n = events.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        if (i++ == nrAkcji_) {
            a = n;
            break;
        }
    }
    if (!a) return;
    const std::string nazwa = a.name();
    if (nazwa == "Mouse" || nazwa == "Text" || nazwa == "Key" || nazwa == "Menu") {
        const bool ruszyla = nazwa == "Mouse"  ? AkcjaMysz(a)
                             : nazwa == "Text" ? AkcjaTekst(a)
                             : nazwa == "Key"  ? AkcjaKlawisz(a)
                                               : AkcjaMenu(a);
        // The position moves on as soon as the thread is started. Its end arrives as a queued
        // call, so WykonajKrok already finds the next action there.
        Dalej();
        // Posts nothing in effect, so no further step follows by itself and WatchDogTimer is left
        // to report the halt.
        if (!ruszyla) PostNext(1);
    } else if (nazwa == "Goto") {
        nrAkcji_ = 0;
        ++nrPrzebiegu_;
        WykonajKrok();
        PokazStrone(BiezacySkrypt(), Atr(a, "id"), true);
    } else if (nazwa == "Stop") {
        if (krokWcisniety_) {
            BRunPlayClick(nullptr);
            // Must follow BRunPlayClick, which sets tagKroku_ to 0. With the value 1 the next pass
            // plays at level 3 and goes through Stop actions, even those marked always="1".
            tagKroku_ = 1;
            OdswiezPrzyciskiGrania();
            PokazInfo(BRunStep, 0x00FFFF, "Kliknij, by dokończyć krok"_cp, 2000, clBlack);
            KursorWroc(1);
        } else if (Atr(a, "always") == "1" && tagKroku_ != 1) {
            BRunPlayClick(nullptr);
        } else {
            PostNext(0);
            Dalej();
        }
    } else if (nazwa == "UpdateWndPos") {
        UstawRozmiar();
        UstawPolozenie(false);
        UlozOkno();
        PostNext(0);
        Dalej();
    } else {
        PostNext(0);
        Dalej();
    }
}

// ------------------------------------------------------------------------------ actions

namespace {

// "help", "accept" and "cancel" name buttons of a hint bar, yet they are pressed with the left
// button like any other. A double click is the left button with an extra flag.
unsigned FlagiPrzycisku(const std::string& btn) {
    if (btn.empty() || btn == "left" || btn == "help" || btn == "accept" || btn == "cancel") return kfLewy;
    if (btn == "right") return kfPrawy;
    if (btn == "double") return kfLewy | kfPodwojny;
    if (btn == "middle") return kfSrodkowy;
    return 0;  // "none", and values we do not know: the pointer only moves
}

QSize RozmiarEkranu() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

}  // namespace

void TAssist::StartKursora(QPoint cel, pugi::xml_node a, unsigned flagi) {
    const QSize ekran = RozmiarEkranu();
    TParametryKursora p{{cel.x(), cel.y()}, flagi,         AtrInt(a, "wait", 0), AtrInt(a, "forcewait", 0),
                        PoziomPredkosci(),  ekran.width(), ekran.height()};
    auto* w = new TAssistCursorThread(*wejscie_, *zegar_, p);
    watekKursora_ = w;
    // The callback only queues KoniecWatku to this object's thread, because that method waits for
    // the worker and deletes it, which the worker could not do to itself. The pointer is stored
    // before Start so that the end can be matched to it.
    w->OnKoniec = [this](TAssistWatek* t) {
        QMetaObject::invokeMethod(
            this, [this, t] { KoniecWatku(t); }, Qt::QueuedConnection);
    };
    w->Start();
}

// Typing goes to the control with the focus: its window becomes the active one, as under the
// user's hand.
void TAssist::Fokus(QWidget* k) {
    k->window()->activateWindow();
    k->setFocus(Qt::OtherFocusReason);
    wejscie_->UstawOknoKlawiatury(k->window());
}

bool TAssist::AkcjaMysz(pugi::xml_node a) {
    QWidget* k = ZnajdzKontrolke(Atr(a, "ctrl"));
    // One cursor thread at a time: a second one would fight over the same pointer.
    if (!k || watekKursora_) return false;
    const TProstokatAsysty r = ProstokatKontrolki(k, Atr(a, "mode"));
    if (r.Pusty()) return false;
    const int x = AtrInt(a, "x", 0), y = AtrInt(a, "y", 0);
    // A positive offset counts from the left or top edge, a negative one from the right or bottom,
    // and 0 means the middle. For a control from 100 to 200, x = 5 gives 105, x = -5 gives 194 and
    // x = 0 gives 150. dx and dy then shift the point and may take it outside the control.
    QPoint cel(x > 0   ? r.l + x
               : x < 0 ? r.r + x - 1
                       : (r.l + r.r) / 2,
               y > 0   ? r.t + y
               : y < 0 ? r.b + y - 1
                       : (r.t + r.b) / 2);
    cel += QPoint(AtrInt(a, "dx", 0), AtrInt(a, "dy", 0));
    if (!k->isVisible() || !k->isEnabled()) return false;
    StartKursora(cel, a, FlagiPrzycisku(Atr(a, "btn")));
    return true;
}

std::unique_ptr<TAssistWatek> TAssist::WatekKlawisza(pugi::xml_node a) {
    const std::string ctrl = Atr(a, "ctrl");
    // The control is optional here: if it is missing or cannot take the focus, the key is still
    // played and the focus stays where it was.
    if (!ctrl.empty()) {
        QWidget* k = ZnajdzKontrolke(ctrl);
        if (k && k->focusPolicy() != Qt::NoFocus && k->isEnabled() && k->isVisible()) Fokus(k);
    }
    TParametryKlawiatury p;
    p.Tryb = 1;
    p.Tekst = Atr(a, "key");
    p.Shift = AtrInt(a, "kshift", 0) != 0;
    p.Ctrl = AtrInt(a, "kctrl", 0) != 0;
    p.Alt = AtrInt(a, "kalt", 0) != 0;
    p.Speed = AtrInt(a, "speed", 1);
    p.Ile = AtrInt(a, "count", 1);
    p.Wait = AtrInt(a, "wait", 0);
    p.ForceWait = AtrInt(a, "forcewait", 0);
    p.Poziom = PoziomPredkosci();
    return std::make_unique<TAssistKeyThread>(*wejscie_, *zegar_, p);
}

bool TAssist::AkcjaKlawisz(pugi::xml_node a) {
    if (watekKlawiatury_) return false;
    std::unique_ptr<TAssistWatek> w = WatekKlawisza(a);
    // Ownership passes to the plain member pointer; KoniecWatku or ZakonczWatki deletes the
    // thread.
    watekKlawiatury_ = w.release();
    watekKlawiatury_->OnKoniec = [this](TAssistWatek* t) {
        QMetaObject::invokeMethod(
            this, [this, t] { KoniecWatku(t); }, Qt::QueuedConnection);
    };
    watekKlawiatury_->Start();
    return true;
}

bool TAssist::AkcjaTekst(pugi::xml_node a) {
    if (watekKlawiatury_) return false;
    const std::string ctrl = Atr(a, "ctrl");
    QWidget* k = ZnajdzKontrolke(ctrl);
    // Unlike a key, text needs a control that accepts the focus. An empty name means the widget
    // that has the focus now.
    if (!k || k->focusPolicy() == Qt::NoFocus) return false;
    if (!ctrl.empty() && k->isEnabled() && k->isVisible()) Fokus(k);
    // Clearing happens at once, before the thread's own wait, and only for line and text edits;
    // other controls keep their content.
    if (Atr(a, "opts") == "clear") {
        if (auto* e = qobject_cast<QLineEdit*>(k)) e->clear();
        else if (auto* t = qobject_cast<QTextEdit*>(k)) t->clear();
    }
    TParametryKlawiatury p;
    p.Tryb = 0;
    p.Tekst = Atr(a, "text");
    p.Speed = AtrInt(a, "speed", 1);
    p.Wait = AtrInt(a, "wait", 0);
    p.ForceWait = AtrInt(a, "forcewait", 0);
    p.Poziom = PoziomPredkosci();
    watekKlawiatury_ = new TAssistKeyThread(*wejscie_, *zegar_, p);
    watekKlawiatury_->OnKoniec = [this](TAssistWatek* t) {
        QMetaObject::invokeMethod(
            this, [this, t] { KoniecWatku(t); }, Qt::QueuedConnection);
    };
    watekKlawiatury_->Start();
    return true;
}

bool TAssist::AkcjaMenu(pugi::xml_node a) {
    if (watekKursora_) return false;
    const std::string ctrl = Atr(a, "ctrl");
    QPoint cel;
    // Names beginning with 'm' are looked up among the menus, all others among the panel's items.
    // An empty rectangle means the item cannot be pointed at now, and the action does not start.
    if (ctrl.empty() || ctrl[0] != 'm') {
        const QRect r = AssistUslugi().ProstokatPozycjiPanelu ? AssistUslugi().ProstokatPozycjiPanelu(ctrl) : QRect();
        if (r.isEmpty()) return false;
        cel = r.center();
    } else {
        // Menu rectangles come from the menu bar and its open submenus.
        const QRect r = AssistUslugi().ProstokatMenu ? AssistUslugi().ProstokatMenu(ctrl) : QRect();
        if (r.isEmpty()) return false;
        // Aims near the lower edge instead of the middle: an item from 50 to 69 is hit at 66.
        cel = QPoint(r.center().x(), r.bottom() - 3);
    }
    StartKursora(cel, a, Atr(a, "btn").empty() || Atr(a, "btn") == "left" ? unsigned(kfLewy) : 0u);
    return true;
}

// ------------------------------------------------------------------------------ ends and stops

void TAssist::KoniecWatku(TAssistWatek* w) {
    // The pointers are cleared first because the actions refuse to start while one is set, and
    // WykonajKrok below may start the next thread right away.
    if (w == watekKursora_) watekKursora_ = nullptr;
    if (w == watekKlawiatury_) watekKlawiatury_ = nullptr;
    w->Czekaj();
    // The result and message are copied out before the thread object is deleted.
    const int wynik = w->Wynik();
    const std::string komunikat = w->Komunikat();
    delete w;
    // Result 0 goes on to the next action and 2 shows the error. Any other result ends quietly
    // unless the message is "mouse", which stops playback because the user took over.
    if (wynik == 0) WykonajKrok();
    else if (wynik == 2) OkienkoBlad("Błąd"_cp, komunikat);
    else if (komunikat == "mouse") ZatrzymajSkrypt("Ruszono myszką"_cp);
}

void TAssist::WatchDogTimer() {
    // A running countdown or thread counts as progress. Otherwise nothing is left to move playback
    // on, for example after an action that could not start, and the timer is switched off so that
    // the stop is reported once.
    if (RunTimer->Enabled() || WatekDziala()) return;
    WatchDog->SetEnabled(false);
    ZatrzymajSkrypt("Nieznany błąd !\rKliknij, by powtórzyć."_cp);
}

void TAssist::ZatrzymajSkrypt(const std::string& komunikat) {
    // graj_ has to be read before BRunPlayClick clears it. A second stop in a row therefore shows
    // no message, but still ends the threads and hides the pointer.
    if (samouczek_ && graj_) {
        BRunPlayClick(nullptr);
        std::string tekst = komunikat;
        int ms = 500;
        // The first three stops show their message for 2500 ms with a hint to click; later ones
        // flash for 500 ms without it. A message that already has a second line keeps its own
        // text, and an empty one becomes the hint alone.
        if (licznikBalonow_ < 3) {
            ++licznikBalonow_;
            ms = 2500;
            if (tekst.find('\r') == std::string::npos)
                tekst += (tekst.empty() ? "" : ".\r") + "Kliknij, aby kontynuować."_cp;
        }
        PokazInfo(BRunPlay, 0x0000FF, tekst, ms, clWhite);
    }
    // Terminate is called without waiting, so the interface does not block here; KoniecWatku
    // clears the pointers later.
    if (watekKursora_) watekKursora_->Terminate();
    if (watekKlawiatury_) watekKlawiatury_->Terminate();
    wejscie_->UkryjWskaznik();
}

void TAssist::ZakonczWatki() {
    // Looping over the members' addresses lets each be set to null in place. This blocks the
    // caller until the threads have ended.
    for (TAssistWatek** w : {&watekKursora_, &watekKlawiatury_}) {
        if (!*w) continue;
        (*w)->Terminate();
        (*w)->Czekaj();
        delete *w;
        *w = nullptr;
    }
}

void TAssist::OdtworzDzwiek(bool wlacz) {
    if (!wlacz) {
        if (!plikDzwieku_.empty()) {
            // The player is stopped before its file is removed, as it may still be reading it. A
            // failed removal is ignored through the error code, and clearing the name makes a
            // repeated stop do nothing.
            if (dzwiek_) dzwiek_->Stop();
            std::error_code ec;
            std::filesystem::remove(plikDzwieku_, ec);
            plikDzwieku_.clear();
        }
        return;
    }
    // Narration plays only at speed 0, since it would not keep pace with faster playback, and not
    // while a paused step is being finished.
    if (!dzwieki_ || !samouczek_ || predkosc_ != 0 || tagKroku_ == 1 || !dzwiek_) return;
    // The archive entry is the script and page joined by a backslash. It is unpacked under one
    // fixed name, and folder_ must end with a separator because the name is simply appended to it.
    if (dzwieki_->WypakujPlik(BiezacySkrypt() + "\\" + BiezacaStrona() + ".wav", folder_, "narracja.wav")) {
        plikDzwieku_ = folder_ + "narracja.wav";
        dzwiek_->Graj(plikDzwieku_);
    }
}

}  // namespace lurax
