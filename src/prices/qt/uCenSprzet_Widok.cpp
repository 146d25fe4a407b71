// The equipment window's view: the grid and its columns, cell texts and drawing, the browse
// modes, the extra index and the service levels.
#include "prices/qt/uCenSprzet.h"

#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "prices/CenMater.h"
#include "ui/HintBar.h"
#include "ui/bajery.h"
#include "ui/LurBtn.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/WybPozCen.h"
#include "ui/grid/WybZakres.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>

namespace lurax {

namespace {
// Fills and draws the equipment grid and keeps columns, tabs and editor in step with the browse
// mode and the service level. Cell texts come from TekstKomorki, which reads them through this
// helper so that a missing or null field gives empty text; the editor takes its starting values
// from the same place. Changes of mode, extra index and service level all lead to UlozKolumny,
// which reads the state they have just set, so that state must be stored first.
std::string PoleSprzetu(const TDataSet& z, const std::string& nazwa) {
    TField* f = z.FindField(nazwa);
    return f && !f->IsNull() ? f->AsString() : std::string();
}
}  // namespace

void TCenSprzet::ZbudujWidok() {
    // The order must match the column numbers kIndeks to kCena3, which the rest of the class uses
    // directly. The extra index starts at width 0, that is hidden.
    static constexpr TKolumnaSiatki kolumny[] = {{55, taLeftJustify, "Indeks"}, {0, taLeftJustify, ""},
                                                 {290, taLeftJustify, "Nazwa"}, {65, taRightJustify, " BRAK"},
                                                 {65, taRightJustify, " BRAK"}, {65, taRightJustify, " BRAK"}};
    ZbudujSiatke(kolumny, {"9-9-999", "_      |Grupy", ".._    |Podgrupy", "....___|Jednostki"},
                 {"INDEOLD - Ministerialne", "SEKOC   - Sekocenbud"}, 65, wpcSprzet);
}

void TCenSprzet::RysujKomorke(QPainter& c, const QRect& r, int kol, bool wybrany, std::string& text, bool& drawText) {
    text = TekstKomorki(kol);
    RysujNadrzedny(c, r, wybrany);
    if (kol == kNazwa) {
        // The name is in the internal letter code and needs its own conversion, so it is drawn
        // here; drawText is then cleared to keep the grid from drawing it again.
        c.drawText(r.adjusted(grid->Margines(), 2, -2, 0), Qt::AlignLeft | Qt::AlignTop, ToQKodWewn(text));
        drawText = false;
    }
}

void TCenSprzet::PodwojnyKlik() {
    // Sent as Enter, so a double click follows the same rules by mode as the key.
    int key = Qt::Key_Return;
    FormKeyDown(key, 0);
}

std::string TCenSprzet::TekstKomorki(int kol) const {
    if (!Zbior()->Active() || Zbior()->IsEmpty()) return {};
    switch (kol) {
        case kIndeks: return Trim(PoleSprzetu(*Zbior(), "INDE"));
        case kDodIndeks: return DodatkowyIndeks.empty() ? std::string() : Trim(PoleSprzetu(*Zbior(), DodatkowyIndeks));
        // Converted to the internal letter code for display and editing; ZapiszRekord converts it
        // back on storing. Only trailing blanks are cut.
        case kNazwa: return NaKodWewn2(TrimRight(PoleSprzetu(*Zbior(), "NAZWA")));
        case kCena1:
        case kCena2:
        case kCena3: {
            const int n = kol - kCena1 + 1;
            // Group rows and columns without a level stay blank rather than showing a zero price.
            if (!Zbior()->JestSprzetem() || Zbior()->GetCennik(n).empty()) return {};
            // Column 4 gives n = 2 and so the field CENA2.
            const TField& f = Zbior()->FieldByName("CENA" + std::to_string(n));
            std::string t = f.IsNull() ? std::string() : FixStr2(f.AsFloat());
            // The test is on the formatted text, so whatever prints as "0,00" is hidden. The
            // switch is the one in the materials settings.
            if (t == "0,00" && *UstawieniaMater().UkryjZeroweCeny) t.clear();
            return t;
        }
        default: return {};
    }
}

void TCenSprzet::UlozKolumny(bool) {
    if (!grid) return;
    const bool jednostki = Tryb() > TZbSprzet::kPodgrupy;
    // The width also serves as a flag: the editor opens this field, and ZapiszRekord stores it,
    // only when it is above 0.
    grid->SetColWidths(kDodIndeks, jednostki && PoziomSerwisowy == 2 && !DodatkowyIndeks.empty() ? 70 : 0);
    for (int k : {kCena1, kCena2, kCena3}) grid->SetColWidths(k, jednostki ? 65 : 0);
    // The name takes what the others leave, each costing its width plus 1, even a hidden one. With
    // a viewport of 600, an index of 55 and three prices of 65: 599 - 56 - 1 - 198 = 344, less 2
    // gives 342. It never goes below 150.
    int wolne = grid->viewport()->width() - 1;
    for (int c = 0; c < grid->ColCount(); ++c)
        if (c != kNazwa) wolne -= grid->ColWidths(c) + 1;
    grid->SetColWidths(kNazwa, std::max(150, wolne - 2));
    gridhdr->update();
    // An open editor lies over the columns and has to follow their new widths.
    if (Edycja()) PolozEdytor();
    if (QWidget* tryb = rbAktual->parentWidget()) tryb->move(pGora->width() - tryb->width() - 4, 3);
}

// ------------------------------------------------------------------------------ modes
void TCenSprzet::PoZmianieTrybu() {
    const int m = Tryb();
    {
        // The tab only follows the mode here; unblocked, its change signal could set off another
        // change of mode.
        QSignalBlocker blok(tabs);
        // All orderings of the units share the third tab.
        tabs->setCurrentIndex(std::min(m, 2));
    }
    gridhdr->SetSelected(m == TZbSprzet::kNazwa ? kNazwa : m >= TZbSprzet::kStaryIndeks ? kDodIndeks : kIndeks);
    // Price entry cannot go on among groups. Otherwise PrzewinWpis reopens the entry on the
    // current row, and does nothing when price entry is off.
    if (wpisCen_ && m <= TZbSprzet::kPodgrupy) UstawWpisCen(false);
    else PrzewinWpis();
    UlozKolumny();
    PoZmianieTrybuKoniec();
}

void TCenSprzet::bPorzClick() {
    AnulujEdycje();
    // Read before the ordering changes, so the same unit can be found again afterwards.
    const std::string inde = BiezacyIndeks();
    // From the extra index ordering this also goes to the main index.
    UstawTryb(Tryb() == TZbSprzet::kIndeks ? TZbSprzet::kNazwa : TZbSprzet::kIndeks);
    if (!inde.empty() && Zbior()->Active()) Zbior()->ZnajdzSprzet(inde);
}

void TCenSprzet::NaglowekKlik(int kol, bool prawy) {
    const int m = Tryb();
    if (kol == kDodIndeks) {
        AnulujEdycje();
        // A left click on the extra column only drops the edit; the choice of index needs the
        // right button and service level 2.
        if (prawy && PoziomSerwisowy == 2) {
            hb->SetTextCenter("Wybierz dodatkowy indeks");
            wybind->PozWzgl = grid;
            wybind->PozycjaX = grid->ColWidths(kIndeks) + 1;
            wybind->PozycjaY = 0;
            wybind->Wybrany = DodatkowyIndeks.empty() ? "INDEOLD" : DodatkowyIndeks;
            wybind->Execute();
            // An empty choice keeps the present index.
            if (!wybind->Wybrany.empty()) UstawDodatkowyIndeks(wybind->Wybrany);
            PokazHinty();
        }
        return;
    }
    AnulujEdycje();
    if (kol == kIndeks && m > TZbSprzet::kPodgrupy) UstawTryb(TZbSprzet::kIndeks);
    else if (kol == kNazwa && m > TZbSprzet::kPodgrupy) UstawTryb(TZbSprzet::kNazwa);
    else if (kol >= kCena1 && kol <= kCena3) WybierzPoziom(kol - kCena1 + 1);
}

void TCenSprzet::UstawDodatkowyIndeks(const std::string& wybor) {
    // Cuts at the first blank: "INDEOLD - Ministerialne" gives "INDEOLD"; text without a blank is
    // kept whole.
    const std::string n = wybor.substr(0, wybor.find(' '));
    // Anything but the two known names clears the choice, since DodatkowyIndeks is later used as a
    // field name.
    DodatkowyIndeks = n == "INDEOLD" || n == "SEKOC" ? n : std::string();
    std::vector<std::string> h = gridhdr->Columns();
    h[kDodIndeks] = AnsiLowerCase(DodatkowyIndeks);
    gridhdr->SetColumns(h);
    UlozKolumny();
}

void TCenSprzet::UstawPoziomSerwisowy(int poziom) {
    AnulujEdycje();
    TCustomLurEdit::DoBeep();
    if (poziom == 2) TCustomLurEdit::DoBeep();
    // Set before UstawDodatkowyIndeks and UlozKolumny, which lay out the columns by it.
    PoziomSerwisowy = poziom;
    PokazEtykieteSerwisowa(poziom,
                           "\r    * usuwa również ceny w otwartych cennikach !\r - dodatkowa kolumna z drugim "
                           "indeksem\r - poprawianie głównego indeksu\r    * zmienia również indeksy w otwartych "
                           "cennikach\r    * powoduje wyczyszczenie dodatkowych indeksów\r"_cp);
    // Below level 2 the extra index is dropped, so storing a row no longer writes that field.
    if (poziom < 2) UstawDodatkowyIndeks({});
    // The additional 70 is the width of the extra index column. A maximised window keeps its size.
    const int szer = poziom == 2 ? 690 : 620;
    SetMaxWidth(szer);
    if (!Maximized()) resize(szer, height());
    UlozKolumny();
    PokazPrzyciski();
    PokazHinty();
}

}  // namespace lurax
