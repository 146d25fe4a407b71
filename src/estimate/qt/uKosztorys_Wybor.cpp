// The estimate window's choice panel: the buttons' states, the tree's keys, the symbol
// edits' keys, a new estimate from a typed symbol, the empty-tree notice and the loading text.
#include "estimate/qt/uKosztorys_Wybor.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Uslugi.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "estimate/SlownikNazw.h"
#include "estimate/qt/kostree/KosTree.h"
#include "exchange/ath/uKosztorysATH.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/uLurForm.h"
#include "ui/edit/LurEdit.h"
#include "ui/vcl/VclText.h"

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>

namespace lurax {

TKosztorysWybor::TKosztorysWybor(TLurForm& forma, IKosztorysOkno& okno, IOknoWyboru& wyb, TKontrolkiKosztorysu& k,
                                 TKosztorysEdycja& edycja)
    : forma_(forma), okno_(okno), wyb_(wyb), k_(k), edycja_(edycja) {}

TKosztorysWybor::~TKosztorysWybor() = default;

TLurBtn* TKosztorysWybor::Przycisk(const std::string& nazwa) const {
    const auto it = k_.Kontrolki.find(nazwa);
    return it == k_.Kontrolki.end() ? nullptr : dynamic_cast<TLurBtn*>(it->second);
}

// ---------------------------------------------------------------- change of the tree

void TKosztorysWybor::ZmianaDrzewa() {
    forma_.LockUpdate(true);
    auto odblokuj = qScopeGuard([this] { forma_.LockUpdate(false); });
    UstawPrzyciski();
    if (k_.kostree->hasFocus() && !k_.kostree->IsEmpty() && okno_.Tryb() != kTrybSzkolka) {
        const std::string s = SymbKosZKreskami(k_.kostree->GetSymbol());
        (okno_.Tryb() == kTrybWzorzec ? k_.edSymWzorzec : k_.edSym)->SetText(s);
    }
    k_.bWybRozwin->SetOpis(k_.kostree->WszystkieZwiniete() ? "Rozwiń"_cp : "Zwiń"_cp);
    DlugaNazwa();
}

void TKosztorysWybor::UstawPrzyciski() {
    TStanPrzyciskow s;
    s.Tryb = okno_.Tryb();
    s.Zablokowane = forma_.Blocked();
    s.DrzewoPuste = k_.kostree->IsEmpty();
    s.ImportATH = czekaATH_;
    s.Zalogowany = UslugiKosztorysu().Zalogowany && UslugiKosztorysu().Zalogowany();
    s.DrzewoMaFokus = k_.kostree->hasFocus();
    if (TKTNode* w = k_.kostree->GetWybrany()) {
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
        b->setEnabled(v && (o == okna.end() || KlasaOknaDostepna(o->second)));
    }
}

// ---------------------------------------------------------------- buttons

void TKosztorysWybor::Wejdz() {
    TKTNode* w = k_.kostree->GetWybrany();
    if (!w) return;
    if (!w->JestKosztorysem()) {
        if (TKTElement* e = k_.kostree->Dane().Wybrany()) {
            k_.kostree->Dane().Rozwin(e, true);
            if (!e->Dzieci.empty()) k_.kostree->Wybierz(e->Dzieci.front());
        }
        return;
    }
    if (okno_.Tryb() != kTrybWybor) return;
    k_.edSym->SetText(SymbKosZKreskami(w->Symbol));
    wyb_.WejdzWTryb(kTrybOtwieranie);
}

void TKosztorysWybor::Wstecz() {
    TKTElement* e = k_.kostree->Dane().Wybrany();
    if (!e) return;
    k_.kostree->Dane().Rozwin(e, false);
    if (e->Rodzic) {
        k_.kostree->Wybierz(e->Rodzic);
        k_.kostree->Dane().Rozwin(e->Rodzic, false);
    }
    k_.kostree->viewport()->update();
}

void TKosztorysWybor::Rozwin() {
    k_.kostree->RozwinZwinWszystko();
    okno_.OdswiezStan();
}

void TKosztorysWybor::Tab() {
    if (k_.edSym->hasFocus() || k_.edSymWzorzec->hasFocus()) {
        TLurEdit* ed = k_.edSym->hasFocus() ? k_.edSym : k_.edSymWzorzec;
        k_.kostree->UstawSymbol(SymbKosBezKresek(ed->Text()));
        k_.kostree->setFocus();
    } else if (k_.kostree->hasFocus()) {
        forma_.pFrame->setFocus();
        okno_.OdswiezStan();
    }
}

// ---------------------------------------------------------------- keys

void TKosztorysWybor::KlawiszDrzewa(int& key, TShiftState shift) {
    const bool alt = shift & ssAlt, ctrl = shift & ssCtrl;
    if (ctrl) return;
    auto zjedz = [&key] { key = 0; };
    if (!alt) {
        switch (key) {
            case Qt::Key_Backspace:
                if (okno_.Tryb() != kTrybWybor || (k_.bWybWstecz->isVisible() && k_.bWybWstecz->isEnabled())) Wstecz();
                return zjedz();
            case Qt::Key_Tab:
                if (k_.bWybTab->isEnabled()) Tab();
                else forma_.FocusNext();
                return zjedz();
            case Qt::Key_Escape: wyb_.AnulujWybor(); return zjedz();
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
bool TKosztorysWybor::KlawiszOkna(int key, TShiftState shift) const {
    if (!(shift & ssAlt) || !k_.kostree || !k_.kostree->hasFocus()) return false;
    const std::string n = PrzyciskKlawiszaDrzewa(key, true, shift & ssCtrl);
    const TLurBtn* b = n.empty() ? nullptr : Przycisk(n);
    return b && b->isVisible() && b->isEnabled();
}

void TKosztorysWybor::EnterWDrzewie() {
    TKTNode* w = k_.kostree->GetWybrany();
    if (!w) return;
    const bool wejdz = okno_.Tryb() != kTrybWybor || (k_.bWybWejdz->isVisible() && k_.bWybWejdz->isEnabled());
    if (!w->JestKosztorysem()) {
        if (wejdz) Wejdz();
    } else if (okno_.Tryb() == kTrybNowy) {
        k_.edSym->setFocus();
    } else if (okno_.Tryb() == kTrybWzorzec) {
        k_.edSymWzorzec->setFocus();
    } else if (k_.kostree->Zaznaczanie) {
        wyb_.AkceptujWybor();
    } else if (wejdz) {
        Wejdz();
    }
}

void TKosztorysWybor::KlawiszSymbolu(QObject* sender, int& key, TShiftState) {
    switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            Tab();
            key = 0;
            return;
        case Qt::Key_Asterisk:
            if (QApplication::keyboardModifiers() & Qt::KeypadModifier) {
                k_.bWybRozwin->PerformClick();
                key = 0;
            }
            return;
        case Qt::Key_F4: {
            auto* ed = static_cast<TLurEdit*>(sender);
            k_.kostree->UstawSymbol(SymbKosBezKresek(ed->Text()));
            k_.kostree->setFocus();
            key = 0;
            return;
        }
        case Qt::Key_F7:
            k_.bWybDokop->PerformClick();
            key = 0;
            return;
        case Qt::Key_F11:
            if (k_.bWybKonw->isEnabled()) k_.bWybKonw->click();
            key = 0;
            return;
        default: return;
    }
}

// A new estimate from the symbol typed in k_.edSym.
void TKosztorysWybor::NowyZSymbolu() {
    if (okno_.Tryb() != kTrybNowy) return;
    const std::string s = wyb_.SymbolNowego();
    // The field takes any letter, a symbol only A to Z: a whole symbol (eight characters) with
    // another letter (a Polish one) is refused in words, the keyboard staying in the field.
    if (!SymbKosPoprawny(s) && s.size() == 8) {
        OkienkoBlad("Błąd !"_cp, "Nieprawidłowy symbol kosztorysu: \""_cp + SymbKosZKreskami(s) + "\"");
        k_.edSym->setFocus();
        return;
    }
    if (!SymbKosPoprawny(s)) {
        k_.kostree->UstawSymbol(s);
        k_.kostree->setFocus();
        return;
    }
    if (wyb_.LekcjaNowego()) return;
    if (TWermat2::IstniejeWSieci(s)) {
        OkienkoBlad("Błąd !"_cp, "Kosztorys o tym symbolu już istnieje !"_cp);
        return;
    }
    TWermatMgr& mgr = *okno_.Menedzer();
    mgr.Nowy(s);
    wyb_.NowyWOknie();
    const bool zATH = czekaATH_;
    // The title data the user gave the estimate's building and object before.
    if (czekaATH_) {
        KonwertujATH();
    } else if (TKosztDM* dm = wyb_.DaneKatalogow()) {
        TSlownikNazw slownik(dm->Slownik, dm->Kart);
        mgr.getWermat().Nazwy().WczytajZeSlownika(slownik, slownik);
    }
    if (!zATH) UstawieniaSasiada();
    k_.kostree->Dane().Wczytane = false;
    const bool nazwy = UslugiKosztorysu().NowyKosPokazNAZiPC && UslugiKosztorysu().NowyKosPokazNAZiPC();
    if (!k_.kostree->IsEmpty() && !zATH && k_.cbWzorzec->isVisible() && k_.cbWzorzec->isChecked() &&
        KlasaOknaDostepna("TKosztWzorzec"))
        wyb_.WejdzWTryb(kTrybWzorzec);
    else if ((nazwy || okno_.OknoSamouczka()) && KlasaOknaDostepna("TKosztNazwyEdycja")) wyb_.WejdzWTryb(kTrybNazwy);
    else wyb_.WejdzWTryb(kTrybOtwarty);
}

// The window docked beside this one shows an open estimate: its price levels and settings
// may be taken over by the new estimate.
void TKosztorysWybor::UstawieniaSasiada() {
    auto* sasiad = dynamic_cast<IKosztorysOkno*>(forma_.DockPartner());
    const bool wzorzec = k_.cbWzorzec->isVisible() && k_.cbWzorzec->isChecked();
    TWermatMgr* zSasiada = sasiad ? sasiad->Menedzer() : nullptr;
    if (czekaATH_ || wzorzec || !zSasiada || !zSasiada->JestWermat()) return;
    const TWermat2& zrodlo = zSasiada->getWermat();
    if (PokazOkienko(
            "Nowy kosztorys",
            "Czy skopiować ustawienia Poziomów Cen\rz sąsiedniego kosztorysu ("_cp + zrodlo.getSymbol() + ") ?",
            mbQuestion, mbTak | mbNie) != mrTak)
        return;
    // The neighbour's parameters, not its title data (KopiujUstawienia would take those too).
    TWermat2& k = okno_.Menedzer()->getWermat();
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

void TKosztorysWybor::PustyWykaz(QPainter& p) {
    if (!k_.kostree->IsEmpty() || k_.kostree->Ladowanie()) return;
    const int w = k_.kostree->viewport()->width();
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
    if (k_.bWybNowy->Down()) {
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

void TKosztorysWybor::PostepWczytywania(int n) {
    if (n < 0) {
        k_.pPostep->hide();
        return;
    }
    if (n != 0 && n % 25 != 0) return;
    const std::string t = n == 0 ? "Wczytywanie listy kosztorysów..."_cp
                                 : "Wczytywanie listy kosztorysów... ("_cp + std::to_string(n) + ")";
    wyb_.TekstPostepu(t);
}

}  // namespace lurax
