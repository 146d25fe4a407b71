/*
 * Loads the help index and answers lookups and walks over it. The helpers in `assist` compare
 * names by ASCII case folding and hand values back as cp1250, while the tree itself holds UTF-8.
 * `Wczytaj` must succeed before scripts can be found; a script node then leads to its pages and
 * topic list, and `Sasiad` moves from one topic to the next. Nodes are only handles into the
 * document owned by `doc_`, so they are valid until the next successful load or the object's end.
 */
#include "assistant/uAssistXml.h"

#include "assistant/uAssistArchiwum.h"
#include "core/CpLiteral.h"
#include "core/SysUtils.h"
#include "platform/CodePage.h"

#include <cstdio>
#include <cstring>

namespace lurax {
namespace assist {
namespace {

// Folding ASCII alone leaves bytes above 127 untouched and does not depend on the locale.
char Duza(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool JestElementem(pugi::xml_node n) { return n.type() == pugi::node_element; }

// With `pierwszy` set, `wynik` must come in empty, because a filled list is the sign that stops
// the recursion at every level.
void ZbierzPotomkow(pugi::xml_node n, const char* nazwa, std::vector<pugi::xml_node>& wynik, bool pierwszy) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (!JestElementem(c)) continue;
        if (NazwaRowna(c.name(), nazwa)) {
            wynik.push_back(c);
            if (pierwszy) return;
        }
        // A matching element is searched too, so an `Item` nested in an `Item` is also collected,
        // after its parent.
        ZbierzPotomkow(c, nazwa, wynik, pierwszy);
        if (pierwszy && !wynik.empty()) return;
    }
}

bool DwieCyfry(const std::string& s) {
    return s.size() >= 2 && std::isdigit((unsigned char)s[0]) && std::isdigit((unsigned char)s[1]);
}

}  // namespace

bool NazwaRowna(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (Duza(*a) != Duza(*b)) return false;
    // At least one string has ended here; they are equal only if both have, so "Step" differs from
    // "Steps".
    return *a == *b;
}

pugi::xml_node Dziecko(pugi::xml_node n, const char* nazwa) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (JestElementem(c) && NazwaRowna(c.name(), nazwa)) return c;
    return {};
}

std::vector<pugi::xml_node> Dzieci(pugi::xml_node n, const char* nazwa) {
    std::vector<pugi::xml_node> v;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (JestElementem(c) && NazwaRowna(c.name(), nazwa)) v.push_back(c);
    return v;
}

pugi::xml_node Potomek(pugi::xml_node n, const char* nazwa) {
    std::vector<pugi::xml_node> v;
    ZbierzPotomkow(n, nazwa, v, true);
    return v.empty() ? pugi::xml_node() : v.front();
}

std::vector<pugi::xml_node> Potomkowie(pugi::xml_node n, const char* nazwa) {
    std::vector<pugi::xml_node> v;
    ZbierzPotomkow(n, nazwa, v, false);
    return v;
}

static pugi::xml_attribute Atrybut(pugi::xml_node n, const char* nazwa) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (NazwaRowna(a.name(), nazwa)) return a;
    return {};
}

bool MaAtr(pugi::xml_node n, const char* nazwa) { return static_cast<bool>(Atrybut(n, nazwa)); }

std::string Atr(pugi::xml_node n, const char* nazwa) {
    const pugi::xml_attribute a = Atrybut(n, nazwa);
    return a ? FromUtf8(a.value()) : std::string();
}

int AtrInt(pugi::xml_node n, const char* nazwa, int domyslna) {
    if (!MaAtr(n, nazwa)) return domyslna;
    // An attribute that is present but empty reaches the conversion and does not give `domyslna`.
    return StrToInt(Atr(n, nazwa));
}

std::string OstatniaCzesc(const std::string& sciezka) {
    const std::size_t p = sciezka.rfind('/');
    // A path without "/" is its own last part, and one ending in "/" gives an empty text.
    return p == std::string::npos ? sciezka : sciezka.substr(p + 1);
}

std::string StronaWzgledna(const std::string& biezaca, const std::string& zadanie) {
    const std::size_t kropka = zadanie.find('.');
    // The request stays as written when it has no dot, already starts with two digits, or the
    // current page does not start with two digits to count from.
    if (kropka == std::string::npos || DwieCyfry(zadanie) || !DwieCyfry(biezaca)) return zadanie;
    int numer = (biezaca[0] - '0') * 10 + (biezaca[1] - '0');
    std::size_t i = 0;
    // Each leading sign moves the chapter by one: from "03.05", "+.01" gives "04.01" and "--.02"
    // gives "01.02". The text from the dot onwards is kept.
    for (; i < kropka && (zadanie[i] == '+' || zadanie[i] == '-'); ++i) numer += zadanie[i] == '+' ? 1 : -1;
    char bufor[16];
    std::snprintf(bufor, sizeof bufor, "%.2d", numer);
    return bufor + zadanie.substr(i);
}

std::string SciezkaWzgledna(const std::string& biezaca, const std::string& sciezka) {
    const std::size_t p = sciezka.rfind('/');
    const std::string poczatek = p == std::string::npos ? std::string() : sciezka.substr(0, p + 1);
    // `biezaca` has to be a bare page id, as its first two characters are read as the number. With
    // "03.05", "a/b/.07" becomes "a/b/03.07".
    return poczatek + StronaWzgledna(biezaca, OstatniaCzesc(sciezka));
}

}  // namespace assist

using namespace assist;

void TAssistDokument::Wczytaj(const std::string& xml) {
    auto doc = std::make_unique<pugi::xml_document>();
    // The document model does not decode windows-1250: such a document is recoded first.
    std::string tekst = xml;
    // The declaration counts only at the very first byte; with anything before it the text is
    // taken as UTF-8 already.
    const std::size_t koniecDeklaracji = xml.compare(0, 5, "<?xml") == 0 ? xml.find("?>") : std::string::npos;
    if (koniecDeklaracji != std::string::npos) {
        std::string deklaracja = xml.substr(0, koniecDeklaracji);
        for (char& c : deklaracja) c = Duza(c);
        if (deklaracja.find("1250") != std::string::npos) tekst = ToUtf8(xml);
    }
    const pugi::xml_parse_result r =
        doc->load_buffer(tekst.data(), tekst.size(), pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_utf8);
    if (!r) throw EAssistError("Problem z załadowaniem pliku pomocy.\r\n("_cp + r.description() + ")");
    pugi::xml_node root = doc->document_element();
    if (!root) throw EAssistError("Problem z załadowaniem pliku pomocy.\r\n(No document element)"_cp);
    if (Atr(root, "info").compare(0, 5, "Lurax") != 0) throw ESafeException("Nieprawidłowy format pliku pomocy"_cp);
    // This compares text, not numbers: "0.3" passes because "3" sorts after "2", and a missing
    // version is an empty text and fails.
    if (Atr(root, "version") < "0.20") throw ESafeException("Nieprawidłowa wersja pliku pomocy"_cp);
    // The members change only after every check, so a failed load keeps the previous document.
    // Moving the pointer leaves the document where it is on the heap, so `root` stays valid.
    doc_ = std::move(doc);
    root_ = root;
}

std::vector<pugi::xml_node> TAssistDokument::Skrypty() const { return Potomkowie(root_, "Script"); }

pugi::xml_node TAssistDokument::Skrypt(const std::string& id) const {
    // Scripts are searched at any depth and in document order, so the first of several equal ids
    // wins.
    for (pugi::xml_node s : Skrypty())
        if (id.empty() || NazwaRowna(Atr(s, "id").c_str(), id.c_str())) return s;
    return {};
}

pugi::xml_node TAssistDokument::Krok(pugi::xml_node skrypt, const std::string& sciezka) {
    // Only the last part selects the page; the leading topic ids of the path play no role.
    const std::string nazwa = OstatniaCzesc(sciezka);
    for (pugi::xml_node s : Potomkowie(skrypt, "Step"))
        if (NazwaRowna(Atr(s, "id").c_str(), nazwa.c_str())) return s;
    return {};
}

pugi::xml_node TAssistDokument::Spis(pugi::xml_node skrypt) { return Potomek(skrypt, "TOC"); }

pugi::xml_node TAssistDokument::ZnajdzElementSpisu(pugi::xml_node skrypt, const std::string& sciezka) {
    const pugi::xml_node spis = Spis(skrypt);
    if (!spis) return {};
    std::vector<std::string> czesci;
    std::size_t start = 0;
    // There is always at least one part: a path without "/" is a single part, and an empty path is
    // one empty part.
    for (;;) {
        const std::size_t p = sciezka.find('/', start);
        czesci.push_back(sciezka.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    for (pugi::xml_node item : Potomkowie(spis, "Item")) {
        pugi::xml_node n = item;
        bool zgodny = true;
        // Parts are compared from the last one upwards: "a/b" needs an item "b" directly inside an
        // item "a". The item "a" may itself be nested deeper, since the check ends when the parts
        // run out. Unlike page ids, these are compared with letter case.
        for (auto c = czesci.rbegin(); c != czesci.rend(); ++c, n = n.parent()) {
            if (!NazwaRowna(n.name(), "Item") || Atr(n, "id") != *c) {
                zgodny = false;
                break;
            }
        }
        if (zgodny) return item;
    }
    return {};
}

namespace {

pugi::xml_node PierwszyElement(pugi::xml_node n) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return c;
    return {};
}
pugi::xml_node OstatniElement(pugi::xml_node n) {
    for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling())
        if (c.type() == pugi::node_element) return c;
    return {};
}
pugi::xml_node NastepnyBrat(pugi::xml_node n) {
    for (pugi::xml_node c = n.next_sibling(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return c;
    return {};
}
pugi::xml_node PoprzedniBrat(pugi::xml_node n) {
    for (pugi::xml_node c = n.previous_sibling(); c; c = c.previous_sibling())
        if (c.type() == pugi::node_element) return c;
    return {};
}

// One step of the document-order walk; stops at the document element.
pugi::xml_node KrokSpisu(pugi::xml_node n, bool nastepny) {
    if (nastepny) {
        if (pugi::xml_node c = PierwszyElement(n)) return c;
        // Without children, the walk climbs until some ancestor has a following sibling. The type
        // test ends the climb above the document element.
        for (pugi::xml_node a = n; a && a.type() == pugi::node_element; a = a.parent())
            if (pugi::xml_node b = NastepnyBrat(a)) return b;
        return {};
    }
    if (pugi::xml_node b = PoprzedniBrat(n)) {
        while (pugi::xml_node c = OstatniElement(b)) b = c;
        return b;
    }
    const pugi::xml_node p = n.parent();
    return p.type() == pugi::node_element ? p : pugi::xml_node();
}

}  // namespace

pugi::xml_node TAssistDokument::Sasiad(pugi::xml_node item, bool nastepny, bool samouczek) {
    if (!item) return {};
    if (!samouczek) {
        // Help mode neither descends nor climbs, so the first or last usable sibling has no
        // neighbour on that side. A missing "plusminus" counts as usable.
        for (pugi::xml_node b = nastepny ? NastepnyBrat(item) : PoprzedniBrat(item); b;
             b = nastepny ? NastepnyBrat(b) : PoprzedniBrat(b))
            if (!Atr(b, "id").empty() && Atr(b, "plusminus") != "0") return b;
        return {};
    }
    for (pugi::xml_node n = KrokSpisu(item, nastepny); n; n = KrokSpisu(n, nastepny)) {
        // This keeps the walk inside the list: going back from its first item reaches the list
        // element itself, whose name is not `Item`.
        if (!NazwaRowna(n.name(), "Item")) return {};
        // An item that fails the test is passed over, but the walk still goes through its nested
        // items.
        if (!Atr(n, "id").empty() && !Atr(n, "title").empty() && Atr(n, "skip") != "1") return n;
    }
    return {};
}

}  // namespace lurax
