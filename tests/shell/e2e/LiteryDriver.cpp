// The program itself, driven for the end-to-end run of Polish letters: it signs in with a new
// account, adds in "Cenniki / Materiały" an own material whose name holds every Polish letter
// in both cases, in the unit m³, and reports its row as the grid shows it and its name as the
// row editor shows it; then it makes a new estimate by keys whose first group gets a name with
// every Polish letter, adds the catalogue norm 0202-02-01-01-00 (a name that starts with "Ł",
// from the service) with the quantity typed over the proposed one, reports what the row
// editor, its note and the grid's rows hold, saves, and writes the stored estimate as
// $LURAX_E2E_DIR/litery.lur for the outside readers of the test. Each step is reported on
// stderr ("E2E: ...", texts in UTF-8); E2eDriver.h runs it.
// Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD, LURAX_E2E_DIR.
#include "E2eKosztorys.h"

#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "prices/qt/uCenMater.h"
#include "shell/ProgramStart.h"
#include "shell/uMain.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/vcl/VclText.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

using namespace lurax;
using namespace lurax::e2e;

constexpr const char* kSymbol = "LIT00001";
const QString kMaterial = QStringLiteral("Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
const QString kGrupa = QStringLiteral("Grupa zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ");

QString Wewn(const std::string& s) { return ToQKodWewn(s); }

// Letters as a keyboard layout gives them: QTest maps only ASCII to keys, so each character
// goes as a key event carrying its text.
void Litery(QWidget* w, const QString& tekst) {
    for (const QChar c : tekst) {
        QKeyEvent wcisniety(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &wcisniety);
        QKeyEvent puszczony(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &puszczony);
    }
    Chwila(100);
}

void Material(TMainForm* main) {
    auto* f =
        ZMenu<TCenMater>(main, "Cenniki/Materiały", "materials", [](TCenMater* f) { return f->Zbior()->Active(); });
    if (!f || !f->Zbior()->Active()) return;
    f->Zbior()->FindKey({"1510101"});
    e2e::Klawisz(f->grid, Qt::Key_F7);
    Wpisz(f->editor, "1599778");  // a full index waits for Enter
    e2e::Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Wpisz(f->editor, "060");
    if (auto* e = dynamic_cast<TCustomLurEdit*>(f->editor->FieldEditor())) {
        e->SelectAll();
        Litery(e, kMaterial);
    }
    e2e::Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    e2e::Klawisz(f->editor->FieldEditor(), Qt::Key_Escape);
    f->Zbior()->Refresh();
    if (!f->Zbior()->FindKey({"1599778+"})) return Say("own material missing");
    Say("material grid name " + Wewn(f->TekstKomorki(TCenMater::kNazwa)));
    Say("material grid unit " + Wewn(f->TekstKomorki(TCenMater::kJednostka)));
    f->Popraw(TCenMater::kNazwa, true);
    if (auto* e = f->editor->FieldEditor() ? qobject_cast<QLineEdit*>(f->editor->FieldEditor()) : nullptr)
        Say("material editor name " + e->text());
    if (f->editor->FieldEditor()) e2e::Klawisz(f->editor->FieldEditor(), Qt::Key_Escape);
    f->close();
}

// The stored estimate as the outside readers get it.
void ZapiszPlik() {
    TWermat2 k;
    k.WczytajZSieci(kSymbol, true);
    k.Przelicz();
    k.ZapiszDoPliku(qgetenv("LURAX_E2E_DIR").toStdString() + "/litery.lur");
    Say("file written");
}

QString TekstKontrolki() {
    TKosztorys* k = OknoKosztorysu();
    TCustomLurEdit* e = k ? k->OknoEdytora()->Kontrolka() : nullptr;
    return e ? e->EditText().trimmed() : QString();
}

std::deque<TKrok> Plan() {
    std::deque<TKrok> kroki;
    auto Krok = [&kroki](std::function<bool()> gotowe, std::function<void()> wykonaj) {
        kroki.push_back({std::move(gotowe), std::move(wykonaj)});
    };
    Krok([] { return true; },
         [] {
             Material(MainForm());
             QApplication::setActiveWindow(MainForm());
             QTest::keyClick(MainForm(), Qt::Key_K, Qt::AltModifier);
         });
    Krok([] { return QApplication::activePopupWidget() != nullptr; },
         [] { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_O); });
    Krok([] { return TrybKosztorysu() == kTrybWybor; }, [] { Klawisz(Qt::Key_N); });
    Krok([] { return TrybKosztorysu() == kTrybNowy; },
         [] {
             Pisz(QString::fromLatin1(kSymbol));
             Klawisz(Qt::Key_Return);
         });
    Krok([] { return PoziomyGotowe(); },
         [] {
             WybierzDomyslnePoziomy();
             Klawisz(Qt::Key_Return);
         });
    Krok([] { return TrybKosztorysu() == kTrybAktualizacja && Edytuje(rwGrupa); },
         [] {
             Litery(Fokus(), kGrupa);
             Say("group editor name " + TekstKontrolki());
             Klawisz(Qt::Key_Return);
         });
    Krok([] { return Edytuje(rwPozycja); }, [] { Klawisz(Qt::Key_Return); });  // the number
    Krok([] { return Pole() == 2; }, [] { Klawisz(Qt::Key_Return); });         // the type
    Krok([] { return Pole() == 3; },
         [] {
             Fokus();
             QTest::keyClicks(OknoKosztorysu()->OknoEdytora()->Kontrolka(), QStringLiteral("0202020101"));
             Klawisz(Qt::Key_Return);
         });
    Krok([] { return Pole() > 3; },
         [] {
             for (int i = 0; i < 4 && Pole() != 5 && Pole() > 0; ++i) Klawisz(Qt::Key_Return);
             Say("position editor name " + TekstKontrolki());
             Klawisz(Qt::Key_Return);
             Say("position editor unit note " + OknoKosztorysu()->OknoEdytora()->PanelNotatki()->text());
             for (int i = 0; i < 4 && Pole() != 7 && Pole() > 0; ++i) Klawisz(Qt::Key_Return);
             // Typed over the proposed quantity, as a user does.
             Pisz(QStringLiteral("2"));
             Klawisz(Qt::Key_Return);
         });
    Krok([] { return Edytuje(rwPozycja) && PierwszaPozycja(); }, [] { Klawisz(Qt::Key_Escape); });
    Krok([] { return OknoKosztorysu() && !OknoKosztorysu()->EdytorPracuje(); },
         [] {
             TPozycja* p = PierwszaPozycja();
             TGrupa* g = OknoKosztorysu()->Kosztorys()->Grupy().Grupa(1);
             Say("grid group name " + Wewn(g->getNazwa()));
             Say("grid position name " + Wewn(p->getNazwa()));
             Say("grid position unit " + Wewn(p->getNazwaJM()));
             Say("position quantity " + ToQ(FixStr(3, p->getIloscEd())));
             Klawisz(Qt::Key_S, Qt::ControlModifier);
             ZapiszPlik();
             Klawisz(Qt::Key_Escape);
         });
    Krok([] { return TrybKosztorysu() == kTrybWybor; },
         [] {
             Say("closed");
             if (TMainForm* main = MainForm()) Zamknij(main);
         });
    return kroki;
}

std::string Stan() { return QStringLiteral("mode %1, field %2").arg(TrybKosztorysu()).arg(Pole()).toStdString(); }

void InstallDriver() { SterujKrokami(Plan, Stan, 90000); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
