// The own price-list question.
#include "estimate/dialogs/small/uKosztWlasne.h"

#include "catalogs/zbKosztorys.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztWlasne.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/uLurForm.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace lurax {
namespace {

// Asks whether a resource's new price should go into the own price list, and writes it there on a
// yes. PokazKosztWlasne runs the dialog and turns its result into true, false or an EAbort. The
// constructor builds the controls, then UstawDane picks the catalogue and price list by the kind
// of resource and prepares the new price, which RysujKomorke paints from the catalogue's current
// record. The highlighted answer is kept in TKosztWlasne::StanPytania, outside the window, so it
// outlasts the dialog. Field texts are read so that a missing or null field gives an empty string.
std::string Pole(const TDataSet& z, const char* nazwa) {
    TField* f = z.FindField(nazwa);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

}  // namespace

// Keeps references to the price variant and the data module, so both must outlive the dialog.
TKosztWlasneOkno::TKosztWlasneOkno(QWidget* parent, TSrCena& wariant, TKosztDM& dm)
    : QDialog(parent), wariant_(wariant), dm_(dm) {
    // Only the common part of the title; UstawDane puts the kind of resource in front of it, so
    // this must come first.
    setWindowTitle(ToQ("Aktualizacja cennika własnego"_cp));
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    hdr = new TGridHeader(this);
    hdr->setFixedHeight(20);
    uklad->addWidget(hdr);
    grid = new TLurDBGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setFont(VclFont("Courier New", 15));
    uklad->addWidget(grid, 1);
    auto* dol = new QWidget(this);
    // A child widget does not paint its palette's window colour unless this is on, and the black
    // bar would not show.
    dol->setAutoFillBackground(true);
    QPalette p = dol->palette();
    p.setColor(QPalette::Window, Qt::black);
    dol->setPalette(p);
    auto* ud = new QHBoxLayout(dol);
    lblPytanie = new QLabel(ToQ("Czy zaktualizować cennik własny ?"_cp), dol);
    lblPytanie->setStyleSheet(QStringLiteral("color: yellow; font-weight: bold;"));
    ud->addWidget(lblPytanie, 1);
    auto przycisk = [&](const std::string& opis, const char* nazwa) {
        auto* b = new QPushButton(ToQ(opis), dol);
        b->setObjectName(QString::fromLatin1(nazwa));
        // The buttons take no focus: the highlight set by Podswietl, not the Qt focus, marks the
        // answer that Enter gives.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(110);
        ud->addWidget(b);
        return b;
    };
    btnTak = przycisk("&T A K", "btnTak");
    btnNie = przycisk("&N I E", "btnNie");
    btnNigdy = przycisk("Nigdy &więcej"_cp, "btnNigdy");
    QObject::connect(btnTak, &QPushButton::clicked, this, [this] { Tak(); });
    // No and never both end with false and write nothing; they differ only in the state left in
    // StanPytania.
    QObject::connect(btnNie, &QPushButton::clicked, this, [this] { Koniec(TKosztWlasne::kNie, false); });
    QObject::connect(btnNigdy, &QPushButton::clicked, this, [this] { Koniec(TKosztWlasne::kNigdy, false); });
    uklad->addWidget(dol);
    if (LurFormServices().UstawKoloryGrida) LurFormServices().UstawKoloryGrida(hdr, grid, "Cenniki");
    resize(600, 350);
    // Comes after resize, because UstawDane fits the name column to the width of the grid.
    UstawDane();
    Podswietl();
}

TKosztWlasneOkno::~TKosztWlasneOkno() = default;

void TKosztWlasneOkno::UstawDane() {
    const TSrodek* s = wariant_.Srodek();
    // A variant without a resource counts as equipment and gets an empty symbol.
    material_ = s && s->Typ() == kTypMaterial;
    setWindowTitle((material_ ? ToQ("MATERIAŁY - "_cp) : ToQ("SPRZĘT - "_cp)) + windowTitle());
    // The two catalogues are different types, so both branches are cast to their common base.
    TZbKatalogCen& katalog =
        material_ ? static_cast<TZbKatalogCen&>(dm_.Mater) : static_cast<TZbKatalogCen&>(dm_.Sprzet);
    katalog_ = &katalog;
    cennik_ = material_ ? static_cast<TZbCenMS*>(&dm_.CennikMW) : static_cast<TZbCenMS*>(&dm_.CennikSW);
    symbol_ = s ? TrimRight(s->Symbol()) : std::string();
    // The catalogue belongs to the data module and may already be open. FindKey then looks up the
    // resource, so that the list opens at its place.
    if (!katalog.Active()) katalog.OtworzNaKluczu();
    katalog.FindKey({symbol_});
    TKosztorysCennik cennik(*cennik_);
    TKosztorysMater katalogMat(dm_.Mater);
    // The price is worked out once, with the same kind of adapters that Tak uses for writing, and
    // kept as text for the repeated painting.
    nowaCena_ = FixStr(2, wariant_.CenaDoCennika(&cennik, &katalogMat));
    grid->SetDataSet(&katalog);
    grid->ClearColumns();
    const int szer[] = {65, 50, 300, 75, 85};
    for (int i = 0; i < 5; ++i)
        grid->AddColumn({}, material_ || i != 1 ? szer[i] : 0, i >= 3 ? taRightJustify : taLeftJustify);
    // Gives the name column the space left over. Its own 300 is part of the total and is added
    // back: with widths summing to 575 and a viewport of 600 it gets 325. It never falls below
    // 100.
    grid->SetColWidths(2, std::max(100, grid->viewport()->width() - grid->ColumnsWidth() + 300));
    hdr->SetGrid(grid);
    hdr->SetColumns({"Indeks", "JM", "Nazwa", cennik_->TableName, "Nowa cena"});
    grid->MyDrawCell = [this](QObject*, QPainter& c, QRect r, int kol, TGridDrawState, TAlignment&, std::string& tekst,
                              bool& rysuj) { RysujKomorke(c, r, kol, tekst, rysuj); };
}

// The resource's own row is yellow and bold, its new price on green in the last column.
void TKosztWlasneOkno::RysujKomorke(QPainter& c, QRect r, int kol, std::string& tekst, bool& rysuj) {
    // Trimmed in the same way as symbol_, as padding would otherwise make the comparison fail.
    const std::string klucz = TrimRight(Pole(*katalog_, "INDE"));
    const bool ten = klucz == symbol_;
    if (ten) {
        c.fillRect(r, QColor(255, 255, 0));
        QFont f = c.font();
        f.setBold(true);
        c.setFont(f);
        c.setPen(Qt::black);
    }
    switch (kol) {
        case 0: tekst = klucz; break;
        case 1:
            // Units are looked up only for material keys of 7 or 8 characters; other rows show
            // none.
            tekst = material_ && (klucz.size() == 7 || klucz.size() == 8) ? dm_.Mater.JednostkaMaterialu(klucz) : "";
            break;
        case 2:
            // The name needs its own text conversion, so it is drawn here, and rysuj is cleared to
            // keep the grid from drawing the cell's text as well.
            c.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       ToQKodWewn(NaKodWewn(Pole(*katalog_, "NAZWA"))));
            rysuj = false;
            return;
        case 3: {
            const Extended cena = cennik_->Cena(klucz);
            // A zero price is left blank, except in the resource's own row, where the zero is
            // shown.
            tekst = ten || cena != 0 ? FixStr(2, cena) : std::string();
            break;
        }
        default:
            tekst.clear();
            if (ten) {
                const QRect ramka = r.adjusted(1, 1, -1, -1);
                c.fillRect(ramka, QColor(0, 255, 0));
                c.setPen(QPen(QColor(255, 255, 0), 2));
                c.drawRect(ramka.adjusted(1, 1, -1, -1));
                // Back to black, or the price would be written in the frame's yellow.
                c.setPen(Qt::black);
                c.drawText(ramka.adjusted(0, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight, ToQ(nowaCena_));
                rysuj = false;
            }
            break;
    }
}

void TKosztWlasneOkno::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Beside the owner's client area, vertically centred but inside the desktop's work area.
    if (QWidget* w = parentWidget()) {
        const QRect o(w->mapToGlobal(QPoint(0, 0)), w->size());
        const QRect praca = screen() ? screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
        // An owner at 100 and 800 high puts a window 350 high at 100 + 225 = 325. The lower limit
        // of 30 is applied first and the bottom of the work area last, so the latter wins on a low
        // screen.
        const int y = std::min(std::max(o.top() + (o.height() - height()) / 2, 30), praca.bottom() - height());
        move(o.left() + 20, y);
    }
    grid->CenterCurrentRow();
}

void TKosztWlasneOkno::Podswietl() {
    // The order must match the values of StanPytania, which serves as the index into both arrays.
    QPushButton* b[] = {btnTak, btnNie, btnNigdy};
    const std::string podp[] = {"Aktualizuje cenę w cenniku własnym"_cp, "Zostawia cenę w cenniku własnym bez zmian"_cp,
                                "Nie pyta więcej - do czasu ponownego otwarcia kosztorysu"_cp};
    for (int i = 0; i < 3; ++i) {
        const bool jest = i == TKosztWlasne::StanPytania;
        b[i]->setProperty("tag", jest ? 1 : 0);
        b[i]->setStyleSheet(jest ? QStringLiteral("background: rgb(96,96,96); color: white; border: 1px dotted white;")
                                 : QStringLiteral("background: black; color: white; border: 1px solid gray;"));
        b[i]->setToolTip(ToQ(jest ? "ENTER - " + podp[i] : podp[i]));
    }
}

void TKosztWlasneOkno::Przesun(int o) {
    // Adding 3 keeps the remainder from going negative: from 0 a step of -1 gives 2, and from 2 a
    // step of 1 gives 0. The new state stays even if the dialog is then cancelled.
    TKosztWlasne::StanPytania = static_cast<std::uint8_t>((TKosztWlasne::StanPytania + 3 + o) % 3);
    Podswietl();
}

void TKosztWlasneOkno::keyPressEvent(QKeyEvent* e) {
    // Only these three modifiers count; Enter on the numeric keypad carries a keypad modifier that
    // must not block it.
    const auto m = e->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter with a modifier is left to QDialog. Plain Enter clicks the highlighted button
            // and so takes the same path as the mouse.
            if (m) break;
            (TKosztWlasne::StanPytania == TKosztWlasne::kTak   ? btnTak
             : TKosztWlasne::StanPytania == TKosztWlasne::kNie ? btnNie
                                                               : btnNigdy)
                ->click();
            return;
        case Qt::Key_Escape:
            if (m) break;
            // Ends with result 0, which PokazKosztWlasne turns into an EAbort instead of an
            // answer.
            reject();
            return;
        case Qt::Key_Left:
        case Qt::Key_Backtab: Przesun(-1); return;
        case Qt::Key_Right:
        case Qt::Key_Tab:
            if (m & Qt::ShiftModifier) Przesun(-1);
            else Przesun(1);
            return;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            int k = e->key();
            // Up and down browse the list, while left, right and Tab move between the answers.
            grid->DoKeyDown(k, 0);
            return;
        }
        default: break;
    }
    QDialog::keyPressEvent(e);
}

void TKosztWlasneOkno::Tak() {
    TKosztorysCennik cennik(*cennik_);
    TKosztorysMater katalogMat(dm_.Mater);
    // The price is written before Koniec, so result 1 means that the write has returned.
    wariant_.ZapiszDoCennika(&cennik, &katalogMat);
    Koniec(TKosztWlasne::kTak, true);
}

void TKosztWlasneOkno::Koniec(std::uint8_t stan, bool wynik) {
    TKosztWlasne::StanPytania = stan;
    // Neither value is 0, which QDialog uses for a rejected dialog; that keeps a no apart from a
    // cancel.
    done(wynik ? 1 : 2);
}

bool PokazKosztWlasne(TSrCena& wariant, TKosztDM* dm) {
    // Without a data module nothing is asked and the answer is no.
    if (!dm) return false;
    TKosztWlasneOkno okno(QApplication::activeWindow(), wariant, *dm);
    const int wynik = okno.exec();
    if (wynik == 1) return true;
    if (wynik == 2) return false;
    // Escape or closing the dialog gives no answer, so the caller's operation is broken off by the
    // exception.
    throw EAbort();
}

}  // namespace lurax
