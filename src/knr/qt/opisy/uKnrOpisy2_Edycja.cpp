// The description editor while editing: the editing panel, table lines and the table
// editor, styles and character attributes, conversion of old descriptions, keys.
#include "knr/qt/opisy/uKnrOpisy2.h"

#include "catalogs/zbOpis.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "knr/qt/opisy/LinijkaOpisu.h"
#include "knr/qt/opisy/uKnrOpisyTab.h"
#include "ui/HintBar.h"
#include "ui/bajery.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/okienko.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/rtf/RtfFormat.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <algorithm>
#include <exception>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

namespace lurax {

namespace {

// Ties the busy cursor to a scope: the destructor turns it off on a normal end, on a cancel and
// when a record throws in the middle of a conversion.
struct TKursorZajetyEdycji {
    TKursorZajetyEdycji() { BusyCursor(true); }
    ~TKursorZajetyEdycji() { BusyCursor(false); }
};

// The W attribute is kept as nothing but this text colour. UstawAtrybuty recognises it by exact
// comparison, so the colour that is set and the colour that is tested must stay the same constant.
const QColor kKolorWQ(0x00, 0x80, 0x80);

// Points to pixels as the ruler counts them.
int Piksele(int punkty) { return 4 * punkty / 3; }
// The cast cuts the fraction off towards zero, for negative indents too: 16 pixels are 12 points,
// -20 pixels are -15.
int Punkty(qreal piksele) { return static_cast<int>(3 * piksele / 4); }

// Splits at "\n" and drops "\r", so both kinds of line end work. Blank lines inside the text stay
// as empty strings: "a\r\n\r\nb" gives "a", "" and "b". An empty text gives no lines.
std::vector<std::string> Linie(const std::string& tekst) {
    std::vector<std::string> linie;
    std::string l;
    for (char c : tekst) {
        if (c == '\n') linie.push_back(l), l.clear();
        else if (c != '\r') l += c;
    }
    // A last line without a line end still counts, while a text that ends in "\n" gets no extra
    // empty line.
    if (!l.empty()) linie.push_back(l);
    return linie;
}

}  // namespace

void TKnrOpisy2::UtworzPanelEdycji() {
    pEdycja = new TPanelEx(pFrame);
    pEdycja->SetBevelOuter(bvNone);
    pEdycja->setFixedHeight(28);
    SetAlign(pEdycja, alTop);
    pEdycja->hide();
    int x = 2;
    // Places a button at the running `x` and moves `x` on by the width and a gap of 2: the style
    // button stands at 2 and is 90 wide, so the next one starts at 94. The order of the calls is
    // therefore the order on the panel.
    auto przycisk = [&](const std::string& napis, int szer, bool przelacznik, const char* podpowiedz = "") {
        auto* b = new QToolButton(pEdycja);
        b->setText(ToQ(napis));
        b->setGeometry(x, 2, szer, 24);
        b->setCheckable(przelacznik);
        // A click must not take the focus from the editor, where the user goes on typing.
        b->setFocusPolicy(Qt::NoFocus);
        if (*podpowiedz) b->setToolTip(ToQ(podpowiedz));
        x += szer + 2;
        return b;
    };
    btnStyle = przycisk("Style", 90, false);
    menuStyli = new QMenu(btnStyle);
    // Styles are numbered from 1 in UstawStyl, so table index 0 is sent as 1.
    for (int i = 0; i < 10; ++i)
        menuStyli->addAction(ToQ(std::string(TKnrOpis::kStyle[i].Nazwa)), this, [this, i] { UstawStyl(i + 1); });
    btnStyle->setMenu(menuStyli);
    btnStyle->setPopupMode(QToolButton::InstantPopup);
    atrB = przycisk("B", 24, true);
    atrI = przycisk("I", 24, true);
    atrU = przycisk("U", 24, true);
    atrW = przycisk("W", 24, true);
    atrW->setToolTip(ToQ("Wyróżnienie widoczne tylko przy wyborze współczynników i tylko dla zaznaczonej pozycji"_cp));
    alignLeft = przycisk("<", 24, true);
    alignCenter = przycisk("=", 24, true);
    odstep = new QSpinBox(pEdycja);
    odstep->setRange(0, 255);
    odstep->setGeometry(x, 2, 46, 24);
    // The spin box is not made by `przycisk`, so its 46 pixels and the gap are added by hand.
    x += 48;
    undo = przycisk("Cofnij", 50, false);
    redo = przycisk("Ponów"_cp, 50, false);
    btnTabelka = przycisk("Wstaw &Tabelkę"_cp, 100, false);
    btnUsunTabelke = przycisk("&Usuń tab."_cp, 70, false);
    btnKonwersja = przycisk("Konwersja", 70, false);
    QFont f = atrB->font();
    f.setBold(true);
    atrB->setFont(f);
    UtworzLinijke();
    // Comes after the buttons exist, since connecting needs the objects. The editor is touched
    // only inside the handlers, when one of them runs.
    PodlaczPanelEdycji();
}

void TKnrOpisy2::UtworzLinijke() {
    linijka = new TLinijkaOpisu(pFrame);
    SetAlign(linijka, alTop);
    linijka->hide();
    linijka->OnPodpowiedz = [this](const std::string& s) { hb->SetTextLeftNow(s); };
    linijka->OnZmiana = [this](const TLinijkaOpisu::TAkapitLinijki& a) {
        QTextBlockFormat bf;
        bf.setLeftMargin(Piksele(a.Lewa));
        // The ruler gives the first line's start from the text edge, while Qt wants it relative to
        // the left margin. With Lewa 30 and Pierwsza 15 the margin is 40 pixels and the indent 20
        // - 40 = -20, a hanging first line.
        bf.setTextIndent(Piksele(a.Pierwsza) - Piksele(a.Lewa));
        bf.setRightMargin(Piksele(a.Prawa));
        std::vector<int> stopy;
        // A negative entry is an unused slot of the ruler's fixed array and makes no stop.
        for (int t : a.Tab)
            if (t >= 0) stopy.push_back(t);
        std::sort(stopy.begin(), stopy.end());
        // Stops change their origin here: with the first line at 15 points, a stop at 60 becomes
        // 80 - 20 = 60 pixels. One that lies before the first line's start is held at 0.
        // UstawLinijke adds the start back when it reads them.
        QList<QTextOption::Tab> tab;
        // The layout counts stops from the first line's start.
        for (int t : stopy)
            tab.append(QTextOption::Tab(std::max(0, Piksele(t) - Piksele(a.Pierwsza)), QTextOption::LeftTab));
        bf.setTabPositions(tab);
        edytor->textCursor().mergeBlockFormat(bf);
        UstawAtrybuty();
    };
}

void TKnrOpisy2::PodlaczPanelEdycji() {
    auto znaki = [this] {
        QTextCharFormat cf;
        cf.setFontWeight(atrB->isChecked() ? QFont::Bold : QFont::Normal);
        cf.setFontItalic(atrI->isChecked());
        cf.setFontUnderline(atrU->isChecked());
        edytor->mergeCurrentCharFormat(cf);
    };
    for (QToolButton* b : {atrB, atrI, atrU}) QObject::connect(b, &QToolButton::clicked, this, znaki);
    QObject::connect(atrW, &QToolButton::clicked, this, [this] {
        QTextCharFormat cf;
        // Switching W off writes plain black, as the merge can replace a colour but not take it
        // away.
        cf.setForeground(atrW->isChecked() ? kKolorWQ : QColor(Qt::black));
        edytor->mergeCurrentCharFormat(cf);
    });
    auto wyrownaj = [this](Qt::Alignment a) {
        QTextBlockFormat bf;
        bf.setAlignment(a);
        edytor->textCursor().mergeBlockFormat(bf);
        // The click has already toggled the button by itself. Reading the paragraph back restores
        // the pair, so that clicking the alignment already in force leaves it checked.
        UstawAtrybuty();
    };
    QObject::connect(alignLeft, &QToolButton::clicked, this, [wyrownaj] { wyrownaj(Qt::AlignLeft); });
    QObject::connect(alignCenter, &QToolButton::clicked, this, [wyrownaj] { wyrownaj(Qt::AlignHCenter); });
    QObject::connect(odstep, &QSpinBox::valueChanged, this, [this](int v) {
        // UstawAtrybuty sets the box when the caret moves, and that emits valueChanged as well.
        // Without this test, moving the caret would write the rounded spacing back into the
        // paragraph.
        if (aktualizacja_) return;
        QTextBlockFormat bf;
        bf.setTopMargin(Piksele(v));
        edytor->textCursor().mergeBlockFormat(bf);
    });
    QObject::connect(odstep, &QSpinBox::editingFinished, this, [this] { edytor->setFocus(); });
    QObject::connect(undo, &QToolButton::clicked, this, [this] { edytor->undo(); });
    QObject::connect(redo, &QToolButton::clicked, this, [this] { edytor->redo(); });
    QObject::connect(btnTabelka, &QToolButton::clicked, this, [this] { EdytujTabelke(); });
    QObject::connect(btnUsunTabelke, &QToolButton::clicked, this, [this] { UsunTabelke(); });
    QObject::connect(btnKonwersja, &QToolButton::clicked, this, [this] { Konwersja(); });
}

// Applies style `nr`, counted from 1, to the paragraphs of the selection. Both formats are merged,
// so what a style does not define stays: tab stops, italics, underline and colour.
void TKnrOpisy2::UstawStyl(int nr) {
    const TKnrOpis::TStyl& s = TKnrOpis::kStyle[nr - 1];
    QTextBlockFormat bf;
    // The first line's start and the hang are converted separately, so margin plus indent comes to
    // exactly Piksele(fi + li). With fi -12 and li 24 the margin is 16 + 16 = 32 and the indent
    // -16, which starts the first line at 16.
    bf.setLeftMargin(Piksele(s.fi + s.li) + Piksele(-s.fi));
    bf.setTextIndent(Piksele(s.fi));
    bf.setRightMargin(Piksele(s.ri));
    bf.setTopMargin(Piksele(s.sb));
    bf.setAlignment(s.Wysrodkowany ? Qt::AlignHCenter : Qt::AlignLeft);
    QTextCursor c = edytor->textCursor();
    c.mergeBlockFormat(bf);
    QTextCharFormat cf;
    cf.setFontWeight(s.Pogrubiony ? QFont::Bold : QFont::Normal);
    c.mergeCharFormat(cf);
    UstawAtrybuty();
}

// The buttons follow the caret.
void TKnrOpisy2::ZaznaczenieZmienione() {
    if (!aktualizacja_) UstawAtrybuty();
}

void TKnrOpisy2::UstawAtrybuty() {
    // While reading there is nothing to refresh, and calls that arrive before the panel is built
    // end here too.
    if (!edycja_ || !atrB) return;
    const QTextCursor c = edytor->textCursor();
    const QTextCharFormat cf = c.charFormat();
    const QTextBlockFormat bf = c.blockFormat();
    atrB->setChecked(cf.fontWeight() >= QFont::Bold);
    atrI->setChecked(cf.fontItalic());
    atrU->setChecked(cf.fontUnderline());
    atrW->setChecked(cf.foreground().color() == kKolorWQ);
    // Both signs are needed: the marker text typed by hand is not protected, and protection alone
    // does not make a table line.
    const bool tabela = rtf::Chronione(cf) && c.block().text().contains(TKnrOpis::kLiniaTabelki);
    btnUsunTabelke->setVisible(tabela);
    btnTabelka->setText(ToQ(tabela ? "Popraw &Tabelkę"_cp : "Wstaw &Tabelkę"_cp));
    btnTabelka->setToolTip(ToQ(tabela ? "Poprawianie tabelki będącej w miejscu kursora"_cp
                                      : "Wstawienie nowej tabelki w miejsce kursora"_cp));
    // Any alignment other than centred shows as left.
    alignLeft->setChecked(!(bf.alignment() & Qt::AlignHCenter));
    alignCenter->setChecked(bf.alignment() & Qt::AlignHCenter);
    {
        // The earlier value is put back rather than false, because a caller may already be holding
        // the flag.
        const bool stara = aktualizacja_;
        aktualizacja_ = true;
        odstep->setValue(Punkty(bf.topMargin()));
        aktualizacja_ = stara;
    }
    undo->setEnabled(edytor->document()->isUndoAvailable());
    redo->setEnabled(edytor->document()->isRedoAvailable());
    const int fi = Punkty(bf.textIndent()), li = Punkty(bf.leftMargin()) - std::max(0, -fi) + std::max(0, -fi);
    // The first style whose indents, spacing and centring all match gives the name; bold is not
    // compared. The general caption stays when none fits.
    std::string nazwa = "Style";
    for (const auto& s : TKnrOpis::kStyle)
        if (Punkty(bf.leftMargin()) == s.li && fi == s.fi && Punkty(bf.rightMargin()) == s.ri &&
            Punkty(bf.topMargin()) == s.sb && s.Wysrodkowany == bool(bf.alignment() & Qt::AlignHCenter)) {
            nazwa = s.Nazwa;
            break;
        }
    (void)li;
    btnStyle->setText(ToQ(nazwa));
    UstawLinijke();
}

// The ruler shows the caret's paragraph, measured from the text's formatting rectangle.
void TKnrOpisy2::UstawLinijke() {
    // The reverse of the ruler's OnZmiana: a margin of 40 pixels with an indent of -20 reads as
    // Lewa 30 and Pierwsza 15, and a stop kept at 60 becomes Punkty(60 + 20) = 60.
    const QTextBlockFormat bf = edytor->textCursor().blockFormat();
    TLinijkaOpisu::TAkapitLinijki a;
    a.Lewa = Punkty(bf.leftMargin());
    a.Pierwsza = Punkty(bf.leftMargin() + bf.textIndent());
    a.Prawa = Punkty(bf.rightMargin());
    const QList<QTextOption::Tab> tab = bf.tabPositions();
    const qreal start = bf.leftMargin() + bf.textIndent();
    for (int i = 0; i < std::min<int>(tab.size(), TLinijkaOpisu::kTabulatory); ++i)
        a.Tab[i] = Punkty(tab[i].position + start);
    linijka->Ustaw(a);
    const int margines = static_cast<int>(edytor->document()->documentMargin());
    // Ruler and viewport have separate coordinates, so the offset between them is taken through
    // the screen. The document margin then cuts both ends down to where text can stand.
    const int x = edytor->viewport()->mapToGlobal(QPoint(0, 0)).x() - linijka->mapToGlobal(QPoint(0, 0)).x();
    linijka->UstawObszar(x + margines, x + edytor->viewport()->width() - margines);
}

// Writes a table line at the caret in place of any selection, which is how an edited table's line
// gets rewritten. It changes only the text; the caller keeps `tabelki_` in step.
void TKnrOpisy2::WstawLinieTabeli(const std::string& symbol) {
    const bool stara = aktualizacja_;
    aktualizacja_ = true;
    QTextCursor c = edytor->textCursor();
    // Groups the removal, the new paragraphs and the line into one undo step.
    c.beginEditBlock();
    c.removeSelectedText();
    // The line stands in a paragraph of its own.
    if (c.positionInBlock() > 0) c.insertBlock();
    // Text behind the caret moves to a paragraph below. For "ab|cd" the first split gives "ab" and
    // "cd", the second puts an empty paragraph between them, and the caret steps back into it.
    if (!c.block().text().isEmpty()) {
        c.insertBlock();
        c.movePosition(QTextCursor::PreviousBlock);
    }
    QTextBlockFormat bf;
    bf.setAlignment(Qt::AlignHCenter);
    bf.setLeftMargin(0);
    bf.setRightMargin(0);
    bf.setTextIndent(0);
    bf.setTopMargin(0);
    // Set, not merged, so that tab stops and other settings inherited from the split paragraph do
    // not stay on the table line.
    c.setBlockFormat(bf);
    QTextCharFormat cf;
    cf.setFontWeight(QFont::Bold);
    cf.setBackground(QColor(0xFF, 0xFF, 0x00));
    // TabelaPodKursorem counts only protected markers, so a line without this would have no place
    // in the table numbering.
    rtf::UstawChronione(cf, true);
    std::string tekst = TKnrOpis::kLiniaTabelki;
    if (!symbol.empty()) tekst += " (" + symbol + ")";
    c.insertText(ToQ(tekst), cf);
    c.endEditBlock();
    edytor->setTextCursor(c);
    aktualizacja_ = stara;
}

// Returns the index in `tabelki_` of the last table line that starts at or before the caret, or -1
// when there is none. This works because lines and list keep the same order. With three lines and
// the caret in or below the second, it returns 1. As a side effect, a caret on a table line
// selects that whole line, and the callers build on this.
int TKnrOpisy2::TabelaPodKursorem() {
    QTextDocument* doc = edytor->document();
    QTextCursor kursor = edytor->textCursor();
    const int poz = kursor.position();
    int n = 0;
    for (QTextCursor c = doc->find(TKnrOpis::kLiniaTabelki); !c.isNull(); c = doc->find(TKnrOpis::kLiniaTabelki, c)) {
        // Lines from the caret's own on; a line that starts just after the caret (at the end
        // of the paragraph before it) is not yet the caret's.
        if (c.selectionStart() > poz) break;
        QTextCursor z(doc);
        // A cursor's charFormat describes the character before it, so one step in reads the
        // marker's first character.
        z.setPosition(c.selectionStart() + 1);
        if (rtf::Chronione(z.charFormat())) ++n;
    }
    QTextCursor z(kursor);
    // Reads the character after the caret, so that a caret at the start of the line counts. At the
    // end of the paragraph a step would land in the next one.
    if (!z.atBlockEnd()) z.movePosition(QTextCursor::NextCharacter);
    if (rtf::Chronione(z.charFormat()) && kursor.block().text().contains(TKnrOpis::kLiniaTabelki)) {
        QTextCursor linia(kursor.block());
        // The selection stops before the paragraph's end, so removing it leaves an empty paragraph
        // ready for a new line.
        linia.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        edytor->setTextCursor(linia);
    }
    return n - 1;
}

void TKnrOpisy2::EdytujTabelke() {
    // Must run before the selection is tested below, since it is what selects the line under the
    // caret.
    const int n = TabelaPodKursorem();
    const bool naLinii =
        edytor->textCursor().hasSelection() && edytor->textCursor().selectedText().contains(TKnrOpis::kLiniaTabelki);
    auto* okno = TLurForm::Create<TKnrOpisyTab>(this);
    if (naLinii && n >= 0 && n < tabelki_.Liczba()) {
        okno->UstawTabele(tabelki_[n], n, false);
    } else {
        // The new table takes its place in the list at once: with the caret below the second of
        // three tables, n is 1, the new one gets index 2 and the old third moves to 3. Accepting
        // replaces this entry, cancelling removes it.
        tabelki_.Wstaw(n + 1);
        okno->UstawTabele(tabelki_[n + 1], n + 1, true);
    }
    okno->OnZaakceptowana = [this](TKnrOpisyTab* o) { TabelkaZaakceptowana(o->Tabela(), o->Indeks(), o->Nowa()); };
    okno->OnAnulowana = [this](TKnrOpisyTab* o) { TabelkaAnulowana(o->Indeks(), o->Nowa()); };
    okno->show();
}

void TKnrOpisy2::TabelkaZaakceptowana(const TTabelka& t, int indeks, bool nowa) {
    tabelki_.Zastap(indeks, t);
    if (!nowa) TabelaPodKursorem();  // the line is selected again and written anew
    WstawLinieTabeli(t.Symbol());
    edytor->document()->setModified(true);
    // Undo covers the document but not `tabelki_`. Stepping back over this change would leave
    // lines and list out of step.
    edytor->document()->clearUndoRedoStacks();
    UstawAtrybuty();
}

void TKnrOpisy2::TabelkaAnulowana(int indeks, bool nowa) {
    // Takes back the entry EdytujTabelke inserted; otherwise the tables after it would be one
    // index off from their lines.
    if (nowa && indeks < tabelki_.Liczba()) tabelki_.Usun(indeks);
    QTextCursor c = edytor->textCursor();
    // Drops the selection and moves the caret off the line, past the paragraph end. The limit is
    // the last valid position: with a character count of 10, position 8 goes to 9, not 10.
    c.setPosition(std::min(c.position() + 2, edytor->document()->characterCount() - 1));
    edytor->setTextCursor(c);
}

void TKnrOpisy2::UsunTabelke() {
    const int n = TabelaPodKursorem();
    if (n < 0 || n >= tabelki_.Liczba()) return;
    if (!OkienkoTakNie("Potwierdź"_cp, "Czy na pewno chcesz usunąć tabelkę:\r\""_cp + tabelki_[n].Tytul() + "\"")) {
        QTextCursor c = edytor->textCursor();
        c.setPosition(std::min(c.selectionEnd() + 2, edytor->document()->characterCount() - 1));
        edytor->setTextCursor(c);
        return;
    }
    tabelki_.Usun(n);
    const bool stara = aktualizacja_;
    aktualizacja_ = true;
    // The selection was made by TabelaPodKursorem, so this removes the line's text and leaves its
    // paragraph.
    QTextCursor c = edytor->textCursor();
    c.removeSelectedText();
    // The emptied paragraph would pass the line's format on to what is typed next, making it
    // protected, yellow and bold. These parts are cleared on the cursor and on the editor's
    // current format.
    QTextCharFormat cf = c.charFormat();
    rtf::UstawChronione(cf, false);
    cf.clearBackground();
    cf.setFontWeight(QFont::Normal);
    c.setCharFormat(cf);
    edytor->setTextCursor(c);
    edytor->setCurrentCharFormat(cf);
    aktualizacja_ = stara;
    edytor->document()->setModified(true);
}

// Replaces the text in the editor with the old NOPIS record of the current key. Nothing is stored
// here: the result stands as a modified text still to be accepted.
void TKnrOpisy2::Konwersja() {
    TZbNOpis nopis;
    nopis.FiltrujKlucz({KluczOpisu()});
    if (!nopis.Active()) nopis.Open();
    if (nopis.IsEmpty()) {
        OkienkoBlad("Brak opisu", "Nie znaleziono odpowiedniej pozycji w zbiorze NOPIS.DBF");
        return;
    }
    // A trial description built from the present text, used only to learn whether there is
    // anything to overwrite. An empty editor is filled without a question.
    TKnrOpis nowy;
    nowy.ZRtf(edytor->GetRtfText(), tabelki_);
    if (!nowy.Pusty() && !OkienkoTakNie("Potwierdź ponowną konwersję"_cp, "Czy na pewno pokryć istniejący tekst ?"_cp))
        return;
    opis_.ZTekstu(poziom_ == pTab, Linie(nopis.PoleStr(2)));
    PokazTekst(true);
    edytor->document()->setModified(true);
    // The old record brings no tables, and the list is emptied last so that nothing from the
    // former text is left in it.
    tabelki_.Wyczysc();
}

void TKnrOpisy2::KonwersjaWszystkich(bool katalog) {
    // The catalogue is shown without its trailing blanks: "202 " gives 2 + 1 = 3 characters. For
    // an all-blank one npos + 1 wraps to 0 and the name is empty.
    const std::string pytanie =
        katalog
            ? "Czy na pewno przenieść cały KNR-"_cp + Kat.substr(0, Kat.find_last_not_of(' ') + 1) + "\r" +
                  "ze starego zbioru nopis ?\r\r"_cp + "UWAGA: Może to potrwać kilka minut\r"_cp +
                  "i pokryje dotychczasowe wpisy !"
            : "Czy na pewno przenieść WSZYSTKIE \ropisy ze starego zbioru nopis ?\r\rUWAGA:\rMoże to potrwać nawet kilkanaście minut\ri pokryje dotychczasowe wpisy !"_cp;
    if (!OkienkoTAK("Konwersja opisów"_cp, pytanie)) return;
    const TPoziom poziom = poziom_;
    bool ukonczona = false;
    // Also after an error the level stands shown again, read from what was saved.
    struct TPokazPoziom {
        TKnrOpisy2* okno;
        TPoziom poziom;
        ~TPokazPoziom() {
            // Acts only while an exception unwinds; on the normal path UstawPoziom is called
            // below, where its own errors can be reported. The object stands outside the inner
            // block, so the cursor and progress window are gone before it runs. An exception
            // leaving a destructor at that moment would end the program, hence the inner try.
            if (std::uncaught_exceptions() == 0) return;
            try {
                okno->UstawPoziom(poziom);
            } catch (...) {
                // The conversion's own error is the one reported.
            }
        }
    } pokaz{this, poziom};
    {
        TKursorZajetyEdycji zajety;
        // A modal progress window with its own cancel: the window takes no other input.
        QProgressDialog postep(ToQ("Konwersja opisów z NOPIS.DBF"_cp), ToQ("Przerwij"), 0, 0, this);
        postep.setWindowModality(Qt::ApplicationModal);
        postep.setMinimumDuration(0);
        postep.show();
        TZbNOpis nopis;
        // Keys begin with the four-character catalogue, so the range runs from the catalogue's own
        // key to that key followed by nines, e.g. "0202" to "020299999".
        if (katalog) nopis.SetRange({Kat}, {Kat + "99999"});
        nopis.Open();
        for (nopis.First(); !nopis.Eof(); nopis.Next()) {
            const std::string klucz = nopis.PoleStr(1);
            postep.setLabelText(ToQ("Konwersja opisów z NOPIS.DBF\n"_cp + klucz));
            // Lets the window repaint and the cancel click arrive. Records converted before a
            // cancel stay saved.
            QApplication::processEvents();
            if (postep.wasCanceled()) break;
            TKnrOpis opis;
            // Nine characters are catalogue, chapter and table (4 + 2 + 3), so this length marks a
            // table description.
            opis.ZTekstu(klucz.size() == 9, Linie(nopis.PoleStr(2)));
            // ZapiszOpis works on `opis_`, so the converted description is lent to it and the
            // shown one put back. If saving throws, the second swap is skipped and TPokazPoziom
            // reads the level again.
            std::swap(opis, opis_);
            ZapiszOpis(klucz);
            std::swap(opis, opis_);
        }
        // A cancel leaves the loop before Next, so Eof is false then even on the last record, and
        // the buttons stay for another run.
        ukonczona = nopis.Eof();
    }
    UstawPoziom(poziom);
    if (ukonczona) btnKonwAll->hide(), btnKonwKnr->hide();
}

// Setting `key` to 0 marks a key as used up. The form `return f(), void(key = 0)` does the work
// first and then clears the key in one statement.
void TKnrOpisy2::FormKeyDown(int& key, TShiftState shift) {
    const TShiftState mod = shift & (ssShift | ssCtrl | ssAlt);
    if (edycja_) {
        // Indexed by the digit pressed with Ctrl+Alt: 2 picks the third entry. The bytes are read
        // in code page 1252, not in that of the Polish texts.
        static const char kZnaki[] = {'\xF8', '\xB0', '\xB2', '\xB3'};
        if (mod == (ssCtrl | ssAlt) && key >= Qt::Key_0 && key <= Qt::Key_3) {
            // Western characters: the reader gives them back as the second font.
            const QChar z(ToUnicode(CodePage::Cp1252, static_cast<unsigned char>(kZnaki[key - Qt::Key_0])));
            edytor->insertPlainText(QString(z));
            key = 0;
            return;
        }
        if (mod == ssAlt && key == Qt::Key_A) return Akceptuj(), void(key = 0);
        if (mod == (ssCtrl | ssShift) && key == Qt::Key_Z) return edytor->redo(), void(key = 0);
        if (mod == ssCtrl) {
            QToolButton* b = key == Qt::Key_B   ? atrB
                             : key == Qt::Key_I ? atrI
                             : key == Qt::Key_U ? atrU
                             : key == Qt::Key_W ? atrW
                             : key == Qt::Key_E ? alignCenter
                             : key == Qt::Key_L ? alignLeft
                                                : nullptr;
            // Going through click() toggles the button and runs its handler, so keys and mouse
            // share one path.
            if (b) return b->click(), void(key = 0);
            if (key == Qt::Key_S)
                return menuStyli->popup(btnStyle->mapToGlobal(QPoint(0, btnStyle->height()))), void(key = 0);
            if (key == Qt::Key_Z) return edytor->undo(), void(key = 0);
        }
        // Returns with the key untouched and without asking the base form, so the editor still
        // receives it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return;  // a new paragraph, not the accept
        return TLurForm::FormKeyDown(key, shift);
    }
    if (mod == ssCtrl && key == Qt::Key_C) {
        // While reading, the whole text is copied, whatever is selected.
        QApplication::clipboard()->setText(edytor->toPlainText());
        key = 0;
        return;
    }
    if (!TrybRozdzialu && TAkordySerwisowe::AkordEdycji(key, shift)) {
        key = 0;
        PokazTekst(true);
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

// The window's own keys with a modifier, in the mode it stands in.
bool TKnrOpisy2::KlawiszOkna(const QKeyEvent& k) const {
    // The mask leaves out the keypad flag. The keys listed here mirror those FormKeyDown handles
    // with a modifier; one added there needs adding here, or a menu shortcut may take it first.
    const auto mod = k.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = k.key();
    if (!edycja_) return mod == Qt::ControlModifier && key == Qt::Key_C;
    if (mod == Qt::AltModifier) return key == Qt::Key_A;
    if (mod == (Qt::ControlModifier | Qt::AltModifier)) return key >= Qt::Key_0 && key <= Qt::Key_3;
    if (mod == (Qt::ControlModifier | Qt::ShiftModifier)) return key == Qt::Key_Z;
    if (mod != Qt::ControlModifier) return false;
    for (int z : {Qt::Key_B, Qt::Key_I, Qt::Key_U, Qt::Key_W, Qt::Key_E, Qt::Key_L, Qt::Key_S, Qt::Key_Z})
        if (key == z) return true;
    return false;
}

// Only the keypad's "+" and "-" step through the records, and only the event tells them from
// the main keyboard's.
bool TKnrOpisy2::eventFilter(QObject* o, QEvent* e) {
    // Mouse events go to the viewport, not to the editor itself. The null test covers events that
    // come before the editor is created.
    if (edytor && o == edytor->viewport() && e->type() == QEvent::MouseButtonDblClick && edycja_) {
        // A double click on a table line opens its table.
        const QTextCursor c = edytor->cursorForPosition(static_cast<QMouseEvent*>(e)->position().toPoint());
        QTextCursor z(c);
        if (!z.atBlockEnd()) z.movePosition(QTextCursor::NextCharacter);
        if (rtf::Chronione(z.charFormat()) && c.block().text().contains(TKnrOpis::kLiniaTabelki)) {
            // EdytujTabelke works from the caret, so it is moved to the clicked line first.
            edytor->setTextCursor(c);
            EdytujTabelke();
            return true;
        }
    }
    if (o == edytor && e->type() == QEvent::ShortcutOverride && KlawiszOkna(*static_cast<QKeyEvent*>(e))) {
        // The main menu's mnemonics and shortcuts would take these keys before the window.
        e->accept();
        // An accepted ShortcutOverride makes Qt send the key on as an ordinary key press, which
        // then reaches FormKeyDown.
        return false;
    }
    // Stepping is for reading catalogue descriptions: while editing, "+" and "-" are text, and
    // chapter-only and file mode stay on what they were opened with.
    if (o == edytor && e->type() == QEvent::KeyPress && !edycja_ && !TrybRozdzialu && Plik.empty()) {
        auto* k = static_cast<QKeyEvent*>(e);
        const auto mod = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (mod == 0 && (k->modifiers() & Qt::KeypadModifier) &&
            (k->key() == Qt::Key_Plus || k->key() == Qt::Key_Minus)) {
            Ruch(k->key() == Qt::Key_Plus ? 1 : -1);
            return true;
        }
    }
    return TLurForm::eventFilter(o, e);
}

// Numeric "+" and "-": the next or previous description of the data set in key order.
void TKnrOpisy2::Ruch(int kierunek) {
    TZbOpisy& z = Zbior();
    // The user's own records follow the service's in the set, so the order is the keys'.
    const std::string klucz = KluczOpisu();
    // Opened again without conditions, since a filter left from showing one description would hide
    // its neighbours.
    z.Close();
    z.WyczyscWarunki();
    z.Open();
    std::vector<std::string> klucze;
    for (z.First(); !z.Eof(); z.Next()) klucze.push_back(z.PoleStr(1));
    std::sort(klucze.begin(), klucze.end());
    const auto it = std::lower_bound(klucze.begin(), klucze.end(), klucz);
    // lower_bound gives the first key not below the wanted one, so equality has to be checked.
    // From a key that has no record there is no step.
    if (it == klucze.end() || *it != klucz) return;
    // No wrapping round at either end; the window stays where it is.
    if (kierunek > 0 ? it + 1 == klucze.end() : it == klucze.begin()) return;
    const std::string k = *(kierunek > 0 ? it + 1 : it - 1);
    // The key is cut by fixed widths: "020205013" gives "0202", "05" and "013" at table level.
    // "020205" gives a blank table and chapter level. Missing parts become blanks to keep the
    // field widths.
    Kat = k.substr(0, 4);
    Roz = k.size() > 4 ? k.substr(4, 2) : "  ";
    Tab = k.size() > 6 ? k.substr(6, 3) : "   ";
    RysujPrzyciski();
    UstawPoziom(k.size() > 6 ? pTab : k.size() > 4 ? pRoz : pKat);
}

}  // namespace lurax
