/*
 * Lets the user choose from which stage of an estimate amounts are rounded to whole złoty, with a
 * fixed sample redrawn for each choice. The radio button ids are the levels 0 to 5, so the button
 * group itself holds the current choice. A toggled button leads to UstawPoziom, which takes its
 * text from PrzykladZaokraglenia. The program's own level stays untouched until hbAccept stores
 * it, saves the settings and reports the change.
 */
#include "shell/uUstawZaokr.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "shell/uUstawKoszt.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <cmath>

namespace lurax {

namespace {

enum class Forma { DwaMiejsca, CaleZGroszami, Cale };

// Right-aligns the amount in exactly width characters; a longer text loses its right end. For
// 2538.59 whole złoty give "2539,- " and two places "2538,59": the space after the dash keeps both
// seven long, so the commas line up.
std::string Kwota(long double v, int width, Forma f) {
    std::string t;
    if (f == Forma::Cale) {
        t = std::to_string(std::llround(v)) + ",- ";
    } else {
        // Rounding comes before the split into grosze: 1.78 becomes 2, then 200 grosze, then
        // "2,00".
        if (f == Forma::CaleZGroszami) v = std::llround(v);
        const long long grosze = std::llround(v * 100.0L);
        const long long gr = grosze % 100;
        t = std::to_string(grosze / 100) + (gr < 10 ? ",0" : ",") + std::to_string(gr);
    }
    if (static_cast<int>(t.size()) < width) t.insert(0, static_cast<std::size_t>(width) - t.size(), ' ');
    return t.substr(0, static_cast<std::size_t>(width));
}

}  // namespace

// A higher level rounds fewer amounts. At 2 the unit values keep their grosze (1,78 and 97,35)
// while the item's value shows as 2539,-; at 3 that value keeps them too, at 4 the group's
// amounts, at 5 also the final total.
std::vector<std::string> PrzykladZaokraglenia(int L) {
    const Forma pozycja = L >= 3 ? Forma::DwaMiejsca : Forma::Cale;
    const Forma grupa = L >= 4 ? Forma::DwaMiejsca : Forma::Cale;
    auto g = [grupa](long double v) { return Kwota(v, 12, grupa); };
    const std::string cudzyslowy(77, '"');
    return {
        "M-godz   2.500   0.71 " + Kwota(1.78L, 7, L < 1 ? Forma::CaleZGroszami : Forma::DwaMiejsca),
        "                            S  " + Kwota(97.35L, 7, L < 2 ? Forma::CaleZGroszami : Forma::DwaMiejsca) +
            "                           " + Kwota(2538.59L, 12, pozycja),
        cudzyslowy,
        "A3   Montaż konstrukcji stalowej wiaty"_cp + g(1846.98L) + "  " + g(65546.37L) + " " + g(2538.59L),
        std::string(52, ' ') + g(11142.88L),
        cudzyslowy,
        "        RAZEM KOSZTY BEZPOŚREDNIE ...."_cp + g(4046.28L) + "  " + g(71233.04L) + " " + g(4125.56L),
        "        KOSZTY ZAKUPU ................              " + g(8970.05L),
        "        KOSZTY OGÓLNE 75% ............              "_cp + g(6280.61L),
        "        ZYSK od R+S+Ko  20.0% ........              " + g(2930.95L),
        std::string(38, ' ') + std::string(39, '='),
        "O G Ó Ł E M    KOSZTORYS  123-12-02-B               "_cp +
            Kwota(97586.49L, 12, L == 5 ? Forma::DwaMiejsca : Forma::Cale),
    };
}

void TUstawZaokr::FormCreate() {
    SetCaption("Poziom zaokrąglania do pełnych złotych"_cp);
    // Alt+A accepts here rather than opening the main menu's "Administracja".
    hb->SetTextAccept("&Akceptuj");
    hb->SetTextCancel("Anuluj");
    hb->SetBtnWidth(90);
    auto* w = new TPanelEx(pFrame);
    w->SetBevelOuter(bvNone);
    SetAlign(w, alClient);
    radios = new QGroupBox(ToQ(" Wybierz poziom zaokrąglania "_cp), w);
    radios->setFont(VclFont("MS Sans Serif", 11, fsBold));
    radios->setGeometry(8, 6, 494, 146);
    grupa = new QButtonGroup(this);
    const std::string poziomy[] = {"wartości poszczególnych środków"_cp,  "jednostkowe wartości w pozycji"_cp,
                                   "końcowe wartości w pozycji"_cp,       "wszystkie wartości dla grupy"_cp,
                                   "tylko końcowa wartość kosztorysu"_cp, "zawsze do jednego grosza"};
    for (int i = 0; i < 6; ++i) {
        auto* rb = new QRadioButton(ToQ(poziomy[i]), radios);
        rb->setFont(VclFont("MS Sans Serif", 11));
        rb->setGeometry(16, 22 + i * 20, 460, 20);
        // The id is the level itself, so the order of the texts above must follow the levels.
        grupa->addButton(rb, i);
    }
    auto* biale = KitPanel(w, QFrame::Sunken, clWhite);
    biale->setGeometry(8, 160, 494, 214);
    Przyklad = new QPlainTextEdit(biale);
    Przyklad->setReadOnly(true);
    Przyklad->setLineWrapMode(QPlainTextEdit::NoWrap);
    Przyklad->setFrameShape(QFrame::NoFrame);
    Przyklad->setFont(VclFont("Courier New", 10));
    Przyklad->setGeometry(4, 4, 486, 206);
    // A change toggles two buttons, the old one off and the new one on; the sample follows the
    // second.
    QObject::connect(grupa, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) UstawPoziom(Poziom());
    });
    grupa->button(PoziomZaokraglania)->setChecked(true);
    UstawPoziom(PoziomZaokraglania);
    SetFixedWidth(510);
    SetFixedHeight(425);
    CenterWindow(510, 425);
}

// The keyboard starts at the level in force: an arrow moves from it, not from the first.
void TUstawZaokr::FormInit() {
    if (QAbstractButton* b = grupa->checkedButton()) b->setFocus();
}

int TUstawZaokr::Poziom() const { return grupa->checkedId(); }

// Needs a level from 0 to 5, the ids that have a button. Checking a different button calls back
// here through idToggled; by then checkedId() equals level, so the nested call just fills the
// sample.
void TUstawZaokr::UstawPoziom(int level) {
    if (grupa->checkedId() != level) grupa->button(level)->setChecked(true);
    std::string tekst;
    for (const std::string& linia : PrzykladZaokraglenia(level)) tekst += linia + "\n";
    Przyklad->setPlainText(ToQ(tekst));
}

void TUstawZaokr::hbAccept(QObject*) {
    const int poziom = Poziom();
    close();
    // -1 means no button is checked; an unchanged level causes neither a save nor a recalculation.
    if (poziom < 0 || poziom == PoziomZaokraglania) return;
    SetPoziomZaokraglania(poziom);
    ZapiszUstawieniaTeraz();
    // Comes last, so that the estimates recalculate with the new level already stored.
    if (auto& z = SygnalyUstawien().ZmianaZaokraglenia) z(poziom);
}

}  // namespace lurax
