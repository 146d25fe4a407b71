// lurtool ath-dump FILE [--json]: what the reader takes from an ATH exchange file (header,
// title, rates and bases, resources, groups, items, measurement lines, inputs, messages).
// The JSON form is the one the independent reader of the tests prints: numbers as texts
// with 12 significant digits, unit codes as read.
// lurtool ath-rewrite IN OUT: reads a file and writes it again.
#include "Command.h"

#include "exchange/ath/uKosztorysATH.h"
#include "platform/CodePage.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

using lurax::Extended;

// Returns a complete JSON string with its quotes. The text is converted to UTF-8 first and then
// escaped byte by byte, which is sound because every byte of a multi-byte UTF-8 character is 0x80
// or more and so matches none of the cases. For example, a"b comes out as "a\"b".
std::string Json(const std::string& cp1250) {
    const std::string t = lurax::ToUtf8(cp1250);
    std::string w = "\"";
    for (const char c : t) {
        switch (c) {
            case '"': w += "\\\""; break;
            case '\\': w += "\\\\"; break;
            case '\n': w += "\\n"; break;
            case '\r': w += "\\r"; break;
            case '\t': w += "\\t"; break;
            case '\b': w += "\\b"; break;
            case '\f': w += "\\f"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char b[8];
                    std::snprintf(b, sizeof b, "\\u%04x", static_cast<unsigned char>(c));
                    w += b;
                } else {
                    w += c;
                }
        }
    }
    return w + '"';
}

// The quotes are part of the result, so callers must not add their own. Trailing zeros are dropped
// and large values turn to exponent form: 22.50 gives "22.5" and 1234567890123 gives
// "1.23456789012e+12".
std::string Num(Extended x) {
    char b[64];
    std::snprintf(b, sizeof b, "\"%.12Lg\"", x);
    return b;
}

std::string Bool(bool b) { return b ? "true" : "false"; }

// A JSON object written field by field in the order given.
class TObiekt {
public:
    // The value must already be JSON, as made by Json(), Num(), Bool(), Lista() or another object,
    // because it is inserted unchanged; the name is not escaped either, so it has to be a plain
    // literal. The empty text marks the first field: "level" with 1 and then "empty" with true
    // give {"level":1,"empty":true once Koniec() has not yet closed it.
    TObiekt& Pole(const char* nazwa, const std::string& wartosc) {
        fTekst += fTekst.empty() ? "{" : ",";
        fTekst += '"';
        fTekst += nazwa;
        fTekst += "\":" + wartosc;
        return *this;
    }
    // The brace is added to a copy, so the object itself stays open. With no fields the opening
    // brace was never written, hence the separate "{}".
    std::string Koniec() const { return fTekst.empty() ? "{}" : fTekst + "}"; }

private:
    std::string fTekst;
};

// The file's lists hold their records by pointer, but for the inputs, held by value.
template <class T>
const T& Rekord(const T& e) {
    // Returns a reference into the list, so the list must outlive its use.
    return e;
}
// Being more specialised, this overload is chosen for elements held by pointer, and Lista() needs
// no knowledge of how a list stores its records. The pointer must not be null.
template <class T>
const T& Rekord(const std::unique_ptr<T>& e) {
    return *e;
}

// Here f turns one record into JSON text. A length above 1 means that something already follows
// the bracket, so the comma goes before every element but the first; an empty list gives "[]".
template <class T, class F>
std::string Lista(const T& lista, F f) {
    std::string w = "[";
    for (const auto& e : lista) w += (w.size() > 1 ? "," : "") + f(Rekord(e));
    return w + "]";
}

std::string Zasob(const lurax::TAthRMS& r) {
    return TObiekt()
        .Pole("number", std::to_string(r.Numer))
        .Pole("kind", std::to_string(r.Typ))
        .Pole("aux", Bool(r.Pomocniczy))
        .Pole("name", Json(r.Nazwa))
        .Pole("index", Json(r.Indeks))
        .Pole("unit_name", Json(r.NazwaJM))
        .Pole("unit_code", Json(r.KodJMOdczytany))
        .Pole("price", Num(r.Cena))
        .Pole("investor_material", Bool(r.MatInw))
        .Pole("assembly", Num(r.KosztMontazu))
        .Pole("loading", Num(r.KosztZaladunku))
        .Pole("transport", Num(r.KosztTransportu))
        .Pole("distance", Num(r.Odleglosc))
        .Pole("per_km", Num(r.KosztKm))
        .Pole("price_t", Num(r.CenaT))
        .Pole("price_kind_t", std::to_string(r.RodzajCenyT))
        .Pole("price_i", Num(r.CenaI))
        .Koniec();
}

// The kind decides which fields follow the common ones, so whoever reads the output has to look at
// "kind" first. For instance, "quantity" and "unit_price" are absent from scaffolding and
// transport items.
std::string Pozycja(const lurax::TAthPoz& p) {
    // A named object is needed here because the chain is continued in one of three branches;
    // Pole() returns a reference, so each branch extends this same object.
    TObiekt o;
    o.Pole("group", std::to_string(p.Grupa))
        .Pole("kind", std::to_string(p.Rodzaj))
        .Pole("name", Json(p.Nazwa))
        .Pole("multipliers", "[" + Num(p.Wsp[0]) + "," + Num(p.Wsp[1]) + "," + Num(p.Wsp[2]) + "]")
        .Pole("multiplier_texts",
              "[" + Json(p.WspTekst[0]) + "," + Json(p.WspTekst[1]) + "," + Json(p.WspTekst[2]) + "]");
    if (p.Rodzaj == lurax::TAthPoz::kRusztowanie) {
        o.Pole("number", std::to_string(p.NrRusztowania)).Pole("ww", Num(p.ww)).Pole("sz", Num(p.sz));
    } else if (p.Rodzaj == lurax::TAthPoz::kTransport) {
        o.Pole("distance", Num(p.Odleglosc)).Pole("count", std::to_string(p.Kursy)).Pole("value", Num(p.Wartosc));
    } else {
        o.Pole("catalogue", Json(p.Katalog))
            .Pole("position", Json(p.Pozycja))
            .Pole("basis", Json(p.Podstawa))
            .Pole("quantity", Num(p.Ilosc))
            .Pole("norm_correction", Num(p.KorektaNormy))
            .Pole("unit_name", Json(p.NazwaJM))
            .Pole("unit_code", Json(p.KodJMOdczytany))
            .Pole("fixed_price", Bool(p.CenaStala))
            .Pole("unit_costs",
                  "[" + Num(p.KosztyJedn[0]) + "," + Num(p.KosztyJedn[1]) + "," + Num(p.KosztyJedn[2]) + "]")
            .Pole("unit_price", Num(p.CenaJedn))
            .Pole("scaffolding", std::to_string(p.Rusztowanie));
    }
    return o.Koniec();
}

// Builds the whole document from the inside out: inner objects and arrays are finished texts
// before they are passed to Pole(). The order of the calls is the order of the keys in the output.
std::string DumpJson(const lurax::TPlikATH& f) {
    std::string tytul = "[", stawki = "[", bazy = "[", komunikaty = "[";
    // These arrays have a fixed length, so an empty title is still written as "" and every entry
    // keeps its position. The four texts stay without their closing bracket until they are added
    // to the object below.
    for (int i = 0; i < lurax::TPlikATH::kTekstowTytulu; ++i) tytul += (i ? "," : "") + Json(f.TekstyTytulu[i]);
    for (int i = 0; i < lurax::TPlikATH::kStawek; ++i) stawki += (i ? "," : "") + Num(f.Stawki[i]);
    for (int i = 0; i < 3; ++i) bazy += (i ? "," : "") + std::to_string(f.OdCzego[i]);
    for (std::size_t i = 0; i < f.Komunikaty.size(); ++i) komunikaty += (i ? "," : "") + Json(f.Komunikaty[i]);
    const std::string naglowek = TObiekt()
                                     .Pole("file", Json(f.NazwaPliku))
                                     .Pole("format", Json(f.ZnacznikFormatu))
                                     .Pole("program", "[" + Json(f.Program[0]) + "," + Json(f.Program[1]) + "]")
                                     .Pole("name", Json(f.NazwaKosztorysu))
                                     .Pole("investor", Bool(f.Inwestorski))
                                     .Pole("without_investor_materials", Bool(f.BezMatInw))
                                     .Pole("value", Num(f.Wartosc))
                                     .Pole("no_values", Bool(f.BezWartosci))
                                     .Koniec();
    return TObiekt()
        .Pole("header", naglowek)
        .Pole("title", tytul + "]")
        .Pole("rates", stawki + "]")
        .Pole("bases", bazy + "]")
        .Pole("resources", Lista(f.Zasoby, Zasob))
        .Pole("groups", Lista(f.Grupy,
                              [](const lurax::TAthGrupa& g) {
                                  // A group is written without an index: the "group" of an item is
                                  // the 0-based place in this list, the same rule by which
                                  // DumpTekst() matches them.
                                  return TObiekt()
                                      .Pole("level", std::to_string(g.Poziom))
                                      .Pole("name", Json(g.Nazwa))
                                      .Pole("empty", Bool(g.Pusta))
                                      .Koniec();
                              }))
        .Pole("items", Lista(f.Pozycje, Pozycja))
        .Pole("lines", Lista(f.Skladniki,
                             [](const lurax::TAthSkl& l) {
                                 return TObiekt()
                                     .Pole("item", std::to_string(l.Pozycja))
                                     .Pole("kind", std::to_string(l.Rodzaj))
                                     .Pole("text", Json(l.Tekst))
                                     .Pole("comment", Json(l.Komentarz))
                                     .Koniec();
                             }))
        .Pole("inputs", Lista(f.Naklady,
                              [](const lurax::TAthNaklad& n) {
                                  return TObiekt()
                                      .Pole("resource", std::to_string(n.Zasob))
                                      .Pole("item", std::to_string(n.Pozycja))
                                      .Pole("quantity", Num(n.Ilosc))
                                      .Pole("counts_for_aux", Bool(n.LiczPomocnicze))
                                      .Pole("aux", std::to_string(n.Pomocniczy))
                                      .Koniec();
                              }))
        .Pole("messages", komunikaty + "]")
        .Koniec();
}

// The plain form: one line per record.
void DumpTekst(const lurax::TPlikATH& f, std::ostream& out) {
    out << "nazwa: " << lurax::ToUtf8(f.NazwaKosztorysu) << (f.Inwestorski ? " (inwestorski)" : " (ofertowy)")
        << (f.BezWartosci ? " bez wartości" : "") << "\nwartość: " << lurax::LiczbaATH(f.Wartosc) << '\n';
    // The label takes the place of the separator before the first rate, and the others get a
    // space.
    for (int i = 0; i < lurax::TPlikATH::kStawek; ++i) out << (i ? " " : "stawki: ") << lurax::LiczbaATH(f.Stawki[i]);
    // The casts make the values print as numbers; a char-sized type would otherwise come out as a
    // character.
    out << "\nbazy: " << int(f.OdCzego[0]) << ' ' << int(f.OdCzego[1]) << ' ' << int(f.OdCzego[2]) << '\n';
    for (const auto& r : f.Zasoby)
        out << "RMS " << r->Numer << ' ' << int(r->Typ) << ' ' << lurax::ToUtf8(r->Nazwa) << " [" << r->KodJM << "] "
            << lurax::LiczbaATH(r->Cena) << '\n';
    for (std::size_t g = 0; g < f.Grupy.size(); ++g) {
        // The indent is one space per level. A negative level is raised to 0, since it would
        // otherwise convert to a huge length and make the string constructor throw.
        out << std::string(std::max(0, f.Grupy[g]->Poziom), ' ') << "ELEMENT " << f.Grupy[g]->Poziom << ' '
            << lurax::ToUtf8(f.Grupy[g]->Nazwa) << '\n';
        // The full item list is scanned once per group, which keeps the file's order within each
        // group. The printed number is the place in the whole list, so it can skip: if items 0 and
        // 2 belong to a group, it shows "poz 1" and "poz 3".
        for (std::size_t i = 0; i < f.Pozycje.size(); ++i) {
            const lurax::TAthPoz& p = *f.Pozycje[i];
            // An item whose group index matches no group is not printed in this form, while the
            // JSON form lists all items.
            if (p.Grupa != static_cast<std::int32_t>(g)) continue;
            out << "  poz " << i + 1 << " (" << int(p.Rodzaj) << ") " << lurax::ToUtf8(p.Nazwa) << " | "
                << lurax::ToUtf8(p.Podstawa) << " | " << lurax::LiczbaATH(p.Ilosc) << ' ' << p.KodJM << '\n';
        }
    }
    out << "nakłady: " << f.Naklady.size() << ", linie przedmiaru: " << f.Skladniki.size() << '\n';
    for (const std::string& k : f.Komunikaty) out << "! " << lurax::ToUtf8(k) << '\n';
}

int AthDump(const lurtool::Args& args) {
    // True only for exactly two arguments with the option last, so any other second argument falls
    // through to the usage text. A lone "--json" is taken as a file name.
    const bool json = args.size() == 2 && args[1] == "--json";
    if (args.empty() || args.size() > 2 || (args.size() == 2 && !json)) {
        std::cerr << "usage: lurtool ath-dump FILE [--json]\n";
        return 2;
    }
    lurax::TPlikATH f;
    // Errors raised while reading are not caught here and pass to the caller of the command.
    f.Wczytaj(args[0]);
    if (json) std::cout << DumpJson(f) << '\n';
    else DumpTekst(f, std::cout);
    return 0;
}

int AthRewrite(const lurtool::Args& args) {
    if (args.size() != 2) {
        std::cerr << "usage: lurtool ath-rewrite IN OUT\n";
        return 2;
    }
    // One object serves both steps, and reading has finished before the output is written.
    lurax::TPlikATH f;
    f.Wczytaj(args[0]);
    f.ZapiszDoPliku(args[1]);
    return 0;
}

// Nothing uses these two objects by name; their constructors add the commands to the registry
// during static initialisation.
lurtool::Registration athDumpReg{"ath-dump", "FILE [--json]   what the reader takes from an ATH exchange file",
                                 &AthDump};
lurtool::Registration athRewriteReg{"ath-rewrite", "IN OUT   an ATH file read and written again", &AthRewrite};

}  // namespace
