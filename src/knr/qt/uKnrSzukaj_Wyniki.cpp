// The norm search window: starting and cancelling searches, the results from the worker, the
// walk over the hits, the list of hits and the keys.
#include "knr/qt/uKnrSzukaj.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Timers.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "ui/HintBar.h"
#include "ui/bajery.h"
#include "ui/LurBtn.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"
#include "ui/KitControls.h"
#include "ui/ZachowajFokus.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <cstdio>
#include <sstream>

namespace lurax {

namespace {

// Turns the typed text into one order for the search worker and the worker's rows into a walk over
// hits. A change of text cancels the search under way and restarts the delay; `ZlecSzukanie` then
// reads the controls and sends the order, and the result step fills `Wyniki` and clicks "next" to
// show the first hit. The walk and the list share `Wyniki.Biezacy` as the current position, while
// `linie_` maps the rows of the list to entries of `Wyniki` and is rebuilt by `tabsChange`.
std::string BezKresek(const std::string& symbol) { return TrimRight(SymbNormyBezKresek(symbol)); }

}  // namespace

// ------------------------------------------------------------------------------ starting
void TKnrSzukaj::PoZmianieTekstu() {
    // A change made while this flag is set leaves the running search and its results alone.
    if (wUstawianiu_) return;
    // Cancelling comes before the test for empty text, so clearing the field also drops the hits
    // of the old text.
    PrzerwijSzukanie();
    const std::string t = edSym2->isVisible() ? BezKresek(edSym2->Text()) : Trim(edTxt->Text());
    if (t.empty()) return;
    // Each keystroke starts the two seconds again.
    timerChanged->SetEnabled(false);
    timerChanged->SetEnabled(true);
}

void TKnrSzukaj::ZlecSzukanie() {
    TZlecenieSzukania z;
    const bool ograniczone = cbTryb1Knr->isVisible() && cbTryb1Knr->isChecked() && !KatalogBiezacy.empty();
    // The current catalogue wins over `TylkoScalone`; "A" is used only when the catalogue does not
    // restrict the search.
    z.Ograniczenie = ograniczone ? KatalogBiezacy : TylkoScalone ? "A" : "";
    z.Tekst = edSym2->isVisible() ? BezKresek(edSym2->Text()) : AnsiLowerCase(Trim(edTxt->Text()));
    const int tryb = TrybKontrolek();
    // Two bytes of text or fewer go out with mode 0: "ab" with mode 3 chosen is sent as 0, while 3
    // is still remembered below.
    z.Tryb = z.Tekst.size() <= 2 ? 0 : tryb;
    // A text too short to search keeps the chosen mode for the next window.
    OstatniTrybSzukania = tryb;
    if (ograniczone && !KatalogWymuszony) OstatnieOgraniczenie = cbTryb1Knr->isChecked();
    z.Zakres = TrybScalone ? kZakresScalone : TrybNazw ? kZakresNazwy : kZakresNormy;
    // Text and mode are copied here because the order is moved away two lines below.
    tekst_ = z.Tekst;
    tryb_ = z.Tryb;
    watek_->ZlecSzukanie(std::move(z));
}

void TKnrSzukaj::PrzerwijSzukanie() {
    // The worker and the timers are tested because a cancel may come before they exist.
    if (watek_) watek_->PrzerwijSzukanie();
    if (timerChanged) timerChanged->SetEnabled(false);
    if (timerSearching) timerSearching->SetEnabled(false);
    szuka_ = false;
    hb->SetTextLeft("");
    Wyniki.Wyczysc();
    // Runs after `Wyniki` is emptied, so that the buttons follow the cleared results.
    UaktualnijStan();
    hb->SetTextCenter(Hint());
}

// ------------------------------------------------------------------------------ the worker's steps
void TKnrSzukaj::PoczatekSzukania() {
    szuka_ = true;
    hb->SetTextCenter("");
    // Matches the three dots of the "Szukam..." text set below.
    kropki_ = 3;
    hb->SetTextLeft("Szukam...");
    timerSearching->SetEnabled(true);
    UaktualnijStan();
}

void TKnrSzukaj::WynikiSzukania(const std::vector<std::string>& rows, const std::string& text) {
    szuka_ = false;
    timerSearching->SetEnabled(false);
    hb->SetTextLeft("");
    Wyniki.Wypelnij(rows);
    hb->SetTextCenter("");
    if (Wyniki.LiczbaTrafien == 0) hb->SetTextLeft("Nie znaleziono \"" + text + "\"");
    // The buttons must match the new hits before the clicks posted below reach them.
    UaktualnijStan();
    PostFormClick(btnNast);
    // A one-time wish: the flag is cleared at once, and the list is posted after "next" so that it
    // opens around the hit already chosen.
    if (PokazListePoSzukaniu) {
        PokazListePoSzukaniu = false;
        PostFormClick(btnLista);
    }
}

void TKnrSzukaj::PokazBlad(const std::string& message) {
    // The search state is cleared before the message, so the status line does not claim a running
    // search behind the box.
    szuka_ = false;
    timerSearching->SetEnabled(false);
    hb->SetTextLeft("");
    // A failed search is the service's or the statement's: a plain box, no error report.
    LurApplication::HandleException(this, std::make_exception_ptr(ESafeException(message)));
    close();
}

// ------------------------------------------------------------------------------ hits
void TKnrSzukaj::ZglosZnaleziony(const std::string& symbol, const std::string& extra) {
    // Dashes are removed and put back, so a symbol given with or without them reaches the opener
    // in one form.
    const std::string s = SymbNormyZKreskami(BezKresek(symbol));
    // Without a handler the hit counts as shown.
    bool pokazany = true;
    if (OnZnaleziono) {
        // The opener moves to the hit; the keyboard stays here for F3, Enter and Esc.
        TZachowajFokus fokus;
        pokazany = OnZnaleziono(this, s, extra);
    }
    if (!pokazany) {
        hb->SetTextCenter("");
        hb->SetTextLeft("Nie znaleziono \"" + SymbNormyKropki(s) + "\"");
    } else if (!KatalogBiezacy.empty() && !KatalogWymuszony) {
        // The restriction follows the hit shown: the first four characters of the symbol are its
        // catalogue. A forced catalogue stays as the opener set it.
        UstawKatalog(s.substr(0, 4), false);
    }
}

void TKnrSzukaj::btnNastClick() {
    if (!Wyniki.Dalej()) return;
    PokazTrafienie();
}

void TKnrSzukaj::WybierzLinie(int row) {
    // An empty list still has one grid row, so a row number may have no entry behind it.
    if (row < 0 || row >= static_cast<int>(linie_.size())) return;
    Wyniki.UstawOd(linie_[static_cast<std::size_t>(row)]);
    PokazTrafienie();
}

void TKnrSzukaj::PokazTrafienie() {
    if (Wyniki.Biezacy < 0) return;
    const TSearchRec& e = Wyniki[Wyniki.Biezacy];
    // On a tab that leaves out the level of this hit no line matches, and the grid keeps its row.
    for (std::size_t r = 0; r < linie_.size(); ++r)
        if (linie_[r] == Wyniki.Biezacy) lbox->SetRow(static_cast<int>(r));
    std::string extra = e.Dodatek;
    if (TrybScalone) {
        // The three position numbers of an element, apart.
        if (extra.size() >= 8) extra.insert(8, ".");
        // The later dot goes in first, so the offset 4 is still true: "000100020003" becomes
        // "00010002.0003", then "0001.0002.0003".
        if (extra.size() >= 4) extra.insert(4, ".");
    }
    char licznik[48];
    std::snprintf(licznik, sizeof licznik, "  (%d/%d)", e.Numer, Wyniki.LiczbaTrafien);
    hb->SetTextLeft(SymbNormyKropki(e.Symbol) + " " + TrimRight(extra) + licznik);
    // Comes after the status text, because a hit the opener could not show replaces that text with
    // "Nie znaleziono".
    ZglosZnaleziony(e.Symbol, extra);
    UaktualnijStan();
    lbox->InvalidateGrid();
}

// ------------------------------------------------------------------------------ the list
std::string TKnrSzukaj::OpisWynikow() const {
    // Mode 0 is also what a too short text leaves behind; the description then takes the mode from
    // the controls.
    const int tryb = tryb_ ? tryb_ : TrybKontrolek();
    std::string s = "Znalezione ";
    s += TrybScalone ? "elementy " : TrybNazw ? "rekordy " : "normy ";
    if (cbTryb1Knr->isVisible() && cbTryb1Knr->isChecked() && tryb != 2) s += "z kat. " + Trim(KatalogBiezacy) + " ";
    const bool nazwa = tryb == 3 || tryb >= 13;
    std::string wartosc;
    if (edSym2->isVisible()) {
        wartosc = SymbNormyKropki(edSym2->Text());
    } else if (nazwa) {
        std::istringstream in(AnsiLowerCase(Trim(edTxt->Text())));
        // Each word is quoted apart: rura stalowa gives "rura" + "stalowa".
        for (std::string w; in >> w;) wartosc += (wartosc.empty() ? "\"" : " + \"") + w + "\"";
    } else {
        wartosc = Trim(edTxt->Text());
    }
    if (tryb == 3) return s + "mające w nazwie: "_cp + wartosc;
    // Modes 10-12 and 13-15 name the same three kinds of content, by symbol or index and by name.
    // Mode 14 gives "zawierające materiał o nazwie".
    const bool pozycja = tryb == 10 || tryb == 13, material = tryb == 11 || tryb == 14;
    s += "zawierające "_cp;
    s += pozycja ? "pozycję "_cp : material ? "materiał "_cp : "sprzęt "_cp;
    s += nazwa ? "o nazwie " : pozycja ? "o symbolu " : "o indeksie ";
    return s + wartosc;
}

void TKnrSzukaj::btnListaClick() {
    lblWynikiInfo->setText(ToQ(OpisWynikow()));
    // The panel is shown first, since `tabsChange` moves the keyboard to the list only when the
    // panel is visible.
    PokazPanel(pWyniki);
    // The tab bar signals no change when the tab is already current, so the list is rebuilt
    // directly.
    if (tabs->currentIndex() == 3) tabsChange();
    else tabs->setCurrentIndex(3);
    UaktualnijStan();
}

void TKnrSzukaj::btnCofnijClick() {
    PokazPanel(pSzukanie);
    UpdateActiveLook();
}

void TKnrSzukaj::tabsChange() {
    // A tab bar without a current tab returns -1.
    const int t = std::max(0, tabs->currentIndex());
    Wyniki.PoziomWidoku = t;
    linie_.clear();
    int wiersz = 0;
    for (int i = 0; i < Wyniki.Count(); ++i) {
        // Tab t shows levels 0 to t: on tab 1 entries of levels 2 and 3 are skipped. If the
        // current entry is among them, row 0 is selected.
        if (Wyniki[i].Poziom > t) continue;
        if (i == Wyniki.Biezacy) wiersz = static_cast<int>(linie_.size());
        linie_.push_back(i);
    }
    lbox->SetRowCount(std::max<int>(1, static_cast<int>(linie_.size())));
    lbox->SetRow(wiersz);
    FormResize();
    lbox->InvalidateGrid();
    if (pWyniki->isVisible()) lbox->setFocus();
}

// ------------------------------------------------------------------------------ state and keys
void TKnrSzukaj::UaktualnijStan() {
    if (!btnNast) return;
    // With three hits the button stays enabled once one is current; with a single hit only
    // `JestNastepne` decides.
    btnNast->setEnabled(Wyniki.JestNastepne() || (Wyniki.Biezacy >= 0 && Wyniki.LiczbaTrafien > 1));
    btnLista->setEnabled(Wyniki.LiczbaTrafien > 0);
    cbTryb1Knr->setEnabled(!rbTrybSym->isChecked() && !KatalogWymuszony);
}

void TKnrSzukaj::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    // May run before the controls are built, and an inactive or blocked window must not pull the
    // keyboard to itself.
    if (!edSym || !Active() || Blocked()) return;
    UaktualnijStan();
    if (pWyniki->isVisible()) lbox->setFocus();
    else if (edSym->isVisible()) edSym->setFocus();
    else if (edSym2->isVisible()) edSym2->setFocus();
    else edTxt->setFocus();
}

void TKnrSzukaj::FormKeyDown(int& key, TShiftState shift) {
    if (shift == 0) {
        const bool wyniki = pWyniki->isVisible();
        switch (key) {
            case Qt::Key_Backspace:
                // On the search panel the key goes on to the base class, so Backspace is not taken
                // from the text being edited.
                if (!wyniki) break;
                btnCofnij->PerformClick();
                key = 0;
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                key = 0;
                // Enter goes one level deeper on tabs 0 to 2; on the last tab it shows the chosen
                // line, if it is not current yet, and closes the window. A running search keeps
                // the window open.
                if (wyniki && tabs->currentIndex() < 3) {
                    tabs->setCurrentIndex(tabs->currentIndex() + 1);
                    return;
                }
                // The line the arrows chose is the position left behind, not the last hit shown.
                if (wyniki && lbox->Row() >= 0 && lbox->Row() < static_cast<int>(linie_.size()) &&
                    linie_[static_cast<std::size_t>(lbox->Row())] != Wyniki.Biezacy)
                    WybierzLinie(lbox->Row());
                if (!szuka_) close();
                return;
            case Qt::Key_Left:
            case Qt::Key_Right: {
                if (!wyniki) break;
                const int t = tabs->currentIndex() + (key == Qt::Key_Left ? -1 : 1);
                // Left on the first tab and Right on the last are swallowed without effect.
                if (t >= 0 && t < 4) tabs->setCurrentIndex(t);
                key = 0;
                return;
            }
            case Qt::Key_F3:
                key = 0;
                btnNast->PerformClick();
                return;
            case Qt::Key_F4:
                key = 0;
                btnLista->PerformClick();
                return;
            default: break;
        }
    }
    TLurForm::FormKeyDown(key, shift);
}

}  // namespace lurax
