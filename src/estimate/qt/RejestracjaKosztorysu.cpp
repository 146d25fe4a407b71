#include "estimate/qt/RejestracjaKosztorysu.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Symbole.h"
#include "engine/net/WermatMgr_Net.h"
#include "estimate/qt/uKosztSzukaj.h"
#include "estimate/qt/uKosztWykaz.h"
#include "estimate/qt/uKosztWykop.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Czesci.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/edit/LurEdit.h"
#include "ui/WindowFactory.h"
#include "ui/vcl/LurApplication.h"

#include <QApplication>

#include <algorithm>

namespace lurax {

namespace {

// The main window is the owner of every estimate window the shell asks for.
QObject* Wlasciciel(const TZadanieOkna& z) {
    if (z.Zrodlo) return z.Zrodlo;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MainForm")) return w;
    return nullptr;
}

// Openers hand over an estimate symbol as they hold it: the recent-estimates lists give it in
// display form ("ABC-01-001"), the tree and the store without dashes. A symbol has no dashes
// of its own, so dropping them all and adding the display ones is right for both.
std::string SymbolPokazany(const std::string& symbol) {
    std::string s = symbol;
    s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
    return SymbKosZKreskami(s);
}

void Wykonaj(TKosztorys* k, const TZadanieOkna& z) {
    if (z.Tryb == "OtworzPlik") k->OtworzPlik(z.Plik);
    else if (z.Tryb == "ImportujPlik") k->ImportujPlik(z.Plik);
    else if (z.Tryb == "Otworz") k->OtworzPlik(SymbKosBezKresek(SymbolPokazany(z.Symbol)));
    else if (z.Tryb == "Nowy") {
        k->Elementy().bWybNowy->SetDown(true);
        if (k->Tryb() >= 0) k->bWybNowyClick(nullptr);
    }
}

// A second view of the source's estimate, or the assistant's tutorial window: the opener sets
// it up (uKosztorys_Duplikat.h), so its first show must not run the start.
TLurForm* UtworzBezStartu(const TZadanieOkna& z) {
    if (z.Tryb == "Duplikat") {
        auto* k = TLurForm::Create<TKosztorys>(z.Zrodlo ? z.Zrodlo->Owner() : Wlasciciel(z));
        k->TrybOkna().Zmien(kTrybStart);
        k->show();
        return k;
    }
    auto* k = TLurForm::Create<TKosztorys>(dynamic_cast<QObject*>(ChildHost()));
    k->TrybOkna().Zmien(kTrybSzkolka);
    k->Czesci().Szkolka.Zostan();
    k->show();
    return k;
}

TLurForm* Utworz(const TZadanieOkna& z) {
    if (z.Tryb == "Duplikat" || z.Tryb == "Szkolka") return UtworzBezStartu(z);
    // One estimate, one editing window: asked for an estimate a window holds, the factory
    // brings that window back rather than a second one opening it.
    if (z.Tryb == "Otworz")
        if (TKosztorys* w = TKosztorys::PrzywrocOkno(SymbKosBezKresek(SymbolPokazany(z.Symbol)), false)) return w;
    auto* k = TLurForm::Create<TKosztorys>(Wlasciciel(z));
    k->UstawRozliczanie(z.Tryb == "Rozliczenia");
    // A table window collecting from a building: the picker starts from the table's building.
    if (z.Tryb == "WyborDlaWki") {
        k->UstawWyborDlaWki(true);
        if (!z.Symbol.empty()) k->Elementy().edSym->SetText(z.Symbol);
    }
    if (z.Tryb == "Nowy") k->Elementy().bWybNowy->SetDown(true);
    if (z.Tryb == "Otworz") k->Elementy().edSym->SetText(SymbolPokazany(z.Symbol));
    k->show();
    if (z.Tryb == "ImportujATH") {
        // After the window's start (posted at its first show), which chooses its first mode.
        QMetaObject::invokeMethod(
            k,
            [k, plik = z.Plik] {
                try {
                    k->Czesci().Wybor.ImportujATH(plik);
                } catch (...) {
                    LurApplication::HandleException(k, std::current_exception());
                }
            },
            Qt::QueuedConnection);
    }
    return k;
}

}  // namespace

void RejestrujOknoKosztorysu() {
    TKlasaOkna k;
    k.Utworz = Utworz;
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKosztorys*>(f) != nullptr; };
    // An open estimate window takes a request while it shows the choice of its own role.
    k.Przyjmuje = [](TLurForm* f, const TZadanieOkna& z) {
        auto* w = dynamic_cast<TKosztorys*>(f);
        return w && w->Tryb() == kTrybWybor && w->Rozliczanie() == (z.Tryb == "Rozliczenia");
    };
    k.Wykonaj = [](TLurForm* f, const TZadanieOkna& z) {
        if (auto* w = dynamic_cast<TKosztorys*>(f)) Wykonaj(w, z);
    };
    k.ZmianaCen = [](TLurForm* f, int kind, const std::string& symbol) {
        if (auto* w = dynamic_cast<TKosztorys*>(f)) w->ZamknijPoziomCen(kind, symbol);
    };
    WindowFactory().Zarejestruj("TKosztorys", k);
}

void RejestrujOknaKosztorysu() {
    // The estimates live in the online store: the manager and the documents reach it, and
    // zipped estimates are read, through the adapters of the online client.
    ZainstalujWermatMgrNet();
    RejestrujOknoKosztorysu();
    RejestrujOknoSzukania();
    RejestrujOknoWykopu();
    RejestrujOknoWykazu();
}

}  // namespace lurax
