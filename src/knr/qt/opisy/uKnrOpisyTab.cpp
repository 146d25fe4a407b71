#include "knr/qt/opisy/uKnrOpisyTab.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Liczby.h"
#include "knr/qt/opisy/KnrTabelkaRys.h"
#include "ui/HintBar.h"
#include "ui/bajery.h"
#include "ui/okienko.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QHeaderView>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolButton>

namespace lurax {

namespace {

QColor Bgr(unsigned c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

Qt::Alignment Wyrownanie(int w) {
    return (w == 1 ? Qt::AlignRight : w == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
}

}  // namespace

TKnrOpisyTab::~TKnrOpisyTab() {
    if (OnZniszczona) OnZniszczona(this);
}

void TKnrOpisyTab::FormCreate() {
    SetCaption("Edycja tabelki");
    hb->SetHelpButton(false);
    hb->SetBtnWidth(90);
    hb->SetTextAccept("&Akceptuj");
    hb->SetAcceptHint("Alt+A");
    hb->SetTextCancel("Cofnij");
    auto* gora = new TPanelEx(pFrame);
    gora->SetBevelOuter(bvNone);
    gora->setFixedHeight(58);
    SetAlign(gora, alTop);
    auto* lt = new QLabel(ToQ("&Tytuł tabelki :"_cp), gora);
    lt->setGeometry(4, 6, 90, 20);
    edTitle = new QLineEdit(gora);
    edTitle->setGeometry(96, 4, 380, 22);
    lt->setBuddy(edTitle);
    auto* ls = new QLabel("&Symbol:", gora);
    ls->setGeometry(484, 6, 50, 20);
    edSymbol = new QLineEdit(gora);
    edSymbol->setGeometry(536, 4, 80, 22);
    ls->setBuddy(edSymbol);
    int x = 4;
    auto przycisk = [&](const std::string& napis, int szer, const std::string& podpowiedz) {
        auto* b = new QToolButton(gora);
        b->setText(ToQ(napis));
        b->setGeometry(x, 31, szer, 24);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(ToQ(podpowiedz));
        x += szer + 2;
        return b;
    };
    btnDodajKol = przycisk("Dodaj kolumnę"_cp, 88, "Wstawia nową kolumnę do tabelki (na prawo od aktualnej)"_cp);
    btnUsunKol = przycisk("Usuń kolumnę"_cp, 84, "Usuwa z tabelki nową kolumnę"_cp);
    btnDodajWiersz = przycisk("Dodaj wiersz", 80, "Wstawia do tabelki nowy wiersz (poniżej aktualnego)"_cp);
    btnUsunWiersz = przycisk("Usuń wiersz"_cp, 76, "F8 - Usuwa z tabelki wybrany wiersz"_cp);
    alignLeft = przycisk("<", 22, "Wyrównanie kolumny do lewej strony"_cp);
    alignCenter = przycisk("=", 22, "Wycentrowanie całej kolumny"_cp);
    alignComma = przycisk(",", 22, "Wycentrowanie kolumny - słupka z liczbami"_cp);
    alignRight = przycisk(">", 22, "Wyrównanie kolumny do prawej strony"_cp);
    cellCenter = przycisk("[=]", 28, "Wycentrowanie wybranej komórki (niezależnie od ustawienia kolumny)"_cp);
    cellCenterNag = przycisk("nagł."_cp, 40, "Włącza centrowanie dla komórek nagłówka, wyłącza dla pozostałych."_cp);
    btnColSpanDec = przycisk("-|", 22, "Połączenie komórek w poziomie"_cp);
    btnColSpanInc = przycisk("|+", 22, "Połączenie komórek w poziomie"_cp);
    btnRowSpanDec = przycisk("-_", 22, "Połączenie komórek w pionie"_cp);
    btnRowSpanInc = przycisk("_+", 22, "Połączenie komórek w pionie"_cp);
    for (QToolButton* b : {alignLeft, alignCenter, alignComma, alignRight, cellCenter}) b->setCheckable(true);

    grid = new QTableWidget(pFrame);
    SetAlign(grid, alClient);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->setTabKeyNavigation(false);
    grid->viewport()->installEventFilter(this);
    grid->installEventFilter(this);
    grid->viewport()->setMouseTracking(true);

    QObject::connect(edTitle, &QLineEdit::textEdited, this, [this](const QString& s) { tabela_.UstawTytul(FromQ(s)); });
    QObject::connect(edSymbol, &QLineEdit::textEdited, this, [this](const QString& s) { tabela_.UstawSymbol(FromQ(s)); });
    QObject::connect(grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (ladowanie_) return;
        tabela_.UstawTekst(it->row(), it->column(), FromQ(it->text()));
        grid->setRowHeight(it->row(), WysokoscWiersza(tabela_, it->row()) + 2 + 4);
    });
    QObject::connect(grid, &QTableWidget::currentCellChanged, this, [this](int w, int k) {
        if (!ladowanie_ && w >= 0 && k >= 0) OtworzKomorke(w, k);
    });
    QObject::connect(btnDodajKol, &QToolButton::clicked, this, [this] { DodajKolumne(); });
    QObject::connect(btnUsunKol, &QToolButton::clicked, this, [this] { UsunKolumne(); });
    QObject::connect(btnDodajWiersz, &QToolButton::clicked, this, [this] { DodajWiersz(); });
    QObject::connect(btnUsunWiersz, &QToolButton::clicked, this, [this] { UsunWiersz(); });
    const QToolButton* const wyrownania[] = {alignLeft, alignCenter, alignComma, alignRight};
    for (int i = 0; i < 4; ++i)
        QObject::connect(wyrownania[i], &QToolButton::clicked, this, [this, i] {
            tabela_.UstawWyrownanie(kol_, i);
            WypelnijSiatke();
        });
    QObject::connect(cellCenter, &QToolButton::clicked, this, [this] {
        tabela_.UstawWysrodkowana(wiersz_, kol_, cellCenter->isChecked());
        WypelnijSiatke();
    });
    QObject::connect(cellCenterNag, &QToolButton::clicked, this, [this] { CentrujNaglowek(); });
    auto span = [this](bool kolumny, int d) {
        const TCell& c = tabela_.Komorka(wiersz_, kol_);
        if (kolumny) tabela_.UstawKolSpan(wiersz_, kol_, std::max(1, c.KolSpan + d));
        else tabela_.UstawWierSpan(wiersz_, kol_, std::max(1, c.WierSpan + d));
        WypelnijSiatke();
    };
    QObject::connect(btnColSpanDec, &QToolButton::clicked, this, [span] { span(true, -1); });
    QObject::connect(btnColSpanInc, &QToolButton::clicked, this, [span] { span(true, 1); });
    QObject::connect(btnRowSpanDec, &QToolButton::clicked, this, [span] { span(false, -1); });
    QObject::connect(btnRowSpanInc, &QToolButton::clicked, this, [span] { span(false, 1); });
    SetMinWidth(650);
    SetDefHeight(400);
    CenterWindow(640, 450);
}

void TKnrOpisyTab::UstawTabele(const TTabelka& t, int indeks, bool nowa) {
    tabela_ = t;
    tabela_.UstawZmieniona(false);
    indeks_ = indeks;
    nowa_ = nowa;
}

void TKnrOpisyTab::FormInit() { WypelnijSiatke(); }

void TKnrOpisyTab::WypelnijSiatke() {
    ladowanie_ = true;
    edTitle->setText(ToQ(tabela_.Tytul()));
    edSymbol->setText(ToQ(tabela_.Symbol()));
    grid->clearSpans();
    grid->setColumnCount(tabela_.LiczbaKolumn());
    grid->setRowCount(tabela_.LiczbaWierszy());
    for (int k = 0; k < tabela_.LiczbaKolumn(); ++k) grid->setColumnWidth(k, tabela_.Kolumna(k).Szerokosc + 2);
    QFont f("Verdana");
    f.setPixelSize(11);
    for (int w = 0; w < tabela_.LiczbaWierszy(); ++w) {
        grid->setRowHeight(w, WysokoscWiersza(tabela_, w) + 2 + 4);
        for (int k = 0; k < tabela_.LiczbaKolumn(); ++k) {
            const TCell& c = tabela_.Komorka(w, k);
            auto* it = new QTableWidgetItem(ToQ(c.Tekst));
            it->setFont(f);
            it->setTextAlignment(Wyrownanie(tabela_.WyrownanieKomorki(w, k)));
            const bool czerwona = w == oznaczonyWiersz_ || k == oznaczonaKolumna_;
            it->setBackground(czerwona ? Bgr(kTloKomorki[3]) : QColor(Qt::white));
            grid->setItem(w, k, it);
            if (!c.Pokryta && (c.KolSpan > 1 || c.WierSpan > 1)) grid->setSpan(w, k, c.WierSpan, c.KolSpan);
        }
    }
    ladowanie_ = false;
    OtworzKomorke(std::min(wiersz_, tabela_.LiczbaWierszy() - 1), std::min(kol_, tabela_.LiczbaKolumn() - 1));
}

void TKnrOpisyTab::OtworzKomorke(int wiersz, int kol) {
    ZapiszEdytor();
    tabela_.KomorkaGlowna(wiersz, kol);
    wiersz_ = wiersz;
    kol_ = kol;
    const int a = tabela_.Kolumna(kol).Wyrownanie;
    alignLeft->setChecked(a == 0);
    alignCenter->setChecked(a == 1);
    alignComma->setChecked(a == 2);
    alignRight->setChecked(a == 3);
    cellCenter->setChecked(tabela_.Komorka(wiersz, kol).Wysrodkowana);
    const bool stare = ladowanie_;
    ladowanie_ = true;
    grid->setCurrentCell(wiersz, kol);
    ladowanie_ = stare;
    if (isVisible()) {
        grid->setFocus();
        grid->editItem(grid->item(wiersz, kol));
    }
}

// An open in-place editor's text is written into its cell.
void TKnrOpisyTab::ZapiszEdytor() {
    auto* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QTableWidgetItem* it = grid->currentItem();
    if (ed && it && grid->isAncestorOf(ed) && ed->text() != it->text()) it->setText(ed->text());
}

void TKnrOpisyTab::Przesun(int dw, int dk) {
    const TCell& c = tabela_.Komorka(wiersz_, kol_);
    if (dk > 0) {
        const int k = kol_ + c.KolSpan;
        if (k >= tabela_.LiczbaKolumn()) return DodajKolumne();
        return OtworzKomorke(wiersz_, k);
    }
    if (dw > 0) {
        const int w = wiersz_ + c.WierSpan;
        if (w >= tabela_.LiczbaWierszy()) return DodajWiersz();
        return OtworzKomorke(w, kol_);
    }
    if (dk < 0 && kol_ > 0) return OtworzKomorke(wiersz_, kol_ - 1);
    if (dw < 0 && wiersz_ > 0) return OtworzKomorke(wiersz_ - 1, kol_);
}

void TKnrOpisyTab::DodajWiersz() {
    ZapiszEdytor();
    const int w = wiersz_ + tabela_.Komorka(wiersz_, kol_).WierSpan;
    if (!tabela_.DodajWiersz(w)) return;
    wiersz_ = w;
    WypelnijSiatke();
}

void TKnrOpisyTab::DodajKolumne() {
    ZapiszEdytor();
    const int k = kol_ + tabela_.Komorka(wiersz_, kol_).KolSpan;
    if (!tabela_.DodajKolumne(k)) return;
    kol_ = k;
    WypelnijSiatke();
}

void TKnrOpisyTab::UsunWiersz() {
    if (tabela_.LiczbaWierszy() <= 1) return OkienkoBlad("Błąd"_cp, "Nie można usunąć ostatniego, jedynego wiersza."_cp);
    oznaczonyWiersz_ = wiersz_;
    WypelnijSiatke();
    const bool tak = OkienkoTakNie("Potwierdź"_cp, "Czy na pewno chcesz usunąć ten wiersz ?"_cp);
    oznaczonyWiersz_ = -1;
    if (tak) {
        const int w = wiersz_;
        if (wiersz_ == tabela_.LiczbaWierszy() - 1) --wiersz_;
        tabela_.UsunWiersz(w);
    }
    WypelnijSiatke();
}

void TKnrOpisyTab::UsunKolumne() {
    if (tabela_.LiczbaKolumn() <= 1) return OkienkoBlad("Błąd"_cp, "Nie można usunąć ostatniej, jedynej kolumny."_cp);
    oznaczonaKolumna_ = kol_;
    WypelnijSiatke();
    const bool tak = OkienkoTakNie("Potwierdź"_cp, "Czy na pewno chcesz usunąć wybraną kolumnę ?"_cp);
    oznaczonaKolumna_ = -1;
    if (tak) {
        const int k = kol_;
        if (kol_ == tabela_.LiczbaKolumn() - 1) --kol_;
        tabela_.UsunKolumne(k);
    }
    WypelnijSiatke();
}

void TKnrOpisyTab::CentrujNaglowek() {
    int numeracja = -1;
    for (int w = 0; w < tabela_.LiczbaWierszy() && numeracja < 0; ++w)
        if (tabela_.WierszNumeracji(w)) numeracja = w;
    const int n = numeracja + 1;
    const std::string pytanie = "Rozpoznano >> "_cp + std::to_string(n) + " wiersz" + Odmiana(n, "", "e", "y") +
                                " << nagłówka tabelki.\rFunkcja ta włączy indywidualne centrowanie dla\r"_cp +
                                "wszystkich komórek tych początkowych wierszy,\rnatomiast wyłączy je dla pozostałych."_cp;
    if (!OkienkoOkAnuluj("Automatyczne centrowanie nagłówka"_cp, pytanie)) return;
    for (int w = 0; w < tabela_.LiczbaWierszy(); ++w)
        for (int k = 0; k < tabela_.LiczbaKolumn(); ++k) tabela_.UstawWysrodkowana(w, k, w <= numeracja);
    WypelnijSiatke();
}

int TKnrOpisyTab::SzerokoscPoPrzeciagnieciu(int start, int dx, int koniecKolumn, int szerokoscSiatki) {
    const int b = std::min(koniecKolumn, szerokoscSiatki);
    return std::max(20, std::min(start + dx, start + 600 - b));
}

int TKnrOpisyTab::KoniecKolumn() const {
    const int n = grid->columnCount() - 1;
    return grid->columnViewportPosition(n) + grid->columnWidth(n);
}

bool TKnrOpisyTab::Mysz(QEvent* e) {
    auto* m = static_cast<QMouseEvent*>(e);
    const int x = m->position().toPoint().x();
    auto granica = [&]() -> int {
        for (int k = 0; k < grid->columnCount(); ++k) {
            const int prawa = grid->columnViewportPosition(k) + grid->columnWidth(k);
            if (std::abs(x - prawa) <= 3) return k;
        }
        return -1;
    };
    if (e->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
        const int k = granica();
        if (k < 0) return false;
        rozmiar_ = k;
        rozmiarX_ = x;
        rozmiarStart_ = tabela_.Kolumna(k).Szerokosc;
        return true;
    }
    if (e->type() == QEvent::MouseMove) {
        if (rozmiar_ < 0) {
            const bool przy = granica() >= 0;
            grid->viewport()->setCursor(przy ? Qt::SplitHCursor : Qt::ArrowCursor);
            if (przy) hb->ShowInfo("Przeciągnij, aby zmienić szerokość kolumny"_cp);
            return false;
        }
        const int w = SzerokoscPoPrzeciagnieciu(rozmiarStart_, x - rozmiarX_, KoniecKolumn() - grid->columnWidth(rozmiar_) +
                                                                                 rozmiarStart_ + 2,
                                                grid->viewport()->width());
        tabela_.UstawSzerokosc(rozmiar_, w);
        grid->setColumnWidth(rozmiar_, w + 2);
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease && rozmiar_ >= 0) {
        rozmiar_ = -1;
        WypelnijSiatke();
        return true;
    }
    return false;
}

bool TKnrOpisyTab::eventFilter(QObject* o, QEvent* e) {
    if (!grid) return TLurForm::eventFilter(o, e);
    if (o == grid->viewport() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove ||
                                  e->type() == QEvent::MouseButtonRelease))
        return Mysz(e);
    if (o == grid && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool mod = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (mod) return false;
        switch (k->key()) {
            case Qt::Key_Down: Przesun(1, 0); return true;
            case Qt::Key_Up: Przesun(-1, 0); return true;
            case Qt::Key_Right: case Qt::Key_Tab: Przesun(0, 1); return true;
            case Qt::Key_Left: case Qt::Key_Backtab: Przesun(0, -1); return true;
            default: return false;
        }
    }
    return TLurForm::eventFilter(o, e);
}

void TKnrOpisyTab::FormKeyDown(int& key, TShiftState shift) {
    const TShiftState mod = shift & (ssShift | ssCtrl | ssAlt);
    if (key == Qt::Key_F8 && mod == 0) return UsunWiersz(), void(key = 0);
    if (mod == ssAlt && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_A))
        return hbAccept(this), void(key = 0);
    if ((key == Qt::Key_Return || key == Qt::Key_Escape) && (edTitle->hasFocus() || edSymbol->hasFocus())) {
        OtworzKomorke(wiersz_, kol_);
        key = 0;
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return;  // a new line inside the cell
    TLurForm::FormKeyDown(key, shift);
}

void TKnrOpisyTab::hbAccept(QObject*) {
    ZapiszEdytor();
    if (tabela_.Zmieniona()) {
        zaakceptowana_ = true;
        if (OnZaakceptowana) OnZaakceptowana(this);
    }
    close();
}

bool TKnrOpisyTab::FormCloseQuery() {
    if (zaakceptowana_) return true;
    if (tabela_.Zmieniona() && !OkienkoTakNie("Potwierdź"_cp, "Czy na pewno chcesz anulować\rdokonane zmiany ?"_cp))
        return false;
    zaakceptowana_ = true;  // reported once
    try {
        if (OnAnulowana) OnAnulowana(this);
    } catch (...) {
        // The window closes all the same; the application reports the error afterwards.
        QTimer::singleShot(0, qApp, [e = std::current_exception()] { std::rethrow_exception(e); });
    }
    return true;
}

}  // namespace lurax
