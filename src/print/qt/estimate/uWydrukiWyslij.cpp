/*
 * Collects what to send or save, where and under what name, and runs the job when the user
 * accepts. FormCreate builds the controls and connects them; Ustaw must follow, as it reads the
 * owner and supplies the name, the directories and the function that saves the current printout.
 * Stan copies the controls and these values into one plain structure, from which both the
 * suggested file name and the sending itself are worked out. Changes of the main choices pass
 * through Odswiez, which enables what applies, and where the name depends on them through
 * DomyslnaNazwa.
 */
#include "print/qt/estimate/uWydrukiWyslij.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Katalogi.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/WermatMgr.h"
#include "platform/CodePage.h"
#include "platform/DiskInfo.h"
#include "print/Wydruki.h"
#include "print/qt/estimate/KosztorysWydruki.h"
#include "print/qt/KontrolkiWydrukow.h"
#include "print/qt/estimate/uWydrukiPodglad.h"
#include "ui/HintBar.h"
#include "ui/bajery.h"
#include "ui/dialogs/explorator.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace lurax {

namespace fs = std::filesystem;

std::function<bool(TLurForm*, std::string&)> TWydrukiWyslij::WybierzKatalog = [](TLurForm*, std::string& katalog) {
    TExplorer e;
    e.SetCaption("Wybierz docelowy katalog");
    e.SetFiltr("*.WYD;*.EXE");
    e.SetWyborKatalogu(true);
    e.SetKatalog(KatalogStartowy(katalog));
    if (!e.Execute()) return false;
    katalog = e.Katalog();
    return true;
};

std::function<bool(TLurForm*, std::vector<std::string>&)> TWydrukiWyslij::WybierzPliki =
    [](TLurForm*, std::vector<std::string>& pliki) {
        TExplorer e;
        e.SetCaption("Wybierz pliki wydruków"_cp);
        e.SetFiltr("*.WYD");
        e.SetWyborPliku(true);
        e.SetMultiWybor(true);
        e.SetKatalog(KatalogOtwieraniaWydrukow());
        if (!e.Execute()) return false;
        // A single choice may come back only through Plik, so it is wrapped in a list; the result
        // then has at least one entry and front() below is valid.
        pliki = e.Pliki().empty() ? std::vector<std::string>{e.Plik()} : e.Pliki();
        if (!pliki.front().empty()) ZapamietajOtwarcieWydruku(pliki.front());
        return true;
    };

// The bar has no cancel button, so the base window would let Esc go by.
void TWydrukiWyslij::FormKeyDown(int& key, TShiftState shift) {
    if (key == Qt::Key_Escape && shift == 0) {
        key = 0;
        close();
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

void TWydrukiWyslij::FormCreate() {
    SetCaption("Wysyłka wydruków"_cp);
    SetFixedWidth(700);
    SetFixedHeight(360);
    hb->SetTextAccept("Dalej");
    hb->SetBtnWidth(90);
    hb->SetHelpButton(false);
    hb->SetTextCancel("");  // the bar keeps its room for the text; Esc closes (FormKeyDown)
    hb->SetTextCenter("Wydruki możesz zapisać lub wysłać pocztą, z przeglądarką lub bez..."_cp);
    auto* w = new TPanelEx(pFrame);
    w->SetBevelOuter(bvNone);
    SetAlign(w, alClient);
    UtworzCelWysylki(w);
    UtworzListeDoWysylki(w);
    // The defaults are set before any signal is connected, so no handler runs while the owner,
    // names and directories are still unknown. Ustaw fills the fields later.
    rbZapisz->setChecked(true);
    rbZapiszKat2->setChecked(true);
    rbBiezacy->setChecked(true);
    PolaczWyborWysylki();
    PolaczKatalogWysylki();
    edKat->installEventFilter(this);
    edPlik->installEventFilter(this);
}

// The left side: send or save, where to, with the viewer or not, and the file's name.
void TWydrukiWyslij::UtworzCelWysylki(QWidget* w) {
    auto* lewy = new TPanelEx(w);
    lewy->setGeometry(6, 6, 400, 270);
    rbWyslij = RadioWydrukow(lewy, "&WYŚLIJ pocztą elektroniczną (e-mail)"_cp, {8, 6, 380, 20});
    rbWyslij->setToolTip(
        ToQLinie("Wysłanie utworzonej paczki pocztą elektroniczną.\r\nPo wybraniu Dalej zostanie "
                 "uruchomiony Twój program pocztowy\r\nz przygotowaną od razu wiadomością do wysłania "
                 "(z załącznikiem)."_cp));
    rbZapisz = RadioWydrukow(lewy, "&ZAPISZ w wybranym katalogu", {8, 30, 380, 20});
    auto* g1 = new QButtonGroup(lewy);
    g1->addButton(rbWyslij);
    g1->addButton(rbZapisz);
    // The directory choices share a widget of their own, so UpdateActiveLook can switch them off
    // together with the path field and its button in one call.
    pZapiszKat = new QWidget(lewy);
    pZapiszKat->setGeometry(24, 52, 370, 76);
    rbZapiszKat1 = RadioWydrukow(pZapiszKat, "dyskietka - A:\\", {0, 0, 360, 20});
    rbZapiszKat2 = RadioWydrukow(pZapiszKat, "katalog - ", {0, 24, 360, 20});
    rbZapiszKat3 = RadioWydrukow(pZapiszKat, "inny - ", {0, 48, 64, 20});
    edKat = new QLineEdit(pZapiszKat);
    edKat->setGeometry(66, 47, 264, 22);
    btnKat = new QPushButton(QStringLiteral("..."), pZapiszKat);
    btnKat->setGeometry(334, 47, 30, 22);
    btnKat->setToolTip(ToQ("F4"));
    cbLurPokaz = new QCheckBox(ToQ("&Dołącz przeglądarkę wydruków LurPokaz"_cp), lewy);
    cbLurPokaz->setGeometry(8, 134, 380, 20);
    lblLurPokaz = new QLabel(ToQLinie("Zaznacz, jeśli adresat nie posiada ani Luraxa ani przeglądarki.\r\n"
                                      "Powstanie jeden plik exe, który będzie można uruchomić na\r\n"
                                      "dowolnym komputerze i tam obejrzeć/wydrukować kosztorys."_cp),
                             lewy);
    lblLurPokaz->setGeometry(26, 156, 370, 48);
    lblPlik = new QLabel(ToQ("&Nazwa pliku:"), lewy);
    lblPlik->setGeometry(8, 214, 100, 20);
    edPlik = new QLineEdit(lewy);
    edPlik->setGeometry(108, 212, 280, 22);
    lblPlik->setBuddy(edPlik);
    // The characters a file name cannot hold are refused as typed.
    edPlik->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\"*/:<>?\\\\|]*")), edPlik));
}

// The right side: the printouts of the estimate or files saved before.
void TWydrukiWyslij::UtworzListeDoWysylki(QWidget* w) {
    auto* prawy = new TPanelEx(w);
    prawy->setGeometry(412, 6, 278, 270);
    rbBiezacy = RadioWydrukow(prawy, {}, {8, 6, 262, 20});
    rbZapisane = RadioWydrukow(prawy, "W&ydruki zapisane wcześniej"_cp, {8, 30, 262, 20});
    auto* g2 = new QButtonGroup(prawy);
    g2->addButton(rbBiezacy);
    g2->addButton(rbZapisane);
    lbLista = new QListWidget(prawy);
    lbLista->setSortingEnabled(true);
    lbLista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbLista->setGeometry(8, 54, 262, 170);
    btnListaDodaj = new QPushButton(ToQ("Wy&bierz pliki..."), prawy);
    btnListaDodaj->setGeometry(8, 232, 128, 26);
    btnListaUsun = new QPushButton(ToQ("&Usuń z listy"_cp), prawy);
    btnListaUsun->setGeometry(142, 232, 128, 26);
}

void TWydrukiWyslij::PolaczWyborWysylki() {
    // Switching a pair of radio buttons sends toggled twice, once for off and once for on; acting
    // on the second alone refreshes once.
    auto odswiez = [this](bool on) {
        if (on) Odswiez();
    };
    connect(rbWyslij, &QRadioButton::toggled, this, odswiez);
    connect(rbZapisz, &QRadioButton::toggled, this, odswiez);
    connect(rbBiezacy, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        Odswiez();
        DomyslnaNazwa();
    });
    connect(rbZapisane, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        Odswiez();
        DomyslnaNazwa();
        // Choosing saved files with an empty list opens the chooser at once; a cancel leaves the
        // choice on and the list empty.
        if (lbLista->count() == 0) btnListaDodajClick();
    });
    connect(cbLurPokaz, &QCheckBox::toggled, this, [this] {
        Odswiez();
        DomyslnaNazwa();
    });
    connect(edPlik, &QLineEdit::textChanged, this, [this](const QString& t) {
        // textChanged fires for setText as well as typing. Nazwa follows the field only while it
        // names the current printout without the viewer; in the other modes the name already held
        // is kept, ready for when the user switches back.
        if (rbBiezacy->isChecked() && !cbLurPokaz->isChecked()) Nazwa = FromQ(t);
    });
    connect(btnListaDodaj, &QPushButton::clicked, this, [this] { btnListaDodajClick(); });
    connect(btnListaUsun, &QPushButton::clicked, this, [this] { btnListaUsunClick(); });
}

void TWydrukiWyslij::PolaczKatalogWysylki() {
    connect(rbZapiszKat1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) edKat->setText(ToQSciezka(Wymienny));
    });
    connect(rbZapiszKat2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) edKat->setText(ToQSciezka(KatalogWydrukow()));
    });
    connect(rbZapiszKat3, &QRadioButton::toggled, this, [this](bool on) {
        // The focus makes eventFilter check this same button, which is already on by then, so no
        // further signal comes back here.
        if (on) edKat->setFocus();
    });
    connect(btnKat, &QPushButton::clicked, this, [this] {
        std::string k = FromQSciezka(edKat->text());
        if (WybierzKatalog && WybierzKatalog(this, k)) {
            edKat->setText(ToQSciezka(k));
            rbZapiszKat3->setChecked(true);
        }
    });
}

// Accepts two kinds of owner, an estimate window with a print manager or a preview holding a
// printout, and throws for anything else. Nazwa and the directory field are filled before
// DomyslnaNazwa, which reads both through Stan.
void TWydrukiWyslij::Ustaw() {
    QObject* owner = Owner();
    if (auto* k = dynamic_cast<IKosztorysWydruki*>(owner); k && k->MenedzerWydrukow()) {
        TWermatMgr* m = k->MenedzerWydrukow();
        Nazwa = m->getWermat().getSymbol();
        rbBiezacy->setText(ToQ("&Tylko bieżący kosztorys ("_cp + Nazwa + ")"));
        // The range is read when the saving runs, not now. The function holds a bare pointer, so
        // the owner's manager must still exist when it is called.
        ZapiszBiezacy = [m](const std::string& plik) {
            m->WydrukiZapisz(plik, m->getWermat().ParamWydruku().getZakres());
        };
    } else if (auto* p = dynamic_cast<TWydrukiPodglad*>(owner); p && p->Wydruk) {
        TWydruk* w = p->Wydruk.get();
        Nazwa = w->WczytanyPlikNazwa();
        WczytanyZ = w->WczytanyPlikSciezka();
        rbBiezacy->setText(ToQ("&Tylko bieżący wydruk ("_cp + Nazwa + ")"));
        // The preview's shared_ptr keeps the printout alive; this function takes no ownership of
        // it.
        ZapiszBiezacy = [w](const std::string& plik) { w->Zapisz(plik); };
    } else {
        throw Exception("Nieprawidłowe wywołanie TWydrukiWyslij"_cp);
    }
    if (auto* o = dynamic_cast<QWidget*>(owner)) {
        const QRect r = o->geometry();
        // Centres on the owner: for one at 100, 50 measuring 1000 by 700, a 700 by 360 window goes
        // to 250, 220. An owner smaller than the window gives a negative shift, and KeepInClient
        // follows.
        SetBounds(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2, width(), height());
        KeepInClient();
    }
    // No viewer ships with the program: its box stays off unless one is installed.
    const std::string lurpokaz = FolderPlikuProgramu() + "LurPokaz.exe";
    std::error_code ec;
    if (fs::is_regular_file(lurpokaz, ec)) Przegladarka = lurpokaz;
    // The first removable volume wins. With none, Wymienny stays empty and UpdateActiveLook keeps
    // that choice disabled.
    for (const platform::MountedVolume& v : platform::MountedVolumes())
        if (v.kind == platform::dkRemovable) {
            Wymienny = v.mountPoint + "/";
            break;
        }
    rbZapiszKat1->setText(ToQ(Wymienny.empty() ? "dyskietka - A:\\" : "dyskietka - "_cp + FromUtf8(Wymienny)));
    rbZapiszKat2->setText(ToQ("katalog - "_cp + FromUtf8(KatalogWydrukow())));
    // Set directly because rbZapiszKat2 was checked before its signal was connected, so its
    // handler has not filled the field.
    edKat->setText(ToQSciezka(KatalogWydrukow()));
    DomyslnaNazwa();
    Odswiez();
}

// Everything is copied by value, so naming and sending work from one consistent set of choices and
// need no access to the controls.
TWysylkaWydrukow TWydrukiWyslij::Stan() const {
    TWysylkaWydrukow s;
    s.Wyslij = rbWyslij->isChecked();
    s.Biezacy = rbBiezacy->isChecked();
    s.LurPokaz = cbLurPokaz->isChecked() && !Przegladarka.empty();
    s.KatalogProgramu = rbZapiszKat2->isChecked();
    s.Katalog = FromQSciezka(edKat->text());
    // Directories are passed on with a closing slash: "/home/a" becomes "/home/a/". An empty one
    // stays empty, since adding the slash would turn it into the root directory. KatalogTmp below
    // follows the same rule.
    if (!s.Katalog.empty() && s.Katalog.back() != '/') s.Katalog += '/';
    s.Plik = FromQ(edPlik->text());
    s.Nazwa = Nazwa;
    for (int i = 0; i < lbLista->count(); ++i) s.Lista.push_back(FromQSciezka(lbLista->item(i)->text()));
    s.Przegladarka = Przegladarka;
    s.KatalogTmp = KatalogTmp.empty() || KatalogTmp.back() == '/' ? KatalogTmp : KatalogTmp + "/";
    s.KatalogProg = KatalogWydrukow();
    s.WczytanyZ = WczytanyZ;
    s.ZapiszBiezacy = ZapiszBiezacy;
    return s;
}

void TWydrukiWyslij::DomyslnaNazwa() { edPlik->setText(ToQ(DomyslnaNazwaWysylki(Stan(), std::time(nullptr)))); }

void TWydrukiWyslij::Odswiez() { UpdateActiveLook(); }

void TWydrukiWyslij::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (!lbLista) return;
    const bool zapisz = rbZapisz->isChecked();
    pZapiszKat->setEnabled(zapisz);
    rbZapiszKat1->setEnabled(zapisz && !Wymienny.empty());
    // The name field applies when saving the current printout, or when the viewer is joined to
    // whatever is chosen. Saved files without the viewer turn it off, and so does sending.
    const bool plik = zapisz && (rbBiezacy->isChecked() || cbLurPokaz->isChecked());
    edPlik->setEnabled(plik);
    lblPlik->setEnabled(plik);
    cbLurPokaz->setEnabled(!Przegladarka.empty());
    const bool zapisane = rbZapisane->isChecked();
    lbLista->setEnabled(zapisane);
    btnListaDodaj->setEnabled(zapisane);
    btnListaUsun->setEnabled(zapisane);
}

void TWydrukiWyslij::btnListaDodajClick() {
    std::vector<std::string> pliki;
    if (!WybierzPliki || !WybierzPliki(this, pliki)) return;
    for (const std::string& p : pliki) {
        const QString t = ToQSciezka(p);
        // A path already listed is skipped, so choosing the same file twice keeps one row.
        if (lbLista->findItems(t, Qt::MatchExactly).isEmpty()) lbLista->addItem(t);
    }
}

// Deleting a QListWidgetItem takes it out of its list widget. selectedItems returns a separate
// list, so the removals do not disturb the loop over it.
void TWydrukiWyslij::btnListaUsunClick() { qDeleteAll(lbLista->selectedItems()); }

void TWydrukiWyslij::hbAccept(QObject*) {
    // The window stays open when the job reports false, so the choices are kept and can be
    // changed.
    if (WykonajWysylke(Stan())) close();
}

void TWydrukiWyslij::FormInit() {
    TLurForm::FormInit();
    edPlik->setFocus();
    edPlik->selectAll();
}

bool TWydrukiWyslij::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn && (o == edKat || o == edPlik)) {
        // Entering the path field, by mouse, Tab or code, counts as choosing the other directory.
        if (o == edKat) rbZapiszKat3->setChecked(true);
        // Selecting waits for the next turn of the event loop, because the mouse press that brings
        // the focus would otherwise clear the selection.
        QTimer::singleShot(0, static_cast<QLineEdit*>(o), &QLineEdit::selectAll);
    }
    if (e->type() == QEvent::KeyPress && o == edKat && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F4) {
        // F4 does the same as the browse button, and returning true keeps the key from reaching
        // the field.
        btnKat->click();
        return true;
    }
    return TLurForm::eventFilter(o, e);
}

}  // namespace lurax
