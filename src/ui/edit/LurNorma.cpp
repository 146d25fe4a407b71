/*
 * Builds, filters and completes the symbol of a norm by fixed character positions. NormaMaska
 * turns the options into an input mask, KeyPress narrows what may be typed into it, and
 * ValidateEdit hands the edit text to OcenSymbolNormy, which returns either a finished text for
 * the field or a message. The mask, the template, the hint and the slicing rely on the same
 * offsets, so a change of layout has to be made in all of them.
 */
#include "ui/edit/LurNorma.h"

#include "core/CpLiteral.h"
#include "ui/vcl/VclText.h"

#include <algorithm>
#include <array>

namespace lurax {

namespace {

constexpr std::string_view kSzablon = "____-__-__-__-___";

bool Blank(char c) { return c == '_'; }
bool AnyBlank(std::string_view s) { return std::any_of(s.begin(), s.end(), Blank); }
bool AllBlank(std::string_view s) { return std::all_of(s.begin(), s.end(), Blank); }

std::string Trimmed(std::string_view s) {
    const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string_view::npos ? std::string() : std::string(s.substr(a, b - a + 1));
}

}  // namespace

std::string NormaMaska(const TNormaOpcje& o) {
    // The backslashes keep A and 0 from being read as mask characters; the last one falls on the
    // dash added by the next line, which stays a literal.
    std::string m = o.TylkoWykopy ? "\\A\\3\\0\\0\\" : o.TylkoScalone ? "\\A999" : "c999";
    m += "-99-99-99-";
    m += o.EdycjaWariantow ? "99" : "..";
    if (o.Plus) m += "c";
    return m + ";1;_";
}

std::string NormaPodpowiedz(bool plus) {
    std::string h = "||Podaj symbol według schematu:| X999-99-99-99-99"_cp;
    if (plus) h += "+";
    h += "|";
    // Each pair is a part's first position, counted from 1, and its length: "6 2" is the chapter
    // that OcenSymbolNormy cuts out with substr(5, 2).
    h += "   1 4 katalog|   6 2 rozdział|   9 2 tabela|  12 2 kolumna|  15 1 wariant tabeli|  16 1 wariant kolumny|"_cp;
    if (plus) h += "  17 1 ewentualny plus";
    return h;
}

TNormaOcena OcenSymbolNormy(std::string_view editText, const TNormaOpcje& o, bool focused) {
    TNormaOcena r;
    std::string t = Trimmed(editText);
    // The template's tail from the same index fills a short text, so the offsets used below, up to
    // 16, exist: "0202-01" gains "-__-__-___".
    if (t.size() < kSzablon.size()) t += kSzablon.substr(t.size());
    std::string kat = t.substr(0, 4), roz = t.substr(5, 2), tab = t.substr(8, 2), kol = t.substr(11, 2);
    char wt = t[14], wk = t[15], pl = t[16];
    // The first incomplete part; the catalogue letter may stay blank.
    const std::array<std::string_view, 4> parts = {std::string_view(kat).substr(1), roz, tab, kol};
    int brak = -1;
    for (int i = 0; i < 4 && brak < 0; ++i)
        if (AnyBlank(parts[size_t(i)])) brak = i;
    // A fragment keeps the parts before the first gap and blanks the rest: "0202-01-__-03-12"
    // becomes "0202-01-__-__-__". When only the column is incomplete, the table variant stays, as
    // it belongs to the table.
    if (brak >= 0 && o.DozwolonyFragment) {
        if (brak <= 0) kat = "____";
        if (brak <= 1) roz = "__";
        if (brak <= 2) tab = "__", wt = '_';
        kol = "__", wk = '_', pl = '_';
    } else if (brak >= 0 && focused) {
        static const std::array<std::string, 4> nazwy = {"katalogu", "rozdziału"_cp, "tabeli", "kolumny"};
        // The catalogue part is judged here with its letter: "A___" is reported as incomplete,
        // "____" as missing.
        const std::string_view part = brak == 0 ? std::string_view(kat) : parts[size_t(brak)];
        r.Komunikat = (AllBlank(part) ? "Brak symbolu "_cp : "Niepełny symbol "_cp) + nazwy[size_t(brak)] + " !" +
                      NormaPodpowiedz(o.Plus);
        return r;
    } else if (brak < 0) {
        // In a complete symbol "__" becomes "00" and "_2" becomes "02"; "1_" becomes "10" only
        // without fragments, otherwise the column variant stays open.
        if (Blank(wt) && Blank(wk)) wt = wk = '0';
        else if (Blank(wt)) wt = '0';
        else if (Blank(wk) && !o.DozwolonyFragment) wk = '0';
    }
    if (!o.EdycjaWariantow) wt = wk = '.';
    r.Tekst = kat + "-" + roz + "-" + tab + "-" + kol + "-" + wt + wk;
    if (o.Plus) r.Tekst += pl;
    // An incomplete symbol in an unfocused field without fragments also ends here, its gaps left
    // in Tekst.
    r.Ok = true;
    return r;
}

// ------------------------------------------------------------------------------ TLurNorma
TLurNorma::TLurNorma(QWidget* parent) : TCustomLurEdit(parent) { Przebuduj(); }

void TLurNorma::Przebuduj() {
    SetEditMask(NormaMaska(opcje_));
    podpowiedz_ = NormaPodpowiedz(opcje_.Plus);
}

void TLurNorma::SetEdycjaWariantow(bool v) {
    if (v != opcje_.EdycjaWariantow) {
        opcje_.EdycjaWariantow = v;
        Przebuduj();
    }
}
void TLurNorma::SetDozwolonyFragment(bool v) {
    if (v != opcje_.DozwolonyFragment) {
        opcje_.DozwolonyFragment = v;
        Przebuduj();
    }
}
void TLurNorma::SetPlus(bool v) {
    if (v != opcje_.Plus) {
        opcje_.Plus = v;
        Przebuduj();
    }
}
void TLurNorma::SetTylkoScalone(bool v) {
    if (v != opcje_.TylkoScalone) {
        opcje_.TylkoScalone = v;
        Przebuduj();
    }
}

// Switching this off leaves TylkoScalone set, so the mask falls back to a fixed A with three free
// digits.
void TLurNorma::SetTylkoWykopy(bool v) {
    if (v == opcje_.TylkoWykopy) return;
    opcje_.TylkoWykopy = v;
    if (v) opcje_.TylkoScalone = true;
    Przebuduj();
}

void TLurNorma::FocusIn() {
    focused_ = true;
    TCustomLurEdit::FocusIn();
}

void TLurNorma::FocusOut() {
    // Cleared before the base handler runs, so a ValidateEdit reached from there would accept gaps
    // instead of refusing them.
    focused_ = false;
    TCustomLurEdit::FocusOut();
}

void TLurNorma::KeyPress(char16_t& ch) {
    if (Released()) {
        TCustomLurEdit::KeyPress(ch);
        return;
    }
    // The dashes are the mask's.
    if (ch == u'-') ValidateError();
    if (SelStart() == 0) {
        ch = MaskUpper(ch);
        // "0" stands in the letter's place too: the catalogues number their parts "0202", and a
        // symbol copied from them must be typeable as it is printed. Other digits still mean
        // a blank letter.
        static constexpr std::u16string_view kLitery = u"01ABCKLNSWZ";
        if (ch >= u'2' && ch <= u'9') {
            // A digit first: no catalogue letter, the digit goes into the first digit position.
            const int end = SelStart() + SelLength();
            Engine().SetCharAt(0, u' ');
            SetSel(1, std::max(1, end - 1));
        } else if (ch != u' ' && kLitery.find(ch) == std::u16string_view::npos) {
            ch = 0;
            return;
        }
    }
    // Index 16 is the plus position, whose mask character takes anything, so the limit to a space
    // or "+" is kept here.
    if (opcje_.Plus && SelStart() == 16) {
        if (ch == u'=') ch = u'+';
        if (ch != u' ' && ch != u'+') ValidateError();
    }
    TCustomLurEdit::KeyPress(ch);
}

void TLurNorma::ValidateEdit() {
    TCustomLurEdit::ValidateEdit();
    const TNormaOcena r = OcenSymbolNormy(FromQ(EditText()), opcje_, focused_);
    if (!r.Ok) {
        OneTimeError = r.Komunikat;
        ValidateError();
    }
    SetEditText(ToQ(r.Tekst));
    SelectAll();
}

}  // namespace lurax
