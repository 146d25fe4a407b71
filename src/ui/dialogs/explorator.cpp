/*
 * Implements a file and folder chooser. Execute builds a modal dialog, passes it the settings, and
 * copies the chosen folder and files back only after acceptance. In the dialog the drive list sets
 * the root path, the folder tree is filled as nodes open, and selecting a node refills the file
 * list, whose selection drives the picture preview. A recursive search fills the same list and
 * processes events on the way so that it can be stopped. While tree items are replaced, blokada_
 * holds back the reaction to selection changes.
 */
#include "ui/dialogs/explorator.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/FindFiles.h"
#include "core/Prompter.h"
#include "core/ext_Tekst.h"
#include "platform/DiskInfo.h"
#include "platform/XdgDirs.h"
#include "ui/KitControls.h"
#include "ui/okienko.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace lurax {

namespace fs = std::filesystem;

namespace {

// Pictures larger than this are not decoded for the preview.
constexpr qint64 kMaxObrazek = 64LL * 1024 * 1024;

bool JestKatalogiem(const std::string& p) {
    // With an error_code a missing or unreadable path gives false instead of throwing.
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

// Draws "name<TAB>description" with the description at the tab position.
class TOpisDelegate : public QStyledItemDelegate {
public:
    TOpisDelegate(QObject* parent, const int* tab) : QStyledItemDelegate(parent), tab_(tab) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
        QStyleOptionViewItem o = opt;
        initStyleOption(&o, index);
        const QString tekst = o.text;
        // The style draws only the background and selection; with the text left in, it would
        // appear under the two columns drawn below.
        o.text.clear();
        o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        const int tab = tekst.indexOf('\t');
        p->save();
        p->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect r = o.rect.adjusted(3, 0, 0, 0);
        if (tab < 0) {
            p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, tekst);
        } else {
            // With a tab position of 100 the name gets 94 pixels and the description starts at
            // 100, so a long name is cut before it reaches the description.
            p->drawText(QRect(r.left(), r.top(), *tab_ - 6, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                        tekst.left(tab));
            p->drawText(QRect(r.left() + *tab_, r.top(), r.width() - *tab_, r.height()),
                        Qt::AlignVCenter | Qt::AlignLeft, tekst.mid(tab + 1));
        }
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {10, 16}; }

private:
    // Points at the dialog's own value rather than a copy, because Ustaw sets the tab position
    // after the delegate has been created. The pointed-to value must live as long as the list is
    // painted.
    const int* tab_;
};

// A busy cursor for a scope.
struct TKursor {
    // Qt stacks override cursors, so nested scopes, such as a folder listing that updates the
    // preview, each restore the one before.
    explicit TKursor(Qt::CursorShape s = Qt::WaitCursor) { QApplication::setOverrideCursor(s); }
    ~TKursor() { QApplication::restoreOverrideCursor(); }
};

// Controls disabled for a scope.
struct TWylaczone {
    std::vector<QWidget*> w;
    explicit TWylaczone(std::vector<QWidget*> ws) : w(std::move(ws)) {
        for (QWidget* x : w) x->setEnabled(false);
    }
    ~TWylaczone() {
        // Enables every widget whatever its earlier state, so pass only widgets that were enabled.
        for (QWidget* x : w) x->setEnabled(true);
    }
};

}  // namespace

std::string KatalogDomowy() {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to Qt's idea of the home folder.
    return FolderZUkosnikiem(home && *home ? home : QDir::homePath().toStdString());
}

std::vector<std::string> ListaDyskow() {
    std::vector<std::string> lista = {KatalogDomowy()};
    for (const platform::MountedVolume& v : platform::MountedVolumes()) {
        const std::string m = FolderZUkosnikiem(v.mountPoint);
        // Both sides have passed through FolderZUkosnikiem, so a volume mounted at the home folder
        // compares equal and is listed once.
        if (std::find(lista.begin(), lista.end(), m) == lista.end()) lista.push_back(m);
    }
    return lista;
}

std::string KatalogStartowy(const std::string& folder) {
    const std::string k = platform::ProposedFolder({folder});
    std::error_code ec;
    // Resolves links and dots and accepts a path whose last parts do not exist. On an error the
    // proposed folder is used as it came.
    const fs::path p = fs::weakly_canonical(k, ec);
    return ec ? k : FolderZUkosnikiem(p.string());
}

// ---- TExplorer

void TExplorer::SetWyborPliku(bool v) {
    // These setters keep at least one of file choice and folder choice on: switching one off
    // switches the other on. Choosing files also needs the list visible. As each setter can change
    // what another one set, the last call wins.
    wyborPliku_ = v;
    if (v) plikiWidoczne_ = true;
    else wyborKatalogu_ = true;
}

void TExplorer::SetWyborKatalogu(bool v) {
    wyborKatalogu_ = v;
    if (!v) {
        plikiWidoczne_ = true;
        wyborPliku_ = true;
        // The search button sits on the folder panel, which is hidden without folder choice.
        szukanie_ = false;
    }
}

void TExplorer::SetPlikiWidoczne(bool v) {
    plikiWidoczne_ = v;
    if (!v) {
        podglad_ = false;
        wyborPliku_ = false;
        szukanie_ = false;
        wyborKatalogu_ = true;
    }
}

void TExplorer::SetPodgladWidoczny(bool v) {
    podglad_ = v;
    if (v) {
        plikiWidoczne_ = true;
        wyborPliku_ = true;
    }
}

void TExplorer::SetSzukanie(bool v) {
    szukanie_ = v;
    if (v) plikiWidoczne_ = true;
}

bool TExplorer::Execute() {
    std::error_code ec;
    const fs::path biezacy = fs::current_path(ec);
    // Puts the process's current folder back on every way out, including exceptions. If it could
    // not be read at the start, the path is empty and nothing is restored.
    struct Przywroc {
        const fs::path& p;
        ~Przywroc() {
            std::error_code e;
            if (!p.empty()) fs::current_path(p, e);
        }
    } przywroc{biezacy};

    TExplorerDlg d(QApplication::activeWindow());
    dlg_ = &d;
    // dlg_ points at a local dialog, so it is reset on every exit. This guard is declared after
    // the dialog and therefore runs before the dialog is destroyed.
    struct Zapomnij {
        TExplorerDlg*& d;
        ~Zapomnij() { d = nullptr; }
    } zapomnij{dlg_};
    Ustaw(d);

    auto zdarzenie = [&d](const TDialogEvent& e) {
        if (!e) return;
        // An exception from a callback is reported here and goes no further: the dialog still
        // opens after a failing BeforeExecute.
        try {
            e(&d);
        } catch (...) {
            LurApplication::HandleException(&d, std::current_exception());
        }
    };
    zdarzenie(BeforeExecute);
    const bool ok = d.exec() == QDialog::Accepted;
    zdarzenie(AfterExecute);
    if (!ok) return false;
    // Reached only after acceptance, so a cancelled dialog leaves the earlier results as they
    // were. The values are read while the dialog's widgets still exist.
    katalog_ = d.Katalog();
    if (wyborPliku_) {
        plik_ = d.WybranyPlik();
        pliki_.clear();
        if (multiWybor_) d.WybranePliki(pliki_);
    }
    return true;
}

// The dialog as the chooser was set: what may be chosen, the panels shown, size and folder.
void TExplorer::Ustaw(TExplorerDlg& d) {
    d.SetCaption(Caption);
    if (plikiWidoczne_) d.hb->SetTextCenter(Hint);
    d.OnSprawdzKatalog = OnSprawdzKatalog;
    d.OnDodajPlik = OnDodajPlik;
    d.Filtr = Filtr;
    d.WyborPliku = wyborPliku_;
    d.WyborKatalogu = wyborKatalogu_;
    d.PodgladWidoczny = podglad_;
    // The description column is taken off the list width: 400 wide with 150 for descriptions puts
    // the tab at 250.
    d.TabPlikow = SzerPlikow - SzerOpisow;
    d.btnSzukaj->setVisible(szukanie_);
    d.lb->setEnabled(wyborPliku_);
    if (wyborPliku_) {
        d.lb->setSelectionMode(multiWybor_ ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        d.lblPliki->setText(ToQ(multiWybor_ ? " &Zaznacz pliki:" : " &Zaznacz plik:"));
        d.lb->setStyleSheet(QString());
    } else {
        d.lblPliki->setText(ToQ(" Lista plików w katalogu:"_cp));
        QPalette p = d.lb->palette();
        p.setColor(QPalette::Base, ToQColor(clBtnFace));
        d.lb->setPalette(p);
    }
    int szer = 250;
    d.panLewy->setVisible(wyborKatalogu_);
    d.panPrawy->setVisible(plikiWidoczne_);
    // For SzerPlikow of 300 the dialog is 250 wide with folders only, 324 with files only, and 574
    // with both.
    if (!wyborKatalogu_) szer = SzerPlikow + 24;
    else if (plikiWidoczne_) szer = SzerPlikow + 274;
    d.panImg->setVisible(podglad_);
    d.UstawRozmiar(szer, wysokosc_);
    // Has to come last: it fills the file list, which depends on the filter, callbacks, file
    // choice and panel visibility set above.
    d.UstawKatalog(katalog_);
}

// ---- TExplorerDlg

TExplorerDlg::TExplorerDlg(QWidget* parent) : TXDialog(parent) {
    hb->SetTextAccept("Wybierz");
    hb->SetTextCancel("Zamknij");
    hb->SetAcceptHint("Enter");
    hb->SetCancelHint("Esc");
    const QFont font = VclFont("MS Sans Serif", 11);
    auto* uklad = new QHBoxLayout(Tresc());
    uklad->setContentsMargins(4, 4, 4, 2);
    ZbudujLewy(uklad, font);
    ZbudujPrawy(uklad, font);
    ZbudujSzukanie(font);
    // Signals are connected once all widgets exist and the drive list is filled, so adding the
    // drives does not start a drive change.
    Polacz();
}

// The drives, the folder tree and the search button.
void TExplorerDlg::ZbudujLewy(QHBoxLayout* uklad, const QFont& font) {
    panLewy = new QWidget(Tresc());
    auto* lewy = new QVBoxLayout(panLewy);
    lewy->setContentsMargins(0, 0, 0, 0);
    lewy->setSpacing(2);
    QLabel* lblDyski = KitLabel(panLewy, "Wybierz &dysk:", font, clBlack);
    lewy->addWidget(lblDyski);
    drives = new QComboBox(panLewy);
    drives->setFont(font);
    for (const std::string& d : ListaDyskow()) drives->addItem(QString::fromStdString(d));
    lewy->addWidget(drives);
    lewy->addSpacing(4);
    QLabel* lblTree = KitLabel(panLewy, " Wybierz &katalog:", font, clBlack);
    lewy->addWidget(lblTree);
    tree = new QTreeWidget(panLewy);
    tree->setHeaderHidden(true);
    tree->setFont(font);
    lewy->addWidget(tree, 1);
    lblDyski->setBuddy(drives);
    lblTree->setBuddy(tree);
    btnSzukaj = KitButton(panLewy, "&Szukaj", "Szukanie odpowiednich plików w podkatalogach zaznaczonego katalogu"_cp);
    btnSzukaj->hide();
    lewy->addWidget(btnSzukaj);
    uklad->addWidget(panLewy, 0);
    panLewy->setFixedWidth(242);
}

// The file list with the picture preview beside it.
void TExplorerDlg::ZbudujPrawy(QHBoxLayout* uklad, const QFont& font) {
    panPrawy = new QWidget(Tresc());
    auto* prawy = new QVBoxLayout(panPrawy);
    prawy->setContentsMargins(0, 0, 0, 0);
    prawy->setSpacing(2);
    lblPliki = KitLabel(panPrawy, " Lista plików w katalogu:"_cp, font, clBlack);
    prawy->addWidget(lblPliki);
    splitter = new QSplitter(Qt::Horizontal, panPrawy);
    splitter->setChildrenCollapsible(false);
    lb = new QListWidget(splitter);
    lb->setFont(font);
    lb->setSortingEnabled(true);
    lb->setItemDelegate(new TOpisDelegate(lb, &TabPlikow));
    panImg = new QWidget(splitter);
    panImg->setMinimumWidth(50);
    img = new QLabel(panImg);
    // The picture stretches to the label's size, so the proportions depend on the geometry that
    // Podglad gives the label.
    img->setScaledContents(true);
    prawy->addWidget(splitter, 1);
    lblPliki->setBuddy(lb);
    uklad->addWidget(panPrawy, 1);
}

// The panel shown while the folders are searched.
void TExplorerDlg::ZbudujSzukanie(const QFont& font) {
    // A child of the content area outside its layout, so Szukaj places it by hand. It is not
    // inside the two panels disabled during a search, which keeps its stop button usable.
    panSzukanie = KitPanel(Tresc(), QFrame::Raised, clBtnFace);
    panSzukanie->setFixedSize(300, 120);
    KitLabel(panSzukanie, "Czekaj cierpliwie...\r\nTrwa przeszukiwanie katalogów:"_cp, font, clBlack)
        ->setGeometry(10, 8, 280, 32);
    lblSzukanyKatalog = KitLabel(panSzukanie, "", font, clNavy);
    lblSzukanyKatalog->setGeometry(10, 42, 280, 16);
    postep = new QProgressBar(panSzukanie);
    postep->setRange(0, 100);
    postep->setGeometry(10, 62, 280, 16);
    btnPrzerwij = KitButton(panSzukanie, "Przerwij");
    btnPrzerwij->setGeometry(110, 86, 80, 24);
    ani = new TAnimacja(panSzukanie);
    ani->setGeometry(250, 84, 40, 30);
    panSzukanie->hide();
}

void TExplorerDlg::Polacz() {
    QObject::connect(drives, &QComboBox::currentIndexChanged, this, [this] { Bezpiecznie([this] { ZmianaDysku(); }); });
    QObject::connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) { Rozwin(i); });
    // The root node has no parent and is opened again at once, so the first level of folders stays
    // in view.
    QObject::connect(tree, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* i) {
        if (!i->parent()) i->setExpanded(true);
    });
    QObject::connect(tree, &QTreeWidget::currentItemChanged, this, [this] {
        if (!blokada_) Bezpiecznie([this] { WybranoKatalog(); });
    });
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] {
        // A double click on a folder accepts only when no file has to be chosen.
        if (!WyborPliku) hb->OnAccept(tree);
    });
    QObject::connect(lb, &QListWidget::itemSelectionChanged, this, [this] { Podglad(); });
    QObject::connect(lb, &QListWidget::itemDoubleClicked, this, [this] { hb->OnAccept(lb); });
    QObject::connect(btnSzukaj, &QPushButton::clicked, this, [this] { Bezpiecznie([this] { Szukaj(); }); });
    QObject::connect(btnPrzerwij, &QPushButton::clicked, this, [this] { Przerwij(); });
}

std::string TExplorerDlg::Sciezka(const QTreeWidgetItem* item) const {
    if (!item) return {};
    std::string p;
    // Stops below the top item, whose path is already in root_. With root_ "/media/usb/" and nodes
    // a and b the result is "/media/usb/a/b/"; the top item itself gives root_, and no item gives
    // an empty string.
    for (const QTreeWidgetItem* i = item; i && i->parent(); i = i->parent()) p = i->text(0).toStdString() + "/" + p;
    return root_ + p;
}

std::string TExplorerDlg::Katalog() const { return Sciezka(tree->currentItem()); }

std::string TExplorerDlg::WybranyPlik() const {
    const QList<QListWidgetItem*> s = lb->selectedItems();
    if (s.isEmpty()) return {};
    // Only the part before the tab is the name; the description is dropped. The name is joined to
    // the folder current in the tree, so the list must belong to that folder.
    return Katalog() + s.front()->text().section('\t', 0, 0).toStdString();
}

void TExplorerDlg::WybranePliki(std::vector<std::string>& lista) const {
    lista.clear();
    for (int i = 0; i < lb->count(); ++i)
        if (lb->item(i)->isSelected())
            lista.push_back(Katalog() + lb->item(i)->text().section('\t', 0, 0).toStdString());
}

void TExplorerDlg::UstawKatalog(const std::string& folder) {
    const std::string k = KatalogStartowy(folder);
    // The volume holding the folder is the longest volume root it begins with.
    int najlepszy = 0;
    std::size_t dl = 0;
    for (int i = 0; i < drives->count(); ++i) {
        const std::string d = drives->itemText(i).toStdString();
        // For "/media/usb/foto/" both "/" and "/media/usb/" match, and the longer one wins with dl
        // at 11, leaving "foto/" to walk in the tree. If none matches, the first drive is used
        // with the whole path.
        if (k.compare(0, d.size(), d) == 0 && d.size() > dl) {
            najlepszy = i;
            dl = d.size();
        }
    }
    {
        // The signal is blocked because ZmianaDysku is called directly below. That way it runs
        // once, and also when the index did not change and no signal would come.
        const QSignalBlocker b(drives);
        drives->setCurrentIndex(najlepszy);
    }
    ZmianaDysku();
    QTreeWidgetItem* wezel = tree->topLevelItem(0);
    // There is no root item if the drive could not be read and the user gave up.
    if (!wezel) return;
    const QString reszta = QString::fromStdString(k.substr(dl));
    {
        tree->setUpdatesEnabled(false);
        struct Odblokuj {
            QTreeWidget* t;
            ~Odblokuj() { t->setUpdatesEnabled(true); }
        } odblokuj{tree};
        for (const QString& czesc : reszta.split('/', Qt::SkipEmptyParts)) {
            // Expanding reaches Rozwin through the itemExpanded signal, which puts the real
            // subfolders in place before they are searched.
            wezel->setExpanded(true);
            QTreeWidgetItem* dziecko = nullptr;
            for (int i = 0; i < wezel->childCount() && !dziecko; ++i)
                if (wezel->child(i)->text(0) == czesc) dziecko = wezel->child(i);
            // The tree leaves hidden folders out, but a folder the chooser was sent to (the
            // program's own under ~/.local/share) is shown on its way there.
            if (!dziecko && JestKatalogiem(Sciezka(wezel) + czesc.toStdString())) dziecko = DodajUkryty(wezel, czesc);
            // A part that does not exist ends the walk, and the deepest folder found is selected.
            if (!dziecko) break;
            wezel = dziecko;
        }
    }
    tree->setCurrentItem(wezel);
    tree->scrollToItem(wezel);
    // Called explicitly because setCurrentItem sends no signal when the node is already current,
    // as the root is after a drive change.
    WybranoKatalog();
}

void TExplorerDlg::ZmianaDysku() {
    const std::string d = drives->currentText().toStdString();
    // Choosing the drive already shown keeps the tree and its open folders.
    if (tree->topLevelItem(0) && root_ == d) return;
    while (!QDir(QString::fromStdString(d)).isReadable()) {
        if (PokazOkienko("Błąd"_cp, "Błąd przy odczycie dysku "_cp + d, mbError, mbPowtorz | mbAnuluj) != mbPowtorz) {
            // Giving up returns the list to the last drive that could be read. The blocked signal
            // keeps this from starting another drive change. Before the first success dyskIndeks_
            // is negative and the list is left alone.
            const QSignalBlocker b(drives);
            if (dyskIndeks_ >= 0) drives->setCurrentIndex(dyskIndeks_);
            return;
        }
    }
    dyskIndeks_ = drives->currentIndex();
    root_ = d;
    // Clearing and refilling the tree can change the current item, and reacting to that would list
    // files from a half-built tree. The flag drops before setCurrentItem so that the new root does
    // fill the file list.
    blokada_ = true;
    tree->clear();
    auto* korzen = new QTreeWidgetItem(tree, QStringList(QString::fromStdString(d)));
    // An item with empty text is a placeholder that makes the node expandable; Rozwin recognises
    // it and replaces it with real folders.
    new QTreeWidgetItem(korzen);
    blokada_ = false;
    tree->setCurrentItem(korzen);
    korzen->setExpanded(true);
}

void TExplorerDlg::Rozwin(QTreeWidgetItem* item) {
    // Real children mean the node was filled before. It is not read again on reopening, so folders
    // created since then do not appear.
    if (item->childCount() > 0 && !item->child(0)->text(0).isEmpty()) return;
    TKursor kursor;
    // The old value is saved and put back, since a caller may already hold the flag.
    const bool b = blokada_;
    blokada_ = true;
    while (item->childCount() > 0) delete item->takeChild(0);
    const QDir dir(QString::fromStdString(Sciezka(item)));
    const QStringList podkatalogi = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& n : podkatalogi) {
        auto* d = new QTreeWidgetItem(item, QStringList(n));
        const QDir sub(dir.filePath(n));
        // Only whether a subfolder exists matters: the listing stops at the first one.
        if (!sub.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) new QTreeWidgetItem(d);
    }
    blokada_ = b;
}

QTreeWidgetItem* TExplorerDlg::DodajUkryty(QTreeWidgetItem* rodzic, const QString& nazwa) {
    const bool b = blokada_;
    blokada_ = true;
    auto* d = new QTreeWidgetItem(rodzic, QStringList(nazwa));
    // Sciezka follows parent links, so the item must already hang in the tree when its path is
    // asked for.
    const QDir sub(QString::fromStdString(Sciezka(d)));
    // The same placeholder rule as in Rozwin, so the added folder can be opened like the others.
    if (!sub.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) new QTreeWidgetItem(d);
    blokada_ = b;
    return d;
}

void TExplorerDlg::DodajZnalezione(const std::string& folder, bool recurse) {
    TFindFiles f;
    f.Directory = folder;
    f.Mask = Filtr;
    f.Recurse = recurse;
    f.aHidden = fmNo;
    f.aSystem = fmNo;
    int licznik = 0;
    f.OnAddFile = [&](TFileObj& plik, bool& accept, bool& stop) {
        std::string opis;
        bool akceptuj = true;
        // The callback may refuse a file or supply the description shown after the tab; without
        // one every found file is listed with an empty description.
        if (OnDodajPlik) OnDodajPlik(plik.GetFullName(), opis, akceptuj);
        accept = false;  // the list keeps the names; nothing else needs the objects
        if (akceptuj) lb->addItem(QString::fromStdString(plik.GetRelName()) + "\t" + ToQ(opis));
        // Events are processed at every sixteenth file, which lets a click on the stop button
        // through without slowing each single file. A plain folder listing does not process events
        // here.
        if (recurse && ++licznik % 16 == 0) QApplication::processEvents();
        stop = stop_;
    };
    if (recurse) {
        f.OnProgress = [&](int progress, const std::string& dirName, bool& stop) {
            postep->setValue(progress);
            lblSzukanyKatalog->setText(QString::fromStdString(dirName));
            QApplication::processEvents();
            stop = stop_;
        };
    }
    f.Execute();
}

void TExplorerDlg::WybranoKatalog() {
    szukano_ = false;
    // isHidden tells whether the panel was explicitly hidden. isVisible would also be false while
    // Ustaw prepares a dialog that is not on the screen yet, and the first folder would stay
    // unlisted.
    if (panPrawy->isHidden()) return;
    TKursor kursor;
    lb->clear();
    const std::string k = Katalog();
    if (k.empty()) return;
    try {
        DodajZnalezione(k, false);
    } catch (const EFindFilesError&) {
        OkienkoBlad("Błąd !"_cp, "Brak dostępu do katalogu: \r"_cp + k);
    }
    if (WyborPliku && lb->count() > 0) lb->setCurrentRow(0);
    // Needed also when the list is empty and no row gets selected, so that the preview is cleared.
    Podglad();
}

void TExplorerDlg::Szukaj() {
    const std::string k = Katalog();
    if (k.empty()) return;
    // The panels disabled for the search drop the keyboard: afterwards it goes to what was
    // found, or back where it was.
    struct WrocFokus {
        QListWidget* lista;
        // A QPointer turns null if the widget is deleted while events are processed during the
        // search.
        QPointer<QWidget> byl;
        ~WrocFokus() {
            if (QWidget* w = lista->count() > 0 ? lista : byl.data()) w->setFocus();
        }
    } wrocFokus{lb, QApplication::focusWidget()};
    // Declared after wrocFokus and so destroyed before it: the panels have to be enabled again
    // before the focus can go back into them.
    TWylaczone wylaczone({panLewy, panPrawy});
    TKursor kursor(Qt::BusyCursor);
    panSzukanie->move((Tresc()->width() - panSzukanie->width()) / 2, (Tresc()->height() - panSzukanie->height()) / 2);
    panSzukanie->show();
    panSzukanie->raise();
    ani->Start();
    // Stops the animation and hides the panel on every return below, including the early ones.
    struct Ukryj {
        QWidget* p;
        TAnimacja* a;
        ~Ukryj() {
            a->Stop();
            p->hide();
        }
    } ukryj{panSzukanie, ani};
    // Reset before the search starts, or an earlier stop would end this one at its first file.
    stop_ = false;
    szukano_ = true;
    lb->clear();
    try {
        DodajZnalezione(k, true);
    } catch (const EAbort&) {
        return;  // stopped: the list keeps what was found
    } catch (const EFindFilesError&) {
        OkienkoBlad("Błąd !"_cp, "Brak dostępu do katalogu: \r"_cp + k);
    }
    // A stopped search shows no message about missing files and selects no row.
    if (stop_) return;
    if (lb->count() == 0)
        OkienkoBlad("Nie znaleziono", "Nie znalazłem w tym katalogu i jego podkatalogach żadnego pliku"_cp);
    if (WyborPliku && lb->count() > 0) lb->setCurrentRow(0);
    Podglad();
}

void TExplorerDlg::Podglad() {
    if (!PodgladWidoczny) return;
    TKursor kursor;
    // Cleared first, so each early return below leaves an empty preview instead of the previous
    // picture.
    img->clear();
    const std::string plik = WybranyPlik();
    if (plik.empty()) return;
    QImageReader r(QString::fromStdString(plik));
    const QSize s = r.size();
    // The size is checked before decoding, at 4 bytes a pixel: 4096x4096 is exactly the limit and
    // still allowed. The 64-bit product avoids overflow. A format that cannot tell its size
    // beforehand gets no preview.
    if (!s.isValid() || qint64(s.width()) * s.height() * 4 > kMaxObrazek) return;
    const QImage obraz = r.read();
    if (obraz.isNull()) return;
    img->setPixmap(QPixmap::fromImage(obraz));
    // Scales to fit and centres the picture: a panel of 202x202 leaves 196x196, so a 400x200
    // picture becomes 196x98 at (3,52). Small pictures are enlarged the same way.
    const QSize miejsce = (panImg->size() - QSize(2, 2)) * 0.98;
    const QSize rozmiar = obraz.size().scaled(miejsce, Qt::KeepAspectRatio);
    img->setGeometry((panImg->width() - rozmiar.width()) / 2, (panImg->height() - rozmiar.height()) / 2,
                     rozmiar.width(), rozmiar.height());
}

void TExplorerDlg::Akceptuj() {
    if (!WyborPliku) {
        // When choosing a folder the callback can refuse it, and the dialog then stays open. This
        // check is not made when files are chosen.
        bool mozeByc = true;
        if (OnSprawdzKatalog) OnSprawdzKatalog(Katalog(), mozeByc);
        if (mozeByc) accept();
        return;
    }
    if (lb->count() == 0 || lb->selectedItems().isEmpty()) {
        OkienkoBlad("Wybierz plik", "Nie zaznaczono żadnego pliku !"_cp);
        return;
    }
    accept();
}

void TExplorerDlg::keyPressEvent(QKeyEvent* e) {
    // With files to choose, Enter in the tree moves to the file list instead of accepting. Without
    // this the base class would take it as accept while the user is still picking a folder.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && tree->hasFocus() && WyborPliku) {
        lb->setFocus();
        return;
    }
    TXDialog::keyPressEvent(e);
}

}  // namespace lurax
