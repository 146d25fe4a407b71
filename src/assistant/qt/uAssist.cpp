/*
 * Runs the help and tutorial window, of which one instance exists at a time. GetAssist creates it,
 * and Utworz opens the archive, prepares a private folder and loads the index. Topics, links, keys
 * and the context timer all end in PokazStrone, which finds the page, updates the current script
 * and step, records the history, prepares a lesson and either follows on to another page or
 * displays this one. The current position is held as nodes of the loaded document, so loading it
 * again invalidates them and Przeladuj has to find them anew. Closing deletes the window later,
 * and its destructor stops playback and removes the private folder.
 */
#include "assistant/qt/uAssist.h"

#include "assistant/qt/uAssistKontekst.h"
#include "assistant/qt/uAssistWejscie.h"
#include "assistant/uAssistKosztorys.h"
#include "core/CommandLine.h"
#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/Timers.h"
#include "core/ext_Czekanie.h"
#include "core/ext_System.h"
#include "platform/CodePage.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSoundEffect>
#include <QThread>
#include <QTreeWidget>
#include <QUrl>

#include <filesystem>

namespace lurax {
namespace {

// Set only after Utworz has succeeded and cleared by the destructor, so a non-null pointer always
// means a loaded assistant.
TAssist* g_assist = nullptr;

// Narration through the multimedia library.
class TDzwiekQt final : public IAssistDzwiek {
public:
    void Graj(const std::string& plik) override {
        efekt_.setSource(QUrl::fromLocalFile(QString::fromStdString(plik)));
        efekt_.play();
    }
    void Stop() override { efekt_.stop(); }

private:
    QSoundEffect efekt_;
};

// The path set by the program wins, then a non-empty "ash=" parameter, then the file in the
// library folder.
std::string SciezkaArchiwum() {
    if (!AssistUslugi().Archiwum.empty()) return AssistUslugi().Archiwum;
    std::string ash;
    if (WartoscParametru("ash=", ash) && !ash.empty()) return ash;
    return KatalogBibliotek + "lur2006.ash";
}

}  // namespace

TAssistUslugi& AssistUslugi() {
    static TAssistUslugi u;
    return u;
}

TAssist* TAssist::Instancja() { return g_assist; }
bool TAssist::AssistExists() { return g_assist != nullptr; }

TAssist* TAssist::GetAssist() {
    if (g_assist) return g_assist;
    TBusyCursorScope busy;
    // The smart pointer owns the window while Utworz runs. If loading throws, the window is
    // destroyed, g_assist stays null, and the next call tries again from the start.
    std::unique_ptr<TAssist> a(new TAssist);
    a->Utworz();
    g_assist = a.release();
    UstawAsystenta(g_assist);
    if (AssistUslugi().OdswiezMenu) AssistUslugi().OdswiezMenu();
    return g_assist;
}

TAssist::TAssist()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), zegar_(&ZegarSystemowy()) {
    setObjectName(QStringLiteral("TAssist"));
    // Deletion on close is left to closeEvent, which schedules it itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    wejscie_ = std::make_unique<TAssistWejscieQt>(this);
    dzwiek_ = std::make_unique<TDzwiekQt>();
    ZbudujKontrolki();
}

void TAssist::Utworz() {
    // KatalogTmp is joined without a separator and so must end with one. The fallback to the
    // system's temporary folder adds its own.
    folder_ = (KatalogTmp.empty() ? std::filesystem::temp_directory_path().string() + "/" : KatalogTmp) + "assist/";
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string sciezka = SciezkaArchiwum();
    archiwum_ = std::make_unique<TAssistArchiwum>(sciezka);
    // The sounds are looked for beside the help archive under the same base name: "lur2006.ash"
    // goes with "lur2006.asv". Without that file dzwieki_ stays empty.
    const std::string asv = std::filesystem::path(sciezka).replace_extension(".asv").string();
    if (std::filesystem::is_regular_file(asv, ec)) {
        try {
            dzwieki_ = std::make_unique<TAssistArchiwum>(asv);
        } catch (const Exception&) {
            dzwieki_.reset();  // a broken sound archive only silences the narration
        }
    }
    WczytajXml();
}

TAssist::~TAssist() {
    // Both registrations are withdrawn only if they point to this object. A window whose Utworz
    // failed was never registered and must not touch another one's entry.
    if (g_assist == this) g_assist = nullptr;
    if (lurax::GetAssist() == static_cast<IAsystent*>(this)) UstawAsystenta(nullptr);
    // The threads are ended before the panel, the sound and the folder are taken away.
    ZakonczWatki();
    InfoTimer->SetEnabled(false);
    delete InfoPanel;  // a window of its own, not a child
    if (dzwiek_) dzwiek_->Stop();
    std::error_code ec;
    // Removes all that was unpacked during the session, including the lesson estimate, so nothing
    // in this folder outlives the window.
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    if (AssistUslugi().OdswiezMenu) AssistUslugi().OdswiezMenu();
}

// Replaces the document, so nodes taken from the previous one must not be used afterwards. The
// counter goes up only after a successful load.
void TAssist::WczytajXml() {
    const std::optional<std::string> xml = archiwum_->Czytaj("Assist.xml");
    if (!xml) throw ESafeException("Brak tymczasowego pliku pomocy:\r\n"_cp + FromUtf8(folder_) + "Assist.xml");
    doc_.Wczytaj(*xml);
    ++licznikWczytan_;
}

std::string TAssist::BiezacySkrypt() const { return assist::Atr(skrypt_, "id"); }
std::string TAssist::BiezacaStrona() const { return assist::Atr(krok_, "id"); }

// ------------------------------------------------------------------------------ entry

void TAssist::PokazTemat(const std::string& skrypt, const std::string& strona, bool zLista) {
    przyciskSpisu_ = true;
    if (zLista) prostokatUzytkownika_.reset();
    PokazStrone(skrypt, strona, false);
    if (zLista && przyciskSpisu_ && !spisOtwarty_) PrzelaczSpis(true);
    UlozOkno();
    show();
    // Asked for by the user: the keyboard comes with it (its keys, and Esc that closes it
    // rather than reaching the window below).
    FocusAssist();
    // A tutorial opened without naming a page starts playing at once if its page has something to
    // play. A page asked for by name waits for the user.
    if (samouczek_ && strona.empty() && !Przebiegi().empty()) RunTimerTimer(this);
}

void TAssist::PokazKrok(const std::string& strona) { PokazStrone(BiezacySkrypt(), strona, false); }

void TAssist::AssistZmianaKontekstu() {
    // Changes caused by the assistant while it switches pages are ignored, or it would react to
    // itself.
    if (zmiana_) return;
    // Switching the timer off and on starts the wait again, so a quick series of changes leads to
    // one check after the last of them.
    Timer->SetEnabled(false);
    Timer->SetEnabled(true);
}

// An empty name asks whether a tutorial is running at all; otherwise the current page must match
// too.
bool TAssist::SkryptAktywny(const std::string& strona) {
    return samouczek_ && (strona.empty() || BiezacaStrona() == strona);
}

void TAssist::FocusAssist() {
    raise();
    activateWindow();
    RichEdit->setFocus();
}

void TAssist::TimerTick() {
    // Makes the timer fire once per change; AssistZmianaKontekstu arms it again.
    Timer->SetEnabled(false);
    TAssistKontekstQt k(*this);
    // Showing a page can run the event loop, and the window may be deleted meanwhile. The guarded
    // pointer keeps the handler below from touching a deleted object.
    QPointer<TAssist> self(this);
    try {
        const std::string id = NastepnaStrona(krok_, k);
        if (!id.empty()) PokazStrone(BiezacySkrypt(), id, true);
    } catch (...) {
        // A broken follow-up must not leave a half-shown page: the assistant goes.
        const std::exception_ptr e = std::current_exception();
        if (self) self->deleteLater();
        LurApplication::HandleException(nullptr, e);
    }
}

// ------------------------------------------------------------------------------ pages

void TAssist::PokazStrone(const std::string& skrypt, const std::string& sciezka, bool automat) {
    // The path is resolved against the page shown now, so this has to happen before
    // PrzejdzNaStrone changes it. The flag automat marks a page reached by a follow-up and not by
    // the user.
    const std::string zadana = assist::SciezkaWzgledna(BiezacaStrona(), sciezka);
    const auto [s, k] = ZnajdzStrone(skrypt, sciezka, assist::OstatniaCzesc(zadana));
    // A stored scroll position of 0 or more marks a reload, which must draw the page even when
    // script and step are the same.
    const bool przeladowanie = przewiniecie_ >= 0;
    if (s == skrypt_ && k == krok_ && !przeladowanie) return;  // the page shown already

    WatchDog->SetEnabled(false);
    Timer->SetEnabled(false);
    zmiana_ = true;
    TBusyCursorScope busy;
    // Clears the flag on each way out, exceptions included. A flag left set would make
    // AssistZmianaKontekstu ignore context changes from then on.
    struct Koniec {
        TAssist& a;
        ~Koniec() { a.zmiana_ = false; }
    } koniec{*this};
    ZatrzymajOdtwarzanie();

    const std::string plik = assist::Atr(s, "id") + "\\" + assist::Atr(k, "id") + ".rtf";
    // The page is read before the position changes. If the file is missing, the exception leaves
    // the old page current, though its playback has already been stopped.
    const std::optional<std::string> rtf = archiwum_->Czytaj(plik);
    if (!rtf)
        throw ESafeException("Brak tymczasowego pliku pomocy:\r\n"_cp + FromUtf8(folder_) + assist::Atr(k, "id") +
                             ".rtf");

    // Has to be compared before PrzejdzNaStrone overwrites skrypt_.
    const bool zmienionySkrypt = s != skrypt_;
    PrzejdzNaStrone(s, k, zadana);
    ZapiszWHistorii(przeladowanie);
    if (samouczek_) {
        const pugi::xml_node init = assist::Dziecko(krok_, "Init");
        // A lesson is prepared when the user asks for the page. On an automatic step it is
        // prepared only with force="1", so the work in progress is not replaced without need.
        if (init && (!automat || assist::Atr(init, "force") == "1")) Init(init);
    }

    TAssistKontekstQt kontekst(*this);
    // The follow-up is worked out after Init, which may have changed the state it depends on. The
    // call repeats itself until a page has no follow-up; the pages in between are passed through
    // but not drawn.
    const std::string dalej = NastepnaStrona(krok_, kontekst);
    if (!dalej.empty()) {
        try {
            PokazStrone(BiezacySkrypt(), dalej, true);
        } catch (const Exception& e) {
            deleteLater();
            OkienkoBlad("BŁĄD !"_cp, e.Message());
        }
        return;
    }
    WyswietlStrone(*rtf, zmienionySkrypt);
}

// Takes only the last part of a path as nazwa, so "a/b" is looked up as "b"; sciezka serves the
// error message. A page that was named but does not exist is an error, and the default is used
// only when no name was given.
std::pair<pugi::xml_node, pugi::xml_node> TAssist::ZnajdzStrone(const std::string& skrypt, const std::string& sciezka,
                                                                const std::string& nazwa) const {
    // The page asked for: the script by id (else the first), the page by name (else the
    // script's default, else its first page), the last part relative to the current page.
    const pugi::xml_node s = doc_.Skrypt(skrypt);
    pugi::xml_node k;
    if (s) {
        k = nazwa.empty() ? pugi::xml_node() : TAssistDokument::Krok(s, nazwa);
        if (!k && nazwa.empty() && !assist::Atr(s, "default").empty())
            k = TAssistDokument::Krok(s, assist::Atr(s, "default"));
        if (!k && nazwa.empty()) k = assist::Potomek(s, "Step");
    }
    if (!s || !k)
        throw ESafeException("Nie można odnaleźć tematu pomocy:\r\n(Skrypt: \""_cp + skrypt + "\"  Krok: \"" + sciezka +
                             "\")");
    return {s, k};
}

void TAssist::ZatrzymajOdtwarzanie() {
    BRunPlay->setEnabled(false);
    BRunStep->setEnabled(false);
    RunTimer->SetEnabled(false);
    OdtworzDzwiek(false);
    InfoPanel->hide();
    if (tagKroku_ == 1) tagKroku_ = 0;
}

void TAssist::PrzejdzNaStrone(pugi::xml_node s, pugi::xml_node k, const std::string& zadana) {
    const bool zmienionySkrypt = s != skrypt_;
    skrypt_ = s;
    krok_ = k;
    samouczek_ = assist::Atr(s, "autorun") == "1";
    // An empty request becomes the id of the page just set, so krok_ must be assigned first.
    zadanaSciezka_ = zadana.empty() ? BiezacaStrona() : zadana;
    if (zmienionySkrypt) {
        // The topic list belongs to a script and is rebuilt only when that changes.
        ZbudujSpis();
        kotwica_.reset();
    }
    // A caller that has already chosen the list element clears sledzSpis_ beforehand, and element_
    // is then kept. The exemption holds for one page only, as the flag is set again right after.
    if (sledzSpis_) element_ = TAssistDokument::ZnajdzElementSpisu(skrypt_, zadanaSciezka_);
    sledzSpis_ = true;
    if (element_ && element_ == tryElement_) tryElement_ = {};
}

// Has to run between PrzejdzNaStrone and WyswietlStrone: element_ is already the new page, while
// the text control still shows the old one, whose scroll position is saved here.
void TAssist::ZapiszWHistorii(bool przeladowanie) {
    // The scroll of the page being left, then this page.
    if (!historia_.empty() && historia_.back().Element != element_ && !przeladowanie)
        historia_.back().Przewiniecie = RichEdit->verticalScrollBar()->value();
    // Staying on the same list element adds no entry. A page without an element cannot be compared
    // and is always recorded.
    if (!element_ || historia_.empty() || historia_.back().Element != element_) {
        THistoryItem h{BiezacySkrypt(), zadanaSciezka_, 0, element_};
        // In a tutorial the last entry is overwritten, so moving through the steps does not make
        // the history longer.
        if (samouczek_ && !historia_.empty()) historia_.back() = h;
        else historia_.push_back(h);
    }
}

void TAssist::WyswietlStrone(const std::string& rtf, bool zmienionySkrypt) {
    RichEdit->clear();
    RichEdit->SetRtfText(rtf);
    // The links are parsed from the text just loaded, so this must follow SetRtfText.
    RichEdit->ParseLinks();
    UstawRozmiar();
    UstawPolozenie(zmienionySkrypt);
    UlozOkno();
    update();
    PoStronie();
}

void TAssist::PoStronie() {
    ZaznaczWSpisie();
    // The position can be restored only once the text is in the control, because the scroll range
    // depends on it. Zero is a valid position, so -1 stands for none, and setting it back ends the
    // reload mode.
    if (przewiniecie_ >= 0) {
        RichEdit->setFocus();
        RichEdit->verticalScrollBar()->setValue(przewiniecie_);
        przewiniecie_ = -1;
    }
    KursorWroc(0);
    if (samouczek_) PrzygotujOdtwarzanie();
}

void TAssist::Init(pugi::xml_node init) {
    IChildHost* host = ChildHost();
    if (host) host->LockUpdate(true);
    // The host's updates are locked while the lesson is set up, and the destructor unlocks them
    // even if opening the estimate throws. A missing host is allowed.
    struct Odblokuj {
        IChildHost* h;
        ~Odblokuj() {
            if (h) h->LockUpdate(false);
        }
    } odblokuj{host};
    TBusyCursorScope busy;
    const std::string tryb = assist::Atr(init, "mode");
    ISzkolkaKosztorysu* szkolka = SzkolkaKosztorysu();
    // "menu" closes the lesson's estimate and opens the menu, "kosnowy" opens an estimate without
    // a file, and "kos" opens the one stored beside the page. Other modes only run the keys.
    if (tryb == "menu") {
        if (szkolka) szkolka->ZamknijKosztorysSzkolki();
        if (AssistUslugi().KliknijMenu) AssistUslugi().KliknijMenu();
    } else if (tryb == "kosnowy") {
        if (szkolka) szkolka->OtworzKosztorysSzkolki({}, {});
    } else if (tryb == "kos") {
        const std::string plik = BiezacySkrypt() + "\\" + BiezacaStrona() + ".lur";
        // Each lesson is unpacked under the same name, so it replaces the file of the one before.
        // If the unpacking fails, no estimate is opened.
        if (szkolka && archiwum_->WypakujPlik(plik, folder_, "szkolka.lur"))
            szkolka->OtworzKosztorysSzkolki(folder_ + "szkolka.lur", assist::Atr(init, "opts"));
    }
    // Lets the windows opened above handle their pending events before the first key arrives.
    QCoreApplication::processEvents();
    // The keys run one after another outside the playback: their ends dispatch nothing.
    for (pugi::xml_node key : assist::Dzieci(init, "Key")) {
        if (std::unique_ptr<TAssistWatek> w = WatekKlawisza(key)) {
            w->Start();
            w->Czekaj();
        }
        // The events a key has caused are handled before the pause and again after it, so the next
        // key meets a program that has caught up.
        QCoreApplication::processEvents();
        QThread::msleep(100);
        QCoreApplication::processEvents();
    }
}

void TAssist::Przeladuj() {
    // Copied before loading, because the script id is read from a node of the old document.
    const std::string skrypt = BiezacySkrypt(), sciezka = zadanaSciezka_;
    const int przewiniecie = RichEdit->verticalScrollBar()->value();
    WczytajXml();
    // The old document's nodes are gone: what refers to them is found again in the new one.
    skrypt_ = {};
    krok_ = {};
    element_ = {};
    tryElement_ = {};
    // The script id and the path kept in each history entry are enough to find its element in the
    // new document; one that no longer exists becomes an empty node.
    for (THistoryItem& h : historia_) h.Element = TAssistDokument::ZnajdzElementSpisu(doc_.Skrypt(h.Skrypt), h.Sciezka);
    // A value of 0 or more makes PokazStrone treat the call as a reload, and PoStronie scrolls
    // back to it.
    przewiniecie_ = przewiniecie;
    if (!historia_.empty()) historia_.pop_back();
    PokazStrone(skrypt, sciezka, false);
}

// ------------------------------------------------------------------------------ keys, links

void TAssist::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Backspace: BBack->PerformClick(); break;
        case Qt::Key_Escape: BClose->PerformClick(); break;
        case Qt::Key_Space:
            // Outside a tutorial the space bar works only while the menu button is visible. The
            // key is accepted even when it does nothing, so it goes no further.
            if (!samouczek_ && !BMenu->isVisible()) break;
            PrzelaczSpis(!spisOtwarty_);
            break;
        case Qt::Key_Left: Poprzedni(); break;
        case Qt::Key_Up: BUp->PerformClick(); break;
        case Qt::Key_Right: Nastepny(); break;
        case Qt::Key_F5: Przeladuj(); break;
        default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

void TAssist::Link(const std::string& id, const std::string& tekst) {
    std::vector<std::string> czesci;
    std::size_t start = 0;
    while (czesci.size() < 3) {
        // Splits into three parts at most, and the third keeps its commas: "goto,Nor,a,b" gives
        // "goto", "Nor" and "a,b".
        const std::size_t p = czesci.size() == 2 ? std::string::npos : id.find(',', start);
        czesci.push_back(id.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    std::string komenda = czesci[0];
    for (char& c : komenda) c = char(std::tolower((unsigned char)c));
    if (komenda == "run") {
        // A "run" link without a name clears an earlier choice of run.
        wybranyPrzebieg_ = czesci.size() > 1 ? czesci[1] : std::string();
        RunTimerTimer(BRunPlay);
    } else if (komenda == "next") {
        BRunStepClick(BRunStep);
    } else if (komenda == "goto" && czesci.size() > 1) {
        if (czesci.size() > 2) PokazStrone(czesci[1], czesci[2], false);
        else PokazStrone(BiezacySkrypt(), czesci[1], false);
        // Read after the page has changed, so it describes the target. Arriving in a tutorial
        // closes the topic list and starts playing if there is something to play.
        if (samouczek_) {
            PrzelaczSpis(false);
            if (!Przebiegi().empty()) RunTimerTimer(this);
        }
    } else if (komenda == "exec") {
        // The link reports its text with the control's four-digit number appended.
        std::string plik = czesci.size() > 1 ? czesci[1] : tekst.substr(0, tekst.size() >= 4 ? tekst.size() - 4 : 0);
        Exec(plik);
    }
}

// Only plain documents from the archive or the program's own folders open, never programs,
// scripts or desktop entries, and never with parameters.
bool TAssist::MozeOtworzyc(const std::string& sciezka) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Links and ".." are resolved first, so the folder comparison below works on the real
    // location.
    const fs::path p = fs::weakly_canonical(sciezka, ec);
    // The link test uses the path as given, because the resolved one no longer shows that it came
    // through a link.
    if (ec || !fs::is_regular_file(p, ec) || fs::is_symlink(sciezka, ec)) return false;
    const fs::perms prawa = fs::status(p, ec).permissions();
    if ((prawa & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) != fs::perms::none)
        return false;
    std::string rozszerzenie = p.extension().string();
    // Lower case makes ".SH" match ".sh" in the list.
    for (char& c : rozszerzenie) c = char(std::tolower((unsigned char)c));
    static const char* kZabronione[] = {".desktop", ".sh",  ".bash", ".py",  ".pl",  ".exe",
                                        ".bat",     ".cmd", ".com",  ".js",  ".jar", ".appimage",
                                        ".run",     ".bin", ".so",   ".deb", ".rpm", ".lnk"};
    for (const char* z : kZabronione)
        if (rozszerzenie == z) return false;
    std::vector<std::string> foldery = AssistUslugi().FolderyExec;
    foldery.push_back(folder_);
    for (const std::string& f : foldery) {
        if (f.empty()) continue;
        const fs::path baza = fs::weakly_canonical(f, ec);
        if (ec) continue;
        const std::string b = baza.string(), s = p.string();
        // The folder must match up to a whole path component: with "/a/docs", "/a/docs/x.pdf"
        // passes and "/a/docs2/x.pdf" does not. The length test also keeps s[b.size()] inside the
        // string.
        if (s.size() > b.size() && s.compare(0, b.size(), b) == 0 && (b.back() == '/' || s[b.size()] == '/'))
            return true;
    }
    return false;
}

void TAssist::Exec(const std::string& plik) {
    const std::string nazwa = FromUtf8(ToUtf8(plik));
    std::string sciezka;
    // A member of the archive is written into the private folder under its own base name.
    const std::string baza = std::filesystem::path(ToUtf8(plik)).filename().string();
    // A member of the archive comes first, then an absolute path, then a name in the first of the
    // program's folders. Whatever the source, the result still has to pass MozeOtworzyc.
    if (!baza.empty() && baza != "." && baza != ".." && archiwum_->Zawiera(plik) &&
        archiwum_->WypakujPlik(plik, folder_, baza))
        sciezka = folder_ + baza;
    else if (std::filesystem::path(ToUtf8(plik)).is_absolute()) sciezka = ToUtf8(plik);
    else if (!AssistUslugi().FolderyExec.empty()) sciezka = AssistUslugi().FolderyExec.front() + ToUtf8(plik);
    // One message covers a file not found, one that may not be opened and a failed start. The
    // tests run in this order, so ShellOpen is reached only by a path that was accepted.
    if (sciezka.empty() || !MozeOtworzyc(sciezka) || !ShellOpen(sciezka))
        OkienkoBlad("BŁĄD !"_cp, "Nie można otworzyć pliku:\r"_cp + nazwa);
}

// ------------------------------------------------------------------------------ closing

// The close button and Esc: in tutorial mode the user confirms first.
void TAssist::Zamknij() {
    if (samouczek_) {
        if (!OkienkoTakNie("Potwierdź"_cp, "Czy na pewno zamknąć szkółkę?"_cp)) return;
        // The lesson's estimate is closed only on this path, after the user has agreed; closeEvent
        // alone leaves it open.
        if (ISzkolkaKosztorysu* s = SzkolkaKosztorysu()) s->ZamknijKosztorysSzkolki();
    }
    close();
}

// Closing from outside (the program ending) asks nothing.
void TAssist::closeEvent(QCloseEvent* e) {
    e->accept();
    // Deletion waits for the event loop, because the close may come from one of this window's own
    // handlers, which still has to return.
    deleteLater();
}

bool TAssist::event(QEvent* e) {
    if (e->type() == QEvent::WindowDeactivate || e->type() == QEvent::WindowActivate) update();
    return QWidget::event(e);
}

// ------------------------------------------------------------------------------ the hook

void TAssist::FiltrKomunikatu(QObject* odbiorca, QEvent* e) {
    // Playback's own events are not spontaneous: only the user's count.
    if (!e->spontaneous()) return;
    const QEvent::Type t = e->type();
    if (t == QEvent::MouseMove) {
        wejscie_->RuchUzytkownika(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
        return;
    }
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick && t != QEvent::NonClientAreaMouseButtonPress)
        return;
    auto* m = static_cast<QMouseEvent*>(e);
    // A click reports its position as a movement too, before the button is looked at.
    wejscie_->RuchUzytkownika(m->globalPosition().toPoint());
    // Other buttons, such as the middle one, do not interrupt the playback.
    if (m->button() != Qt::LeftButton && m->button() != Qt::RightButton) return;
    auto* w = qobject_cast<QWidget*>(odbiorca);
    // A press on the play button is left to the button itself. The receiver must be the button or
    // a child of it, and the point must lie inside its rectangle; otherwise the press stops the
    // script.
    const bool naGraj = w && (w == BRunPlay || BRunPlay->isAncestorOf(w)) &&
                        BRunPlay->rect().contains(BRunPlay->mapFromGlobal(m->globalPosition().toPoint()));
    if (!naGraj) ZatrzymajSkrypt("Przerwano przez kliknięcie myszką"_cp);
}

}  // namespace lurax
