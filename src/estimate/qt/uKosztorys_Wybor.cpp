// The estimate window's choice panel: the buttons' states, the tree's keys, the symbol
// edits' keys, a new estimate from a typed symbol, the empty-tree notice and the loading text.
#include "estimate/qt/uKosztorys.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "estimate/SlownikNazw.h"
#include "estimate/qt/kostree/KosTree.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/vcl/VclText.h"

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>

namespace lurax {

bool TKosztorys::OknoDostepne(const std::string& klasa) { return WindowFactory().Jest(klasa); }

TLurBtn* TKosztorys::Przycisk(const std::string& nazwa) const {
    const auto it = Kontrolki.find(nazwa);
    return it == Kontrolki.end() ? nullptr : dynamic_cast<TLurBtn*>(it->second);
}

// ---------------------------------------------------------------- change of the tree

void TKosztorys::ZmianaDrzewa() {
    LockUpdate(true);
    auto odblokuj = qScopeGuard([this] { LockUpdate(false); });
    UstawPrzyciskiWyboru();
    if (kostree->hasFocus() && !kostree->IsEmpty() && Tryb() != kTrybSzkolka) {
        const std::string s = SymbKosZKreskami(kostree->GetSymbol());
        (Tryb() == kTrybWzorzec ? edSymWzorzec : edSym)->SetText(s);
    }
    bWybRozwin->SetOpis(kostree->WszystkieZwiniete() ? "Rozwiń"_cp : "Zwiń"_cp);
    DlugaNazwaDrzewa();
}

void TKosztorys::UstawPrzyciskiWyboru() {
    TStanPrzyciskow s;
    s.Tryb = Tryb();
    s.Zablokowane = Blocked();
    s.DrzewoPuste = kostree->IsEmpty();
    s.ImportATH = ImportATH;
    s.Zalogowany = UslugiKosztorysu().Zalogowany && UslugiKosztorysu().Zalogowany();
    s.DrzewoMaFokus = kostree->hasFocus();
    if (TKTNode* w = kostree->GetWybrany()) {
        s.RodzajWybranego = w->Rodzaj;
        s.TypWybranego = w->Rodzaj;
    }
    // Buttons whose window belongs to a family not built in stay disabled.
    static const std::map<std::string, std::string> okna = {
        {"bWybPop", "TKosztPop"},           {"bWybSzukaj", "TKosztSzukaj"},       {"bWybWykop", "TKosztWykopUsun"},
        {"bWybDokop", "TKosztWykaz"},       {"bWybExcel", "TKosztWykopUsunXlsx"}, {"bWybUsun", "TKosztWykopUsun"},
        {"bWybWydruki", "TWydrukiPodglad"}, {"bWybLimit", "TKosztZbiorczy"},      {"bWybTabela", "TKosztZbiorczy"},
    };
    for (const auto& [n, v] : WlaczonePrzyciski(s)) {
        TLurBtn* b = Przycisk(n);
        if (!b) continue;
        const auto o = okna.find(n);
        b->setEnabled(v && (o == okna.end() || OknoDostepne(o->second)));
    }
}

// ---------------------------------------------------------------- buttons

void TKosztorys::PrzejdzDoTrybu(int tryb) { UstawTryb(tryb); }

void TKosztorys::bWybWejdzClick() {
    TKTNode* w = kostree->GetWybrany();
    if (!w) return;
    if (!w->JestKosztorysem()) {
        if (TKTElement* e = kostree->Dane().Wybrany()) {
            kostree->Dane().Rozwin(e, true);
            if (!e->Dzieci.empty()) kostree->Wybierz(e->Dzieci.front());
        }
        return;
    }
    if (Tryb() != kTrybWybor) return;
    edSym->SetText(SymbKosZKreskami(w->Symbol));
    UstawTryb(kTrybOtwieranie);
}

void TKosztorys::bWybWsteczClick() {
    TKTElement* e = kostree->Dane().Wybrany();
    if (!e) return;
    kostree->Dane().Rozwin(e, false);
    if (e->Rodzic) {
        kostree->Wybierz(e->Rodzic);
        kostree->Dane().Rozwin(e->Rodzic, false);
    }
    kostree->viewport()->update();
}

void TKosztorys::bWybRozwinClick() {
    kostree->Dane().RozwinWszystko(kostree->WszystkieZwiniete());
    kostree->PokazWybrany();
    kostree->viewport()->update();
    OdswiezStan();
}

void TKosztorys::bWybTabClick() {
    if (edSym->hasFocus() || edSymWzorzec->hasFocus()) {
        TLurEdit* ed = edSym->hasFocus() ? edSym : edSymWzorzec;
        kostree->UstawSymbol(SymbKosBezKresek(ed->Text()));
        kostree->setFocus();
    } else if (kostree->hasFocus()) {
        pFrame->setFocus();
        OdswiezStan();
    }
}

// ---------------------------------------------------------------- keys

void TKosztorys::kostreeKeyDown(int& key, TShiftState shift) {
    const bool alt = shift & ssAlt, ctrl = shift & ssCtrl;
    if (ctrl) return;
    auto zjedz = [&key] { key = 0; };
    if (!alt) {
        switch (key) {
            case Qt::Key_Backspace:
                if (Tryb() != kTrybWybor || (bWybWstecz->isVisible() && bWybWstecz->isEnabled())) bWybWsteczClick();
                return zjedz();
            case Qt::Key_Tab:
                if (bWybTab->isEnabled()) bWybTabClick();
                else FocusNext();
                return zjedz();
            case Qt::Key_Escape: hbCancel(nullptr); return zjedz();
            case Qt::Key_Return:
            case Qt::Key_Enter: EnterWDrzewie(); return zjedz();
            default: break;
        }
    }
    const std::string n = PrzyciskKlawiszaDrzewa(key, alt, ctrl);
    if (n.empty() || (alt && !KlawiszOkna(key, shift))) return;
    // "Archiw", "Konw" and "Nazwy" have no room in the panel's flow; their keys act while
    // they are enabled.
    const bool bezMiejsca = n == "bWybArch" || n == "bWybKonw" || n == "bWybNazwy";
    if (TLurBtn* b = Przycisk(n)) bezMiejsca && b->isEnabled() ? b->click() : b->PerformClick();
    zjedz();
}

// The tree's Alt letters ("Nowy", "Ost", "Pop", "Limit", "Tabela") come before the main
// menu's, which underlines N, O and P too; a letter whose button this mode hides or disables
// (a table's picker has no recent estimates) is left to the main menu ("Okna").
bool TKosztorys::KlawiszOkna(int key, TShiftState shift) const {
    if (!(shift & ssAlt) || !kostree || !kostree->hasFocus()) return false;
    const std::string n = PrzyciskKlawiszaDrzewa(key, true, shift & ssCtrl);
    const TLurBtn* b = n.empty() ? nullptr : Przycisk(n);
    return b && b->isVisible() && b->isEnabled();
}

void TKosztorys::EnterWDrzewie() {
    TKTNode* w = kostree->GetWybrany();
    if (!w) return;
    const bool wejdz = Tryb() != kTrybWybor || (bWybWejdz->isVisible() && bWybWejdz->isEnabled());
    if (!w->JestKosztorysem()) {
        if (wejdz) bWybWejdzClick();
    } else if (Tryb() == kTrybNowy) {
        edSym->setFocus();
    } else if (Tryb() == kTrybWzorzec) {
        edSymWzorzec->setFocus();
    } else if (kostree->Zaznaczanie) {
        hbAccept(nullptr);
    } else if (wejdz) {
        bWybWejdzClick();
    }
}

void TKosztorys::edSymKeyDown(QObject* sender, int& key, TShiftState) {
    switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            bWybTabClick();
            key = 0;
            return;
        case Qt::Key_Asterisk:
            if (QApplication::keyboardModifiers() & Qt::KeypadModifier) {
                bWybRozwin->PerformClick();
                key = 0;
            }
            return;
        case Qt::Key_F4: {
            auto* ed = static_cast<TLurEdit*>(sender);
            kostree->UstawSymbol(SymbKosBezKresek(ed->Text()));
            kostree->setFocus();
            key = 0;
            return;
        }
        case Qt::Key_F7:
            bWybDokop->PerformClick();
            key = 0;
            return;
        case Qt::Key_F11:
            if (bWybKonw->isEnabled()) bWybKonw->click();
            key = 0;
            return;
        default: return;
    }
}

// A new estimate from the symbol typed in edSym.
void TKosztorys::edSymLeaveRight() {
    if (Tryb() != kTrybNowy) return;
    const std::string s = Symbol();
    if (!SymbKosPoprawny(s)) {
        kostree->UstawSymbol(s);
        kostree->setFocus();
        return;
    }
    if (SzkolkaDalej()) return;
    if (TWermat2::IstniejeWSieci(s)) {
        OkienkoBlad("Błąd !"_cp, "Kosztorys o tym symbolu już istnieje !"_cp);
        return;
    }
    WermatMgr->Nowy(s);
    NowyWTymOknie = true;
    const bool zATH = ImportATH;
    // The title data the user gave the estimate's building and object before.
    if (ImportATH) {
        KonwertujATH();
    } else if (DM) {
        TSlownikNazw slownik(DM->Slownik, DM->Kart);
        WermatMgr->getWermat().Nazwy().WczytajZeSlownika(slownik, slownik);
    }
    if (!zATH) UstawieniaSasiada();
    kostree->Dane().Wczytane = false;
    const bool nazwy = UslugiKosztorysu().NowyKosPokazNAZiPC && UslugiKosztorysu().NowyKosPokazNAZiPC();
    if (!kostree->IsEmpty() && !zATH && cbWzorzec->isVisible() && cbWzorzec->isChecked() &&
        OknoDostepne("TKosztWzorzec"))
        UstawTryb(kTrybWzorzec);
    else if ((nazwy || Szkolka) && OknoDostepne("TKosztNazwyEdycja")) UstawTryb(kTrybNazwy);
    else UstawTryb(kTrybOtwarty);
}

// The window docked beside this one shows an open estimate: its price levels and settings
// may be taken over by the new estimate.
void TKosztorys::UstawieniaSasiada() {
    auto* sasiad = dynamic_cast<TKosztorys*>(DockPartner());
    const bool wzorzec = cbWzorzec->isVisible() && cbWzorzec->isChecked();
    if (ImportATH || wzorzec || !sasiad || !sasiad->JestWermat()) return;
    const TWermat2& zrodlo = sasiad->WermatMgr->getWermat();
    if (PokazOkienko(
            "Nowy kosztorys",
            "Czy skopiować ustawienia Poziomów Cen\rz sąsiedniego kosztorysu ("_cp + zrodlo.getSymbol() + ") ?",
            mbQuestion, mbTak | mbNie) != mrTak)
        return;
    // The neighbour's parameters, not its title data (KopiujUstawienia would take those too).
    TWermat2& k = WermatMgr->getWermat();
    TWermatUpdate zmiana(k);
    k.setTrybPrzedmiar(zrodlo.getTrybPrzedmiar());
    k.setTypKosztorysu(zrodlo.getTypKosztorysu());
    k.setBezZaokraglen(zrodlo.getBezZaokraglen());
    k.setTypJednostek(zrodlo.getTypJednostek());
    k.setDokladnosc(1, zrodlo.getDokladnosc(1));
    k.setDokladnosc(2, zrodlo.getDokladnosc(2));
    k.setPoziomyCenT(zrodlo.PoziomyCenT());
    k.setPoziomyCenI(zrodlo.PoziomyCenI());
}

// ---------------------------------------------------------------- notices

void TKosztorys::PustyWykaz(QPainter& p) {
    if (!kostree->IsEmpty() || kostree->Ladowanie()) return;
    const int w = kostree->viewport()->width();
    p.fillRect(0, 0, w, 150, QColor(0x80, 0, 0));
    QFont f(QStringLiteral("Tahoma"), 10, QFont::Bold);
    f.setUnderline(true);
    p.setFont(f);
    p.setPen(Qt::yellow);
    p.drawText(80, 20 + p.fontMetrics().ascent(), ToQ(" BRAK KOSZTORYSÓW !!! "_cpv));
    f.setUnderline(false);
    p.setFont(f);
    p.setPen(Qt::white);
    auto tekst = [&](int x, int y, std::string_view t) { p.drawText(x, y + p.fontMetrics().ascent(), ToQ(t)); };
    if (bWybNowy->Down()) {
        tekst(20, 60, "Aby utworzyć nowy kosztorys, wpisz jego symbol w żółtym polu powyżej."_cpv);
        return;
    }
    tekst(20, 60, "Aby utworzyć NOWY kosztorys - naciśnij [ N ]"_cpv);
    tekst(20, 90, "Możesz również przenieść zbiory:"_cpv);
    const std::string_view linie[] = {" - z poprzednich wersji LURAXa", " - z innego katalogu"};
    tekst(20, 108, linie[0]);
    tekst(20, 124, linie[1]);
    // The keys stand clear of the longer line, whatever the font makes of it.
    int x = 230;
    for (std::string_view l : linie) x = std::max(x, 20 + p.fontMetrics().horizontalAdvance(ToQ(l)) + 12);
    tekst(x, 108, "[ F11-Konwertuj ]");
    tekst(x, 124, "[ F7-Dokopiuj ]");
}

void TKosztorys::PostepWczytywania(int n) {
    if (n < 0) {
        pPostep->hide();
        return;
    }
    if (n != 0 && n % 25 != 0) return;
    const std::string t = n == 0 ? "Wczytywanie listy kosztorysów..."_cp
                                 : "Wczytywanie listy kosztorysów... ("_cp + std::to_string(n) + ")";
    OkienkoPostepu(t);
}

}  // namespace lurax
