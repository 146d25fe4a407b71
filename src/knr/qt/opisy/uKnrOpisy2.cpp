// The description editor: opening, levels, loading, showing and saving.
#include "knr/qt/opisy/uKnrOpisy2.h"

#include "catalogs/zbOpis.h"
#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "knr/qt/opisy/KnrTabelkaRys.h"
#include "knr/qt/opisy/LinijkaOpisu.h"
#include "platform/CodePage.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/ProgramKonczy.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <fstream>
#include <sstream>

namespace lurax {

namespace {

// Raises a flag for a scope and then puts back its earlier value, so a nested use does not lower
// it too soon and an exception cannot leave it raised.
struct TFlagaAktualizacji {
    explicit TFlagaAktualizacji(bool& f) : f_(f), stara_(f) { f_ = true; }
    ~TFlagaAktualizacji() { f_ = stara_; }
    bool& f_;
    bool stara_;
};

// Pairs the two BusyCursor calls, also when the work between them throws.
struct TKursorZajety {
    TKursorZajety() { BusyCursor(true); }
    ~TKursorZajety() { BusyCursor(false); }
};

// A substring with its start counted from 1. Znaki("05b", 3, 1) gives "b"; a start past the end
// gives an empty string where substr could throw, and so does a start of 0, which wraps to a huge
// index.
std::string Znaki(const std::string& s, std::size_t od, std::size_t n) {
    return od - 1 < s.size() ? s.substr(od - 1, n) : std::string();
}

bool PustyTekst(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// A level button's picture: its caption above, the key in large dark red after the label.
QIcon ObrazPoziomu(const std::string& napis, const char* etykieta, const std::string& klucz) {
    // The same size as the icon size set on the level buttons, so the picture is not scaled.
    QImage obraz(145, 27, QImage::Format_RGB32);
    obraz.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&obraz);
    QFont f("MS Sans Serif");
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(3, 10, ToQ(napis));
    p.drawText(3, 24, etykieta);
    QFont k("Courier New");
    k.setPixelSize(12);  // the longest key (a table) fits the picture
    k.setBold(true);
    p.setFont(k);
    p.setPen(QColor(0x80, 0, 0));
    p.drawText(30, 25, ToQ(klucz));
    return QIcon(QPixmap::fromImage(obraz));
}

}  // namespace

// Writes the key and the text as one record of the user's own store. Without a store it throws
// before anything is written, so callers must not treat the text as saved until this returns.
void ZapiszWlasnyTekst(const std::string& tabela, const char* poleKlucza, const std::string& klucz, const char* pole,
                       const std::string& wartosc) {
    TMagazynWlasny* m = MagazynWlasny();
    if (!m) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    m->Zapisz(UpperAscii(tabela), nullptr, {{poleKlucza, klucz}, {pole, wartosc}});
    // Emptied after the write, so later reads are not answered from what was cached before it.
    zb_cache::Wyczysc();
}

TKnrOpisy2::~TKnrOpisy2() = default;

// The parts are joined without separators: Kat "0202", Roz "01" and Tab "05b" give "0202",
// "020201" or "02020105b", depending on poziom_.
std::string TKnrOpisy2::KluczOpisu() const {
    switch (poziom_) {
        case pKat: return Kat;
        case pRoz: return Kat + Roz;
        default: return Kat + Roz + Tab;
    }
}

// A set handed in by the caller comes first; otherwise the window makes its own on first use and
// keeps it. The kind is chosen from Kat at that moment, so Kat has to be set before the first call
// and a later change of it does not switch the set.
TZbOpisy& TKnrOpisy2::Zbior() {
    if (ZbiorZewnetrzny) return *ZbiorZewnetrzny;
    if (!zbiorWlasny_) {
        if (!Kat.empty() && Kat[0] == 'A') zbiorWlasny_ = std::make_unique<TZbOpisyNS>();
        else zbiorWlasny_ = std::make_unique<TZbOpisy>();
    }
    return *zbiorWlasny_;
}

void TKnrOpisy2::FormCreate() {
    SetCaption("Opisy robót"_cp);
    SetBorderIcons(biMinimize | biMaximize);
    hb->SetHelpButton(false);
    hb->SetBtnWidth(90);
    hb->SetAcceptHint("Alt+A");
    UtworzPanelPoziomow();
    UtworzPanelEdycji();
    edytor = new TRWRichEdit(pFrame);
    SetAlign(edytor, alClient);
    edytor->installEventFilter(this);
    edytor->viewport()->installEventFilter(this);
    QFont f("Verdana");
    f.setPixelSize(13);
    edytor->document()->setDefaultFont(f);
    edytor->setTabChangesFocus(false);
    // Protected text can change only while aktualizacja_ is raised, as PokazTekst does when it
    // refills the editor.
    edytor->OnProtectChange = [this](QObject*, int, int) { return aktualizacja_; };
    edytor->OnSelectionChange = [this](QObject*) { ZaznaczenieZmienione(); };
    // The caret moving without a selection changes the buttons' paragraph as well.
    QObject::connect(edytor, &QTextEdit::cursorPositionChanged, this, [this] { ZaznaczenieZmienione(); });
    edytor->OnChange = [this](QObject*) { UstawAtrybuty(); };
    SetMinWidth(692);
    SetMinHeight(300);
    SetDefHeight(400);
    CenterWindow(700, 400);
}

void TKnrOpisy2::UtworzPanelPoziomow() {
    pPoziomy = new TPanelEx(pFrame);
    pPoziomy->SetBevelOuter(bvNone);
    pPoziomy->setFixedHeight(35);
    SetAlign(pPoziomy, alTop);
    int x = 2;
    auto przycisk = [&](const std::string& napis, int szer, bool obraz) {
        auto* b = new QToolButton(pPoziomy);
        b->setText(ToQ(napis));
        b->setGeometry(x, 2, szer, 31);
        b->setCheckable(obraz);
        if (obraz) b->setIconSize(QSize(145, 27));
        b->setFocusPolicy(Qt::NoFocus);
        x += szer + 2;
        return b;
    };
    btnKnr = przycisk("Założenia ogólne"_cp, 147, true);
    btnRoz = przycisk("Założenia szczegółowe"_cp, 147, true);
    btnTab = przycisk("Wyszczególnienie robót"_cp, 147, true);
    btnEdycja = przycisk("&Edycja", 60, false);
    btnEdycja->setToolTip(ToQ("Przejście w tryb poprawiania tekstu"_cp));
    btnKonwAll = przycisk("konw. wszystkie", 92, false);
    btnKonwAll->setToolTip(ToQ("Konwersja >>wszystkich rekordów<< ze starego NOPISa"_cp));
    btnKonwKnr = przycisk("konw. katalog", 80, false);
    btnKonwKnr->setToolTip(ToQ("Konwersja rekordów z bieżącego KNR-u"_cp));
    QObject::connect(btnKnr, &QToolButton::clicked, this, [this] { UstawPoziom(pKat); });
    QObject::connect(btnRoz, &QToolButton::clicked, this, [this] { UstawPoziom(pRoz); });
    QObject::connect(btnTab, &QToolButton::clicked, this, [this] { UstawPoziom(pTab); });
    QObject::connect(btnEdycja, &QToolButton::clicked, this, [this] { PokazTekst(true); });
    QObject::connect(btnKonwAll, &QToolButton::clicked, this, [this] { KonwersjaWszystkich(false); });
    QObject::connect(btnKonwKnr, &QToolButton::clicked, this, [this] { KonwersjaWszystkich(true); });
}

void TKnrOpisy2::RysujPrzyciski() {
    // Tab holds two digits and a letter. Znaki is used for the letter because Tab may be shorter
    // than three characters.
    const std::string cyfry = Tab.substr(0, 2), litera = Znaki(Tab, 3, 1);
    btnKnr->setIcon(ObrazPoziomu("Założenia ogólne"_cp, "Kat:", Kat));
    btnRoz->setIcon(ObrazPoziomu("Założenia szczegółowe"_cp, "Roz:", Kat + "-" + Roz));
    btnTab->setIcon(
        ObrazPoziomu("Wyszczególnienie robót"_cp, "Tab:", Kat + "-" + Roz + "-" + cyfry + "-..-" + litera + "."));
    for (QToolButton* b : {btnKnr, btnRoz, btnTab}) b->setText({});
    // A level shows only when the parts above it are filled too; FormInit picks the starting level
    // from this.
    btnKnr->setVisible(!PustyTekst(Kat));
    btnRoz->setVisible(!PustyTekst(Kat) && !PustyTekst(Roz));
    btnTab->setVisible(!PustyTekst(Kat) && !PustyTekst(Roz) && !PustyTekst(Tab));
}

void TKnrOpisy2::FormInit() {
    try {
        // A text from a file has no key, so the level pictures and the choice of level are
        // skipped.
        if (!Plik.empty()) {
            WczytajOpis();
            PokazTekst(false);
            return;
        }
        RysujPrzyciski();
        // The deepest visible level opens first. QWidget::isVisible also requires the parents to
        // be shown, so with the window still hidden this would come down to pKat.
        UstawPoziom(btnTab->isVisible() ? pTab : btnRoz->isVisible() ? pRoz : pKat);
    } catch (...) {
        close();
        throw;
    }
}

void TKnrOpisy2::UstawPoziom(TPoziom p) {
    // Set before loading, because KluczOpisu and the caption in PokazTekst both read it.
    poziom_ = p;
    btnKnr->setChecked(p == pKat);
    btnRoz->setChecked(p == pRoz);
    btnTab->setChecked(p == pTab);
    WczytajOpis();
    PokazTekst(false);
    Rozmiesc();
}

// In estimate mode the window follows its owner: kept width, centred on it, ending 10
// pixels above its bottom.
void TKnrOpisy2::Rozmiesc() {
    auto* wlasciciel = qobject_cast<QWidget*>(Owner());
    if (!TrybKosztorysu || !wlasciciel) return;
    const QRect o = wlasciciel->geometry();
    // Under an owner 800 pixels high a catalogue or chapter text gets 700 and starts 90 below the
    // owner's top; a table's text keeps the default height.
    const int h = poziom_ == pTab ? DefHeight() : std::max(MinHeight(), o.height() - 100);
    const int w = width();
    SetBounds(o.x() + (o.width() - w) / 2, o.y() + o.height() - 10 - h, w, h);
}

void TKnrOpisy2::WczytajOpis() {
    // Cleared first, so a file that does not open or a key without a record shows an empty text
    // and not the previous one.
    opis_.Wyczysc();
    TMemoryStream s;
    try {
        if (!Plik.empty()) {
            std::ifstream f(Plik, std::ios::binary);
            if (!f) return;
            std::ostringstream bufor;
            bufor << f.rdbuf();
            const std::string b = bufor.str();
            s.WriteBuffer(b.data(), static_cast<std::int64_t>(b.size()));
        } else {
            TZbOpisy& z = Zbior();
            z.FiltrujKlucz({KluczOpisu()});
            if (!z.Active()) z.Open();
            if (z.IsEmpty()) return;
            z.First();
            auto blob = z.CreateBlobStream(z.Pole(2));
            s.CopyFrom(*blob, 0);
        }
        // Filling the stream leaves its position at the end, and reading has to start from the
        // beginning.
        s.SetPosition(0);
        opis_.Wczytaj(s);
    } catch (const EReadError&) {
        // A failed read may have filled part of the description; that part is dropped, so it
        // cannot be shown or saved as if whole.
        opis_.Wyczysc();
        OkienkoBlad("Błąd odczytu tekstu !!!"_cp, Plik.empty() ? "Ten rekord zbioru jest prawdopodobnie uszkodzony !"_cp
                                                               : "Nieprawidłowa zawartość pliku !"_cp);
    }
}

// Rebuilds the editor from opis_, not from what is on screen. Typed changes survive only if ZRtf
// has taken them into opis_ first, as Akceptuj does; the cancel path relies on the same to throw
// them away.
void TKnrOpisy2::PokazTekst(bool edycja) {
    TKursorZajety zajety;
    hb->SetTextLeftNow("Wczytywanie tekstu ..."_cp);
    edycja_ = edycja;
    pPoziomy->setVisible(!edycja && Plik.empty() && !TrybRozdzialu);
    pEdycja->setVisible(edycja);
    linijka->setVisible(edycja);
    hb->SetTextAccept(edycja ? "&Akceptuj" : "");
    hb->SetTextCancel(edycja ? "Cofnij" : "Zamknij");
    std::string tytul = edycja ? "Opisy robót - EDYCJA - "_cp : "Opisy robót - "_cp;
    if (Plik.empty()) {
        if (poziom_ == pKat) tytul += "Założenia ogólne, KAT: "_cp + Kat;
        else if (poziom_ == pRoz) tytul += "Założenia szczegółowe, ROZ: "_cp + Kat + "-" + Roz;
        else
            tytul += "Wyszczególnienie robót, TAB: "_cp + Kat + "-" + Roz + "-" + Tab.substr(0, 2) + "-..-" +
                     Znaki(Tab, 3, 1) + ".";
        SetCaption(tytul);
    }
    // Replacing the text moves the scroll bar, so its position is carried over the switch between
    // reading and editing.
    const int pierwsza = edytor->verticalScrollBar()->value();
    {
        // The flag covers only the refill, in which protected lines are replaced too; it drops
        // before the user gets the editor back.
        TFlagaAktualizacji flaga(aktualizacja_);
        edytor->setUpdatesEnabled(false);
        edytor->SetReadOnly(false);
        edytor->SetRtfText(opis_.JakoRtf());
        // Must come before WstawTabelki, which takes the tables from this list.
        tabelki_.Wypelnij(opis_);
        WstawTabelki(edycja);
        edytor->setUpdatesEnabled(true);
    }
    edytor->SetReadOnly(!edycja);
    edytor->verticalScrollBar()->setValue(pierwsza);
    if (edycja) {
        // Without this, undo could step back into the loading itself, and FormCloseQuery would ask
        // about changes the user never made.
        edytor->document()->clearUndoRedoStacks();
        edytor->document()->setModified(false);
        UstawAtrybuty();
    } else {
        // The tables are kept only for editing, where Akceptuj hands them to ZRtf; for reading
        // they are already pictures in the text.
        tabelki_.Wyczysc();
    }
    hb->SetTextLeftNow({});
}

// Placeholders become table lines while editing, pictures (an image resource of the text,
// not through the clipboard) while reading.
void TKnrOpisy2::WstawTabelki(bool edycja) {
    QTextDocument* doc = edytor->document();
    int nr = 0;
    // Placeholders and tables are paired by order: the first one found takes tabelki_[0]. The
    // search goes on from the last find, and placeholders beyond the number of tables stay as they
    // are.
    for (QTextCursor c = doc->find(TKnrOpis::kZnacznikTabelki); !c.isNull();
         c = doc->find(TKnrOpis::kZnacznikTabelki, c)) {
        if (nr >= tabelki_.Liczba()) break;
        hb->SetTextLeftNow("Wczytywanie tabelek ("_cp + std::to_string(nr + 1) + ") ...");
        const TTabelka& t = tabelki_[nr];
        if (TrybRozdzialu && t.Symbol() == SymbolTabeli) {
            edytor->setTextCursor(c);
            edytor->ensureCursorVisible();
        }
        if (edycja) {
            edytor->setTextCursor(c);
            WstawLinieTabeli(t.Symbol());
        } else {
            // The number makes each name unique; under a shared name a later picture would replace
            // the earlier one in the document's resources. Inserting the image replaces the
            // placeholder that c has selected.
            const QString nazwa = QString("tabelka:%1").arg(nr);
            doc->addResource(QTextDocument::ImageResource, QUrl(nazwa), ObrazTabelki(t));
            c.insertImage(nazwa);
        }
        ++nr;
    }
}

void TKnrOpisy2::ZapiszOpis(const std::string& klucz) {
    TMemoryStream s;
    opis_.Zapisz(s);
    const std::string bajty(s.Memory(), static_cast<std::size_t>(s.Size()));
    if (!Plik.empty()) {
        // Written beside and renamed, so a failure keeps the old file.
        const std::string tmp = Plik + ".tmp";
        {
            // The inner block closes the stream before the rename.
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f.write(bajty.data(), static_cast<std::streamsize>(bajty.size()));
            // Buffered bytes are pushed out before the test, so a full disk is noticed while the
            // old file is still in place.
            f.flush();
            if (!f) throw EWriteError("Błąd zapisu pliku: "_cp + FromUtf8(Plik));
        }
        if (std::rename(tmp.c_str(), Plik.c_str()) != 0) throw EWriteError("Błąd zapisu pliku: "_cp + FromUtf8(Plik));
        return;
    }
    // The user's text for the key replaces the service's; a key without a record gets one,
    // so the text never lands on a neighbouring record.
    ZapiszWlasnyTekst(Zbior().ZbiorTabela(), "SYM", klucz, "OPIS", bajty);
    // Closed so that the next WczytajOpis opens the set again and reads the saved text.
    Zbior().Close();
}

void TKnrOpisy2::hbAccept(QObject*) { Akceptuj(); }

void TKnrOpisy2::Akceptuj() {
    if (!edycja_) return;
    TKursorZajety zajety;
    // The order matters: tabelki_ must still be filled here, and PokazTekst(false) clears it. If
    // ZapiszOpis throws, the window stays in edit mode with the typed text and the modified mark
    // intact.
    opis_.ZRtf(edytor->GetRtfText(), tabelki_);
    ZapiszOpis(KluczOpisu());
    edytor->document()->setModified(false);
    PokazTekst(false);
}

// While editing, a close request only cancels the edit: it asks if the text was changed, reloads
// the stored text, returns to reading and refuses the close. The next request closes the window.
// When the program is ending the close goes through at once.
bool TKnrOpisy2::FormCloseQuery() {
    if (!edycja_) return true;
    if (edytor->document()->isModified() &&
        !OkienkoTakNie("Potwierdź"_cp, "Czy na pewno chcesz anulować\rdokonane zmiany ?"_cp))
        return false;
    if (ProgramKonczy()) return true;
    WczytajOpis();
    PokazTekst(false);
    return false;
}

void TKnrOpisy2::hbCancel(QObject* sender) { TLurForm::hbCancel(sender); }

// ---------------------------------------------------------------------------- opening

namespace {

// The owner is the calling window, or the child host when there is none or Ctrl is held, with the
// application as the last resort.
TKnrOpisy2* Utworz(TLurForm* okno) {
    QObject* owner = okno ? static_cast<QObject*>(okno) : dynamic_cast<QObject*>(ChildHost());
    if (okno && (QApplication::keyboardModifiers() & Qt::ControlModifier) && ChildHost())
        owner = dynamic_cast<QObject*>(ChildHost());
    auto* f = TLurForm::Create<TKnrOpisy2>(owner ? owner : qApp);
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztorys");
    // Estimate mode needs the caller itself as owner, so opening with Ctrl gives a window that
    // Rozmiesc leaves where it is.
    f->TrybKosztorysu = k && okno && owner == okno && k->JestKlasy(okno);
    return f;
}

}  // namespace

TLurForm* TKnrOpisy2::PokazOpisNormy(const std::string& symbol, TLurForm* okno, TZbOpisy* zbior) {
    // Positions count from 1 and step over the separators: "0202-01-05-12-b" gives kat "0202", roz
    // "01" and tab "05b". The characters at 12 and 13 are not used.
    const std::string kat = Znaki(symbol, 1, 4), roz = Znaki(symbol, 6, 2),
                      tab = Znaki(symbol, 9, 2) + Znaki(symbol, 15, 1);
    // Catalogues starting with A skip this check and go straight to the editor.
    if (kat.empty() || kat[0] != 'A') {
        std::unique_ptr<TZbOpisy> wlasny;
        TZbOpisy* z = zbior;
        // This set serves only the check; the window makes its own later through Zbior().
        if (!z) wlasny = std::make_unique<TZbOpisy>(), z = wlasny.get();
        z->FiltrujKlucz({kat});
        if (!z->Active()) z->Open();
        // The list of works stands in for a catalogue without descriptions.
        if (z->IsEmpty()) {
            const TKlasaOkna* k = WindowFactory().Klasa("TKnrOpisy");
            // With no such class in the factory the caller gets a null pointer and no window.
            if (!k) return nullptr;
            TZadanieOkna zad("Opis", kat + roz + tab);
            zad.Zrodlo = okno;
            return k->Utworz(zad);
        }
    }
    TKnrOpisy2* f = Utworz(okno);
    f->Kat = kat, f->Roz = roz, f->Tab = tab;
    // The window loads and saves through the caller's set, so that set has to live as long as the
    // window does.
    f->ZbiorZewnetrzny = zbior;
    f->show();
    return f;
}

TLurForm* TKnrOpisy2::PokazRozdzial(const std::string& kat, const std::string& roz, const std::string& symbol,
                                    TLurForm* okno) {
    TKnrOpisy2* f = Utworz(okno);
    // The blank table key hides the table level, so FormInit settles on the chapter. The keys are
    // filled in before show() because FormInit reads them.
    f->Kat = kat, f->Roz = roz, f->Tab = "   ";
    f->TrybRozdzialu = true;
    f->SymbolTabeli = symbol;
    f->show();
    return f;
}

TLurForm* TKnrOpisy2::PokazPlik(const std::string& tytul, const std::string& plik, TLurForm* okno) {
    TKnrOpisy2* f = Utworz(okno);
    f->Plik = plik;
    // PokazTekst leaves the caption alone when Plik is set, so this title stays through editing
    // and reading.
    f->SetCaption(tytul);
    f->show();
    return f;
}

}  // namespace lurax
