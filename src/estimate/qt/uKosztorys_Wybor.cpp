// The estimate window's choice panel: the buttons' states, the tree's keys, the symbol
// edits' keys, a new estimate from a typed symbol, the empty-tree notice and the loading text.
#include "estimate/qt/uKosztorys_Wybor.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Model.h"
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

// The part keeps references, not copies, so the model, the tree window and the editing part must
// outlive it. It holds no state of its own: the mode, the controls and the pending ATH file are
// read from the model at each call.
TKosztorysWybor::TKosztorysWybor(TModelKosztorysu& m, IOknoDrzewaKosztorysow& drzewo, TKosztorysEdycja& edycja)
    : m_(m), drzewo_(drzewo), edycja_(edycja) {}

TKosztorysWybor::~TKosztorysWybor() = default;

// Gives nullptr both for an unknown name and for a control of that name which is not a TLurBtn, so
// callers test the result.
TLurBtn* TKosztorysWybor::Przycisk(const std::string& nazwa) const {
    const auto it = m_.K.Kontrolki.find(nazwa);
    return it == m_.K.Kontrolki.end() ? nullptr : dynamic_cast<TLurBtn*>(it->second);
}

// ---------------------------------------------------------------- change of the tree

void TKosztorysWybor::ZmianaDrzewa() {
    m_.Forma.LockUpdate(true);
    // The guard lifts the lock on every way out, an exception included; without it the form would
    // stay locked.
    auto odblokuj = qScopeGuard([this] { m_.Forma.LockUpdate(false); });
    UstawPrzyciski();
    // The symbol is copied to the edit just while the tree has the focus. A selection change
    // caused from the edit itself therefore does not overwrite what the user is typing.
    if (m_.K.kostree->hasFocus() && !m_.K.kostree->IsEmpty() && m_.Tryb.Biezacy() != kTrybSzkolka) {
        const std::string s = SymbKosZKreskami(m_.K.kostree->GetSymbol());
        (m_.Tryb.Biezacy() == kTrybWzorzec ? m_.K.edSymWzorzec : m_.K.edSym)->SetText(s);
    }
    // The caption names what the next press will do: with all nodes folded it offers to unfold,
    // otherwise to fold.
    m_.K.bWybRozwin->SetOpis(m_.K.kostree->WszystkieZwiniete() ? "Rozwiń"_cp : "Zwiń"_cp);
    DlugaNazwa();
}

// Collects the window's state, lets WlaczonePrzyciski decide from it, and applies the answer by
// button name. It has to run again whenever one of the values read here changes.
void TKosztorysWybor::UstawPrzyciski() {
    TStanPrzyciskow s;
    s.Tryb = m_.Tryb.Biezacy();
    s.Zablokowane = m_.Forma.Blocked();
    s.DrzewoPuste = m_.K.kostree->IsEmpty();
    s.ImportATH = m_.CzekaATH();
    // The service is a callable that may be unset; it is tested before the call, and an unset one
    // counts as not logged in.
    s.Zalogowany = UslugiKosztorysu().Zalogowany && UslugiKosztorysu().Zalogowany();
    s.DrzewoMaFokus = m_.K.kostree->hasFocus();
    if (TKTNode* w = m_.K.kostree->GetWybrany()) {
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
        // Both conditions must hold: bWybLimit, for example, needs the rule's consent and an
        // available TKosztZbiorczy. A button not in the table depends on the rule alone.
        b->setEnabled(v && (o == okna.end() || KlasaOknaDostepna(o->second)));
    }
}

// ---------------------------------------------------------------- buttons

void TKosztorysWybor::Wejdz() {
    TKTNode* w = m_.K.kostree->GetWybrany();
    if (!w) return;
    // A node that is not an estimate is unfolded and the selection steps to its first child; with
    // no children the selection stays where it is.
    if (!w->JestKosztorysem()) {
        if (TKTElement* e = m_.K.kostree->Dane().Wybrany()) {
            m_.K.kostree->Dane().Rozwin(e, true);
            if (!e->Dzieci.empty()) m_.K.kostree->Wybierz(e->Dzieci.front());
        }
        return;
    }
    // An estimate is opened from kTrybWybor alone; in other modes the call ends here without
    // effect.
    if (m_.Tryb.Biezacy() != kTrybWybor) return;
    m_.K.edSym->SetText(SymbKosZKreskami(w->Symbol));
    m_.WejdzWTryb(kTrybOtwieranie);
}

// One step up: the selected node is folded, then its parent is selected and folded as well. A node
// without a parent is just folded and stays selected.
void TKosztorysWybor::Wstecz() {
    TKTElement* e = m_.K.kostree->Dane().Wybrany();
    if (!e) return;
    m_.K.kostree->Dane().Rozwin(e, false);
    if (e->Rodzic) {
        m_.K.kostree->Wybierz(e->Rodzic);
        m_.K.kostree->Dane().Rozwin(e->Rodzic, false);
    }
    m_.K.kostree->viewport()->update();
}

void TKosztorysWybor::Rozwin() {
    m_.K.kostree->RozwinZwinWszystko();
    m_.StanZmieniony();
}

void TKosztorysWybor::Tab() {
    if (m_.K.edSym->hasFocus() || m_.K.edSymWzorzec->hasFocus()) {
        TLurEdit* ed = m_.K.edSym->hasFocus() ? m_.K.edSym : m_.K.edSymWzorzec;
        // The symbol is looked up before the focus moves. While the tree is without focus,
        // ZmianaDrzewa leaves the edit alone, so the typed text is not replaced by the symbol of
        // the node found.
        m_.K.kostree->UstawSymbol(SymbKosBezKresek(ed->Text()));
        m_.K.kostree->setFocus();
    } else if (m_.K.kostree->hasFocus()) {
        m_.Forma.pFrame->setFocus();
        m_.StanZmieniony();
    }
}

// ---------------------------------------------------------------- keys

void TKosztorysWybor::KlawiszDrzewa(int& key, TShiftState shift) {
    const bool alt = shift & ssAlt, ctrl = shift & ssCtrl;
    // Ctrl combinations leave with the key unchanged, so they remain for other handlers. A key set
    // to 0 means it was used up here.
    if (ctrl) return;
    auto zjedz = [&key] { key = 0; };
    if (!alt) {
        switch (key) {
            case Qt::Key_Backspace:
                // In kTrybWybor, Backspace follows the back button's state; in other modes it goes
                // back regardless. The key is used up either way.
                if (m_.Tryb.Biezacy() != kTrybWybor || (m_.K.bWybWstecz->isVisible() && m_.K.bWybWstecz->isEnabled()))
                    Wstecz();
                return zjedz();
            case Qt::Key_Tab:
                if (m_.K.bWybTab->isEnabled()) Tab();
                else m_.Forma.FocusNext();
                return zjedz();
            case Qt::Key_Escape: m_.Anuluj(); return zjedz();
            case Qt::Key_Return:
            case Qt::Key_Enter: EnterWDrzewie(); return zjedz();
            default: break;
        }
    }
    const std::string n = PrzyciskKlawiszaDrzewa(key, alt, ctrl);
    // An Alt letter is taken just when KlawiszOkna agrees, the same test that gives it precedence
    // over the main menu; otherwise the key is left intact for the menu.
    if (n.empty() || (alt && !KlawiszOkna(key, shift))) return;
    // "Archiw", "Konw" and "Nazwy" have no room in the panel's flow; their keys act while
    // they are enabled.
    const bool bezMiejsca = n == "bWybArch" || n == "bWybKonw" || n == "bWybNazwy";
    // For the three buttons without room, click() is used because it does not depend on the button
    // being visible. The key is used up afterwards even when the panel has no such button.
    if (TLurBtn* b = Przycisk(n)) bezMiejsca && b->isEnabled() ? b->click() : b->PerformClick();
    zjedz();
}

// The tree's Alt letters ("Nowy", "Ost", "Pop", "Limit", "Tabela") come before the main
// menu's, which underlines N, O and P too; a letter whose button this mode hides or disables
// (a table's picker has no recent estimates) is left to the main menu ("Okna").
bool TKosztorysWybor::KlawiszOkna(int key, TShiftState shift) const {
    if (!(shift & ssAlt) || !m_.K.kostree || !m_.K.kostree->hasFocus()) return false;
    const std::string n = PrzyciskKlawiszaDrzewa(key, true, shift & ssCtrl);
    const TLurBtn* b = n.empty() ? nullptr : Przycisk(n);
    return b && b->isVisible() && b->isEnabled();
}

// The order of the branches matters: a node that is not an estimate is entered in any mode, and in
// the new-estimate and template modes Enter on an estimate moves to the symbol field before
// marking or opening is considered.
void TKosztorysWybor::EnterWDrzewie() {
    TKTNode* w = m_.K.kostree->GetWybrany();
    if (!w) return;
    // Outside kTrybWybor the button's state is not asked. Wejdz still checks the mode itself, so
    // there it can unfold a node but does not open an estimate.
    const bool wejdz = m_.Tryb.Biezacy() != kTrybWybor || (m_.K.bWybWejdz->isVisible() && m_.K.bWybWejdz->isEnabled());
    if (!w->JestKosztorysem()) {
        if (wejdz) Wejdz();
    } else if (m_.Tryb.Biezacy() == kTrybNowy) {
        m_.K.edSym->setFocus();
    } else if (m_.Tryb.Biezacy() == kTrybWzorzec) {
        m_.K.edSymWzorzec->setFocus();
    } else if (m_.K.kostree->Zaznaczanie) {
        m_.Akceptuj();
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
            // Just the keypad's asterisk folds or unfolds the tree; the one on the main keys keeps
            // its code and goes on to the edit. The modifier is read from QApplication.
            if (QApplication::keyboardModifiers() & Qt::KeypadModifier) {
                m_.K.bWybRozwin->PerformClick();
                key = 0;
            }
            return;
        case Qt::Key_F4: {
            // The cast is unchecked, so this handler may be attached to TLurEdit controls only.
            // Unlike Tab, F4 takes the text of the sending edit, not of the focused one.
            auto* ed = static_cast<TLurEdit*>(sender);
            m_.K.kostree->UstawSymbol(SymbKosBezKresek(ed->Text()));
            m_.K.kostree->setFocus();
            key = 0;
            return;
        }
        case Qt::Key_F7:
            m_.K.bWybDokop->PerformClick();
            key = 0;
            return;
        case Qt::Key_F11:
            if (m_.K.bWybKonw->isEnabled()) m_.K.bWybKonw->click();
            key = 0;
            return;
        default: return;
    }
}

// A new estimate from the symbol typed in m_.K.edSym.
void TKosztorysWybor::NowyZSymbolu() {
    // Each refusal below returns before mgr.Nowy, so a rejected symbol leaves no new estimate
    // behind. After that call the order is: contents (ATH file or title data), the neighbour's
    // settings, then the next mode.
    if (m_.Tryb.Biezacy() != kTrybNowy) return;
    const std::string s = m_.SymbolNowego();
    // The field takes any letter, a symbol only A to Z: a whole symbol (eight characters) with
    // another letter (a Polish one) is refused in words, the keyboard staying in the field.
    if (!SymbKosPoprawny(s) && s.size() == 8) {
        OkienkoBlad("Błąd !"_cp, "Nieprawidłowy symbol kosztorysu: \""_cp + SymbKosZKreskami(s) + "\"");
        m_.K.edSym->setFocus();
        return;
    }
    // An incorrect symbol of another length, such as three letters, is treated as a search: the
    // tree goes to it and takes the focus, with no message.
    if (!SymbKosPoprawny(s)) {
        m_.K.kostree->UstawSymbol(s);
        m_.K.kostree->setFocus();
        return;
    }
    if (m_.SymbolLekcji()) return;
    if (TWermat2::IstniejeWSieci(s)) {
        OkienkoBlad("Błąd !"_cp, "Kosztorys o tym symbolu już istnieje !"_cp);
        return;
    }
    TWermatMgr& mgr = *m_.WermatMgr;
    mgr.Nowy(s);
    m_.NowyWTymOknie = true;
    // Taken once before the import, so the later steps all act on the same answer.
    const bool zATH = m_.CzekaATH();
    // The title data the user gave the estimate's building and object before.
    if (m_.CzekaATH()) {
        KonwertujATH();
    } else if (TKosztDM* dm = m_.DM.get()) {
        TSlownikNazw slownik(dm->Slownik, dm->Kart);
        mgr.getWermat().Nazwy().WczytajZeSlownika(slownik, slownik);
    }
    if (!zATH) UstawieniaSasiada();
    // The list was read before this estimate existed, so it is marked as not read.
    m_.K.kostree->Dane().Wczytane = false;
    const bool nazwy = UslugiKosztorysu().NowyKosPokazNAZiPC && UslugiKosztorysu().NowyKosPokazNAZiPC();
    // The next mode is picked in order: templates, if the list is not empty, no ATH file was
    // imported and the visible box is checked; then the names, if the service asks for them or in
    // Szkolka; else the open estimate. After an ATH import the names can still come up, the
    // templates cannot.
    if (!m_.K.kostree->IsEmpty() && !zATH && m_.K.cbWzorzec->isVisible() && m_.K.cbWzorzec->isChecked() &&
        KlasaOknaDostepna("TKosztWzorzec"))
        m_.WejdzWTryb(kTrybWzorzec);
    else if ((nazwy || m_.Szkolka) && KlasaOknaDostepna("TKosztNazwyEdycja")) m_.WejdzWTryb(kTrybNazwy);
    else m_.WejdzWTryb(kTrybOtwarty);
}

// The window docked beside this one shows an open estimate: its price levels and settings
// may be taken over by the new estimate.
void TKosztorysWybor::UstawieniaSasiada() {
    // Without a docked partner, or with one that is not an estimate window, the cast gives nullptr
    // and the question is not asked.
    auto* sasiad = dynamic_cast<IKosztorysOkno*>(m_.Forma.DockPartner());
    const bool wzorzec = m_.K.cbWzorzec->isVisible() && m_.K.cbWzorzec->isChecked();
    TWermatMgr* zSasiada = sasiad ? sasiad->Menedzer() : nullptr;
    if (m_.CzekaATH() || wzorzec || !zSasiada || !zSasiada->JestWermat()) return;
    const TWermat2& zrodlo = zSasiada->getWermat();
    if (PokazOkienko(
            "Nowy kosztorys",
            "Czy skopiować ustawienia Poziomów Cen\rz sąsiedniego kosztorysu ("_cp + zrodlo.getSymbol() + ") ?",
            mbQuestion, mbTak | mbNie) != mrTak)
        return;
    // The neighbour's parameters, not its title data (KopiujUstawienia would take those too).
    TWermat2& k = m_.WermatMgr.get()->getWermat();
    // Must be created before the first setter and live to the end of the function, so that it
    // spans the whole set of changes.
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
    // While the list is still loading, an empty tree does not yet mean there are no estimates, so
    // the notice waits.
    if (!m_.K.kostree->IsEmpty() || m_.K.kostree->Ladowanie()) return;
    const int w = m_.K.kostree->viewport()->width();
    p.fillRect(0, 0, w, 150, QColor(0x80, 0, 0));
    QFont f(QStringLiteral("Tahoma"), 10, QFont::Bold);
    f.setUnderline(true);
    p.setFont(f);
    p.setPen(Qt::yellow);
    p.drawText(80, 20 + p.fontMetrics().ascent(), ToQ(" BRAK KOSZTORYSÓW !!! "_cpv));
    f.setUnderline(false);
    p.setFont(f);
    p.setPen(Qt::white);
    // drawText takes the baseline, so the ascent is added and y can be given as the top of the
    // line. The painter is captured by reference, so the font set at the time of the call counts.
    auto tekst = [&](int x, int y, std::string_view t) { p.drawText(x, y + p.fontMetrics().ascent(), ToQ(t)); };
    if (m_.K.bWybNowy->Down()) {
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
    // A negative count ends the loading and hides the panel; 0 shows the text without a number.
    if (n < 0) {
        m_.K.pPostep->hide();
        return;
    }
    // The text is renewed at every 25th estimate (25, 50, 75), and the counts between return at
    // once, which spares a redraw for each one read.
    if (n != 0 && n % 25 != 0) return;
    const std::string t = n == 0 ? "Wczytywanie listy kosztorysów..."_cp
                                 : "Wczytywanie listy kosztorysów... ("_cp + std::to_string(n) + ")";
    m_.Postep(t);
}

}  // namespace lurax
