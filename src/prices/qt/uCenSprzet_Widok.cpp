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
constexpr TColor kNiebieski = 0xCC0000;
constexpr TColor kCzerwony = 0x0000FF;

std::string Pole(const TDataSet& z, const std::string& nazwa) {
    TField* f = z.FindField(nazwa);
    return f && !f->IsNull() ? f->AsString() : std::string();
}
}  // namespace

void TCenSprzet::ZbudujSiatke() {
    auto* p = new TPanelEx(pFrame);
    p->setObjectName("pSiatka");
    p->SetBevelOuter(bvNone);
    SetAlign(p, alClient);
    gridhdr = new TGridHeader(p);
    gridhdr->resize(620, 20);
    SetAlign(gridhdr, alTop);
    grid = new TLurDBGrid(p);
    grid->setObjectName("grid");
    SetAlign(grid, alClient);
    const TAlignment wyr[] = {taLeftJustify, taLeftJustify, taLeftJustify, taRightJustify, taRightJustify, taRightJustify};
    const int szer[] = {55, 0, 290, 65, 65, 65};
    for (int i = 0; i < 6; ++i) grid->AddColumn({}, szer[i], wyr[i]);
    grid->SetColWidths(kIndeks, std::max(55, QFontMetrics(grid->font()).horizontalAdvance(QString(6, u'9')) + 8));
    gridhdr->SetGrid(grid);
    gridhdr->SetColumns({"Indeks", "", "Nazwa", " BRAK", " BRAK", " BRAK"});
    DodajSiatke(gridhdr, grid);
    gridhdr->OnClick = [this](QObject*, int kol) { NaglowekKlik(kol, false); };
    gridhdr->OnRightClick = [this](QObject*, int kol) { NaglowekKlik(kol, true); };
    grid->MyDrawCell = [this](QObject*, QPainter& c, QRect r, int kol, TGridDrawState st, TAlignment&, std::string& text,
                              bool& drawText) {
        text = TekstKomorki(kol);
        // Rows above the browse level stand out in bold blue.
        if (zb_->Poziom() < zb_->PoziomTrybu()) {
            c.setFont(VclFont("Courier New", 13, fsBold));
            if (!(st & gdSelected)) c.setPen(ToQColor(kNiebieski));
            else if (grid->SelColor() != kCzerwony) {
                c.fillRect(r, ToQColor(kNiebieski));
                c.setPen(Qt::white);
            }
        }
        if (kol == kNazwa) {
            c.drawText(r.adjusted(grid->Margines(), 2, -2, 0), Qt::AlignLeft | Qt::AlignTop, ToQKodWewn(text));
            drawText = false;
        }
    };
    grid->OnDblClick = [this](QObject*) {
        int key = Qt::Key_Return;
        FormKeyDown(key, 0);
    };
    wybZakres = new TWybZakres(p);
    wybZakres->SetWiersze({"9-9-999", "_      |Grupy", ".._    |Podgrupy", "....___|Jednostki"});
    wybZakres->hide();
    wybZakres->OnAkceptuj = [this](QObject*) {
        const int m = wybZakres->Wybrany();
        wybZakres->hide();
        grid->setFocus();
        if (m >= 0) UstawTryb(m);
    };
    wybZakres->OnAnuluj = [this](QObject*) {
        wybZakres->hide();
        grid->setFocus();
        PokazHinty();
    };
    wpc = new TWybPozCen(this);
    wpc->Typ = wpcSprzet;
    wpc->DodWybor = "BRAK   (kolumna wyłączona)"_cp;
    wpc->Kierunek = wLewo;
    wpc->Szerokosc = 65;
    wybind = new TWybPozCen(this);
    wybind->Typ = wpcWlasny;
    wybind->Tytul = "Dodatkowe indeksy";
    wybind->Kierunek = wPrawo;
    wybind->Items = {"INDEOLD - Ministerialne", "SEKOC   - Sekocenbud"};
}

std::string TCenSprzet::TekstKomorki(int kol) const {
    if (!zb_->Active() || zb_->IsEmpty()) return {};
    switch (kol) {
        case kIndeks: return Trim(Pole(*zb_, "INDE"));
        case kDodIndeks: return DodatkowyIndeks.empty() ? std::string() : Trim(Pole(*zb_, DodatkowyIndeks));
        case kNazwa: return NaKodWewn2(TrimRight(Pole(*zb_, "NAZWA")));
        case kCena1: case kCena2: case kCena3: {
            const int n = kol - kCena1 + 1;
            if (!zb_->JestSprzetem() || zb_->GetCennik(n).empty()) return {};
            const TField& f = zb_->FieldByName("CENA" + std::to_string(n));
            std::string t = f.IsNull() ? std::string() : FixStr2(f.AsFloat());
            if (t == "0,00" && *UstawieniaMater().UkryjZeroweCeny) t.clear();
            return t;
        }
        default: return {};
    }
}

void TCenSprzet::UlozKolumny() {
    if (!grid) return;
    const bool jednostki = Tryb() > TZbSprzet::kPodgrupy;
    grid->SetColWidths(kDodIndeks, jednostki && PoziomSerwisowy == 2 && !DodatkowyIndeks.empty() ? 70 : 0);
    for (int k : {kCena1, kCena2, kCena3}) grid->SetColWidths(k, jednostki ? 65 : 0);
    int wolne = grid->viewport()->width() - 1;
    for (int c = 0; c < grid->ColCount(); ++c)
        if (c != kNazwa) wolne -= grid->ColWidths(c) + 1;
    grid->SetColWidths(kNazwa, std::max(150, wolne - 2));
    gridhdr->update();
    if (Edycja()) PolozEdytor();
    if (QWidget* tryb = rbAktual->parentWidget()) tryb->move(pGora->width() - tryb->width() - 4, 3);
}

// ------------------------------------------------------------------------------ modes
void TCenSprzet::UstawTryb(int mode) {
    if (mode < 0 || mode > TZbSprzet::kSekocenbud) return;
    TBusyCursorScope busy;
    zb_->UstawIndeks(static_cast<std::uint8_t>(mode));
}

void TCenSprzet::PoZmianieTrybu() {
    const int m = Tryb();
    {
        QSignalBlocker blok(tabs);
        tabs->setCurrentIndex(std::min(m, 2));
    }
    gridhdr->SetSelected(m == TZbSprzet::kNazwa ? kNazwa : m >= TZbSprzet::kStaryIndeks ? kDodIndeks : kIndeks);
    if (wpisCen_ && m <= TZbSprzet::kPodgrupy) UstawWpisCen(false);
    else PrzewinWpis();
    UlozKolumny();
    if (!wOtwarciu_) {
        PokazPrzyciski();
        PokazHinty();
        if (const auto& zmiana = LurFormServices().ZmianaKontekstu) zmiana(this);
    }
    grid->update();
}

void TCenSprzet::bWejdzClick() {
    const int m = Tryb();
    if (m > TZbSprzet::kPodgrupy) return;
    TBusyCursorScope busy;
    const std::string inde = BiezacyIndeks();
    zb_->UstawIndeks(static_cast<std::uint8_t>(m + 1));
    if (!inde.empty()) zb_->FindKey({inde});
}

void TCenSprzet::bWsteczClick() {
    const int m = Tryb();
    if (m > 0) UstawTryb(m > TZbSprzet::kPodgrupy ? TZbSprzet::kPodgrupy : m - 1);
}

void TCenSprzet::bPorzClick() {
    AnulujEdycje();
    const std::string inde = BiezacyIndeks();
    UstawTryb(Tryb() == TZbSprzet::kIndeks ? TZbSprzet::kNazwa : TZbSprzet::kIndeks);
    if (!inde.empty() && zb_->Active()) zb_->ZnajdzSprzet(inde);
}

void TCenSprzet::bPrzerzutClick() {
    if (!TrybWyboru) return;
    if (zb_->JestSprzetem()) Wybierz(BiezacyIndeks());
    else zb_->Next();
}

void TCenSprzet::bWyborClick() {
    wybZakres->SetWybrany(std::min(Tryb(), 2));
    wybZakres->move(grid->x() + 20, grid->y() + 10);
    wybZakres->show();
    wybZakres->raise();
    wybZakres->setFocus();
    PokazHinty();
}

void TCenSprzet::NaglowekKlik(int kol, bool prawy) {
    const int m = Tryb();
    if (kol == kDodIndeks) {
        AnulujEdycje();
        if (prawy && PoziomSerwisowy == 2) {
            hb->SetTextCenter("Wybierz dodatkowy indeks");
            wybind->PozWzgl = grid;
            wybind->PozycjaX = grid->ColWidths(kIndeks) + 1;
            wybind->PozycjaY = 0;
            wybind->Wybrany = DodatkowyIndeks.empty() ? "INDEOLD" : DodatkowyIndeks;
            wybind->Execute();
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
    const std::string n = wybor.substr(0, wybor.find(' '));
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
    PoziomSerwisowy = poziom;
    ts->setText(poziom == 2 ? "TOP SECRET" : "SERWIS");
    ts->adjustSize();
    ts->move(pCapText->width() - ts->width() - 4, 1);
    ts->setVisible(poziom > 0);
    const std::string h1 = " - dodawanie, usuwanie pozycji bez plusa";
    ts->setToolTip(ToQ(poziom == 2 ? h1 +
                                         "\r    * usuwa również ceny w otwartych cennikach !\r - dodatkowa kolumna z drugim "
                                         "indeksem\r - poprawianie głównego indeksu\r    * zmienia również indeksy w otwartych "
                                         "cennikach\r    * powoduje wyczyszczenie dodatkowych indeksów\r"_cp
                                   : h1));
    if (poziom < 2) UstawDodatkowyIndeks({});
    const int szer = poziom == 2 ? 690 : 620;
    SetMaxWidth(szer);
    if (!Maximized()) resize(szer, height());
    UlozKolumny();
    PokazPrzyciski();
    PokazHinty();
}

}  // namespace lurax
