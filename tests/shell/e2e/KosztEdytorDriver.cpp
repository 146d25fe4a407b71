// The program itself, driven by keys for the end-to-end run of a position's content edited in
// place: it signs in with a new account, opens Kosztorysy -> Otwórz, makes a new estimate
// with N, its symbol and Enter, takes the sample's price levels (preset 0); the first group
// gets a name, a catalogue position its quantity, Esc ends the next add; Right opens the
// position, Down goes to its labour, Enter edits that row, Enter moves to its price, a new
// price is typed and Enter writes it; the values panel follows. Ctrl+S saves; the stored
// estimate is read back through the engine. Every question is answered with its first
// button and reported. Each step is reported on stderr ("E2E: ..."); screenshots are kept
// ($LURAX_E2E_SHOT with a suffix per step).
// Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD, LURAX_E2E_SHOT.
#include "E2eDriver.h"

#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "net/net_Store.h"
#include "shell/ProgramStart.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/okienko.h"
#include "ui/vcl/VclText.h"

#include <QListWidget>

#include <deque>
#include <typeinfo>

namespace {

using namespace lurax;
using e2e::Say;

constexpr const char* kSymbol = "E2E00011";

TKosztorys* Okno() {
    TMainForm* main = MainForm();
    for (int i = 0; main && i < main->GetChildCount(); ++i)
        if (auto* k = dynamic_cast<TKosztorys*>(main->GetChild(i)); k && !k->Destroying()) return k;
    return nullptr;
}

TKosztPoziomy* Poziomy() {
    TMainForm* main = MainForm();
    for (int i = 0; main && i < main->GetChildCount(); ++i)
        if (auto* p = dynamic_cast<TKosztPoziomy*>(main->GetChild(i)); p && !p->Destroying()) return p;
    return nullptr;
}

int Tryb() { return Okno() ? Okno()->Tryb() : -1000; }
bool Edytuje(int rodzaj) { return Okno() && Okno()->EdytorPracuje() && Okno()->Edytor->RodzajEdytowany() == rodzaj; }
int Pole() { return Okno() && Okno()->EdytorPracuje() ? Okno()->Edytor->Pole() : -1; }

// Without a window manager nothing gives the main window back its activation when a question
// closes: the driver does, and puts the focus where the user's next key goes.
QWidget* Fokus() {
    if (QApplication::activeWindow() != MainForm()) QApplication::setActiveWindow(MainForm());
    TKosztorys* k = Okno();
    QWidget* cel = QApplication::focusWidget();
    if (k && k->Tryb() == kTrybAktualizacja)
        cel = k->EdytorPracuje() && k->EdytorOkna->Kontrolka() ? static_cast<QWidget*>(k->EdytorOkna->Kontrolka())
                                                               : static_cast<QWidget*>(k->grid);
    if (cel && QApplication::focusWidget() != cel) cel->setFocus();
    return cel ? cel : MainForm();
}

void Klawisz(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(Fokus(), key, m); }
void Pisz(const QString& tekst) { QTest::keyClicks(Fokus(), tekst); }

void Zdjecie(const char* nazwa) {
    QString shot = QString::fromUtf8(qgetenv("LURAX_E2E_SHOT"));
    if (shot.isEmpty()) return;
    shot.replace(QLatin1String(".png"), QString::fromLatin1("-%1.png").arg(QLatin1String(nazwa)));
    Say(std::string("screenshot ") + nazwa + (MainForm()->grab().save(shot) ? " saved" : " failed"));
}

TPozycja* Pozycja() {
    TKosztorys* k = Okno();
    if (!k || !k->JestWermat() || k->Kosztorys()->Grupy().GetCount() == 0) return nullptr;
    TGrupa* g = k->Kosztorys()->Grupy().Grupa(1);
    return g->Pozycje().GetCount() ? g->Pozycje().GetItem(1) : nullptr;
}

std::string Panel() { return Okno() ? FromQ(Okno()->lblWartKoszt->text().remove(' ')) : std::string(); }

// The labour price of the stored estimate and its total, as the engine reads them back.
std::string Zapisany() {
    TNetLurMemStream s(kSymbol);
    s.OpenForRead(true);
    TPamiecKontenera c;
    c.WriteBuffer(s.Memory(), s.Size());
    c.SetPosition(0);
    TWermat2 k;
    k.WczytajStrumien(c);
    k.Przelicz();
    std::string suma = KwotaStr(true, k.Wartosci().WartosciPozRazem().Ogolem);
    std::erase(suma, ' ');
    const std::string t = "total " + suma;
    TPozycja* p = k.Grupy().GetCount() && k.Grupy().Grupa(1)->Pozycje().GetCount()
                      ? k.Grupy().Grupa(1)->Pozycje().GetItem(1)
                      : nullptr;
    for (int i = 1; p && i <= p->Srodki().GetCount(); ++i)
        if (TPozSrodek* u = p->Srodki().GetItem(i); u->Srodek() && u->Srodek()->Typ() == kTypRobocizna && u->CenaT())
            return "labour price " + FixStr(2, u->CenaT()->Cena()) + ", " + t;
    return t;
}

struct TKrok {
    std::function<bool()> Gotowe;
    std::function<void()> Wykonaj;
};
std::deque<TKrok> kroki;
void Krok(std::function<bool()> gotowe, std::function<void()> wykonaj) { kroki.push_back({std::move(gotowe), std::move(wykonaj)}); }

void Plan() {
    Krok([] { return true; }, [] { QTest::keyClick(MainForm(), Qt::Key_K, Qt::AltModifier); });
    Krok([] { return QApplication::activePopupWidget() != nullptr; },
         [] { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_O); });
    Krok([] { return Tryb() == kTrybWybor; }, [] { Klawisz(Qt::Key_N); });
    Krok([] { return Tryb() == kTrybNowy; }, [] {
        Pisz(QString::fromLatin1(kSymbol));
        Klawisz(Qt::Key_Return);
    });
    Krok([] { return Poziomy() != nullptr; }, [] {
        TKosztPoziomy* p = Poziomy();
        QTest::mouseClick(p->pPoziomy, Qt::LeftButton, {}, QPoint(20, 10));
        QTest::keyClick(p->lbPoziomy, Qt::Key_Return);
        Klawisz(Qt::Key_Return);
    });
    Krok([] { return Tryb() == kTrybAktualizacja && Edytuje(rwGrupa); }, [] {
        Pisz(QStringLiteral("Roboty ziemne"));
        Klawisz(Qt::Key_Return);
    });
    Krok([] { return Pole() == 1 && Edytuje(rwPozycja); }, [] {
        Klawisz(Qt::Key_Return);  // the number
        Klawisz(Qt::Key_Return);  // a norm
        // Typed as the catalogue prints it; the mask puts the dashes.
        Pisz(QStringLiteral("0202010301"));
        Klawisz(Qt::Key_Return);
    });
    Krok([] { return Pole() > 3; }, [] {
        for (int i = 0; i < 4 && Pole() != 7 && Pole() > 0; ++i) Klawisz(Qt::Key_Return);
        Pisz(QStringLiteral("12,5"));
        Klawisz(Qt::Key_Return);
    });
    Krok([] { return Edytuje(rwPozycja) && Pozycja() && Pozycja()->Ilosc() > 0; }, [] { Klawisz(Qt::Key_Escape); });
    Krok([] { return Okno() && !Okno()->EdytorPracuje(); }, [] {
        Say("position added, values panel " + Panel());
        TKosztorys* k = Okno();
        k->WybierzWiersz(k->Wiersze->Mapa().ZnajdzWiersz(-1, false, Pozycja(), Rodzaje({rwPozycja})));
        Klawisz(Qt::Key_Right);  // the position's content opens
        TRodzajWiersza r = rwNull;
        TWermatObj* o = nullptr;
        for (int i = 0; i < 6; ++i) {
            Klawisz(Qt::Key_Down);
            k->Wiersze->RodzajWiersza(k->grid->Row(), r, o);
            if (r == rwSrodek && static_cast<TPozSrodek*>(o)->Srodek()->Typ() == kTypRobocizna) break;
        }
        Say("standing on row kind " + std::to_string(r));
        Klawisz(Qt::Key_Return);
    });
    Krok([] { return Edytuje(rwSrodek); }, [] {
        Say("editing the labour in place, field " + std::to_string(Pole()));
        for (int i = 0; i < 6 && Pole() != 6 && Pole() > 0; ++i) Klawisz(Qt::Key_Return);
        Say("price field " + std::to_string(Pole()) + " holds " +
            Okno()->EdytorOkna->TekstKontrolki());
        Okno()->EdytorOkna->Kontrolka()->SelectAll();
        Pisz(QStringLiteral("40"));
        Zdjecie("cena");
        Klawisz(Qt::Key_Return);
    });
    Krok([] { return Okno() && !Okno()->EdytorPracuje(); }, [] {
        Say("price written, values panel " + Panel());
        Zdjecie("poprawiona");
        Klawisz(Qt::Key_S, Qt::ControlModifier);
        Say("stored: " + Zapisany());
        Klawisz(Qt::Key_Escape);
    });
    Krok([] { return Tryb() == kTrybWybor; }, [] {
        Say("closed");
        MainForm()->SetClosing(true);
        MainForm()->close();
    });
}

void Drive() {
    static int phase = 0;  // 0 login, 1 waiting for the start, 2 the steps
    static QElapsedTimer since;
    if (!since.isValid()) since.start();
    if (since.elapsed() > 80000) {
        Say("time-out in phase " + std::to_string(phase) + ", steps left " + std::to_string(kroki.size()) +
            ", mode " + std::to_string(Tryb()) + ", field " + std::to_string(Pole()));
        Zdjecie("time-out");
        std::_Exit(5);
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* login = dynamic_cast<TNetLogin*>(modal); login && phase == 0) {
        phase = 1;
        e2e::Zaloguj(login);
        return;
    }
    if (auto* box = dynamic_cast<TMsgOkienko*>(modal)) {
        QString text;
        for (QLabel* l : box->findChildren<QLabel*>()) text += l->text() + " ";
        Say("question: " + text.simplified().toStdString());
        QTest::keyClick(box, Qt::Key_Return);
        return;
    }
    if (modal) {
        Say("unexpected window: " + modal->windowTitle().toStdString());
        modal->close();
        return;
    }
    TMainForm* main = MainForm();
    if (phase == 1 && main && main->StartupComplete && main->MainMenu->isEnabled()) {
        phase = 2;
        QApplication::setActiveWindow(main);
        Plan();
        return;
    }
    if (phase != 2 || kroki.empty() || !kroki.front().Gotowe()) return;
    auto wykonaj = std::move(kroki.front().Wykonaj);
    kroki.pop_front();
    // Outside the driver's own timer: a step that opens a question waits in the question's
    // loop, where only this timer can answer it.
    QTimer::singleShot(0, qApp, std::move(wykonaj));
}

void InstallDriver() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] { Drive(); });
    timer->start(100);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
