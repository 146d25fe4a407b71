// The composite elements window's levels: the level lists, the content of an element or an
// item, the names panel with the element's own name and unit, the moves between levels, the
// search, the range chooser and new elements from a pattern.
#include "knr/qt/uKnrNScal.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "knr/qt/uKnrSzukaj.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/vcl/VclColor.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "ui/LurBtn.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/WybZakres.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QLabel>
#include <QTabBar>
#include <QTimer>

namespace lurax {

namespace {

bool NormaOdw(char t) { return t == ' ' || t == 'A' || t == 'W'; }

// The rows of one level of an element: items (or inputs) whose given numbers match and whose
// next number is set while the ones after it are blank.
std::vector<TWierszNS> RzedyPoziomu(const std::vector<TWierszNS>& wszystkie, const std::string& lp1,
                                    const std::string& lp2, const std::string& lp3) {
    // The depth is the count of leading non-blank numbers. With 2 and two blanks it is 1, so a row
    // 2/1/- fits, while 2/-/- is the parent itself and 2/1/4 lies one level lower. With all three
    // blank the result is the top items, those with only LP1.
    const std::string dane[] = {Trim(lp1), Trim(lp2), Trim(lp3)};
    int glebokosc = 0;
    while (glebokosc < 3 && !dane[glebokosc].empty()) ++glebokosc;
    std::vector<TWierszNS> w;
    for (const TWierszNS& r : wszystkie) {
        bool pasuje = true;
        for (int n = 0; n < 3 && pasuje; ++n) {
            const std::string v = Trim(Pole(r, "LP" + std::to_string(n + 1)));
            if (n < glebokosc) pasuje = v == dane[n];
            else if (n == glebokosc) pasuje = !v.empty();
            else pasuje = v.empty();
        }
        if (pasuje) w.push_back(r);
    }
    return w;
}

// The header is the record without LP1, which stands for the element itself and not for one of its
// items. The pointer leads into w and holds only as long as that vector does.
const TWierszNS* Glowka(const std::vector<TWierszNS>& w) {
    for (const TWierszNS& r : w)
        if (Trim(Pole(r, "LP1")).empty()) return &r;
    return nullptr;
}

}  // namespace

TKluczNS TKnrNScal::KluczWidoku() const { return {symbol_, lp1_, lp2_, lp3_}; }

std::string TKnrNScal::SymbolListy() const { return TrimRight(grid1->Cells(0, grid1->Row())); }

std::string TKnrNScal::NazwaPoziomu(const std::string& klucz) {
    std::string jm, nazwa;
    return magazyn_->Nazwa(klucz, jm, nazwa) ? NaKodWewn(nazwa) : std::string(40, '.');
}

// ------------------------------------------------------------------------------ levels
void TKnrNScal::UstawPoziom(int poziom, const std::string& symbol, const std::string& lp3, const std::string& lp2,
                            const std::string& lp1) {
    // KorygujPoziom turns the request into a level that the symbol and numbers allow, UstawPozycje
    // or UstawElement finds where the content comes from, and PokazPoziom draws it. The numbers
    // come deepest first, LP3, LP2, LP1, the reverse of KluczWidoku.
    TBusyCursorScope busy;
    // Callers pass the members themselves, such as symbol_ and lp3_, by reference, and these are
    // overwritten below, so the loop works on copies.
    std::string s = symbol, l1 = lp1, l2 = lp2, l3 = lp3;
    for (;;) {
        const TPoziomNScal p = KorygujPoziom(poziom, s, l1, l2, l3, TrybWykopow);
        pozycje_ = wykop_ = zmodyfikowany_ = false;
        odwolanie_.clear();
        jmPozycji_.clear();
        if (p.Poziom > kNScElement && !UstawPozycje(p)) {
            // An item that cannot be shown sends the request one level up. Each retry is shallower
            // and the element level makes no such test, so the loop ends.
            poziom = p.Poziom - 1;
            s = p.Symbol, l1 = p.LP1, l2 = p.LP2, l3 = p.LP3;
            continue;
        }
        if (p.Poziom == kNScElement) UstawElement(p);
        poziom_ = p.Poziom;
        symbol_ = p.Symbol;
        lp1_ = p.LP1, lp2_ = p.LP2, lp3_ = p.LP3;
        prefiks_ = p.Prefiks;
        break;
    }
    PokazPoziom();
}

// A level below the element shows the item its numbers name (one number per level): false
// when there is none, or it cannot be shown, so the level above is tried.
bool TKnrNScal::UstawPozycje(const TPoziomNScal& p) {
    // The first d numbers must agree and the rest must be blank: for the second item level with 3
    // and 1, only the record 3/1/- fits.
    const auto wszystkie = magazyn_->Wiersze("NORS", KluczNScal(p.Symbol));
    const TWierszNS* pozycja = nullptr;
    const int d = p.Poziom - kNScElement;
    const std::string lp[] = {p.LP1, p.LP2, p.LP3};
    for (const TWierszNS& r : wszystkie) {
        bool jest = true;
        for (int n = 0; n < 3; ++n)
            jest = jest && Trim(Pole(r, "LP" + std::to_string(n + 1))) == (n < d ? lp[n] : std::string());
        if (jest) pozycja = &r;
    }
    const char typ = pozycja ? PierwszyZnak(Pole(*pozycja, "TYP")) : 0;
    const bool znak = pozycja && Pole(*pozycja, "MOD") == "M";
    // At the third item level an 'A' or 'W' item with its own copy is refused too, as its items
    // would need a fourth number.
    if (!pozycja || !NormaOdw(typ) || (p.Poziom == kNScPoz3 && typ != ' ' && znak)) return false;
    pozycje_ = typ == 'A' || typ == 'W';
    wykop_ = typ == 'W';
    zmodyfikowany_ = znak;
    jmPozycji_ = Trim(Pole(*pozycja, "SJM"));
    odwolanie_ = Trim(Pole(*pozycja, "SYMB")).empty() ? std::string() : SymbolOdwolania(Pole(*pozycja, "SYMB"));
    // An excavation reference with anything but 00 in the two characters from index 5, and with no
    // NORS rows of its own, is replaced by its base norm padded to the 17 characters of a full
    // symbol.
    if (JestWykopem(odwolanie_) && odwolanie_.substr(5, 2) != "00" &&
        magazyn_->Wiersze("NORS", KluczNScal(odwolanie_)).empty())
        odwolanie_ = PadRight(TDaneNorB::SymbolNormyBazowej(odwolanie_), 17);
    if (wykop_ && !odwolanie_.empty())
        if (const TWierszNS* g = Glowka(magazyn_->Wiersze("NORS", KluczNScal(odwolanie_))))
            odwolanie_ = SymbolOdwolania(Pole(*g, "SYMB"));
    return true;
}

void TKnrNScal::UstawElement(const TPoziomNScal& p) {
    pozycje_ = true;
    wykop_ = JestWykopem(p.Symbol);
    const auto wszystkie = magazyn_->Wiersze("NORS", KluczNScal(p.Symbol));
    if (const TWierszNS* g = Glowka(wszystkie)) odwolanie_ = SymbolOdwolania(Pole(*g, "SYMB"));
    // No reference means the content is the element's own. This also holds for a symbol with no
    // records at all, which WyjdzZSymbolu and NowyElement then tell by the empty row list.
    zmodyfikowany_ = Trim(odwolanie_).empty();
}

// The level just set: the symbol field, the tabs, the list or the content, the names.
void TKnrNScal::PokazPoziom() {
    kolumnaWzoru_ = wykop_;
    anulowanoDodawanie_ = false;
    KasujWykop();
    if (!wpisywanie_) edSymbol->SetText(TrimRight(symbol_));
    Zakladki();
    if (PoziomListy(poziom_)) {
        pTresc->hide();
        pLista->show();
        // A level list is not read here. The grid is emptied, the data set is put in the level's
        // mode and ladowacz_ is started to bring the rows in; a caller that needs them at once
        // uses DoczytajWszystko.
        UsunListe();
        zbiorNorS_->ZmienTryb(poziom_, TrimRight(symbol_));
        listaKompletna_ = false;
        if (ladowacz_) ladowacz_->Start();
    } else {
        pLista->hide();
        pTresc->show();
        // WczytajTresc comes first because it settles kolumnaWzoru_ and the row count that
        // PokazTresc lays the grid out by.
        WczytajTresc();
        PokazTresc();
    }
    PokazNazwy();
    UlozPrzyciski();
    OdswiezStan();
    if (Host()) Host()->ContextChanged(this);
}

void TKnrNScal::Zakladki() {
    const std::string nazwy[] = {"Katalogi", "Rozdziały"_cp, "Tablice", "Kolumny", "Element scalony"};
    // Five tabs are fixed and each item level adds one: two levels below the element there are
    // seven, the last two showing lp1_ and lp2_.
    const int potrzebne = std::max(5, poziom_ >= kNScElement ? 5 + (poziom_ - kNScElement) : 5);
    while (tabs->count() > potrzebne) tabs->removeTab(tabs->count() - 1);
    for (int i = 0; i < potrzebne; ++i) {
        std::string t;
        if (i < 5) t = nazwy[i];
        else if (i == 5) t = "Poz. " + lp1_;
        else if (i == 6) t = "Poz. -." + lp2_;
        else t = "Poz. -.-." + lp3_;
        if (i < tabs->count()) tabs->setTabText(i, ToQ(t));
        else tabs->addTab(ToQ(t));
    }
    const int biezaca = poziom_ == kNScKatalogi          ? 0
                        : poziom_ == kNScRozdzialy       ? 1
                        : poziom_ == kNScTablice         ? 2
                        : poziom_ == kNScElementyTablicy ? 3
                                                         : 4 + (poziom_ - kNScElement);
    tabs->setCurrentIndex(biezaca);
    // The excavation catalogue shows no catalogue list.
    tabs->setTabEnabled(0, !TrybWykopow);
}

void TKnrNScal::UsunListe() {
    // The emptied grid keeps one blank row. DoczytajListe knows it by the empty first cell and
    // fills it before adding rows.
    grid1->SetRowCount(1);
    for (int c = 0; c < 3; ++c) grid1->SetCells(c, 0, "");
    hdr1->SetColumns({"Symbol",
                      poziom_ == kNScKatalogi    ? "Nazwa katalogu"
                      : poziom_ == kNScRozdzialy ? "Nazwa rozdziału"_cp
                      : poziom_ == kNScTablice   ? "Nazwa tabeli"
                                                 : "Nazwa elementu scalonego",
                      poziom_ == kNScElementyTablicy ? "Jednostka" : ""});
    grid1->SetColWidths(2, poziom_ == kNScElementyTablicy ? 80 : 0);
    grid1->SetColWidths(1, std::max(100, grid1->width() - 130 - grid1->ColWidths(2) - 24));
}

bool TKnrNScal::DoczytajListe() {
    // Adds one row per call and answers whether it did, so it can be called in small steps or in a
    // loop until false.
    if (listaKompletna_ || !PoziomListy(poziom_)) return false;
    std::string s, nazwa, jm;
    // A list ends where its parent's symbol ends: the data set would go on into a neighbour.
    const std::size_t rodzic = poziom_ == kNScRozdzialy         ? 4
                               : poziom_ == kNScTablice         ? 7
                               : poziom_ == kNScElementyTablicy ? 10
                                                                : 0;
    // With chapters the first 4 characters must agree with symbol_, with tables 7, with elements
    // 10. The catalogue list has 0, where two empty strings are compared and the data set alone
    // decides the end.
    if (!zbiorNorS_->NastepnaGrupa(s, nazwa, jm) ||
        PadRight(s, 17).substr(0, rodzic) != PadRight(symbol_, 17).substr(0, rodzic)) {
        listaKompletna_ = true;
        return false;
    }
    int wiersz = grid1->Cells(0, 0).empty() ? 0 : grid1->RowCount();
    if (wiersz > 0) grid1->SetRowCount(wiersz + 1);
    grid1->SetCells(0, wiersz, TrimRight(s));
    grid1->SetCells(1, wiersz, nazwa);
    grid1->SetCells(2, wiersz, jm == "brak" ? std::string() : jm);
    // The first row that fits prefiks_ is selected, and the prefix is then cleared so that later
    // rows do not move the selection again. bWsteczClick sets it to come back to the symbol just
    // left.
    if (!Trim(prefiks_).empty() && SymbNormyPasuje(s, Trim(prefiks_))) {
        grid1->SetRow(wiersz);
        prefiks_.clear();
    }
    if (wiersz == 0) PokazPrzyciski();
    return true;
}

void TKnrNScal::DoczytajWszystko() {
    while (DoczytajListe()) {}
    if (ladowacz_) ladowacz_->Stop();
}

// ------------------------------------------------------------------------------ content
void TKnrNScal::WczytajTresc() {
    wiersze_.clear();
    teksty_.clear();
    // Own content is stored under symbol_, borrowed content under odwolanie_, and the own names of
    // items are read from the same place.
    const std::string zrodlo = zmodyfikowany_ ? symbol_ : odwolanie_;
    if (pozycje_) {
        // Own items are taken at the depth of the view. Borrowed ones are the top items of the
        // referenced element, hence the three blank numbers.
        if (zmodyfikowany_) wiersze_ = RzedyPoziomu(magazyn_->Wiersze("NORS", KluczNScal(symbol_)), lp1_, lp2_, lp3_);
        else if (!Trim(odwolanie_).empty())
            wiersze_ = RzedyPoziomu(magazyn_->Wiersze("NORS", KluczNScal(odwolanie_)), "", "", "");
        nazwyWlasne_ = Trim(zrodlo).empty() ? std::vector<TWierszNS>{} : magazyn_->Wiersze("NORSN", KluczNScal(zrodlo));
    } else if (zmodyfikowany_) {
        // The rows come from NORSM but are compared by the NORS key, that of the item, so that the
        // item's inputs are taken whatever their WS and INDE.
        for (const TWierszNS& r : magazyn_->Wiersze("NORSM", KluczNScal(symbol_)))
            if (TenSamKlucz("NORS", r, WierszKlucza(KluczWidoku()))) wiersze_.push_back(r);
    } else {
        std::vector<TWierszNS> n;
        // Inputs of a referenced norm come with other field names; they are renamed to those of
        // NORSM, so that the code reading wiersze_ needs just one set of names.
        magazyn_->Naklady(KluczNScal(odwolanie_), n);
        for (const TWierszNS& r : n)
            wiersze_.push_back({{"WS", Pole(r, "WS")},
                                {"INDE", Trim(Pole(r, "IND_SR"))},
                                {"SJM", Pole(r, "KOD_SWW")},
                                {"ILOSC", Pole(r, "IL_SR")},
                                {"WYR", Pole(r, "WYR")}});
    }
    kolumnaWzoru_ = wykop_;
    for (const TWierszNS& r : wiersze_)
        if (!Trim(Pole(r, "WZOR")).empty()) kolumnaWzoru_ = true;
    // Own items carry their number in the LP field after the view's depth, so inside item 2 it is
    // LP2. Borrowed rows are top items of another element and have it in LP1.
    const int lp = zmodyfikowany_ ? KluczWidoku().Glebokosc() + 1 : 1;
    for (const TWierszNS& r : wiersze_) {
        std::vector<std::string> t;
        if (pozycje_) {
            const char typ = PierwszyZnak(Pole(r, "TYP"));
            const std::string symb = Trim(Pole(r, "SYMB"));
            t.push_back(Trim(Pole(r, "LP" + std::to_string(lp))));
            t.push_back(std::string(1, typ ? typ : ' '));
            t.push_back(NormaOdw(typ) && !symb.empty() ? TrimRight(SymbolOdwolania(symb)) : symb);
            t.push_back(Pole(r, "MOD"));
            t.push_back(NaKodWewn(NazwaPozycji(*magazyn_, r, nazwyWlasne_)));
            t.push_back(NazwaJednostki(Trim(Pole(r, "SJM"))));
            // An excavation item's quantity is computed from its formula whenever the content is
            // loaded; its stored ILOSC is not read here.
            if (wykop_) t.push_back(TekstIlosci(PoliczWzorWykopu(Pole(r, "WZOR"), true), 2));
            else t.push_back(TekstIlosci(PoleLiczba(r, "ILOSC"), 5));
            t.push_back(Pole(r, "WZOR"));
        } else {
            const char rodzaj = RodzajWS(Pole(r, "WS"));
            const std::string inde = Trim(Pole(r, "INDE"));
            std::string nazwa, jm;
            t.push_back(std::string(1, rodzaj));
            // Labour rows show no symbol, and a "D" row without an index shows %M. Their names are
            // fixed texts, while those of other materials and of equipment are looked up by the
            // index.
            t.push_back(rodzaj == 'R'                          ? std::string()
                        : Pole(r, "WS") == "D" && inde.empty() ? std::string("%M")
                                                               : inde);
            if (rodzaj == 'R') nazwa = "Robotnik budowlany";
            else if (Pole(r, "WS") == "D") nazwa = "Materiały pomocnicze"_cp;
            else if (rodzaj == 'M') magazyn_->Material(inde, nazwa, jm);
            else if (rodzaj == 'S') magazyn_->Sprzet(inde, nazwa, jm);
            t.push_back(NaKodWewn(nazwa));
            t.push_back(NazwaJednostki(Trim(Pole(r, "SJM"))));
            t.push_back(TekstIlosci(PoleLiczba(r, "ILOSC"), 5));
            t.push_back(Pole(r, "WYR"));
        }
        // teksty_ keeps one entry for each entry of wiersze_, at the same index; the two have to
        // be rebuilt together.
        teksty_.push_back(std::move(t));
    }
}

std::string TKnrNScal::WartoscKolumny(int kolumna, int wiersz) {
    // An empty list still has one grid row, so a row without texts is normal here and gives an
    // empty string.
    if (wiersz < 0 || wiersz >= static_cast<int>(teksty_.size())) return {};
    const auto& t = teksty_[static_cast<std::size_t>(wiersz)];
    return kolumna >= 0 && kolumna < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(kolumna)] : std::string();
}

void TKnrNScal::PokazTresc() {
    const int wiersz = grid2->Row();
    const int szer = std::max(300, grid2->width() - 24);
    if (pozycje_) {
        const bool bazowy = symbol_.starts_with("A300-0");
        // The formula column takes the width beyond 784, but at least 60: a window 900 wide gives
        // 116, and one 700 wide gives 60 if the column is wanted and 0 if not.
        const int wzor = kolumnaWzoru_ || width() > 800 ? std::max(60, width() - 784) : 0;
        const int stale[] = {35, 14, 126, 14, 0, wykop_ ? 45 : 55, bazowy ? 0 : wykop_ ? 52 : 102, wzor};
        grid2->SetColCount(8);
        int reszta = szer;
        for (int i = 0; i < 8; ++i) reszta -= stale[i];
        for (int i = 0; i < 8; ++i) grid2->SetColWidths(i, i == 4 ? std::max(120, reszta) : stale[i]);
        hdr2->SetColumns({"Lp", "", "Symbol", "", "Nazwa", "Jedn", "Ilosc", "Wzór"_cp});
    } else {
        const int stale[] = {15, 65, 0, 70, 90, 15};
        grid2->SetColCount(6);
        int reszta = szer;
        // The name column gets what the fixed ones leave, at least 120. They take 255 in all, so a
        // usable width of 676 leaves 421 for the name.
        for (int w : stale) reszta -= w;
        for (int i = 0; i < 6; ++i) grid2->SetColWidths(i, i == 2 ? std::max(120, reszta) : stale[i]);
        hdr2->SetColumns({"", "Symbol", "Nazwa środka"_cp, "Jednostka", "Ilość"_cp, ""});
    }
    grid2->SetRowCount(std::max<int>(1, static_cast<int>(wiersze_.size())));
    grid2->SetRow(std::min(std::max(0, wiersz), grid2->RowCount() - 1));
    grid2->InvalidateGrid();
}

// ------------------------------------------------------------------------------ names panel
void TKnrNScal::PokazNazwy() {
    pNazwy->setVisible(poziom_ > kNScKatalogi);
    if (poziom_ <= kNScKatalogi) return;
    std::vector<std::string> linie;
    const std::vector<std::string> grupy = NazwyGrup(linie);
    if (poziom_ > kNScElement) DodajLiniePozycji(linie);
    int y = 2;
    // Labels beyond the names in grupy are item lines: they are wider and have no edit box. The
    // two kinds share one running index, so NazwyGrup must fill linie before DodajLiniePozycji.
    for (std::size_t i = 0; i < lblNazwy.size(); ++i) {
        lblNazwy[i]->setVisible(i < linie.size());
        if (i >= linie.size()) continue;
        lblNazwy[i]->setText(ToQKodWewn(linie[i]));
        const bool nazwaGrupy = i < grupy.size();
        lblNazwy[i]->setGeometry(6, y, nazwaGrupy ? 86 : 780, 16);
        // A field with the keyboard in it is not refilled, so that a redraw does not wipe what is
        // being typed.
        if (nazwaGrupy && !edGrupy[i]->hasFocus()) edGrupy[i]->SetText(grupy[i]);
        if (nazwaGrupy) edGrupy[i]->setGeometry(94, y, 480, 16);
        y += 16;
    }
    for (std::size_t i = 0; i < edGrupy.size(); ++i) edGrupy[i]->setVisible(i < grupy.size());
    y = PokazNazweElementu(y);
    pNazwy->resize(pNazwy->width(), y + 2);
    pNazwy->setFixedHeight(y + 2);
}

// The catalogue, chapter and table lines: each symbol goes to `linie`, the names to edit
// are returned; tables are named with their variant, or without it.
std::vector<std::string> TKnrNScal::NazwyGrup(std::vector<std::string>& linie) {
    const std::string s = PadRight(symbol_, 17);
    std::vector<std::string> grupy;
    // Tries the keys in turn and stops at the first with a stored name. The key goes to
    // kluczeGrup_, where WyjdzZGrupy finds it for saving; with no name found it is the first, so a
    // new name is stored under that.
    auto grupa = [&](const std::string& symbol, const std::vector<std::string>& klucze) {
        std::string jm, nazwa;
        std::string klucz = klucze.front();
        bool jest = false;
        for (const std::string& k : klucze)
            if (!jest && magazyn_->Nazwa(k, jm, nazwa)) jest = true, klucz = k;
        kluczeGrup_[grupy.size()] = klucz;
        grupy.push_back(jest ? TrimRight(nazwa) : std::string(40, '.'));
        linie.push_back(symbol);
    };
    // Cuts at 4, 7 and 10 characters follow the symbol's parts: A300-01-02 gives A300, A300-01 and
    // A300-01-02.
    grupa(s.substr(0, 4), {KluczNScal(s.substr(0, 4))});
    if (poziom_ >= kNScTablice) grupa(s.substr(0, 7), {KluczNScal(s.substr(0, 7))});
    if (poziom_ >= kNScElementyTablicy)
        grupa(s.substr(0, 10), {KluczNScal(s.substr(0, 10)), KluczNScal(s.substr(0, 10) + "-  -" + s.substr(14, 1))});
    return grupy;
}

// Below the element, a line for each item on the way to the one shown.
void TKnrNScal::DodajLiniePozycji(std::vector<std::string>& linie) {
    const std::string lp[] = {lp1_, lp2_, lp3_};
    const char* const wzor[] = {"Poz. %s", "-.%s", "-.-.%s"};
    const auto wszystkie = magazyn_->Wiersze("NORS", KluczNScal(symbol_));
    const auto nazwy = magazyn_->Wiersze("NORSN", KluczNScal(symbol_));
    // For each level on the way the deeper numbers must be blank: two levels down with 3 and 1
    // this gives "Poz. 3" from the record 3/-/- and "-.1" from 3/1/-. Without a record the line
    // has just the number.
    for (int n = 0; n < poziom_ - kNScElement; ++n) {
        const TWierszNS* r = nullptr;
        for (const TWierszNS& w : wszystkie)
            if (Trim(Pole(w, "LP1")) == lp[0] && Trim(Pole(w, "LP2")) == (n >= 1 ? lp[1] : "") &&
                Trim(Pole(w, "LP3")) == (n >= 2 ? lp[2] : ""))
                r = &w;
        std::string t = wzor[n];
        t.replace(t.find("%s"), 2, lp[n]);
        if (r) {
            const std::string symb = Trim(Pole(*r, "SYMB"));
            t += "  " + (symb.empty() ? std::string() : TrimRight(SymbolOdwolania(symb))) + " " + Pole(*r, "MOD") +
                 "  " + NaKodWewn(NazwaPozycji(*magazyn_, *r, nazwy)) + "  " + NazwaJednostki(Trim(Pole(*r, "SJM"))) +
                 "  " + TekstIlosci(PoleLiczba(*r, "ILOSC"), 5);
        }
        linie.push_back(t);
    }
}

// The element's own name and unit, on a level that shows its content; the next free y.
int TKnrNScal::PokazNazweElementu(int y) {
    const bool tresc = !PoziomListy(poziom_);
    edNazwa->setVisible(tresc);
    edJm->setVisible(tresc);
    lblJmNazwa->setVisible(tresc);
    if (!tresc) return y;
    std::string jm, nazwa;
    const bool jest = magazyn_->Nazwa(KluczNScal(symbol_), jm, nazwa);
    edNazwa->SetText(jest ? TrimRight(nazwa) : std::string(40, '.'));
    edJm->SetText(jest ? Trim(jm) : std::string());
    lblJmNazwa->setText(ToQKodWewn(jest ? NazwaJednostki(Trim(jm)) : std::string()));
    edNazwa->setGeometry(6, y, 520, 20);
    edJm->setGeometry(532, y, 40, 20);
    lblJmNazwa->setGeometry(578, y + 2, 120, 16);
    return y + 22;
}

void TKnrNScal::WyjdzZNazwy() {
    const std::string tekst = TrimRight(edNazwa->Text());
    if (tekst.empty()) {
        edNazwa->OneTimeError = "Uzupełnij nazwę elementu scalonego"_cp;
        try {
            edNazwa->ValidateError();
        } catch (const EAbort&) {}
        return;
    }
    try {
        std::string jm, nazwa;
        const bool jest = magazyn_->Nazwa(KluczNScal(symbol_), jm, nazwa);
        // Stored only when the name is new or changed. jm is the unit just read, so saving the
        // name does not lose it.
        if (!jest || TrimRight(nazwa) != tekst) magazyn_->ZapiszNazwe(KluczNScal(symbol_), jm, tekst);
        zbiorNorS_->KasujIndeks(symbol_, true);
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
        return;
    }
    edJm->setFocus();
    OdswiezStan();
}

void TKnrNScal::WyjdzZGrupy(int i) {
    TLurEdit* e = edGrupy[static_cast<std::size_t>(i)];
    const std::string tekst = TrimRight(e->Text());
    if (tekst.empty()) {
        const std::string bledy[] = {"Uzupełnij nazwę katalogu"_cp, "Uzupełnij nazwę rozdziału"_cp,
                                     "Uzupełnij nazwę tabeli"_cp};
        e->OneTimeError = bledy[i];
        try {
            e->ValidateError();
        } catch (const EAbort&) {}
        return;
    }
    try {
        // This is the key NazwyGrup last settled on for this line, so a table named without its
        // variant is saved under that same key.
        const std::string& klucz = kluczeGrup_[static_cast<std::size_t>(i)];
        std::string jm, nazwa;
        const bool jest = magazyn_->Nazwa(klucz, jm, nazwa);
        if (!jest || TrimRight(nazwa) != tekst) magazyn_->ZapiszNazwe(klucz, jm, tekst);
        zbiorNorS_->KasujIndeks(SymbolNScal(klucz), true);
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
        return;
    }
    (PoziomListy(poziom_) ? static_cast<QWidget*>(grid1) : static_cast<QWidget*>(grid2))->setFocus();
    PokazNazwy();
    OdswiezStan();
}

void TKnrNScal::WyjdzZJm() {
    const std::string kod = Trim(edJm->Text());
    // A unit code has exactly three characters and must be known to NazwaJednostki; otherwise the
    // unit list opens for a choice.
    if (kod.size() != 3 || NazwaJednostki(kod).empty()) {
        edJm->OneTimeError = "Nieprawidłowy symbol jednostki miary"_cp;
        try {
            edJm->ValidateError();
        } catch (const EAbort&) {}
        ListaJednostek({});
        return;
    }
    try {
        std::string jm, nazwa;
        magazyn_->Nazwa(KluczNScal(symbol_), jm, nazwa);
        // Only a changed unit is stored, together with the stored name, or with the text of
        // edNazwa when there is none yet.
        if (Trim(jm) != kod)
            magazyn_->ZapiszNazwe(KluczNScal(symbol_), kod, nazwa.empty() ? TrimRight(edNazwa->Text()) : nazwa);
        zbiorNorS_->KasujIndeks(symbol_, true);
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
        return;
    }
    lblJmNazwa->setText(ToQKodWewn(NazwaJednostki(kod)));
    // For an excavation element the parameters come next after the unit; other elements go on to
    // their content.
    if (wykop_ && poziom_ == kNScElement) btnParamWykClick();
    else grid2->setFocus();
    OdswiezStan();
}

// ------------------------------------------------------------------------------ moves
void TKnrNScal::bWejdzClick() {
    const std::string s = SymbolListy();
    if (s.empty() || !PoziomListy(poziom_)) return;
    const bool zListy = grid1->hasFocus();
    UstawPoziom(PoziomNizej(poziom_), s);
    DoczytajWszystko();
    // The list hidden under the keyboard hands it on to the symbol field; an element's content
    // takes it instead, as after a typed symbol.
    if (zListy && !PoziomListy(poziom_)) {
        grid2->setFocus();
        OdswiezStan();
    }
}

void TKnrNScal::bWsteczClick() {
    const int wyzej = PoziomWyzej(poziom_, TrybWykopow);
    if (wyzej == poziom_) return;
    // From a list the selected row is the starting point, or the level's own symbol if the list is
    // empty.
    const std::string s = PoziomListy(poziom_) ? (SymbolListy().empty() ? symbol_ : SymbolListy()) : symbol_;
    // The number is kept before the move, because the level above no longer has it.
    const std::string numer = poziom_ > kNScElement ? LP(poziom_ - kNScElement) : std::string();
    const bool zTresci = grid2->hasFocus();
    UstawPoziom(wyzej, s, lp3_, lp2_, lp1_);
    if (PoziomListy(poziom_)) {
        prefiks_ = TrimRight(s);
        DoczytajWszystko();
        // Back from an element's content the list takes the keyboard the hidden items held.
        if (zTresci) {
            grid1->setFocus();
            OdswiezStan();
        }
    } else {
        // Back on the item that was shown.
        const int lp = zmodyfikowany_ ? KluczWidoku().Glebokosc() + 1 : 1;
        for (std::size_t i = 0; i < wiersze_.size(); ++i)
            if (Trim(Pole(wiersze_[i], "LP" + std::to_string(lp))) == numer) grid2->SetRow(static_cast<int>(i));
    }
}

void TKnrNScal::bPlusClick(bool naprzod) {
    if (poziom_ <= kNScElement) {
        // The next or previous catalogue, chapter, table or element: a neighbour in the list
        // of the level above.
        const int wyzej = PoziomWyzej(poziom_, TrybWykopow);
        if (wyzej == poziom_ || poziom_ == kNScKatalogi) return;
        const std::string biezacy = TrimRight(symbol_);
        // The neighbours are read from the data set in the mode of the level above, with the
        // symbol cut to that level. Unlike in DoczytajListe the list is not cut at the parent's
        // symbol.
        zbiorNorS_->ZmienTryb(wyzej, TrimRight(KorygujPoziom(wyzej, symbol_, "", "", "", TrybWykopow).Symbol));
        std::vector<std::string> sasiedzi;
        std::string s, n, j;
        while (zbiorNorS_->NastepnaGrupa(s, n, j)) sasiedzi.push_back(TrimRight(s));
        for (std::size_t i = 0; i < sasiedzi.size(); ++i)
            if (SymbNormyPasuje(biezacy, sasiedzi[i]) || KluczNScal(sasiedzi[i]) == KluczNScal(biezacy)) {
                const int k = static_cast<int>(i) + (naprzod ? 1 : -1);
                // At either end there is no neighbour; the search stops and the present level is
                // set again, which for a list also puts the data set's mode back.
                if (k >= 0 && k < static_cast<int>(sasiedzi.size())) {
                    UstawPoziom(poziom_, sasiedzi[static_cast<std::size_t>(k)]);
                    DoczytajWszystko();
                    return;
                }
                break;
            }
        UstawPoziom(poziom_, symbol_);
        DoczytajWszystko();
        return;
    }
    if (KrokElementu(naprzod)) return;
    // An item of the same level: the next or previous one of the parent's list.
    const int poziom = poziom_;
    const std::string numer = LP(poziom_ - kNScElement);
    // Going to the parent clears this level's number, hence the copy in numer. The parent's rows
    // give the neighbour by position, so gaps in the numbers do not matter: after 2 may come 5.
    UstawPoziom(poziom_ - 1, symbol_, lp3_, lp2_, lp1_);
    const int lp = zmodyfikowany_ ? KluczWidoku().Glebokosc() + 1 : 1;
    for (std::size_t i = 0; i < wiersze_.size(); ++i)
        if (Trim(Pole(wiersze_[i], "LP" + std::to_string(lp))) == numer) {
            const int k = static_cast<int>(i) + (naprzod ? 1 : -1);
            if (k < 0 || k >= static_cast<int>(wiersze_.size())) break;
            TKluczNS kl = KluczWidoku();
            kl.LP(kl.Glebokosc() + 1) = Trim(Pole(wiersze_[static_cast<std::size_t>(k)], "LP" + std::to_string(lp)));
            UstawPoziom(poziom, symbol_, kl.LP3, kl.LP2, kl.LP1);
            return;
        }
    // No neighbour: the view returns to the item it started from, with numer put back in its own
    // place, as the parent's view has lost it.
    UstawPoziom(poziom, symbol_, poziom == kNScPoz3 ? numer : lp3_, poziom == kNScPoz2 ? numer : lp2_,
                poziom == kNScPoz1 ? numer : lp1_);
}

// The composite-norm data set's own steps from the item shown: on to the item whose number
// is one code higher (PrzejdzDalej in the item level's mode), or back one record. What they
// reach is taken when it is an item of the same level under the same parent; numbers with
// gaps, a previous item with content of its own and the items of a referenced element are
// left to the walk over the parent's list.
bool TKnrNScal::KrokElementu(bool naprzod) {
    const int poziom = poziom_ - kNScElement;
    if (poziom < 1 || poziom > 3) return false;
    TZbNorS& z = *zbiorNorS_;
    z.ZmienTryb(poziom_, TrimRight(symbol_));
    // The data set has to stand on the item shown before it can step; the window itself changes
    // only when all the tests below pass.
    if (!z.ZnajdzElement(symbol_, lp1_, lp2_, lp3_)) return false;
    if (naprzod) z.PrzejdzDalej(symbol_);
    else z.PoprzedniElement();
    if (z.IsEmpty() || TZbNormS::KluczSymbolu(z.FieldByName("SYMBOL").AsString()) != TZbNormS::KluczSymbolu(symbol_))
        return false;
    TKluczNS k{symbol_, z.LP(1), z.LP(2), z.LP(3)};
    for (int n = 1; n <= 3; ++n) {
        // Standing on 2/1/-, the record 2/2/- is taken. 3/-/- is refused because the parent number
        // differs, 2/1/1 because this level's number is the same, and 2/2/1 because it lies
        // deeper.
        const std::string teraz = TrimRight(LP(n));
        if (n < poziom && k.LP(n) != teraz) return false;
        if (n == poziom && (k.LP(n).empty() || k.LP(n) == teraz)) return false;
        if (n > poziom && !k.LP(n).empty()) return false;
    }
    UstawPoziom(poziom_, symbol_, k.LP3, k.LP2, k.LP1);
    return true;
}

void TKnrNScal::bWyborClick() {
    // What is chosen depends on where the keyboard is: the row editor, the pattern field, the unit
    // field, and otherwise the range of levels to browse.
    if (Edycja()) {
        WyborWEdytorze();
        return;
    }
    if (edSymbWz->hasFocus()) {
        OtworzPicker("TKnrNScal", JestWykopem(edSymbol->Text()) ? "WyborWykopy" : "Wybor", edSymbWz->Text(), edSymbWz);
        return;
    }
    if (edJm->hasFocus()) {
        ListaJednostek({});
        return;
    }
    wybZakres->OnAkceptuj = [this](QObject*) {
        const int w = wybZakres->Wybrany();
        const int cel = w == 0 ? kNScKatalogi : w == 1 ? kNScRozdzialy : w == 2 ? kNScTablice : kNScElementyTablicy;
        UstawPoziom(cel, PoziomListy(poziom_) ? SymbolListy() : symbol_);
        DoczytajWszystko();
    };
    wybZakres->OnAnuluj = [this](QObject*) { OdswiezStan(); };
    std::string probka = PoziomListy(poziom_) ? SymbolListy() : TrimRight(symbol_);
    if (probka.size() == 4) probka += "-..";
    else if (probka.size() == 7) probka += "-..-..-..";
    wybZakres->SetWiersze({"A999-99-99-99-99", "____            |Katalogi", ".....__         |Rozdziały"_cp,
                           "........__.  ._ |Tablice", "...........__.._|Kolumny"});
    // Tabs and rows agree for the first four; from an element or an item down the last row is
    // preselected.
    wybZakres->SetWybrany(std::min(3, tabs->currentIndex()));
    // The tabs are not inside the list's panel, which holds the chooser: through the screen.
    wybZakres->move(pLista->mapFromGlobal(tabs->mapToGlobal(QPoint(20, 0))));
    wybZakres->Popup();
    hb->ShowInfo("Wybierz zakres przeglądania"_cp);
}

void TKnrNScal::bSzukajClick() {
    if (szukaj_ && szukaj_->isVisible()) {
        if (Host()) Host()->ActivateChild(szukaj_);
        return;
    }
    auto* s = TLurForm::Create<TKnrSzukaj>(this);
    szukaj_ = s;
    s->UstawTrybScalone(true);
    if (TrybWykopow) s->UstawKatalog("A300", true);
    else s->UstawKatalog((poziom_ == kNScKatalogi ? SymbolListy() : symbol_).substr(0, 4), false);
    s->OnZnaleziono = [this](TKnrSzukaj*, const std::string& symbol, const std::string& extra) {
        return PokazZnaleziony(symbol, extra);
    };
    s->show();
}

bool TKnrNScal::PokazZnaleziony(const std::string& symbol, const std::string& numery) {
    // numery packs up to three numbers in fields of four characters, padded here to 12. The last
    // one is the row found, so the level opened is its parent: with one number the element, with
    // two the first item level, with three the second.
    const std::string n = PadRight(numery, 12);
    const std::string l1 = Trim(n.substr(0, 4)), l2 = Trim(n.substr(4, 4)), l3 = Trim(n.substr(8, 4));
    const int poziom = !l3.empty() ? kNScPoz2 : !l2.empty() ? kNScPoz1 : kNScElement;
    UstawPoziom(poziom, symbol, "", l3.empty() ? l2 : l3, l3.empty() ? (l2.empty() ? l1 : l1) : l1);
    if (!l3.empty()) UstawPoziom(kNScPoz2, symbol, "", l2, l1);
    // True only if the content of the very symbol was reached and has rows; UstawPoziom may have
    // settled on another level.
    const bool jest = !PoziomListy(poziom_) && KluczNScal(symbol_) == KluczNScal(symbol) && !wiersze_.empty();
    return jest;
}

void TKnrNScal::bPrzerzutClick() {
    if (!TrybWyboru) return;
    Wybierz(PoziomListy(poziom_) ? SymbolListy() : TrimRight(symbol_));
}

// ------------------------------------------------------------------------------ new elements
void TKnrNScal::WyjdzZSymbolu() {
    // Copied first, since PokazPoziom may rewrite edSymbol.
    const std::string tekst = edSymbol->Text();
    TLockUpdateScope<TLurForm> lock(*this);
    // The element level is asked for whatever was typed; a shorter symbol may come back as a list
    // level, which is then filled. Only a symbol with neither rows nor a reference goes on to
    // NowyElement.
    UstawPoziom(kNScElement, tekst);
    if (PoziomListy(poziom_)) {
        DoczytajWszystko();
        grid1->setFocus();
        OdswiezStan();
        return;
    }
    if (!wiersze_.empty() || !Trim(odwolanie_).empty()) {
        grid2->setFocus();
        OdswiezStan();
        return;
    }
    NowyElement(tekst);
}

bool TKnrNScal::SprawdzSymbolWykopu(TLurNorma* pole, const std::string& symbol) {
    const std::string blad = BladSymboluWykopu(symbol);
    if (blad.empty()) return true;
    pole->OneTimeError = "Nieprawidłowy symbol wykopu ("_cp + blad + ") !";
    try {
        pole->ValidateError();
    } catch (const EAbort&) {}
    return false;
}

void TKnrNScal::NowyElement(const std::string& tekst) {
    // A full symbol has 17 characters, and a '+' in the last one marks the user's own element. It
    // is added here unless the symbol has something there or aktualizacja_ is set.
    std::string s = PadRight(tekst, 17);
    if (!aktualizacja_ && s[16] == ' ') {
        s[16] = '+';
        edSymbol->SetText(s);
        // The user's own element of that symbol may be there already: it is shown, never
        // offered for a copy or a paste that would write over its items.
        UstawPoziom(kNScElement, s);
        if (!PoziomListy(poziom_) && (!wiersze_.empty() || !Trim(odwolanie_).empty())) {
            grid2->setFocus();
            OdswiezStan();
            return;
        }
    }
    auto blad = [this](const std::string& t) {
        edSymbol->OneTimeError = t;
        edSymbol->setFocus();
        try {
            edSymbol->ValidateError();
        } catch (const EAbort&) {}
    };
    if (TrybWyboru) return blad("Nieznany symbol elementu scalonego !");
    if (!s.starts_with("A"))
        return blad("Brak elementu scalonego o tym symbolu !|(dopisywanie - tylko z \"A\" na początku)"_cp);
    if (JestWykopem(s) && !SprawdzSymbolWykopu(edSymbol, s)) return;
    zbiorNorS_->KasujIndeks(s, true);
    // isHidden() asks whether the label itself was hidden, whereas isVisible() would also be false
    // under a hidden parent.
    if (!lblInfoWklej->isHidden()) {
        // The estimate's selection becomes the element through the paste window.
        try {
            ZPozycjiKosztorysu(s);
        } catch (...) {
            LurApplication::HandleException(this, std::current_exception());
        }
        return;
    }
    symbol_ = s;
    lblInfoNowy->hide();
    lblWzor->show();
    // An excavation can have only an excavation as its pattern; KopiujZWzorca makes the opposite
    // test, refusing an excavation pattern for any other element.
    edSymbWz->SetTylkoWykopy(JestWykopem(s));
    edSymbWz->SetText(JestWykopem(s) ? "A300" : "A");
    edSymbWz->show();
    edSymbWz->setFocus();
    OdswiezStan();
}

void TKnrNScal::KopiujZWzorca() {
    const std::string wzor = PadRight(edSymbWz->Text(), 17);
    const std::string nowy = PadRight(edSymbol->Text(), 17);
    if (JestWykopem(wzor) && !JestWykopem(nowy)) {
        edSymbWz->OneTimeError = "Nie można kopiować wykopu do kat. \""_cp + nowy.substr(0, 4) + "\" !";
        try {
            edSymbWz->ValidateError();
        } catch (const EAbort&) {}
        return;
    }
    bool kopia = false, nazwa = false;
    try {
        TBusyCursorScope busy;
        TKopieNScal kopie(*magazyn_);
        kopia = kopie.KopiujElement(wzor, {nowy, "", "", ""}, "");
        std::string jm, n, jmW, nW;
        // Name and unit come along only if the new symbol has none and the pattern has; nazwa then
        // sends the keyboard to edNazwa, so that the copied name can be changed.
        if (kopia && !magazyn_->Nazwa(KluczNScal(nowy), jm, n) && magazyn_->Nazwa(KluczNScal(wzor), jmW, nW)) {
            magazyn_->ZapiszNazwe(KluczNScal(nowy), jmW, nW);
            nazwa = true;
        }
        zbiorNorS_->KasujIndeks(nowy, true);
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
    // The pattern field is about to hide with the keyboard in it: without a copy the new
    // element stays empty and its creation hint shows, so the keyboard goes back to the symbol
    // (Enter there offers the pattern again), never to a field the hide happens to pass it to.
    if (!kopia) edSymbol->setFocus();
    edSymbWz->hide();
    lblWzor->hide();
    UstawPoziom(kNScElement, nowy);
    if (!kopia) {
        edSymbol->setFocus();
        OdswiezStan();
        return;
    }
    if (nazwa) edNazwa->setFocus();
    else if (wykop_) btnParamWykClick();
    else grid2->setFocus();
    OdswiezStan();
}

}  // namespace lurax
