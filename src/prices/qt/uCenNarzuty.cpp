// The overheads window and its base buttons.
#include "prices/qt/uCenStawkiRob.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "prices/CenCennikRob.h"
#include "prices/qt/uKnrCennik.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QPushButton>

#include <cstdio>

namespace lurax {

namespace {
// Positions in the grid and in the row editor alike. The text of a percentage's base sits directly
// to the right of the percentage: kPoleOdKo is kKo + 1 and kPoleOdZ is kZ + 1. PoWejsciuPola and
// PoWyjsciuPola reach it as pole + 1, so the pairs must stay side by side.
enum : int { kKo = 3, kPoleOdKo = 4, kZ = 5, kPoleOdZ = 6 };

std::string Liczba(const std::string& tekst) {
    char b[64];
    // The L in the format demands a long double, which printf does not convert by itself, so the
    // type of the parsed value and the format have to change together.
    std::snprintf(b, sizeof b, "%.2Lf", StrToFloatOrZero(tekst));
    return b;
}
}  // namespace

TCenNarzuty::TCenNarzuty() : TCenStawkiBaza(std::make_unique<TZbCenNA>(), 1) {}

std::string* TCenNarzuty::Domyslny() const { return UstawieniaRobot().PozCenNA; }
std::string TCenNarzuty::Tytul() const { return "Narzuty kosztów"_cp; }
std::string TCenNarzuty::EtykietaPoziomu() const { return "Wybrany poziom narzutów kosztów:"_cp; }
void TCenNarzuty::GetHelpTopic(QWidget*, std::string& key) { key = "Cen,Narzuty"; }

void TCenNarzuty::FormCreate() {
    // The base class goes first: the code below already uses grid and panelPrzyciskow_.
    TCenStawkiBaza::FormCreate();
    bBlokowe = PrzyciskKatalogu(panelPrzyciskow_, "Blokowe", sbF11, [this] { PrzejdzDoOkna("TCenPozBlok", this); });
    bBlokowe->setToolTip(ToQ("F11 - Poziomy blokowe"));
    klawisze_.Dodaj(Qt::Key_F11, {grid}, bBlokowe);
    klawisze_.Dodaj(Qt::Key_F11, {grid}, bBlokowe, ssShift);
    pOd = new TPanelEx(grid->parentWidget());
    pOd->setObjectName("pOd");
    pOd->SetBevelOuter(bvRaised);
    pOd->hide();
    const char* litery[5] = {"R", "M", "S", "T", "K"};
    // Addresses of the member pointers, so that one loop can create and store the five buttons.
    // They run parallel to litery; the caption matters beyond display, as PoWejsciuPola searches
    // the base text for it.
    QPushButton** przyciski[5] = {&bOdR, &bOdM, &bOdS, &bOdT, &bOdK};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(litery[i], pOd);
        b->setCheckable(true);
        // Without focus of its own, a clicked button leaves the keyboard in the row editor's
        // field.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFont(VclFont("MS Sans Serif", 11, fsBold));
        *przyciski[i] = b;
    }
    UlozKolumny();
}

void TCenNarzuty::Kolumny(std::vector<std::string>& n, std::vector<int>& s, std::string& prawe) const {
    n = {"_Poziom narzutów kosztów"_cp, "", "Koszty|zakupu", "_Koszty ogólne"_cp, "", "_Zysk", ""};
    s = {25, 250, 60, 60, 80, 60, 95};
    // The digits are the indexes of the three figure columns: 2, kKo and kZ.
    prawe = "235";
}

std::string TCenNarzuty::TekstKomorki(int k) const {
    if (!zbCen->Active() || zbCen->IsEmpty()) return {};
    auto f = [this](const char* n) { return zbCen->FieldByName(n).AsFloat(); };
    switch (k) {
        case 0: return Trim(zbCen->FieldByName("GC").AsString());
        case 1: return NaKodWewn2(TrimRight(zbCen->FieldByName("NAZWA_GC").AsString()));
        case 2: return FixStr1(f("GC_T"));
        case kKo: return FixStr1(f("GC_KO"));
        // The base is stored as a number made of flags, the same ones PoWyjsciuPola puts together;
        // here it becomes text for the cell.
        case kPoleOdKo: return TekstOdCzego(static_cast<long long>(f("OD_K")), 15);
        case kZ: return FixStr1(f("GC_Z"));
        case kPoleOdZ: return TekstOdCzego(static_cast<long long>(f("OD_Z")), 31);
        default: return {};
    }
}

std::vector<std::string> TCenNarzuty::OpisPol(bool nowy) const {
    // Seven entries, matched to the columns by index. Just the code's entry depends on nowy. The
    // two base fields share "N T"; their text is written by PoWyjsciuPola through SetFieldValue.
    return {
        std::string(nowy ? "T" : "N") + " M X 00;1;_", "T T 1 30", "T L + 3 1", "T L + 3 1", "N T", "T L + 3 1", "N T"};
}

void TCenNarzuty::PoczatekNowego(std::vector<std::string>& w) const {
    // A new row needs a readable base from the start, because Rekord turns these two texts into
    // numbers with OdCzegoZTekstu.
    w[kPoleOdKo] = "od R+S";
    w[kPoleOdZ] = "od R+S+K";
}

std::string TCenNarzuty::Podpowiedz(int pole) const {
    switch (pole) {
        case 0: return "Podaj 2-cyfrowy kod poziomu";
        case 1: return "Podaj nazwę poziomu narzutów kosztów"_cp;
        case 2: return "Podaj wartość kosztów zakupu i transportu"_cp;
        case kKo: return "Podaj wartość kosztów pośrednich (R/M/T/S/K - zmiana \"od\")"_cp;
        case kZ: return "Podaj wartość zysku (R/M/T/S/K - zmiana \"od\")"_cp;
        default: return {};
    }
}

TRekordWlasny TCenNarzuty::Rekord(const std::vector<std::string>& w) const {
    return {{"GC", Trim(w[0])},
            {"NAZWA_GC", ZKoduWewn2(TrimRight(w[1]))},
            {"GC_T", Liczba(w[2])},
            {"GC_KO", Liczba(w[kKo])},
            {"OD_K", std::to_string(OdCzegoZTekstu(w[kPoleOdKo]))},
            {"GC_Z", Liczba(w[kZ])},
            {"OD_Z", std::to_string(OdCzegoZTekstu(w[kPoleOdZ]))}};
}

// Puts the strip of base buttons under the column right of the percentage being entered and sets
// the buttons from that column's text. In other fields the strip is hidden.
void TCenNarzuty::PoWejsciuPola() {
    const int pole = editor->ActiveField;
    if (pole != kKo && pole != kZ) {
        pOd->hide();
        return;
    }
    const int kol = pole + 1;
    int x = grid->x() + grid->BorderOffset();
    // Each column takes its width plus one pixel. With the widths from Kolumny, the field kKo
    // gives kol = 4 and adds 25 + 250 + 60 + 60 + 4 = 399.
    for (int c = 0; c < kol; ++c) x += grid->ColWidths(c) + 1;
    const int szer = grid->ColWidths(kol) + 2;
    pOd->setGeometry(x - 2, editor->y() + editor->height(), szer, 24);
    bOdK->setVisible(pole == kZ);
    QPushButton* b[5] = {bOdR, bOdM, bOdS, bOdT, bOdK};
    const int n = pole == kZ ? 5 : 4;
    // The width is shared by the buttons in use. For kKo, szer is 80 + 2 = 82, so four buttons get
    // 78 / 4 = 19 pixels; for kZ, 97 gives five buttons of 93 / 5 = 18.
    for (int i = 0; i < 5; ++i) b[i]->setGeometry(2 + i * (szer - 4) / n, 2, (szer - 4) / n, 20);
    const std::string tekst = editor->WartosciPol()[static_cast<std::size_t>(kol)];
    // The search is case-sensitive: "od R+S" checks R and S, and the small letters of "od" match
    // nothing.
    for (QPushButton* p : b) p->setChecked(tekst.find(p->text().toStdString()) != std::string::npos);
    pOd->show();
    pOd->raise();
}

bool TCenNarzuty::KlawiszPola(int& key, TShiftState shift) {
    // Letters act on the buttons just while the strip is shown; combinations with Alt or Ctrl are
    // left to the caller, Shift makes no difference.
    if (!pOd->isVisible() || (shift & (ssAlt | ssCtrl))) return false;
    QPushButton* b = key == Qt::Key_R   ? bOdR
                     : key == Qt::Key_M ? bOdM
                     : key == Qt::Key_S ? bOdS
                     : key == Qt::Key_T ? bOdT
                     : key == Qt::Key_K ? bOdK
                                        : nullptr;
    if (!b) return false;
    // Changes the button alone. The base text follows when PoWyjsciuPola runs.
    b->toggle();
    return true;
}

// Expects ActiveField to be still the field that is being left. The checked buttons are joined
// into one set of flags, with T standing for kOdKz and K for kOdKo.
void TCenNarzuty::PoWyjsciuPola() {
    const int pole = editor->ActiveField;
    if (pole != kKo && pole != kZ) return;
    // K counts only for the profit's base: the indirect costs are never their own base.
    long long n = (bOdR->isChecked() ? kOdR : 0) | (bOdM->isChecked() ? kOdM : 0) | (bOdT->isChecked() ? kOdKz : 0) |
                  (bOdS->isChecked() ? kOdS : 0) | (pole == kZ && bOdK->isChecked() ? kOdKo : 0);
    // With R and S checked, n is kOdR | kOdS, and its description replaces the text one field to
    // the right. Rekord later reads the base back from that text.
    editor->SetFieldValue(pole + 1, OpisOdCzego(static_cast<TOdCzego>(n), false));
    pOd->hide();
}

}  // namespace lurax
