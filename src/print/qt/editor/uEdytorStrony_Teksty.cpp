// The block editors of the text, title, names, party, company header, date, estimator and CPV
// blocks: each builds its fields on the editor panel, lays them out for the panel's width and
// stores them into the template, the block, the names or the print parameters.
#include "print/qt/editor/uEdytorStrony_Teksty.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "core/OstatnieKatalogi.h"
#include "ui/platform/ext_Czcionki.h"
#include "engine/Wermat2.h"
#include "print/EdytorStrony.h"
#include "print/Emf.h"
#include "print/Wermat2_Szablony.h"
#include "print/qt/Odtwarzacz.h"
#include "print/qt/editor/uEdytorStrony_Edytor.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/dialogs/explorator.h"
#include "ui/edit/LurEdit.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/uLurForm.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace lurax {

namespace {

// A field is full when its text no longer fits with a margin of 10 pixels.
std::function<bool()> PelnePole(const QWidget* w) {
    // The width is read on each call, so the answer follows the current layout. A field 130 wide
    // is full from a text of 121 pixels; 120 still fits.
    return [w] { return SzerokoscTekstuPola(w) > w->width() - 10; };
}

// The cast is unchecked, so the field has to be a TCustomLurEdit. Callers pass fields made by
// NowaLinia, not memos.
void ChoiceButton(QWidget* pole, std::function<void()> akcja) {
    auto* e = static_cast<TCustomLurEdit*>(pole);
    e->SetBtnWidth(16);
    e->OnBtnClick = [akcja = std::move(akcja)](QObject*) { akcja(); };
}

}  // namespace

// Picks the builder by block kind. Each builder makes the panel, adds and fills the fields,
// applies the fonts, and leaves behind the layout, the first field and the save function, which
// the editor runs later through fUklad and fZapisz.
bool TEdytoryTekstow::Wczytaj(int rodzaj) {
    switch (rodzaj) {
        case kBlokTekst:
        case kBlokPodpis:
        case kBlokTytulWydruku:
        case kBlokKomentarz: WczytajTekst(); break;
        case kBlokTytul: WczytajTytul(); break;
        case kBlokNazwy: WczytajNazwy(); break;
        case kBlokZamaw:
        case kBlokWykon:
        case kBlokSporz: WczytajStrone(rodzaj); break;
        case kBlokFirma: WczytajFirme(); break;
        case kBlokData:
        case kBlokKosztorysant:
        case kBlokCPV: WczytajRozne(); break;
        default: return false;
    }
    return true;
}

// ---- Texts (free text, signature, printout title, comment)

void TEdytoryTekstow::WczytajTekst() {
    recBlok& b = *e_.fBlokEdytowany;
    // Free text and comments may carry formatting; a signature and a printout title are plain text
    // in the block's single font.
    const bool sformatowany = b.Rodzaj == kBlokTekst || b.Rodzaj == kBlokKomentarz;
    // A width of 0 means none was set, and the block then reaches to x 700: with its left edge at
    // 100 it becomes 600 wide. This is written into the block itself, not just into the editor.
    if (b.Szerokosc == 0) b.Szerokosc = 700 - b.Prostokat.Left;
    TPanelEx* p = e_.NowyPanelEdytora("pText", 50, b);
    p->resize(std::max(b.Szerokosc, 50), p->height());
    auto* m = new TRWRichEdit(p);
    m->setObjectName("mText");
    m->setFrameShape(QFrame::NoFrame);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setAcceptRichText(sformatowany);
    // Tab leaves the field, as it does in the single-line fields, instead of being typed into the
    // text.
    m->setTabChangesFocus(true);
    e_.DodajPole(m, false, false);
    QObject::connect(m, &QTextEdit::textChanged, &forma_, [this, m] { e_.ZmianaTekstuPola(m); });
    m->OnSelectionChange = [this, m](QObject*) {
        // Skipped when another field is active, and while the toolbar is being filled, so that
        // filling it does not start another round.
        if (e_.fPoleAktywne != m || e_.fWypelnianiePaska) return;
        // The toolbar follows the selection's attributes in a formatted text.
        const QTextCharFormat f = m->currentCharFormat();
        // Starts from the block's own font, so an attribute missing from the selection, such as a
        // font family or a size in points, keeps the block's value.
        TPasekCzcionki s = PasekZCzcionki(e_.fBlokEdytowany->CzcionkaWartosci);
        if (!f.fontFamilies().toStringList().isEmpty()) s.Nazwa = FromQ(f.fontFamilies().toStringList().front());
        if (f.fontPointSize() > 0) s.Rozmiar = static_cast<int>(f.fontPointSize());
        s.Pogrubiona = f.fontWeight() >= QFont::Bold;
        s.Kursywa = f.fontItalic();
        s.Podkreslona = f.fontUnderline();
        s.Centrowanie = m->alignment() & Qt::AlignHCenter;
        e_.UstawPasek(s);
    };
    const std::string komentarz = b.Rodzaj == kBlokKomentarz && d_.Nazwy ? d_.Nazwy->getKomentarz() : std::string();
    // Binds to one of two strings without a copy. The comment's text sits in a local variable
    // above because getKomentarz may have nothing to return when there are no names.
    const std::string& rtf = b.Rodzaj == kBlokKomentarz ? komentarz : b.TekstRtf;
    // The text is loaded as RTF if it starts with the RTF header; anything else is shown as plain
    // text in the block's font.
    if (!rtf.empty() && rtf.starts_with("{\\rtf")) {
        m->SetRtfText(rtf);
    } else {
        std::string t = b.Rodzaj == kBlokKomentarz ? komentarz : b.Tekst;
        // A blank title shows the printout's own title, so the user edits what will be printed.
        // ZapiszTekst clears it again if it was left unchanged.
        if (b.Rodzaj == kBlokTytulWydruku && Trim(t).empty()) t = d_.Bloki->TytulWydruku();
        e_.UstawCzcionkePola(m, b.CzcionkaWartosci);
        m->setPlainText(ToQLinie(t));
    }
    e_.WczytajCzcionki();
    e_.fUklad = [p, m] {
        m->setGeometry(2, 2, p->width() - 4, m->height());
        // The document is wrapped to the visible width first, because its height depends on that.
        // A document 30 high gives a field of 34 and a panel of 38; the field does not go below
        // 21.
        m->document()->setTextWidth(m->viewport()->width());
        const int h = std::max(21, static_cast<int>(m->document()->size().height()) + 4);
        m->resize(p->width() - 4, h);
        p->resize(p->width(), h + 4);
    };
    e_.fPierwszePole = m;
    e_.fZapisz = [this] { ZapiszTekst(); };
}

void TEdytoryTekstow::ZapiszTekst() {
    recBlok& b = *e_.fBlokEdytowany;
    // The cast relies on WczytajTekst adding the rich text field as the first and sole field of
    // this editor.
    auto* m = static_cast<TRWRichEdit*>(e_.fPola.front().W);
    const std::string tekst = m->PlainText();
    if (b.Rodzaj == kBlokKomentarz) {
        // Even an empty field yields RTF with a header, so an empty comment is stored as an empty
        // string to remain recognisable as empty.
        if (d_.Nazwy) d_.Nazwy->setKomentarz(tekst.empty() ? std::string() : m->GetRtfText());
        return;
    }
    // The plain text is kept for each of these kinds, and the RTF beside it just for a non-empty
    // free text. Clearing the RTF otherwise matters, as WczytajTekst prefers it over the plain
    // text.
    b.Tekst = tekst;
    b.TekstRtf = b.Rodzaj == kBlokTekst && !tekst.empty() ? m->GetRtfText() : std::string();
    // An empty text keeps following the printout's title.
    if (b.Rodzaj == kBlokTytulWydruku && Trim(b.Tekst) == d_.Bloki->TytulWydruku()) b.Tekst.clear();
}

void TEdytoryTekstow::WybierzIWstawObrazek() {
    // A picture needs formatted text stored in the block, so the command does nothing for other
    // kinds or with no editor open.
    if (!e_.fBlokEdytowany || e_.fBlokEdytowany->Rodzaj != kBlokTekst) return;
    std::string plik;
    // The chooser is a replaceable function. The file window is installed on first use if nobody
    // has set another one, and it stays set afterwards.
    if (!WybierzObrazek) {
        WybierzObrazek = [](std::string& wynik) {
            TExplorer e;
            e.SetCaption("Wybierz obrazek do wstawienia");
            e.Hint = "Odszukaj plik obrazka (rozpoznawane formaty: wmf, emf, bmp, gif, jpg, ico)";
            e.SetFiltr("*.wmf;*.emf;*.bmp;*.gif;*.jpg;*.ico");
            e.SetWyborPliku(true);
            e.SetKatalog(KatalogStartowy(OstatnieKatalogi().Obrazki));
            if (!e.Execute()) return false;
            // The directory is remembered after a file was chosen; giving up leaves the old one.
            OstatnieKatalogi().Obrazki = e.Katalog();
            wynik = e.Plik();
            return true;
        };
    }
    if (!WybierzObrazek(plik)) return;
    WstawObrazek(plik);
}

void TEdytoryTekstow::WstawObrazek(const std::string& plik) {
    // The first field may belong to a different editor, so the cast is checked here and the call
    // does nothing when it is not a rich text field.
    auto* m = e_.fPola.empty() ? nullptr : dynamic_cast<TRWRichEdit*>(e_.fPola.front().W);
    if (!m) return;
    TBusyCursorScope zajety;
    QImage obraz;
    // Takes the last four characters, dot included, and lowers them below: "Foto.JPG" gives
    // ".jpg". A path of four characters or fewer has no extension here and is left to Qt's loader.
    std::string rozszerzenie = plik.size() > 4 ? plik.substr(plik.size() - 4) : std::string();
    std::transform(rozszerzenie.begin(), rozszerzenie.end(), rozszerzenie.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (rozszerzenie == ".emf") {
        std::ifstream f(plik, std::ios::binary);
        const std::string bajty((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        try {
            const std::shared_ptr<TObraz> o = CzytajEmf(bajty);
            if (o && o->Szerokosc() > 0 && o->Wysokosc() > 0) {
                obraz = QImage(o->Szerokosc(), o->Wysokosc(), QImage::Format_RGB32);
                // A new QImage has undefined contents and a metafile need not paint its
                // background, so the picture is drawn on white.
                obraz.fill(Qt::white);
                QPainter p(&obraz);
                OdtworzObraz(p, *o, QRectF(0, 0, o->Szerokosc(), o->Wysokosc()));
            }
        } catch (const std::exception&) {
            // A metafile that cannot be read ends as a null picture, and so reaches the same error
            // message as any other unreadable file.
            obraz = QImage();
        }
    } else if (rozszerzenie != ".wmf") {
        obraz.load(QString::fromUtf8(plik.c_str()));
    }
    if (obraz.isNull()) throw Exception("Nieznany format pliku graficznego");
    // Straight into the text at the caret: the clipboard is not touched.
    static int licznik = 0;
    // The counter gives each picture its own name within the run; a repeated name would replace
    // the earlier picture in the document's resources.
    const QUrl nazwa(QStringLiteral("obrazek://%1").arg(++licznik));
    // The resource is registered before the insertion, as the text holds just the name and looks
    // the picture up by it.
    m->document()->addResource(QTextDocument::ImageResource, nazwa, obraz);
    QTextImageFormat f;
    f.setName(nazwa.toString());
    f.setWidth(obraz.width());
    f.setHeight(obraz.height());
    m->textCursor().insertImage(f);
    e_.fEdytorZmieniony = true;
    // The picture can make the text taller, so the field and the panel are laid out again.
    e_.UlozEdytor();
}

// ---- Title

void TEdytoryTekstow::WczytajTytul() {
    recBlok& b = *e_.fBlokEdytowany;
    TPanelEx* p = e_.NowyPanelEdytora("pSymbolKosztorysu", 300, b);
    const bool przedmiar = d_.Wermat && d_.Wermat->getTrybPrzedmiar();
    // With settlement periods active the template uses a separate title. ZapiszTytul makes the
    // same test again, so the text goes back to the field it was read from.
    const bool okresy = d_.Wermat && d_.Wermat->OkresyRozl().Aktywne();
    QWidget* k = e_.NowaLinia("edKosztorys");
    QWidget* t = e_.NowaLinia("edPoKosztorysie");
    QWidget* s = e_.NowyMemo("mSymbolKosztorysu", false);
    e_.DodajPole(k, false, true);
    e_.DodajPole(t, false, false);
    e_.DodajPole(s, false, true);
    UstawTekstPolaEdytora(k, SlowoKosztorysu(d_.Szablon->Typ, przedmiar, b.Tekst));
    // The first word is a read-only field. For this type it can still be changed, by picking from
    // the list under its button.
    if (d_.Szablon->Typ == 3) {
        e_.Pole(k)->Wybor = SlowaKosztorysu();
        e_.Pole(k)->WyborPrzyPrzycisku = true;
        ChoiceButton(k, [this, k] { e_.PokazWybor(k); });
    }
    UstawTekstPolaEdytora(t, ZKoduWewn(okresy ? d_.Szablon->TytulOkresy : d_.Szablon->Tytul));
    e_.Pole(t)->Wybor = SlowaTytulu(d_.Szablon->Typ, przedmiar, okresy);
    e_.Pole(t)->WyborPrzyPrzycisku = true;
    ChoiceButton(t, [this, t] { e_.PokazWybor(t); });
    UstawTekstPolaEdytora(s, d_.Wermat ? d_.Wermat->getSymbol() : std::string());
    // The symbol is hidden rather than left out, so the layout and the full test ask for its
    // visibility each time.
    s->setVisible(d_.ParamWydruku && d_.ParamWydruku->getOpcja(TParamWydruku::kOpcjaSymbolKoszt));
    e_.Pole(k)->Pelne = PelnePole(k);
    // The title grows with its text, so it is the row as a whole that gets full: when the last
    // visible field comes within 15 pixels of the panel's right edge.
    e_.Pole(t)->Pelne = [p, t, s] { return p->width() < (s->isVisibleTo(p) ? s : t)->geometry().right() + 1 + 15; };
    e_.Pole(s)->Pelne = [s] { return SzerokoscTekstuPola(s) > s->width(); };
    e_.WczytajCzcionki();
    e_.fUklad = [this, p, k, t, s] {
        const bool symbol = s->isVisibleTo(p);
        const int wk = std::max(40, SzerokoscTekstuPola(k) + 30), wt = std::max(40, SzerokoscTekstuPola(t) + 30);
        const int ws = symbol ? SzerokoscTekstuPola(s) + 20 : 0;
        // Centres the visible fields in the panel. On a panel 600 wide with fields of 130 and 200
        // and no symbol, the first starts at (600 - 338) / 2 = 131 and the second at 131 + 130 + 2
        // = 263.
        int x = symbol ? (p->width() - (wk + wt + ws + 10)) / 2 : (p->width() - (wk + wt + 8)) / 2;
        int h = 0;
        for (auto [w, szer] : {std::pair{k, wk}, std::pair{t, wt}, std::pair{s, ws}}) {
            if (w == s && !symbol) continue;
            w->setGeometry(x, 2, szer, w->height());
            w->resize(szer, e_.WysokoscPola(w));
            // The tallest field decides the panel's height.
            h = std::max(h, w->height());
            x += szer + 2;
        }
        p->resize(p->width(), h + 4);
    };
    e_.fPierwszePole = t;
    e_.fZapisz = [this] { ZapiszTytul(); };
}

void TEdytoryTekstow::ZapiszTytul() {
    const bool okresy = d_.Wermat && d_.Wermat->OkresyRozl().Aktywne();
    const QWidget* panel = e_.PanelEdytora();
    // The reverse of the ZKoduWewn conversion used when the field was filled: the template holds
    // the title in the internal code.
    const std::string tytul = NaKodWewn(TekstPolaEdytora(panel->findChild<QWidget*>("edPoKosztorysie")));
    (okresy ? d_.Szablon->TytulOkresy : d_.Szablon->Tytul) = tytul;
    // The first word belongs to this block, not to the template. The symbol is shown for reference
    // and is not stored.
    e_.fBlokEdytowany->Tekst = TekstPolaEdytora(panel->findChild<QWidget*>("edKosztorys"));
    e_.ZmienWszedzie(1);
}

// ---- Names

namespace {

// The rows of the names editor: label memo, value memo, label and title field.
struct TWierszNazw {
    const char* Opis;
    const char* Wartosc;
};
// The layout depends on the order: rows 1 and 2 are shown when the name is split into parts, and
// the last row must be the location, since the second location line hangs below it.
constexpr TWierszNazw kWierszeNazw[] = {{"mOpisBudowa", "mBudowa"},
                                        {"mOpisObiektu", "mObiekt"},
                                        {"mOpisRodzajRobot", "mRodzajRobot"},
                                        {"mOpisLokalizacja", "mLokalizacja1"}};

}  // namespace

void TEdytoryTekstow::WczytajNazwy() {
    recBlok& b = *e_.fBlokEdytowany;
    TPanelEx* p = e_.NowyPanelEdytora("pBudowa", 310, b);
    // Without the split a single name is edited, and the first row then uses a different label and
    // a different name field. ZapiszNazwy has to decide the same way.
    const bool podzial = d_.Nazwy && d_.Nazwy->PodzialBudObRR();
    auto pole = [&](int n) { return d_.Nazwy ? d_.Nazwy->getPole(n) : std::string(); };
    const std::string opisy[] = {podzial ? d_.Szablon->OpisBudowa : d_.Szablon->OpisNazwa, d_.Szablon->OpisObiekt,
                                 d_.Szablon->OpisRodzaj, d_.Szablon->OpisLokaliz};
    const std::string wartosci[] = {pole(podzial ? TNazwyKoszt::kBudowa : TNazwyKoszt::kProstaNazwa),
                                    pole(TNazwyKoszt::kObiekt), pole(TNazwyKoszt::kRodzajRobot),
                                    pole(TNazwyKoszt::kLokaliz1)};
    std::vector<std::pair<QWidget*, QWidget*>> wiersze;
    for (int i = 0; i < 4; ++i) {
        QWidget* o = e_.NowyMemo(kWierszeNazw[i].Opis, false);
        QWidget* w = e_.NowyMemo(kWierszeNazw[i].Wartosc, i == 0 && !podzial);
        e_.DodajPole(o, true, false);
        e_.DodajPole(w, false, false);
        UstawTekstPolaEdytora(o, opisy[i]);
        UstawTekstPolaEdytora(w, wartosci[i]);
        // Rows 0 and 3 are shown in both cases, so the first label can take the focus and the
        // second location line has a visible row above it.
        const bool widoczny = podzial || (i != 1 && i != 2);
        o->setVisible(widoczny);
        w->setVisible(widoczny);
        wiersze.emplace_back(o, w);
    }
    QWidget* lok2 = e_.NowyMemo("mLokalizacja2", false);
    e_.DodajPole(lok2, false, false);
    UstawTekstPolaEdytora(lok2, pole(TNazwyKoszt::kLokaliz2));
    // Just the labels have a full test; the values are memos that grow in height instead.
    for (auto& [o, w] : wiersze) e_.Pole(o)->Pelne = PelnePole(o);
    e_.WczytajCzcionki();
    // The list of pairs is captured by value, because the layout runs long after this method has
    // returned.
    e_.fUklad = [p, wiersze, lok2, this] {
        int y = 2;
        for (auto& [o, w] : wiersze) {
            if (!o->isVisibleTo(p)) continue;
            // The values start at x 134. On a panel 310 wide they are 170 wide and end at 304.
            const int x = 2 + 130 + 2;
            o->setGeometry(2, y, 130, o->height());
            w->setGeometry(x, y, p->width() - 6 - x, w->height());
            o->resize(130, e_.WysokoscPola(o));
            w->resize(w->width(), e_.WysokoscPola(w));
            AlignTextBaselines(o, w, y);
            y = std::max(o->geometry().bottom(), w->geometry().bottom()) + 1;
        }
        const QWidget* lok1 = wiersze.back().second;
        // The second location line has no label of its own; it takes the column and the width of
        // the first one and sits directly below all the rows.
        lok2->setGeometry(lok1->x(), y, lok1->width(), lok2->height());
        lok2->resize(lok1->width(), e_.WysokoscPola(lok2));
        p->resize(p->width(), lok2->geometry().bottom() + 1 + 4);
    };
    e_.fPierwszePole = wiersze.front().first;
    e_.fZapisz = [this] { ZapiszNazwy(); };
}

void TEdytoryTekstow::ZapiszNazwy() {
    const QWidget* p = e_.PanelEdytora();
    auto tekst = [p](const char* nazwa) { return TekstPolaEdytora(p->findChild<QWidget*>(nazwa)); };
    const bool podzial = d_.Nazwy && d_.Nazwy->PodzialBudObRR();
    if (d_.Nazwy) {
        d_.Nazwy->setPole(podzial ? TNazwyKoszt::kBudowa : TNazwyKoszt::kProstaNazwa, tekst("mBudowa"));
        // The object and the kind of works are left alone when the name is not split, since their
        // fields were hidden.
        if (podzial) {
            d_.Nazwy->setPole(TNazwyKoszt::kObiekt, tekst("mObiekt"));
            d_.Nazwy->setPole(TNazwyKoszt::kRodzajRobot, tekst("mRodzajRobot"));
        }
        d_.Nazwy->setPole(TNazwyKoszt::kLokaliz1, tekst("mLokalizacja1"));
        d_.Nazwy->setPole(TNazwyKoszt::kLokaliz2, tekst("mLokalizacja2"));
    }
    (podzial ? d_.Szablon->OpisBudowa : d_.Szablon->OpisNazwa) = tekst("mOpisBudowa");
    // These labels are stored even when their rows are hidden; the fields then still hold the text
    // loaded from the template.
    d_.Szablon->OpisObiekt = tekst("mOpisObiektu");
    d_.Szablon->OpisRodzaj = tekst("mOpisRodzajRobot");
    d_.Szablon->OpisLokaliz = tekst("mOpisLokalizacja");
    e_.ZmienWszedzie(2);
}

// ---- Parties

void TEdytoryTekstow::WczytajStrone(int rodzaj) {
    const TStronaBloku* s = StronaBloku(rodzaj);
    // Checked before the panel is made, so a kind without a party description leaves no half-built
    // editor behind.
    if (!s) throw Exception("brak strony bloku");
    recBlok& b = *e_.fBlokEdytowany;
    TPanelEx* p = e_.NowyPanelEdytora("pAdres", 310, b);
    QWidget* opis = e_.NowaLinia("edAdresOpis");
    e_.DodajPole(opis, true, false);
    UstawTekstPolaEdytora(opis, (*d_.Szablon).*(s->Opis));
    e_.Pole(opis)->Wybor = s->Wybor;
    ChoiceButton(opis, [this, opis] { e_.PokazWybor(opis); });
    // On top of the usual margin of 10, the 16 pixels of the choice button are taken off: a label
    // 150 wide is full once its text passes 124.
    e_.Pole(opis)->Pelne = [opis] { return SzerokoscTekstuPola(opis) > opis->width() - 10 - 16; };
    std::vector<QWidget*> wartosci;
    for (const char* nazwa : {"mNazwaAdresu1", "mNazwaAdresu2", "mAdres"}) {
        QWidget* w = e_.NowyMemo(nazwa, false);
        e_.DodajPole(w, false, false);
        UstawTekstPolaEdytora(
            w, d_.Nazwy ? d_.Nazwy->getPole(s->PierwszePole + static_cast<int>(wartosci.size())) : std::string());
        wartosci.push_back(w);
    }
    auto* slepy = new QCheckBox(ToQ("Drukuj na wydruku ślepym"_cp), p);
    slepy->setObjectName("cbAdresSlepy");
    // The switch is created for each party but shown just where the party's description asks for
    // it.
    slepy->setVisible(s->Slepy);
    slepy->setChecked(d_.Szablon->DaneZamawSlepy);
    slepy->resize(slepy->sizeHint());
    // A changed switch is a change of the editor: Anuluj asks, OK marks the template.
    QObject::connect(slepy, &QCheckBox::clicked, &forma_, [this] {
        e_.fEdytorZmieniony = true;
        e_.fOpisyZmienione = true;
        // Changing the switch preselects applying the change everywhere, and the edit buttons are
        // then placed anew.
        e_.cbZmienWszedzie->setChecked(true);
        e_.PolozPrzyciskiEdycji();
    });
    e_.WczytajCzcionki();
    e_.fUklad = [this, p, opis, wartosci, slepy] {
        const int szerOpisu = std::max(130, SzerokoscTekstuPola(opis) + 30);
        opis->setGeometry(2, 2, szerOpisu, e_.WysokoscPola(opis));
        const int x = opis->geometry().right() + 1 + 5;
        // What is left after the label, a gap of 5 and margins of 2. On a panel 310 wide with a
        // label of 150 the memos start at 157, are 151 wide and end at 308.
        const int szer = p->width() - 2 * 2 - szerOpisu - 5;
        int y = 2;
        for (QWidget* w : wartosci) {
            w->setGeometry(x, y, szer, w->height());
            w->resize(szer, e_.WysokoscPola(w));
            // The label is lined up with the first memo; the others follow below it, starting from
            // where that one ended up.
            if (w == wartosci.front()) AlignTextBaselines(opis, w, 2);
            y = w->geometry().bottom() + 1;
        }
        // Keeps room under the label for the switch even when the address is short. With the
        // label's last pixel at 22 the height is at least 52, which puts the switch at y 27.
        const int dol =
            std::max(opis->geometry().bottom() + 1, slepy->isVisibleTo(p) ? opis->geometry().bottom() + 30 : 0);
        p->resize(p->width(), std::max(dol, wartosci.back()->geometry().bottom() + 1 + 4));
        // The switch hangs from the bottom edge, so it is placed after the panel has got its final
        // height.
        slepy->move(2, p->height() - 25);
    };
    e_.fPierwszePole = opis;
    e_.fZapisz = [this] { ZapiszStrone(); };
}

void TEdytoryTekstow::ZapiszStrone() {
    const int rodzaj = e_.fBlokEdytowany->Rodzaj;
    const TStronaBloku* s = StronaBloku(rodzaj);
    const QWidget* p = e_.PanelEdytora();
    (*d_.Szablon).*(s->Opis) = TekstPolaEdytora(p->findChild<QWidget*>("edAdresOpis"));
    // The description is not checked for null, because an editor of this kind opens only if
    // WczytajStrone has found one.
    int n = s->PierwszePole;
    for (const char* nazwa : {"mNazwaAdresu1", "mNazwaAdresu2", "mAdres"})
        if (d_.Nazwy) d_.Nazwy->setPole(n++, TekstPolaEdytora(p->findChild<QWidget*>(nazwa)));
    // The switch is stored for this one kind; for the other parties it would overwrite the setting
    // from a block it does not concern.
    if (rodzaj == kBlokZamaw) d_.Szablon->DaneZamawSlepy = p->findChild<QCheckBox*>("cbAdresSlepy")->isChecked();
    e_.ZmienWszedzie(rodzaj);
}

// ---- Company header

void TEdytoryTekstow::WczytajFirme() {
    TPanelEx* p = e_.NowyPanelEdytora("pFirmaMiasto", 50, *e_.fBlokEdytowany);
    QWidget* firma = e_.NowaLinia("edFirma");
    QWidget* miasto = e_.NowaLinia("edMiasto");
    e_.DodajPole(firma, false, false);
    e_.DodajPole(miasto, false, false);
    // Without print parameters the fields are empty, and ZapiszFirme then stores nothing.
    auto tekst = [this](int n) { return d_.ParamWydruku ? ZKoduWewn(d_.ParamWydruku->getTekst(n)) : std::string(); };
    UstawTekstPolaEdytora(firma, tekst(TParamWydruku::kNagFirmy1));
    UstawTekstPolaEdytora(miasto, tekst(TParamWydruku::kNagFirmy2));
    e_.WczytajCzcionki();
    e_.fUklad = [this, p, firma, miasto] {
        // Both lines take the full width, less 2 pixels on each side, and the second starts right
        // under the first.
        firma->setGeometry(2, 2, p->width() - 4, e_.WysokoscPola(firma));
        miasto->setGeometry(2, firma->geometry().bottom() + 1, p->width() - 4, e_.WysokoscPola(miasto));
        p->resize(p->width(), miasto->geometry().bottom() + 1 + 4);
    };
    e_.fPierwszePole = firma;
    e_.fZapisz = [this] { ZapiszFirme(); };
}

void TEdytoryTekstow::ZapiszFirme() {
    const QWidget* p = e_.PanelEdytora();
    if (!d_.ParamWydruku) return;
    // The header lives in the print parameters, in the internal code, so neither the block nor the
    // template is changed here.
    d_.ParamWydruku->setTekst(TParamWydruku::kNagFirmy1,
                              NaKodWewn(TekstPolaEdytora(p->findChild<QWidget*>("edFirma"))));
    d_.ParamWydruku->setTekst(TParamWydruku::kNagFirmy2,
                              NaKodWewn(TekstPolaEdytora(p->findChild<QWidget*>("edMiasto"))));
}

// ---- Date, estimator, CPV

void TEdytoryTekstow::WczytajRozne() {
    recBlok& b = *e_.fBlokEdytowany;
    const int rodzaj = b.Rodzaj;
    TPanelEx* p = e_.NowyPanelEdytora("pRozne", 350, b);
    QWidget* ed1 = e_.NowaLinia("edRozne1");
    QWidget* ed2 = e_.NowaLinia("edRozne2");
    e_.DodajPole(ed1, true, false);
    // For all three kinds the first field is the label and is kept in the block's own text; the
    // kinds differ in what the second field shows and where it is stored.
    UstawTekstPolaEdytora(ed1, b.Tekst);
    e_.Pole(ed1)->Pelne = PelnePole(ed1);
    QWidget* ed3 = nullptr;
    TLurBtn* btn = nullptr;
    if (rodzaj == kBlokData) {
        // The date is read-only here, and ZapiszRozne accordingly stores nothing but its label.
        e_.DodajPole(ed2, false, true, TRodzajPola::DataBloku);
        std::string data;
        // A changed date takes precedence over the one from getDataWydruku; with neither option
        // set the field stays empty.
        if (d_.ParamWydruku && d_.ParamWydruku->getOpcja(TParamWydruku::kOpcjaDataZmiana))
            data = DataStr(d_.ParamWydruku->DataWydruku);
        else if (d_.ParamWydruku && d_.ParamWydruku->getOpcja(TParamWydruku::kOpcjaDataJest))
            data = DataStr(d_.ParamWydruku->getDataWydruku());
        UstawTekstPolaEdytora(ed2, data);
    } else if (rodzaj == kBlokKosztorysant) {
        e_.DodajPole(ed2, false, false);
        UstawTekstPolaEdytora(
            ed2, d_.ParamWydruku ? ZKoduWewn(d_.ParamWydruku->getTekst(TParamWydruku::kKosztorysant)) : std::string());
    } else {
        e_.DodajPole(ed2, false, false, TRodzajPola::KodCPV);
        UstawTekstPolaEdytora(ed2, d_.Nazwy ? d_.Nazwy->getCPVsymbol() : std::string());
        // The third field and the button exist for the CPV block alone; the layout tells the kinds
        // apart by these pointers being null.
        ed3 = e_.NowyMemo("edRozne3", false);
        e_.DodajPole(ed3, false, false, TRodzajPola::KodCPV);
        UstawTekstPolaEdytora(ed3, d_.Nazwy ? d_.Nazwy->getCPVnazwa() : std::string());
        btn = new TLurBtn(p);
        btn->setObjectName("btnRozne");
        btn->SetMargines(-2);
        btn->SetOpis("CPV");
        btn->resize(40, 22);
        // The CPV browser is reached through the window factory; without it the button rests.
        btn->setEnabled(WindowFactory().Klasa("TKosztCPV") != nullptr);
        btn->OnClick = [this, ed2, ed3](QObject*) { WyborCPV(ed2, ed3); };
    }
    e_.WczytajCzcionki();
    const int szer1 = rodzaj == kBlokCPV ? 45 : 200;
    e_.fUklad = [this, p, ed1, ed2, ed3, btn, szer1] {
        const int szer2 = ed3 ? 85 : 0;
        // The last field takes what remains. On a CPV panel 350 wide: 350 - 45 - 6 = 299, less 87
        // for the code and 42 for the button, gives 170. That field runs from 136 to 306 and the
        // button starts at 307.
        int ostatnia = p->width() - szer1 - 6;
        if (ed3) ostatnia -= szer2 + 2;
        if (btn) ostatnia -= btn->width() + 2;
        ed1->setGeometry(2, 2, szer1, e_.WysokoscPola(ed1));
        ed2->setGeometry(ed1->geometry().right() + 3, 2, ed3 ? szer2 : ostatnia, e_.WysokoscPola(ed2));
        AlignTextBaselines(ed1, ed2, 2);
        int h = std::max(ed1->height(), ed2->height());
        if (ed3) {
            // Uses the y of the second field, as lining up the baselines may have moved it.
            ed3->setGeometry(ed2->geometry().right() + 3, ed2->y(), ostatnia, ed3->height());
            ed3->resize(ostatnia, e_.WysokoscPola(ed3));
            h = std::max(h, ed3->height());
        }
        if (btn) btn->move(p->width() - 3 - btn->width(), ed3 ? ed3->y() : 2);
        p->resize(p->width(), h + 4);
    };
    e_.fPierwszePole = ed1;
    e_.fZapisz = [this] { ZapiszRozne(); };
}

// The browser stays open beside the editor; its choice lands only while the block's editor
// panel still lives.
void TEdytoryTekstow::WyborCPV(QWidget* kod, QWidget* nazwa) {
    const TKlasaOkna* klasa = WindowFactory().Klasa("TKosztCPV");
    if (!klasa || !klasa->Utworz) return;
    // The browser gets the code now in the field, which may differ from the stored one.
    TZadanieOkna z("Wybor", TekstPolaEdytora(kod));
    z.Zrodlo = &forma_;
    // The window can outlive the editor. The QPointers turn null when their widgets are deleted,
    // and the plain editor pointer is used only after they have been tested.
    z.PoWyborze = [okno = QPointer<TLurForm>(&forma_), e = &e_, kod = QPointer<QWidget>(kod),
                   nazwa = QPointer<QWidget>(nazwa)](const std::vector<std::string>& pola) {
        // The answer has to hold a code and a name; a shorter one is ignored, as is one that comes
        // after the fields are gone.
        if (!okno || !kod || !nazwa || pola.size() < 2) return;
        UstawTekstPolaEdytora(kod, pola[0]);
        UstawTekstPolaEdytora(nazwa, pola[1]);
        // Marks the editor as changed because the texts were set by code. Nothing reaches the
        // names until ZapiszRozne runs.
        e->fEdytorZmieniony = true;
    };
    klasa->Utworz(z);
}

void TEdytoryTekstow::ZapiszRozne() {
    recBlok& b = *e_.fBlokEdytowany;
    const QWidget* p = e_.PanelEdytora();
    auto tekst = [p](const char* nazwa) { return TekstPolaEdytora(p->findChild<QWidget*>(nazwa)); };
    // The label is stored for every kind, while the other fields go to the print parameters or the
    // names, and only if those exist.
    b.Tekst = tekst("edRozne1");
    if (b.Rodzaj == kBlokKosztorysant && d_.ParamWydruku)
        d_.ParamWydruku->setTekst(TParamWydruku::kKosztorysant, NaKodWewn(tekst("edRozne2")));
    if (b.Rodzaj == kBlokCPV && d_.Nazwy) {
        d_.Nazwy->setCPVsymbol(tekst("edRozne2"));
        d_.Nazwy->setCPVnazwa(tekst("edRozne3"));
    }
}

}  // namespace lurax
