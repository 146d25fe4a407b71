// The window table's typing pass: in the window a row has opened, every field a user can type
// into (as the probe lists them) is reached by a click, takes a value typed as X keys and keeps
// it when left by Tab, Shift+Tab, a click into another field or Enter (the last field's way
// out, since Enter may accept the window). The values carry what typing gets wrong: a Polish
// letter, a "+", a "," decimal, and the longest value the field takes (one character more is
// dropped). A value the field refuses must say so (a balloon or a message). What each field
// held is typed back afterwards, so that the rows after find the window as before.
//
// The pass runs with LURAX_XROAD_PISANIE=1 set, since it takes minutes a start; a window it
// cannot type into yet is listed below with the reason.
#include "WindowTable.h"
#include "XRoadKroki.h"

#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace lurax::test {
namespace {

// The windows the pass does not type into, each with the reason (none today).
struct TBezPisania {
    const char* klasa;
    const char* powod;
};
const std::vector<TBezPisania> kBezPisania = {};

struct TPoleSondy {
    std::string nazwa, rodzaj, tekst;
    int najdluzszy = 0, x = 0, y = 0;
    bool fokus = false;
};

// The probe's "pola": "name|kind|longest|keyboard|x y|text" a field.
std::vector<TPoleSondy> PolaSondy(TXRoad& x) {
    std::vector<TPoleSondy> pola;
    std::istringstream s(x.Sonda("pola"));
    for (std::string l; std::getline(s, l);) {
        std::vector<std::string> c;
        std::size_t a = 0;
        for (int i = 0; i < 5; ++i) {
            const std::size_t b = l.find('|', a);
            if (b == std::string::npos) break;
            c.push_back(l.substr(a, b - a));
            a = b + 1;
        }
        if (c.size() < 5) continue;
        TPoleSondy p{c[0], c[1], l.substr(a), std::atoi(c[2].c_str())};
        p.fokus = c[3] == "1";
        std::istringstream(c[4]) >> p.x >> p.y;
        pola.push_back(p);
    }
    return pola;
}

const TPoleSondy* Pole(const std::vector<TPoleSondy>& pola, const std::string& nazwa) {
    for (const TPoleSondy& p : pola)
        if (p.nazwa == nazwa) return &p;
    return nullptr;
}

// What is typed into a field, and how what it shows afterwards is compared.
struct TWpis {
    std::string klawisze;  // typed as X keys
    std::string zostaje;   // what the field shows, without blanks
    bool liczba = false;   // compared as a number
};

// Without the blanks of a mask and spaces, letters compared without case.
QString BezOdstepow(const std::string& s) {
    QString q = QString::fromStdString(s);
    q.remove(u'_').remove(u' ');
    return q.toUpper();
}

// A number in the field's layout: its integral digits, then "," and its decimals, as many as
// it has room for.
TWpis WpisLiczby(int przed, int po) {
    static const std::string cyfry = "123456789012345678";
    TWpis w;
    w.liczba = true;
    w.klawisze = cyfry.substr(0, std::max(1, std::min(przed, 6)));
    if (po > 0) w.klawisze += "," + std::string("5678901234").substr(0, std::min(po, 10));
    w.zostaje = w.klawisze;
    return w;
}

// A norm symbol's mask ("c999-99-99-99-..c"): its parts are digits, its first place the
// catalogue's letter, its last an own norm's "+".
bool MaskaNormy(const std::string& cialo) { return cialo.find("-99-99-99-") != std::string::npos; }

// Under a norm symbol's mask: catalogue 0202's first norm with its variants, as an own norm
// where the mask has a place for the "+".
TWpis WpisNormy(const std::string& cialo) {
    static const std::string cyfry = "020201030100";
    TWpis w;
    std::size_t n = 0;
    for (std::size_t i = 0; i < cialo.size(); ++i) {
        const char c = cialo[i];
        std::string z;
        if (c == '\\' && i + 1 < cialo.size()) {
            w.zostaje += cialo[++i];
            ++n;
            continue;
        }
        if (c == 'c' && i + 1 == cialo.size()) z = "+";
        else if (c == '9' || c == '0' || c == 'c') z = cyfry.substr(std::min(n++, cyfry.size() - 1), 1);
        else {
            w.zostaje += c;
            continue;
        }
        w.klawisze += z;
        w.zostaje += z;
    }
    return w;
}

// Under a mask: a digit at every digit position, a letter at a letter's, a "-" at a place for
// any character (an investment symbol's dash); literals stay.
TWpis WpisMaski(const std::string& maska) {
    const std::string cialo = maska.substr(0, maska.find(';'));
    if (MaskaNormy(cialo)) return WpisNormy(cialo);
    TWpis w;
    int n = 0;
    for (std::size_t i = 0; i < cialo.size(); ++i) {
        const char c = cialo[i];
        if (c == '>' || c == '<' || c == '!') continue;
        if (c == '\\' && i + 1 < cialo.size()) {
            w.zostaje += cialo[++i];
            continue;
        }
        std::string z;
        if (c == '9' || c == '0' || c == '#' || c == 'a' || c == 'A') z = std::to_string((n++ + 1) % 10);
        else if (c == 'c' || c == 'C') z = "-";
        else if (c == 'L' || c == 'l' || c == '?') z = "K";
        else {
            w.zostaje += c;
            continue;
        }
        w.klawisze += z;
        w.zostaje += z;
    }
    return w;
}

// Text: a Polish letter, a "+" and a "," decimal; a field with a limit is filled up to it and
// given one character more, which it drops.
TWpis WpisTekstu(int najdluzszy) {
    const QString podstawa = QString::fromUtf8("Łódź+1,5");
    TWpis w;
    QString t = podstawa;
    if (najdluzszy > 0 && najdluzszy <= 40) {
        while (t.size() < najdluzszy) t += QChar(char16_t(u'a' + t.size() % 26));
        t.truncate(najdluzszy);
        w.klawisze = (t + "Q").toStdString();
    } else {
        w.klawisze = t.toStdString();
    }
    w.zostaje = t.toStdString();
    return w;
}

TWpis WpisDlaPola(const TPoleSondy& p) {
    if (p.rodzaj.rfind("liczba ", 0) == 0) {
        std::istringstream s(p.rodzaj.substr(7));
        int przed = 0, po = 0;
        s >> przed >> po;
        return WpisLiczby(przed, po);
    }
    if (p.rodzaj.rfind("maska ", 0) == 0) return WpisMaski(p.rodzaj.substr(6));
    return WpisTekstu(p.najdluzszy);
}

bool Zostal(const TWpis& w, const std::string& jest) {
    if (!w.liczba) {
        // A mask may grow with what was typed (a full CPV code is given a place for its check
        // digit): the typed value kept, followed by the new literals only, is kept.
        const QString j = BezOdstepow(jest), z = BezOdstepow(w.zostaje);
        if (!j.startsWith(z)) return false;
        for (QChar c : j.mid(z.size()))
            if (c.isLetterOrNumber()) return false;
        return true;
    }
    QString j = BezOdstepow(jest), z = BezOdstepow(w.zostaje);
    j.replace(u',', u'.');
    z.replace(u',', u'.');
    bool ok1 = false, ok2 = false;
    const double a = j.toDouble(&ok1), b = z.toDouble(&ok2);
    return ok1 && ok2 && std::abs(a - b) < 1e-6;
}

// The field has the keyboard once the probe says so.
bool MaFokus(TXRoad& x, const std::string& nazwa, int limitMs) {
    QElapsedTimer t;
    t.start();
    do {
        const std::vector<TPoleSondy> pola = PolaSondy(x);
        if (const TPoleSondy* p = Pole(pola, nazwa); p && p->fokus) return true;
        QThread::msleep(100);
    } while (t.elapsed() < limitMs);
    return false;
}

bool KliknijPole(TXRoad& x, const std::string& nazwa) {
    const std::vector<TPoleSondy> pola = PolaSondy(x);
    const TPoleSondy* p = Pole(pola, nazwa);
    if (!p) return false;
    x.Klik(p->x, p->y);
    return true;
}

// A refusal the user is told about: a balloon at the field, or a message.
bool OdmowaPowiedziana(TXRoad& x) {
    return x.Sonda("dymki").rfind("brak", 0) != 0 || x.Sonda("modal").rfind("TMsgOkienko", 0) == 0;
}

// The keyboard into the field by a click, what it holds selected, the keys typed.
bool WpiszWPole(TXRoad& x, const TPoleSondy& p, const std::string& klawisze) {
    if (!KliknijPole(x, p.nazwa) || !MaFokus(x, p.nazwa, 3000)) return false;
    x.Klawisze(p.rodzaj == "memo" ? std::vector<std::string>{"ctrl+End", "ctrl+shift+Home"}
                                  : std::vector<std::string>{"End", "shift+Home"});
    if (klawisze.empty()) x.Klawisz("BackSpace");
    else x.Pisz(klawisze);
    return true;
}

// A window that opened over `klasa` closed by Esc: false when `klasa` itself is gone.
bool ZamknijOknoNad(TXRoad& x, const std::string& klasa) {
    for (int i = 0; i < 3; ++i) {
        if (x.Sonda("okna").find(klasa + "|") == std::string::npos) return false;
        x.Klawisz("Escape");
        if (x.FokusW(klasa, "*", 2000)) return true;
    }
    return false;
}

// What the field held before the pass, typed back and left with Tab, so that the rows after
// find the window as they left it.
std::string Pierwotny(const TPoleSondy& p) {
    std::string t;
    for (char c : p.tekst)
        if (c != '_' && !(c == ' ' && p.rodzaj != "tekst" && p.rodzaj != "memo")) t += c;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// The typed value left by `wyjdz` ("klik:field": a click into another field), then what the
// field held typed back. False when the window no longer has the keyboard, so the pass ends.
bool WpiszIOpusc(TXRoad& x, const std::string& klasa, const TPoleSondy& p, const std::string& wyjdz,
                 const std::string& powrot = "Tab") {
    SCOPED_TRACE(p.nazwa + " (" + p.rodzaj + ") left by " + wyjdz);
    const TWpis w = WpisDlaPola(p);
    if (!WpiszWPole(x, p, w.klawisze)) {
        ADD_FAILURE() << "a click does not give the keyboard to " << p.nazwa << ": " << x.Fokus();
        return x.FokusW(klasa, "*", 1000);
    }
    // A field filled to its last position may go on by itself, as the mask's end leaves it.
    if (MaFokus(x, p.nazwa, 300)) {
        if (wyjdz.rfind("klik:", 0) == 0) KliknijPole(x, wyjdz.substr(5));
        else x.Klawisz(wyjdz);
    }
    QThread::msleep(300);
    if (OdmowaPowiedziana(x)) {
        std::cerr << klasa << " " << p.nazwa << " refuses " << w.klawisze << " and says so\n";
        // The message is answered; Esc is for a balloon alone, since in the field it may
        // close the window.
        if (x.Sonda("modal").rfind("TMsgOkienko", 0) == 0) x.Klawisz("Return");
        if (x.FokusW(klasa, "*", 2000) && x.Sonda("dymki").rfind("brak", 0) != 0) x.Klawisz("Escape");
        return x.FokusW(klasa, "*", 2000);
    }
    if (!x.FokusW(klasa, "*", 2000)) {
        ADD_FAILURE() << "leaving " << p.nazwa << " left the window: " << x.Fokus();
        return false;
    }
    const std::vector<TPoleSondy> pola = PolaSondy(x);
    const TPoleSondy* po = Pole(pola, p.nazwa);
    EXPECT_TRUE(!po || Zostal(w, po->tekst)) << "typed \"" << w.klawisze << "\" into " << p.nazwa << ": it shows \""
                                             << (po ? po->tekst : "") << "\", not \"" << w.zostaje << "\"";
    if (WpiszWPole(x, p, Pierwotny(p)) && MaFokus(x, p.nazwa, 300)) x.Klawisz(powrot);
    return x.FokusW(klasa, "*", 2000);
}

// How a field's typing ended: the pass goes on, the window lost the keyboard, or Enter in the
// last field accepted the window (its value was kept through Shift+Tab before).
enum class TPoPolu { Dalej, Koniec, Przyjete };

// The last field's way out is Enter, which may accept the window or open one over it: the
// value is first kept through Shift+Tab (leaving the last field forwards may accept the window
// as Enter does), then Enter is tried with what the field holds; only a window that stays is
// given the value left by Enter.
TPoPolu WpiszIWyjdz(TXRoad& x, const std::string& klasa, const TPoleSondy& p, const std::string& wyjdz) {
    if (wyjdz != "Return") return WpiszIOpusc(x, klasa, p, wyjdz) ? TPoPolu::Dalej : TPoPolu::Koniec;
    if (!WpiszIOpusc(x, klasa, p, "shift+Tab", "shift+Tab")) return TPoPolu::Koniec;
    if (!WpiszWPole(x, p, Pierwotny(p))) return x.FokusW(klasa, "*", 1000) ? TPoPolu::Dalej : TPoPolu::Koniec;
    if (MaFokus(x, p.nazwa, 300)) x.Klawisz("Return");
    if (x.FokusW(klasa, "*", 2000)) {
        // Enter may close the part of the window that holds the field (a test panel).
        if (!Pole(PolaSondy(x), p.nazwa)) {
            std::cerr << klasa << ": Enter in " << p.nazwa << " hides it\n";
            return TPoPolu::Dalej;
        }
        return WpiszIOpusc(x, klasa, p, "Return") ? TPoPolu::Dalej : TPoPolu::Koniec;
    }
    // A window over this one (a print run asks for its file) is closed by Esc.
    if (ZamknijOknoNad(x, klasa)) {
        std::cerr << klasa << ": Enter in " << p.nazwa << " opens a window over it, closed by Esc\n";
        return TPoPolu::Dalej;
    }
    return TPoPolu::Przyjete;
}

// LURAX_XROAD_PISANIE=1 types every window but the ones left out; a list of classes
// ("TWkiInw,TKnrNormy") types those alone, left out or not, to look at one window at a time.
bool Przepisywane(const std::string& klasa) {
    const char* e = std::getenv("LURAX_XROAD_PISANIE");
    if (!e || !*e || std::string(e) == "0") return false;
    if (std::string(e) != "1") {
        std::istringstream s(e);
        for (std::string k; std::getline(s, k, ',');)
            if (k == klasa) return true;
        return false;
    }
    for (const TBezPisania& b : kBezPisania)
        if (klasa == b.klasa) {
            std::cerr << "not typed into " << klasa << ": " << b.powod << "\n";
            return false;
        }
    return true;
}

}  // namespace

bool PrzepiszPolaOkna(TXRoad& x, const std::string& klasa) {
    static std::set<std::string> przepisane;
    if (!przepisane.insert(klasa).second || !Przepisywane(klasa)) return false;
    if (!x.FokusW(klasa, "*", 3000)) return false;
    // A letter two controls share is reached by one of them only: shown for a person to judge.
    if (const std::string w = x.Sonda("wspolne-litery"); w.rfind("brak", 0) != 0)
        std::cerr << klasa << " shares Alt letters (the first control gets it):\n" << w;
    const std::vector<TPoleSondy> pola = PolaSondy(x);
    static const char* const kWyjscia[] = {"Tab", "shift+Tab", "klik"};
    for (std::size_t i = 0; i < pola.size(); ++i) {
        // A field hidden or disabled by what was typed before is left out.
        const std::vector<TPoleSondy> teraz = PolaSondy(x);
        const TPoleSondy* p = Pole(teraz, pola[i].nazwa);
        if (!p) continue;
        std::string wyjdz = i + 1 == pola.size() || pola.size() == 1 ? "Return" : kWyjscia[i % 3];
        if (wyjdz == "klik") wyjdz = "klik:" + pola[(i + 1) % pola.size()].nazwa;
        const TPoPolu po = WpiszIWyjdz(x, klasa, *p, wyjdz);
        if (po == TPoPolu::Przyjete) {
            std::cerr << "typed into " << pola.size() << " fields of " << klasa << ", Enter in the last accepts it\n";
            return true;
        }
        if (po == TPoPolu::Koniec) {
            std::cerr << "typed into " << i + 1 << " of " << pola.size() << " fields of " << klasa << "\n";
            return false;
        }
    }
    // The keyboard back in the field the row left it in: the last field's way out may have
    // taken it elsewhere (a list), where the row's closing keys mean something else.
    for (const TPoleSondy& p : pola)
        if (p.fokus && !MaFokus(x, p.nazwa, 0) && KliknijPole(x, p.nazwa)) MaFokus(x, p.nazwa, 2000);
    std::cerr << "typed into " << pola.size() << " fields of " << klasa << "\n";
    return false;
}

}  // namespace lurax::test
