// The excavation parameters dialog.
#include "estimate/dialogs/item/uKosztNorB.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Katalogi.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "core/ext_Wzor.h"
#include "core/ext_Zaokr.h"
#include "estimate/dialogs/item/WykopZbiory.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurLiczba.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace lurax {

namespace {

// Builds and runs the trench dialog around one private record, dane_, with the symbol and name
// that belong to it. UstawDane loads all three and sets the buttons. After that a button click
// (Wybrano) or a finished field (PrzejmijPole) changes dane_, derives the symbol, name or widths
// again where needed, and Odswiez redraws the controls from dane_. Dalej checks the type and the
// fields, closes the window and runs OnDalej, from which the caller can read the result through
// PobierzDane. UstawDane needs the controls made by FormCreate, and it looks up norms, widths and
// names only in the sets assigned before it.
struct TGrupaWykopu {
    const char* kody;
    // Four places, because the sixth group has four buttons. UtworzGrupy stops at the end of kody,
    // so the empty captions of the shorter groups are not read.
    std::string_view opisy[4];
};

// Group i (1..6): the code characters and the captions of its buttons.
const TGrupaWykopu kGrupy[6] = {
    {"BCD", {"rurociąg"_cpv, "CO"_cpv, "inne"_cpv, {}}},
    {"01", {"skarpowy"_cpv, "pionowy"_cpv, {}, {}}},
    {"01", {"mechaniczne"_cpv, "ręczne"_cpv, {}, {}}},
    {"01", {"na odkład"_cpv, "z wywozem"_cpv, {}, {}}},
    {"01", {"kat 1-2"_cpv, "kat 3-4"_cpv, {}, {}}},
    {"0123", {"bez podsypki"_cpv, "z podsypką"_cpv, "z obsypką"_cpv, "z wymianą"_cpv}},
};

struct TWynik {
    std::string_view etykieta;
    int zmienna;
};
// The order is fixed by index elsewhere: Odswiez shows or hides results 4 to 7 by number, and
// UtworzPola places all ten from parallel tables. The last three have no caption, as Odswiez adds
// one only for the first seven.
const TWynik kWyniki[10] = {{"wykop:"_cpv, TDaneNorB::kW},
                            {"przekrój:"_cpv, TDaneNorB::kWy},
                            {"wypór:"_cpv, TDaneNorB::kWyp},
                            {"wyk. na odkład:"_cpv, TDaneNorB::kWo},
                            {"zasyp:"_cpv, TDaneNorB::kZ},
                            {"zasyp ręczny:"_cpv, TDaneNorB::kZr},
                            {"zasyp spych.:"_cpv, TDaneNorB::kZs},
                            {""_cpv, TDaneNorB::kP},
                            {""_cpv, TDaneNorB::kHw},
                            {""_cpv, TDaneNorB::kHr}};

// The fields by the variable they hold, so that the keyboard's way through them can be followed.
constexpr const char* kNazwyPol[6] = {"ed_d", "ed_H", "ed_S", "ed_m", "ed_po", "ed_ob"};

// In the order of ed, where ed[i] holds variable i + 1. Inserting a field means moving this table,
// kNazwyPol and the fixed indexes in Odswiez and UpdateActiveLook together.
const std::string_view kEtykietyPol[6] = {"d - średnica rury:"_cpv, "H - głębokość wykopu:"_cpv,
                                          "S - szerokość dna:"_cpv, "m - nachylenie skarpy:"_cpv,
                                          "po - podsypka:"_cpv,     "ob - obsypka:"_cpv};

constexpr int kPolaX = 632, kEtykietyX = 500, kWierszPola = 21;

// 'D' is the code of the third button of the first group, "inne". The test for an empty type comes
// first, so that character 0 exists when it is read.
bool Inne(const TDaneNorB& d) { return !d.Typ().empty() && d.Typ()[0] == 'D'; }

}  // namespace

TKosztNorB::TKosztNorB() = default;
// Defined here because the header only declares TZbioryWykopu, and the unique_ptr needs the
// complete type to delete it.
TKosztNorB::~TKosztNorB() = default;

// The window owns the sets and the three public pointers merely point into them. A second call
// destroys the former sets, so the pointers have to be set again in the same step.
void TKosztNorB::UstawZbiory(TKosztDM& dm) {
    zbiory_ = std::make_unique<TZbioryWykopu>(dm);
    ZbiorNormB = &zbiory_->NormyB();
    ZbiorSzerokosci = &zbiory_->Szerokosci();
    ZbiorNazw = &zbiory_->Nazwy();
}

void TKosztNorB::FormCreate() {
    SetCaption("Parametry wykopu: ");
    SetBorderIcons(0);
    SetFixedWidth(785);
    SetFixedHeight(175);
    CloseOnOutsideClick = true;
    hb->hide();
    auto* panel = new TPanelEx(pFrame);
    panel->SetBevelOuter(bvNone);
    SetAlign(panel, alClient);
    UtworzGrupy(panel);
    UtworzPola(panel);
    UtworzNaglowek();
    btnRysunek = KitButton(panel, "Pokaż &rysunek"_cp);
    btnRysunek->setGeometry(692, 4, 84, 24);
    QObject::connect(btnRysunek, &QPushButton::clicked, this, [this] { PokazRysunek(); });
    btnDalej = KitButton(panel, "&Dalej");
    btnDalej->setGeometry(692, 110, 84, 24);
    QObject::connect(btnDalej, &QPushButton::clicked, this, [this] { Dalej(); });
}

void TKosztNorB::UtworzGrupy(QWidget* panel) {
    const QFont font = VclFont("MS Sans Serif", 11);
    // Each group as wide as its longest caption.
    static constexpr int kSzerokosci[6] = {76, 76, 92, 86, 62, 94};
    // Running left edge, with a gap of 2 after each group: the groups start at 2, 80, 158, 252,
    // 340 and 404. The last ends at 498, just before the field labels at 500, so a wider group
    // also needs kEtykietyX moved.
    int x = 2;
    for (int g = 0; g < 6; ++g) {
        auto* p = new TPanelEx(panel);
        p->SetBevelOuter(bvLowered);
        p->setObjectName(QString("pGrupa%1").arg(g + 1));
        p->setGeometry(x, 2, kSzerokosci[g], 74);
        x += kSzerokosci[g] + 2;
        pGrupa[g] = p;
        const TGrupaWykopu& grupa = kGrupy[g];
        for (int j = 0; grupa.kody[j]; ++j) {
            auto* rb = new QRadioButton(ToQ(std::string(grupa.opisy[j])), p);
            // The name carries the group and the code, for example "rb62" for group 6, code '2'.
            // Przycisk finds buttons by it and Wybrano reads both characters back, so the format
            // must stay the same in all three.
            rb->setObjectName(QString("rb%1%2").arg(g + 1).arg(QChar(grupa.kody[j])));
            rb->setFont(font);
            rb->setGeometry(4, 3 + j * 17, kSzerokosci[g] - 6, 16);
            QObject::connect(rb, &QRadioButton::toggled, this, [this, rb](bool on) {
                // toggled also comes from the button being switched off; reacting to the checked
                // one alone gives one Wybrano call per choice.
                if (on) Wybrano(rb);
            });
        }
    }
}

// Null for a group outside 1..6 and for a code with no button, such as a space or '_'. UstawDane
// relies on this to recognise a group whose type is not settled.
QRadioButton* TKosztNorB::Przycisk(int grupa, char kod) const {
    if (grupa < 1 || grupa > 6) return nullptr;
    return pGrupa[grupa - 1]->findChild<QRadioButton*>(QString("rb%1%2").arg(grupa).arg(QChar(kod)),
                                                       Qt::FindDirectChildrenOnly);
}

void TKosztNorB::UtworzPola(QWidget* panel) {
    const QFont font = VclFont("MS Sans Serif", 11);
    for (int i = 0; i < 6; ++i) {
        lblPole[i] = KitLabel(panel, std::string(kEtykietyPol[i]), font, clBlack);
        lblPole[i]->setGeometry(kEtykietyX, 3 + i * kWierszPola, 130, 16);
        auto* e = new TLurLiczba(panel);
        // One digit before the decimal mark, two after it and no negative values. Poprawne passes
        // the same limits (1, 2, false) to OcenLiczbe for text still being typed, so the two
        // places must change together.
        e->SetPrzedPrzecinkiem(1);
        e->SetPoPrzecinku(2);
        e->SetUjemne(false);
        e->NullOk = false;
        e->ValOnExit = true;  // a value left otherwise than by Enter is read too
        e->setGeometry(kPolaX, 1 + i * kWierszPola, 50, 20);
        e->setObjectName(kNazwyPol[i]);
        e->setToolTip(ToQ(std::string(kEtykietyPol[i])));
        ed[i] = e;
    }
    lblWy = KitLabel(panel, "Wy:", font, clBlack);
    lblWy->setGeometry(kPolaX - 140 + 56, 3, 24, 16);
    ed_Wy = new TLurEdit(panel);
    ed_Wy->setObjectName("ed_Wy");
    ed_Wy->SetMaxLength(255);
    ed_Wy->setGeometry(kPolaX - 140 + 82, 1, 138, 20);
    std::vector<QWidget*> pola(ed.begin(), ed.end());
    // The formula field goes right after d, beside which it stands on screen. Dalej builds the
    // same order for its checks.
    pola.insert(pola.begin() + 1, ed_Wy);
    for (QWidget* w : pola) {
        auto* e = static_cast<TCustomLurEdit*>(w);
        e->OnEnter = [this, w](QObject*) { KolorPola(w, true); };
        e->OnExit = [this, w](QObject*) {
            // The value is taken first, since it may cause a refresh; the colour is then judged
            // from what the field holds afterwards.
            ZachowajPole(w);
            KolorPola(w, false);
        };
        e->OnLeaveRight = [this, w](QObject*) { WyjdzDalej(w); };
        e->OnCancel = [this](QObject*) { close(); };
    }
    // Two columns: the excavation side, then the backfill (zasyp or its two parts, which
    // share a place) and the heights.
    static constexpr int kKolumna[10] = {0, 0, 0, 0, 1, 1, 1, 0, 1, 1};
    static constexpr int kWiersz[10] = {0, 1, 2, 3, 0, 0, 1, 4, 2, 3};
    for (int i = 0; i < 10; ++i) {
        lblWynik[i] = KitLabel(panel, "", font, clBlack);
        // The second column ends before the field labels beside it.
        const int x = 4 + kKolumna[i] * 268;
        // Column 0 runs from 4 to 270. Column 1 starts at 4 + 268 = 272 and is 500 - 272 - 2 = 226
        // wide. Rows are 13 apart, so row 3 lies at 79 + 39 = 118.
        lblWynik[i]->setGeometry(x, 79 + kWiersz[i] * 13, kKolumna[i] ? kEtykietyX - x - 2 : 266, 13);
    }
}

void TKosztNorB::UtworzNaglowek() {
    pCapInfo = new TPanelEx(pCaption);
    pCapInfo->SetBevelOuter(bvNone);
    pCapInfo->resize(110, pCaption->height());
    SetAlign(pCapInfo, alRight);
    pCapInfo->setToolTip(ToQ("Możesz przesunąć okienko myszką\r\nodsłaniając pozycje pod spodem."_cp));
    pCapInfo->SetColor(clSilver);
    // The handle is part of the caption: pressing it starts the window's own move.
    pCapInfo->OnHitTest = [](QObject*, int, int, int& wynik) { wynik = htCaption; };
    pCapInfo->OnAfterPaint = [this](QObject*, QPainter& c) {
        c.setPen(Qt::black);
        c.setFont(VclFont("MS Sans Serif", 11, fsBold));
        c.drawText(pCapInfo->rect(), Qt::AlignCenter, QString::fromUtf8("\u21D4 PRZESUŃ \u21D4"));
    };
    // Odswiez fills this panel with the norm's name, converted from the internal letter code in
    // which nazwa_ is kept.
    pCapNazwa = new TPanelEx(pCaption);
    pCapNazwa->SetBevelOuter(bvNone);
    pCapNazwa->resize(380, pCaption->height());
    SetAlign(pCapNazwa, alRight);
    pCapNazwa->SetColor(0xC00000);
    pCapNazwa->SetFontColor(clYellow);
}

// ------------------------------------------------------------------------------ data

void TKosztNorB::UstawDane(const std::string& symbol, const std::string& nazwa, bool wyprowadz, const TDaneNorB* dane) {
    // Padding to 17 characters makes positions 8, 9, 14 and 15 exist, which are overwritten below
    // when a group is undetermined.
    symbol_ = PadRight(symbol, 17);
    // The caller's parameters are copied whole only when nothing is to be derived. Otherwise they
    // come from the norm with this symbol or, when there is no set or no such norm, from the type
    // read out of the symbol with a default slope.
    if (dane && !wyprowadz) {
        nazwa_ = Trim(nazwa);
        dane_.Kopiuj(*dane);
    } else {
        // An empty name makes the end of this method look one up for the final symbol.
        nazwa_.clear();
        if (IRekordNorB* r = ZbiorNormB ? ZbiorNormB->Znajdz(symbol_) : nullptr) {
            dane_.WczytajZNormy(*r);
        } else {
            dane_.setTyp(dane_.TypZSymbolu(symbol_));
            symbol_ = dane_.BudujSymbol(symbol_);
            dane_.setZmienna(TDaneNorB::kM, static_cast<Single>(TDaneNorB::DomyslneM(dane_.Typ())));
        }
        // A zero H means that the norm or symbol gave no dimensions, so the caller's d and H are
        // carried over. A non-zero H keeps both values already loaded.
        if (dane && wyprowadz && dane_.getZmienna(TDaneNorB::kH) == 0) {
            dane_.setZmienna(TDaneNorB::kD, static_cast<Single>(dane->getZmienna(TDaneNorB::kD)));
            dane_.setZmienna(TDaneNorB::kH, static_cast<Single>(dane->getZmienna(TDaneNorB::kH)));
        }
        // Follows the copying of d and H, so the lookup works on a record that already has them. A
        // non-zero S is kept, and then the ob value is not looked up either.
        if (dane_.getZmienna(TDaneNorB::kS) == 0 && ZbiorSzerokosci) {
            dane_.UstawSzerokosc(*ZbiorSzerokosci);
            dane_.UstawObsypke(*ZbiorSzerokosci);
        }
    }
    {
        // setChecked emits toggled, and the flag keeps Wybrano from treating these settings as
        // choices made by the user.
        tlumRadio_ = true;
        // A type shorter than six characters is filled up with spaces. No button has a space as
        // its code, so each missing character makes its group undetermined.
        std::string typ = PadRight(dane_.Typ(), 6);
        for (int g = 1; g <= 6; ++g) {
            oznaczone_[g - 1] = false;
            pGrupa[g - 1]->SetColor(clBtnFace);
            if (QRadioButton* rb = Przycisk(g, typ[g - 1])) {
                rb->setChecked(true);
                continue;
            }
            // An undetermined group: no button is checked, and the symbol shows the gap.
            for (QRadioButton* rb : pGrupa[g - 1]->findChildren<QRadioButton*>()) {
                // Qt does not let the checked button of an exclusive set be unchecked, so
                // exclusivity is lifted for the moment and restored afterwards.
                rb->setAutoExclusive(false);
                rb->setChecked(false);
                rb->setAutoExclusive(true);
            }
            // With a fixed type the user could not fill the gap, as unchecked buttons are
            // disabled. The group therefore stays unmarked and does not stop Dalej.
            if (Blokady & kTypStaly) continue;
            oznaczone_[g - 1] = true;
            pGrupa[g - 1]->SetColor(kCzerwony);
            typ[g - 1] = '_';
            // Groups 2 to 4 share characters 8 and 9 of the symbol, so a gap in any of them blanks
            // both. Groups 5 and 6 have one character each, and a gap in group 1 is shown by the
            // colour alone.
            if (g >= 2 && g <= 4) symbol_.replace(8, 2, "__");
            else if (g == 5) symbol_[14] = '_';
            else if (g == 6) symbol_[15] = '_';
        }
        dane_.setTyp(typ);
        tlumRadio_ = false;
    }
    if (nazwa_.empty()) NazwaNormy();
    Odswiez();
}

bool TKosztNorB::PobierzDane(const TKosztNorB& okno, std::string& symbol, TDaneNorB& dane) {
    // Compared before the assignment below, which would otherwise make the two records equal. A
    // change of the symbol alone does not count.
    const bool zmiana = !okno.dane_.Rowne(dane);
    symbol = okno.symbol_;
    dane.Assign(okno.dane_);
    return zmiana;
}

void TKosztNorB::NazwaNormy() {
    std::string nazwa;
    if (ZbiorNazw && TDaneNorB::SzukajNormyBazowej(*ZbiorNazw, symbol_, nazwa)) nazwa_ = NaKodWewn(Trim(nazwa));
    else nazwa_ = "???";
}

void TKosztNorB::Szerokosc() {
    // Without the table, S and ob stay as they are after a change of diameter.
    if (!ZbiorSzerokosci) return;
    dane_.UstawSzerokosc(*ZbiorSzerokosci);
    dane_.UstawObsypke(*ZbiorSzerokosci);
}

// ------------------------------------------------------------------------------ looks

void TKosztNorB::Odswiez() {
    SetCaption("Parametry wykopu: " + symbol_);
    pCapNazwa->SetCaption(ZKoduWewn(nazwa_));
    // A field that has the focus and unsaved typing keeps its text; the others are rewritten from
    // dane_. Since PrzejmijPole clears the modified mark, an accepted value is rewritten even
    // while its field still has the focus.
    for (int i = 0; i < 6; ++i)
        if (!ed[i]->hasFocus() || !ed[i]->Modified()) ed[i]->SetLiczba(dane_.getZmienna(i + 1));
    if (!ed_Wy->hasFocus() || !ed_Wy->Modified()) ed_Wy->SetText(dane_.getWzor(TDaneNorB::kWy));
    for (int i = 0; i < 10; ++i) {
        const int n = kWyniki[i].zmienna;
        const std::string nazwa = n == TDaneNorB::kP ? dane_.getNazwa16() : dane_.NazwaZmiennej(n);
        std::string t = (i < 7 ? std::string(kWyniki[i].etykieta) + " " : std::string()) + nazwa + " = ";
        const std::string wzor = dane_.getWzor(n);
        // With no formula the line ends after the name and the equals sign; otherwise the formula
        // and its value follow.
        if (!wzor.empty()) t += wzor + " = " + FixStr2(dane_.getZmienna(n));
        lblWynik[i]->setText(ToQ(t));
    }
    const bool zasyp = !dane_.getWzor(TDaneNorB::kZ).empty();
    lblWynik[4]->setVisible(zasyp);
    lblWynik[5]->setVisible(!zasyp);
    lblWynik[6]->setVisible(!zasyp);
    lblWynik[7]->setVisible(!dane_.getNazwa16().empty());
    const bool inne = Inne(dane_);
    lblPole[0]->setText(ToQ(inne ? std::string("d:") : std::string(kEtykietyPol[0])));
    // For type 'D' the d field moves from 632 to 492 and gets a short label, which frees the space
    // on its right for the Wy label at 548 and the formula field.
    ed[0]->move(inne ? kPolaX - 140 : kPolaX, ed[0]->y());
    lblPole[0]->setGeometry(inne ? kPolaX - 160 : kEtykietyX, lblPole[0]->y(), inne ? 20 : 130, 16);
    lblWy->setVisible(inne);
    ed_Wy->setVisible(inne);
    // '0' in the second place is "skarpowy", the sloped wall; for a vertical one the slope field
    // is hidden, and Dalej skips hidden fields.
    const bool skarpa = PadRight(dane_.Typ(), 6)[1] == '0';
    ed[3]->setVisible(skarpa);
    lblPole[3]->setVisible(skarpa);
    UpdateActiveLook();
}

void TKosztNorB::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    // The pointer test covers a call made before UtworzPola has created the fields.
    if (!ed[0] || !Active()) return;
    const bool staly = Blokady & kTypStaly, bazowy = Blokady & kWykopBazowy;
    for (TPanelEx* p : pGrupa) {
        p->setEnabled(true);
        // The panels stay enabled and the checked button too, so a fixed type remains readable
        // while the other buttons cannot be picked.
        for (QRadioButton* rb : p->findChildren<QRadioButton*>()) rb->setEnabled(!staly || rb->isChecked());
    }
    // '0' in the sixth place is "bez podsypki", for which the po field is disabled.
    const bool bezPodsypki = PadRight(dane_.Typ(), 6)[5] == '0';
    for (int i : {0, 1, 2, 5}) ed[i]->setEnabled(!bazowy);
    ed_Wy->setEnabled(!bazowy);
    ed[3]->setEnabled(true);
    ed[4]->setEnabled(!bazowy && !bezPodsypki);
    // These are the fields Poprawne can refuse. The focused one keeps its editing colour and is
    // judged when it is left.
    for (QWidget* w : {static_cast<QWidget*>(ed[1]), static_cast<QWidget*>(ed[2]), static_cast<QWidget*>(ed_Wy)})
        if (!w->hasFocus() && w->isVisible()) KolorPola(w, false);
    btnDalej->setEnabled(static_cast<bool>(OnDalej));
}

bool TKosztNorB::Poprawne(QWidget* pole) const {
    // H and S must differ from zero; d, m, po and ob are accepted as they are. While the field has
    // the focus the text on screen is evaluated, because Liczba may still hold the value from
    // before the typing.
    if (pole == ed[1] || pole == ed[2]) {
        auto* e = static_cast<TLurLiczba*>(pole);
        Extended x = e->Liczba();
        if (e->hasFocus()) {
            const TLiczbaOcena o = OcenLiczbe(e->EditText().toStdU16String(), 1, 2, false);
            if (!o.Ok) return false;
            x = o.Wartosc;
        }
        return Rozne(x, 0);
    }
    if (pole == ed_Wy) {
        const std::string wzor = Trim(ed_Wy->Text());
        if (wzor.empty()) return false;
        try {
            // Evaluated just to see whether it throws; the result is dropped. An empty formula was
            // already refused above.
            ObliczWzor(wzor);
            return true;
        } catch (const Exception&) {
            return false;
        }
    }
    return true;
}

void TKosztNorB::KolorPola(QWidget* pole, bool wejscie) {
    auto* e = static_cast<TCustomLurEdit*>(pole);
    if (wejscie) return e->SetColor(clWindow);
    // A disabled field is not painted red, as the user could not correct it.
    e->SetColor(Poprawne(pole) || !pole->isEnabled() ? clBtnFace : kCzerwony);
}

// ------------------------------------------------------------------------------ editing

bool TKosztNorB::PrzejmijPole(QWidget* pole) {
    auto* e = static_cast<TCustomLurEdit*>(pole);
    // Brings the typed text into the field's value before Poprawne and the lines below read it.
    e->ValidateEdit();
    if (!Poprawne(pole)) return false;
    if (pole == ed_Wy) {
        dane_.setWzorWlasny(Trim(ed_Wy->Text()));
    } else {
        // The position in ed gives the variable's number, for example ed[2] gives 3 for S. The
        // field must be one of the six or ed_Wy.
        const int n = static_cast<int>(std::find(ed.begin(), ed.end(), pole) - ed.begin()) + 1;
        const Extended x = static_cast<TLurLiczba*>(pole)->Liczba();
        if (n == TDaneNorB::kD) {
            // A new symbol, name and width follow only from a real change of d. Passing through
            // the field without changing it therefore leaves an S entered by hand.
            if (Rozne(x, dane_.getZmienna(n))) {
                dane_.setZmienna(n, static_cast<Single>(x));
                symbol_ = dane_.SymbolZSrednicy(symbol_);
                NazwaNormy();
                Szerokosc();
            }
        } else {
            dane_.setZmienna(n, static_cast<Single>(x));
        }
    }
    e->SetModified(false);
    return true;
}

// A value left by Shift+Tab, an arrow or a click counts as one left by Enter; an invalid one
// stays marked, and the next refresh shows the value kept.
void TKosztNorB::ZachowajPole(QWidget* pole) {
    auto* e = static_cast<TCustomLurEdit*>(pole);
    // Hiding the window or a field can also take the focus away, and such an exit takes no value.
    // After Enter, PrzejmijPole has already cleared the modified mark, so the exit caused by
    // FocusNext is not processed twice.
    if (!isVisible() || !pole->isVisible() || !e->Modified() || !Poprawne(pole)) return;
    if (PrzejmijPole(pole)) Odswiez();
}

void TKosztNorB::WyjdzDalej(QWidget* pole) {
    if (!PrzejmijPole(pole)) {
        auto* e = static_cast<TCustomLurEdit*>(pole);
        e->OneTimeError = pole == ed_Wy ? "Błędny wzór"_cp : "Wartość musi być różna od zera"_cp;
        return e->ValidateError();
    }
    Odswiez();
    FocusNext();
}

void TKosztNorB::Wybrano(QRadioButton* rb) {
    if (tlumRadio_) return;
    const std::string nazwa = FromQ(rb->objectName());
    // Reads the name set in UtworzGrupy: "rb62" gives group 6 and code '2'.
    const int g = nazwa[2] - '0';
    const char kod = nazwa[3];
    std::string typ = PadRight(dane_.Typ(), 6);
    if (typ[g - 1] == kod) return;
    oznaczone_[g - 1] = false;
    pGrupa[g - 1]->SetColor(clBtnFace);
    typ[g - 1] = kod;
    dane_.setTyp(typ);
    // The symbol is first rebuilt from the new type and then adjusted for the diameter; the name
    // is looked up after both, because it depends on the finished symbol.
    symbol_ = dane_.SymbolZSrednicy(dane_.BudujSymbol(symbol_));
    NazwaNormy();
    // Each group renews what hangs on it: the width for groups 1 and 2, the default slope for 2
    // and 5, the ob value for 6. A slope typed earlier is replaced when group 2 or 5 changes.
    if ((g == 1 || g == 2) && ZbiorSzerokosci) dane_.UstawSzerokosc(*ZbiorSzerokosci);
    if (g == 2 || g == 5) dane_.setZmienna(TDaneNorB::kM, static_cast<Single>(TDaneNorB::DomyslneM(typ)));
    if (g == 6 && ZbiorSzerokosci) dane_.UstawObsypke(*ZbiorSzerokosci);
    Odswiez();
}

void TKosztNorB::Dalej() {
    // A group still marked as undetermined stops here with a message, and the window stays open
    // with its data.
    for (bool o : oznaczone_)
        if (o) throw ESafeException("Nie określono typu wykopu!"_cp);
    // With a fixed type the user cannot choose another norm, so a missing name is let through.
    if (!(Blokady & kTypStaly) && nazwa_ == "???")
        throw ESafeException("Nie znaleziono wykopu o symbolu "_cp + symbol_);
    std::vector<QWidget*> pola(ed.begin(), ed.end());
    pola.insert(pola.begin() + 1, ed_Wy);
    for (QWidget* w : pola) {
        if (!w->isVisible() || !w->isEnabled()) continue;
        // The focused field may hold typing not yet taken into dane_, so it is accepted here; the
        // others were taken on exit and are checked again. The first refused one gets the focus
        // and the message, and the window stays open.
        const bool ok = w->hasFocus() ? PrzejmijPole(w) : Poprawne(w);
        if (ok) continue;
        w->setFocus();
        auto* e = static_cast<TCustomLurEdit*>(w);
        e->OneTimeError = w == ed_Wy ? "Błędny wzór"_cp : "Wartość musi być różna od zera"_cp;
        return e->ValidateError();
    }
    // OnDalej runs after the closing and still receives this object, so close must not delete it
    // at once.
    close();
    if (OnDalej) OnDalej(*this);
}

void TKosztNorB::PokazRysunek() {
    const TKlasaOkna* k = WindowFactory().Klasa("TXRtfViewer");
    if (!k) return;
    TZadanieOkna z;
    z.Tytul = "Parametry wykopu - rysunek i wzory";
    z.Plik = KatalogBibliotek + "wykop.rtf";
    z.Zrodlo = this;
    TLurForm* f = k->Utworz(z);
    if (!f) return;
    f->SetFixedWidth(530);
    f->SetFixedHeight(560);
    QWidget* wlasciciel = ParentForm() ? static_cast<QWidget*>(ParentForm()) : this;
    // Leaves 50 pixels on the right of the 530 wide viewer and centres it vertically. In an owner
    // of 1200 by 800 it lands at 620, 120.
    f->PlaceAt(wlasciciel, wlasciciel->width() - 580, (wlasciciel->height() - 560) / 2);
}

void TKosztNorB::FormInit() {
    // A base excavation locks d, so the focus goes to m, the one field that UpdateActiveLook keeps
    // enabled under every lock.
    if (ed[0]->isVisible() && ed[0]->isEnabled()) ed[0]->setFocus();
    else ed[3]->setFocus();
}

void TKosztNorB::FormKeyDown(int& key, TShiftState shift) {
    if (!(shift & (ssShift | ssAlt | ssCtrl)) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // On a radio button Enter moves on to the next control. Elsewhere the key is left
        // untouched for the field, whose OnLeaveRight takes the value, and the base form does not
        // get it.
        if (dynamic_cast<QRadioButton*>(QApplication::focusWidget())) {
            key = 0;
            FocusNext();
        }
        return;
    }
    if (!(shift & (ssShift | ssAlt | ssCtrl)) && key == Qt::Key_Escape) {
        key = 0;
        close();
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

}  // namespace lurax
