/*
 * Runs block operations on the estimates marked in a tree: copying out or mailing, archiving,
 * deleting, and exporting to ATH or Excel. The entry operations meet in Otworz, which sets the
 * mode, loads the list into Operacja and shows the window. Accepting leads through the folder
 * panel or a yes/no question to Uruchom, which hands the panel's choices to Operacja and executes
 * it. During the run Operacja reaches the user through the hooks set in FormCreate, so these must
 * be in place before any run. At the end the window notifies its owner and closes.
 */
#include "estimate/qt/uKosztWykop.h"

#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/ext_Czekanie.h"
#include "core/ext_System.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/kostree/KosTree.h"
#include "ui/ListaRysowana.h"
#include "estimate/qt/OperacjeNaZaznaczonych.h"
#include "exchange/export/WydrukiExcel2.h"
#include "exchange/export/qt/EksportPostepOkno.h"
#include "ui/HintBar.h"
#include "ui/WindowFactory.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/dialogs/explorator.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/edit/LurEdit.h"
#include "ui/okienko.h"
#include "ui/okienko_Working.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QDir>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardPaths>

#include <filesystem>

namespace lurax {

namespace {

// Used both for drawing the list and for the window height in FormShow, so the two stay in step.
constexpr int kWysokoscLinii = 16;
// The panel's fixed height and also the amount by which PokazPanel enlarges the window.
constexpr int kWysokoscPanelu = 140;

}  // namespace

TKosztWykopUsun::~TKosztWykopUsun() = default;

void TKosztWykopUsun::FormCreate() {
    SetMinWidth(500);
    SetMinHeight(100);
    SetDefWidth(500);
    auto* w = new TPanelEx(pFrame);
    w->SetBevelOuter(bvNone);
    SetAlign(w, alClient);
    pKat = new TPanelEx(w);
    pKat->SetBevelOuter(bvNone);
    pKat->setFixedHeight(kWysokoscPanelu);
    pKat->setFont(VclFont("MS Sans Serif", 16, fsBold));
    SetAlign(pKat, alBottom);
    pKat->hide();
    // The panel's resize events arrive in eventFilter, which passes them to pKatResize to stretch
    // the separator and the folder edit.
    pKat->installEventFilter(this);
    lb = new TListaRysowana(w);
    lb->WysokoscLinii = kWysokoscLinii;
    lb->OnRysuj = [this](QPainter& p, int i, const QRect& r, bool wybrana) { RysujLinie(p, i, r, wybrana); };
    lb->OnTekst = [this](int i) { return ToQ(Operacja.Linie.at(static_cast<std::size_t>(i))); };
    SetAlign(lb, alClient);
    cbPrzedmiar = new QCheckBox(ToQ("Tylko przedmiar  (bez dołączania jakichkolwiek cen/stawek)"_cpv), pKat);
    cbPrzedmiar->setGeometry(12, 8, 470, 22);
    bvlPrzedmiar = KitPanel(pKat, QFrame::Sunken);
    bvlPrzedmiar->setGeometry(12, 36, 470, 2);
    rbEMail = new QRadioButton(ToQ("&Wyślij pocztą elektroniczną (e-mail)"_cpv), pKat);
    rbEMail->setGeometry(12, 44, 470, 22);
    rbKat = new QRadioButton(ToQ("&Zapisz w wybranym katalogu:"_cpv), pKat);
    rbKat->setGeometry(12, 70, 470, 22);
    rbKat->setChecked(true);
    edKat = new TLurEdit(pKat);
    edKat->setGeometry(32, 96, 450, 24);
    edKat->SetBtnWidth(22);
    edKat->OnBtnClick = [this](QObject*) { edKatButtonClick(); };
    // The clicked signal comes from the user's action and not from setChecked, so code that sets a
    // radio button itself, as PokazPanel does, has to call UpdateActiveLook on its own.
    for (QRadioButton* rb : {rbEMail, rbKat})
        QObject::connect(rb, &QRadioButton::clicked, this, [this] { UpdateActiveLook(); });
    czekacz = std::make_unique<TWorkingDlg>(this);
    czekacz->Caption = " Zaczekaj chwilę..."_cp;
    czekacz->JestPostepBar = true;
    hb->SetTextAccept("Dalej");  // Alt+D in FormKeyDown: the bar draws no mnemonics
    hb->SetTextCancel("Cofnij");
    hb->SetTextCenter("ENTER - Dalej");
    hb->SetAcceptHint("Enter (lub Alt+D)");
    hb->SetBtnWidth(80);
    // These hooks capture this and use czekacz, so czekacz has to be created before a run starts.
    Operacja.Postep.Otworz = [this](const std::string& t) {
        czekacz->Start(t, false, true);
        czekacz->SetProgressMax(std::max(Operacja.Ilosc(), 1));
        czekacz->Open();
    };
    Operacja.Postep.Pozycja = [this](int i, int) {
        czekacz->SetPosition(i);
        // The repaint is throttled, so a long list with quick steps isn't slowed by redrawing at
        // each position.
        czekacz->RepaintThrottled();
    };
    Operacja.Postep.Zamknij = [this] { czekacz->Close(); };
    // The questions of a run stand centred across the main window at this window's lower edge.
    Operacja.Pytaj = [this](const std::string& c, const std::string& t, int kind, int buttons) {
        QWidget* glowne = window();
        return PokazOkienkoXY(c, t, kind, buttons, glowne, -1, mapTo(glowne, QPoint(0, height())).y());
    };
    // An exception reported by the run goes to the application's handler with this window as its
    // context.
    Operacja.Wyjatek = [this](std::exception_ptr e) { LurApplication::HandleException(this, e); };
}

// ---------------------------------------------------------------- entry operations

void TKosztWykopUsun::Otworz(TKosTree& tree, int tryb, const std::string& caption) {
    // WczytajListe may leave by Abort, and since it comes before PlaceInParent and show, a window
    // without anything to confirm never appears.
    Operacja.Tryb = tryb;
    SetCaption(caption);
    WczytajListe(tree);
    PlaceInParent(60);
    show();
}

void TKosztWykopUsun::Wykopiuj(TKosTree& tree) {
    Otworz(tree, kWykWykopiowanie, "Potwierdź listę kosztorysów do wykopiowania/wysłania"_cp);
}

// Both archive modes share the caption; przenies decides between copying and moving, and hbAccept
// words its question to match.
void TKosztWykopUsun::Archiwizuj(TKosTree& tree, bool przenies) {
    Otworz(tree, przenies ? kWykArchiwumPrzenies : kWykArchiwumKopia, "Potwierdź listę kosztorysów do archwizacji"_cp);
}

void TKosztWykopUsun::Usun(TKosTree& tree) {
    Otworz(tree, kWykUsuwanie, "Potwierdź listę kosztorysów do usunięcia"_cp);
}

void TKosztWykopUsun::EksportATH(TKosTree& tree) {
    Otworz(tree, kWykEksportATH, "Potwierdź listę kosztorysów do zapisania w formacie ATH"_cp);
}

void TKosztWykopUsun::EksportExcel(TKosTree& tree) {
    Otworz(tree, kWykEksportExcel, "Potwierdź listę kosztorysów do zapisania w formacie Excela"_cp);
}

void TKosztWykopUsun::WczytajListe(TKosTree& tree) {
    const bool jest = Operacja.WczytajListe(tree.Dane());
    // The tree is repainted before the result is checked, so this also happens when the list is
    // empty and Abort ends the opening.
    tree.viewport()->update();
    if (!jest) Abort();
    lb->UstawIlosc(Operacja.Ilosc());
    lb->UstawIndeks(0);
}

// ---------------------------------------------------------------- showing

void TKosztWykopUsun::FormShow() {
    // Shrinks the window to fit a short list but never enlarges it. At least three lines are
    // allowed for: 3 * 16 + 60 gives 108 pixels, and ten estimates give 220.
    TLurForm::FormShow();
    const int h = std::max(Operacja.Ilosc(), 3) * kWysokoscLinii + 60;
    if (h < height()) SetBounds(x(), y(), width(), h);
}

// Up to three estimates need no reading through, so the window goes straight on as if accepted: to
// the folder panel or to the question. The repaint comes first so that the list is already drawn
// behind them.
void TKosztWykopUsun::FormInit() {
    repaint();
    if (Operacja.Ilosc() <= 3) hbAccept(nullptr);
}

// The grey bar disappears while the list is disabled, that is, once the folder panel is open. The
// index must lie within Operacja.Linie, as it is not checked here.
void TKosztWykopUsun::RysujLinie(QPainter& p, int i, const QRect& r, bool wybrana) {
    p.fillRect(r, wybrana && lb->isEnabled() ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white));
    p.setFont(VclFont("Courier New", 16));
    p.setPen(Qt::black);
    p.drawText(r.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               ToQ(Operacja.Linie[static_cast<std::size_t>(i)]));
}

bool TKosztWykopUsun::eventFilter(QObject* o, QEvent* e) {
    if (o == pKat && e->type() == QEvent::Resize) pKatResize();
    return TLurForm::eventFilter(o, e);
}

// Keeps the right margin at 18 pixels for both controls: at a panel width of 500 the separator is
// 470 wide from 12 and the edit 450 wide from 32, and both end at 482.
void TKosztWykopUsun::pKatResize() {
    if (!pKat) return;
    bvlPrzedmiar->resize(pKat->width() - 30, bvlPrzedmiar->height());
    edKat->resize(pKat->width() - 50, edKat->height());
}

// Once the folder panel is open the list is locked, and the folder edit is available only when
// saving to a folder is chosen. While the window is inactive or blocked, both keep their state.
void TKosztWykopUsun::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (!Active() || Blocked()) return;
    lb->setEnabled(pKat->isHidden());
    edKat->setEnabled(rbKat->isChecked());
}

// A topic found by the base class wins. Modes not listed in the switch leave the key empty.
void TKosztWykopUsun::GetHelpTopic(QWidget* control, std::string& key) {
    TLurForm::GetHelpTopic(control, key);
    if (!key.empty()) return;
    switch (Tryb()) {
        case kWykWykopiowanie: key = "Koszt,WybWykop"; break;
        case kWykUsuwanie: key = "Koszt,WybUsun"; break;
        case kWykEksportATH: key = "Koszt,WybATH"; break;
        default: break;
    }
}

// A key set to 0 counts as handled. The list gets keys only while the folder panel is hidden, so
// afterwards the arrows and the rest belong to the panel's controls. Alt+D is tested first and
// works in both stages.
void TKosztWykopUsun::FormKeyDown(int& key, TShiftState shift) {
    if (key == Qt::Key_D && (shift & ssAlt)) {
        key = 0;
        hbAccept(nullptr);
        return;
    }
    if (pKat->isHidden() && lb->Klawisz(key, Qt::KeyboardModifiers())) {
        key = 0;
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

// The chooser starts in the folder now in the edit and offers folders only; cancelling leaves the
// edit unchanged.
void TKosztWykopUsun::edKatButtonClick() {
    TExplorer explorer;
    explorer.SetCaption("Wybierz katalog docelowy");
    explorer.SetWyborKatalogu(true);
    explorer.SetWyborPliku(false);
    explorer.SetPlikiWidoczne(false);
    explorer.SetPodgladWidoczny(false);
    explorer.SetSzukanie(false);
    explorer.SetMultiWybor(false);
    explorer.SetKatalog(edKat->Sciezka());
    if (explorer.Execute()) edKat->SetSciezka(explorer.Katalog());
}

// ---------------------------------------------------------------- accept

namespace {

// Exports go where the user keeps files: the documents folder, else the home folder. The
// program's own folder is not the user's and is not writable once installed.
std::string KatalogDokumentow() {
    QString k = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt may return a documents path that does not exist on disk, hence the check beside the one
    // for an empty result.
    if (k.isEmpty() || !QDir(k).exists()) k = QDir::homePath();
    return k.toStdString();  // file names are UTF-8
}

}  // namespace

// The second stage of the folder modes. A window lower than 350 pixels grows by the panel's
// height, for example from 108 to 248, so the list keeps its space; a taller one gives up part of
// the list instead.
void TKosztWykopUsun::PokazPanel() {
    pKat->show();
    if (height() < 350) SetBounds(x(), y(), width(), height() + kWysokoscPanelu);
    UpdateActiveLook();
    rbKat->setChecked(true);
    const TUslugiBlokowe& u = UslugiBlokowe();
    std::string kat;
    if (Tryb() == kWykWykopiowanie) kat = u.KatWykopKoszt ? u.KatWykopKoszt() : KatalogDokumentow();
    else if (Tryb() == kWykEksportATH) kat = u.KatExportATH ? u.KatExportATH() : std::string();
    else kat = u.KatExportXLS ? u.KatExportXLS() : std::string();
    std::error_code ec;
    // For the two exports an empty or missing folder is replaced by the documents folder, while
    // the configured folder for copying out is taken as it is. The error_code overload makes a
    // path that can't be examined count as missing instead of throwing.
    if (Tryb() != kWykWykopiowanie && (kat.empty() || !std::filesystem::is_directory(kat, ec)))
        kat = KatalogDokumentow();
    edKat->SetSciezka(kat);
    UpdateActiveLook();
    edKat->setFocus();
}

// In the folder modes the first call only opens the panel and the second one runs. The other modes
// ask first, and answering no leaves the window open with its list. The sender is ignored, which
// is why FormInit and FormKeyDown can pass null.
void TKosztWykopUsun::hbAccept(QObject*) {
    const int t = Tryb();
    const bool zFolderem = t == kWykWykopiowanie || t == kWykEksportATH || t == kWykEksportExcel;
    if (zFolderem && pKat->isHidden()) {
        PokazPanel();
        return;
    }
    if (!zFolderem) {
        const std::string pytanie = t == kWykArchiwumKopia ? "Czy na pewno SKOPIOWAĆ\rte kosztorysy do archiwum ?"_cp
                                    : t == kWykArchiwumPrzenies
                                        ? "Czy na pewno PRZENIEŚĆ\rte kosztorysy do archiwum ?"_cp
                                        : "Czy na pewno usunąć te kosztorysy ?"_cp;
        QWidget* glowne = window();
        if (!OkienkoTAKXY("Potwierdź"_cp, pytanie, glowne, -1, mapTo(glowne, QPoint(0, height())).y())) return;
    }
    Uruchom();
    // Podsumowanie is reached only when saving to a folder, so after mailing neither it nor the
    // opening of the target folder happens. SprawdzKatalogDocelowy supplies the path that is
    // opened.
    if (zFolderem && rbKat->isChecked() && Operacja.Podsumowanie()) {
        std::string pelny;
        SprawdzKatalogDocelowy(Operacja.Katalog, true, pelny);
        ShellOpen(pelny);
    }
    // Reached only when the run returned normally; an exception from Uruchom skips both the notice
    // and the closing.
    if (QObject* w = Owner()) PostFormMessage(w, QEvent::Type(QEvent::User + int(TKomunikat::ListaZamknieta)), 0);
    close();
}

// Takes the panel's state at the moment of the run, so changes made in the controls before
// accepting count.
void TKosztWykopUsun::Uruchom() {
    Operacja.Przedmiar = cbPrzedmiar->isChecked();
    Operacja.EMail = rbEMail->isChecked();
    Operacja.Katalog = edKat->Sciezka();
    TBusyCursorScope kursor;
    // The guard closes the wait window however Wykonaj ends. It is declared after the cursor scope
    // and so runs before the cursor is restored.
    auto zamknij = qScopeGuard([this] { czekacz->Close(); });
    czekacz->SetProgressMax(std::max(Operacja.Ilosc(), 1));
    Operacja.Wykonaj();
}

// ---------------------------------------------------------------- registration

namespace {

TLurForm* UtworzWykop(const TZadanieOkna& z) {
    // The cast also yields null for a null source, so a request without a window that holds an
    // estimate tree is refused before anything is created.
    auto* okno = dynamic_cast<IOknoDrzewaKosztorysow*>(z.Zrodlo);
    if (!okno) throw ESafeException("Brak drzewa kosztorysów."_cp);
    // Every entry operation below may throw, for example through Abort on an empty list; the
    // unique_ptr then destroys the half-opened window. An unknown mode name means copying out.
    std::unique_ptr<TKosztWykopUsun> w(TLurForm::Create<TKosztWykopUsun>(z.Zrodlo));
    TKosTree& tree = okno->DrzewoKosztorysow();
    if (z.Tryb == "Archiwizuj") w->Archiwizuj(tree, false);
    else if (z.Tryb == "Przenies") w->Archiwizuj(tree, true);
    else if (z.Tryb == "Usun") w->Usun(tree);
    else if (z.Tryb == "EksportATH") w->EksportATH(tree);
    else if (z.Tryb == "EksportExcel") w->EksportExcel(tree);
    else w->Wykopiuj(tree);
    return w.release();
}

}  // namespace

void RejestrujOknoWykopu() {
    TKlasaOkna k;
    k.Utworz = UtworzWykop;
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKosztWykopUsun*>(f) != nullptr; };
    // Every run starts a window of its own on the marks of the moment.
    k.Przyjmuje = [](TLurForm*, const TZadanieOkna&) { return false; };
    WindowFactory().Zarejestruj("TKosztWykopUsun", k);
    // Each marked estimate becomes the whole-estimate workbook, written behind that export's
    // own wait window; a hook set before (a test's) is kept.
    TUslugiBlokowe& u = UslugiBlokowe();
    if (!u.ZapiszXlsx)
        u.ZapiszXlsx = [](TWermat2& kosztorys, const std::string& plik) {
            // The progress window lives for the writing of one estimate, so each marked estimate
            // gets a new one.
            TEksportPostepOkno postep;
            ZapiszKosztorysXlsx(plik, kosztorys, postep);
        };
    // The same class description is registered under a second name, so requests under either name
    // are served by UtworzWykop.
    WindowFactory().Zarejestruj("TKosztWykopUsunXlsx", k);
}

}  // namespace lurax
