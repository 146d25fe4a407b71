#include "estimate/dialogs/viewer/uWermatReader.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Czekanie.h"
#include "ui/platform/ext_Kontrolki.h"
#include "engine/Wermat2.h"
#include "estimate/dialogs/viewer/uWermatReader_Model.h"
#include "platform/CodePage.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>

#include <filesystem>

namespace lurax {

namespace {

// While the viewer reads, calculates and describes, the engine's guarded steps report their
// failures to the application's error handler on behalf of the window.
class TObslugaPrzezOkno {
public:
    explicit TObslugaPrzezOkno(QObject* okno) : poprzednia_(std::move(ObslugaWyjatkow)) {
        ObslugaWyjatkow = [okno](std::exception_ptr e) { LurApplication::HandleException(okno, e); };
    }
    ~TObslugaPrzezOkno() { ObslugaWyjatkow = std::move(poprzednia_); }
    TObslugaPrzezOkno(const TObslugaPrzezOkno&) = delete;
    TObslugaPrzezOkno& operator=(const TObslugaPrzezOkno&) = delete;

private:
    std::function<void(std::exception_ptr)> poprzednia_;
};

// A view's repaint held back for a scope (the tree's begin/end update).
class TBezOdswiezania {
public:
    explicit TBezOdswiezania(QWidget* w) : w_(w) { w_->setUpdatesEnabled(false); }
    ~TBezOdswiezania() { w_->setUpdatesEnabled(true); }
    TBezOdswiezania(const TBezOdswiezania&) = delete;
    TBezOdswiezania& operator=(const TBezOdswiezania&) = delete;

private:
    QWidget* w_;
};

QToolButton* SpeedButton(QWidget* parent, const std::string& caption) {
    auto* b = new QToolButton(parent);
    b->setText(ToQ(caption));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A name without a folder is kept in the program's temporary folder, as the default is.
std::string PelnaNazwa(const std::string& plik) {
    if (KatalogTmp.empty() || std::filesystem::path(plik).is_absolute()) return plik;
    return KatalogTmp + plik;
}

}  // namespace

TUslugiWermatReader& UslugiWermatReader() {
    static TUslugiWermatReader u;
    return u;
}

QTreeView* TWermatReader::NowyTree() {
    auto* t = new QTreeView;
    t->setHeaderHidden(true);
    t->setFrameShape(QFrame::NoFrame);
    t->setIndentation(19);
    t->setFont(VclFont("Lucida Console", 11));
    // Every line is one text line of one face: the view need not measure rows one by one.
    t->setUniformRowHeights(true);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Long lines scroll sideways instead of being cut; the width follows the rows in view.
    t->header()->setStretchLastSection(false);
    t->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TreeViewNoToolTips(t);
    return t;
}

void TWermatReader::FormCreate() {
    SetCaption("Wermat Reader");
    SetMinWidth(500);
    SetMinHeight(200);
    pTop = new TPanelEx(pFrame);
    pTop->SetBevelOuter(bvNone);
    pTop->setFixedHeight(26);
    SetAlign(pTop, alTop);
    btnRozwin = SpeedButton(pTop, "&zwin/rozwin");
    btnDrugie = SpeedButton(pTop, "&drugie okno >>>");
    btnZapisz = KitButton(pTop, "zapisz do pliku");
    btnZapisz->setMinimumWidth(110);
    lblBledy = KitLabel(pTop, {}, VclFont("MS Sans Serif", 11, fsBold), clRed);
    lblBledy->hide();
    // A row, so that the hidden second-tree button leaves no gap.
    auto* rzad = new QHBoxLayout(pTop);
    rzad->setContentsMargins(2, 2, 2, 2);
    rzad->setSpacing(6);
    for (QWidget* w : std::initializer_list<QWidget*>{btnRozwin, btnDrugie, btnZapisz, lblBledy}) rzad->addWidget(w);
    rzad->addStretch(1);
    btnRozwin->installEventFilter(this);
    btnDrugie->installEventFilter(this);
    QObject::connect(btnRozwin, &QToolButton::clicked, this, [this] { btnRozwinClick(); });
    QObject::connect(btnDrugie, &QToolButton::clicked, this, [this] { btnDrugieClick(); });
    QObject::connect(btnZapisz, &QPushButton::clicked, this, [this] { btnZapiszClick(); });

    Splitter1 = new QSplitter(Qt::Horizontal, pFrame);
    SetAlign(Splitter1, alClient);
    model_ = new TModelWermata(this);
    model2_ = new TModelWermata(this);
    tree = NowyTree();
    tree->setObjectName(QStringLiteral("tree"));
    tree->setModel(model_);
    tree2 = NowyTree();
    tree2->setObjectName(QStringLiteral("tree2"));
    tree2->setModel(model2_);
    Splitter1->addWidget(tree);
    Splitter1->addWidget(tree2);
    Splitter1->setChildrenCollapsible(false);
    tree2->hide();
    CenterWindow(600, 450);
}

bool TWermatReader::eventFilter(QObject* watched, QEvent* e) {
    // Alt+letter acts at once, as the kit's key buttons do, not after Qt's animated press.
    if (e->type() == QEvent::Shortcut && (watched == btnRozwin || watched == btnDrugie)) {
        static_cast<QToolButton*>(watched)->click();
        return true;
    }
    return TLurForm::eventFilter(watched, e);
}

void TWermatReader::Wyswietl(std::shared_ptr<TDrzewoWermata> drzewo) {
    bledy_ = drzewo->LiczbaBledow();
    SetCaption(drzewo->Tytul());
    const std::string bledy = drzewo->TekstBledow();
    {
        TBezOdswiezania bez(tree);
        model_->Ustaw(std::move(drzewo));
        const QModelIndex korzen = model_->index(0, 0);
        tree->expand(korzen);
        tree->setCurrentIndex(korzen);
    }
    lblBledy->setText(ToQ(bledy));
    lblBledy->setVisible(bledy_ > 0);
}

void TWermatReader::Pokaz(TWermatObj& kosztorys, const std::string& tytul) {
    auto drzewo = std::make_shared<TDrzewoWermata>();
    {
        TBusyCursorScope zajety;
        TObslugaPrzezOkno obsluga(this);
        drzewo->Pokaz(kosztorys, tytul);
    }
    Wyswietl(std::move(drzewo));
}

void TWermatReader::PokazPlik(const std::string& plik) {
    auto drzewo = std::make_shared<TDrzewoWermata>();
    {
        TBusyCursorScope zajety;
        TObslugaPrzezOkno obsluga(this);
        drzewo->PokazPlik(plik);
    }
    Wyswietl(std::move(drzewo));
}

void TWermatReader::btnRozwinClick() {
    QTreeView* t = tree2->hasFocus() ? tree2 : tree;
    const QModelIndex wybrany = t->currentIndex();
    if (!wybrany.isValid() || !t->model()->hasChildren(wybrany)) return;
    const bool rozwin = !t->isExpanded(wybrany);
    const QModelIndex rodzic = wybrany.parent();
    {
        TBezOdswiezania bez(t);
        for (int i = 0, n = t->model()->rowCount(rodzic); i < n; ++i) {
            const QModelIndex w = t->model()->index(i, 0, rodzic);
            if (t->model()->hasChildren(w)) t->setExpanded(w, rozwin);
        }
    }
    t->scrollTo(wybrany);
}

void TWermatReader::btnDrugieClick() {
    btnDrugie->hide();
    const int szerokosc = tree->width();
    tree2->show();
    Splitter1->setSizes({szerokosc - szerokosc / 2, szerokosc / 2});
    TBusyCursorScope zajety;
    TBezOdswiezania bez(tree2);
    // The nodes never change once described: the second tree keeps this tree even when the
    // first one is shown another estimate later.
    model2_->Ustaw(model_->Drzewo());
    tree2->expand(model2_->index(0, 0));
}

void TWermatReader::btnZapiszClick() {
    std::string plik = FromUtf8(KatalogTmp + "WermatReader.out");
    if (!XEdytujTekst("Zapis drzewka do pliku", "Nazwa pliku:", plik)) return;
    if (const auto& drzewo = model_->Drzewo()) drzewo->ZapiszDoPliku(PelnaNazwa(ToUtf8(plik)));
}

}  // namespace lurax
