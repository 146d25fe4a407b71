/*
 * Evaluates the condition elements of the help index against the state that the context and the
 * estimate window report. `NastepnaStrona` asks `WarunkiSpelnione` about each follow-up, which
 * passes each element to `SprawdzWarunek` and so to the test chosen by its name. Groups are
 * alternatives, while the conditions inside one group must all hold. An unknown name, an
 * unresolved control or a missing estimate window makes a test false, and "not" is applied only
 * after that.
 */
#include "assistant/uAssistWarunki.h"

#include "assistant/uAssistKosztorys.h"
#include "assistant/uAssistXml.h"
#include "core/ext_Kody.h"

namespace lurax {

using namespace assist;

namespace {

struct TTekstowe {
    std::string wartosc;
    int tryb;
    bool wielkosc;
};

TTekstowe Porownanie(pugi::xml_node w) {
    // An empty "mode" is caught here because `AtrInt` falls back only when the attribute is absent
    // and would try to convert an empty text.
    const std::string tryb = Atr(w, "mode");
    return {Atr(w, "value"), tryb.empty() ? 0 : AtrInt(w, "mode", 0), AtrInt(w, "casesen", 1) != 0};
}

bool Porownaj(pugi::xml_node w, const std::string& tekst) {
    const TTekstowe p = Porownanie(w);
    return PorownajTekst(tekst, p.wartosc, p.tryb, p.wielkosc);
}

bool KosztPoz(pugi::xml_node w, IAssistKontekst& k) {
    IKosztorysAsystenta* kos = k.Kosztorys();
    if (!kos) return false;
    const int wiersz = WierszKosztorysu(*kos, Atr(w, "row"));
    if (wiersz < 0) return false;
    const std::optional<TPozycjaAsystenta> p = kos->PozycjaWWierszu(wiersz);
    if (!p) return false;
    // Only the attributes present are tested. Here any value but "0" asks for true, while the two
    // tests below take only "1" as true.
    if (MaAtr(w, "rozwpoz") && (Atr(w, "rozwpoz") != "0") != p->RozwPoz) return false;
    if (MaAtr(w, "rozwskl") && (Atr(w, "rozwskl") == "1") != p->RozwSkl) return false;
    if (MaAtr(w, "rozwopis") && (Atr(w, "rozwopis") == "1") != p->RozwOpis) return false;
    if (MaAtr(w, "typ") && Atr(w, "typ") != std::string(1, p->Typ)) return false;
    if (MaAtr(w, "sym")) {
        const TTekstowe t = Porownanie(w);
        // "sym" borrows just the "mode" of the text comparison; letter case always counts.
        if (!PorownajTekst(p->Sym, Atr(w, "sym"), t.tryb, true)) return false;
    }
    return true;
}

bool KosztEdytor(pugi::xml_node w, IAssistKontekst& k) {
    IKosztorysAsystenta* kos = k.Kosztorys();
    if (!kos || !kos->EdytorOtwarty()) return false;
    if (MaAtr(w, "type") && Atr(w, "type") != kos->RodzajEdytowanego()) return false;
    if (MaAtr(w, "lb") && (Atr(w, "lb") == "1") != kos->ListaEdytora()) return false;
    const int pole = AtrInt(w, "field", 0);
    // With a "value", "mode" is the text comparison and "field" picks the field to read. Without
    // one, "mode" names the editing state and "field" must be the current field, 0 accepting any.
    if (!Atr(w, "value").empty()) return Porownaj(w, kos->TekstPolaEdytora(pole));
    const std::string tryb = Atr(w, "mode");
    const int stan = kos->StanEdycji();
    if (!tryb.empty() && ((stan == 0 && tryb != "popraw") || (stan == 1 && tryb != "dodaj"))) return false;
    return pole == 0 || pole == kos->BiezacePole();
}

bool Kontrolkowy(pugi::xml_node w, IAssistKontekst& k, const std::string& nazwa) {
    const std::optional<TStanKontrolki> s = k.Kontrolka(Atr(w, "ctrl"));
    const bool jeden = !MaAtr(w, "value") || Atr(w, "value") == "1";
    if (!s) return false;
    if (nazwa == "CtrlVisible") return s->Widoczna == jeden;
    if (nazwa == "CtrlEnabled") return s->Dostepna == jeden;
    // The brackets let value="0" pass for a control that cannot hold the focus. The next test has
    // none, so a control that is no switch fails for either value.
    if (nazwa == "CtrlFocused") return (s->Okienkowa && s->Dostepna && s->MaFokus) == jeden;
    if (nazwa == "CtrlChecked") return s->Przelacznik && s->Zaznaczona == jeden;
    if (nazwa == "CtrlText") return s->Tekst && Porownaj(w, *s->Tekst);
    return false;
}

bool Warunek(pugi::xml_node w, IAssistKontekst& k) {
    const std::string nazwa = w.name();
    if (nazwa.compare(0, 4, "Ctrl") == 0) return Kontrolkowy(w, k, nazwa);
    if (nazwa == "FormClass") return k.KlasaOkna() == Atr(w, "value");
    if (nazwa == "FormCaption") return Porownaj(w, k.TytulOkna());
    if (nazwa == "FormInfo") {
        const std::optional<std::string> widok = k.WidokOkna();
        return widok && Porownaj(w, *widok);
    }
    if (nazwa == "KosztPoz") return KosztPoz(w, k);
    if (nazwa == "KosztEdytor") return KosztEdytor(w, k);
    if (nazwa == "AssistEvents") return Atr(w, "value") == (k.WatekDziala() ? "1" : "0");
    return false;
}

}  // namespace

bool PorownajTekst(const std::string& tekst, const std::string& wartosc, int tryb, bool wielkosc) {
    const std::string t = wielkosc ? tekst : AnsiUpperCase(tekst);
    const std::string v = wielkosc ? wartosc : AnsiUpperCase(wartosc);
    switch (tryb) {
        case 0: return t == v;
        // An empty `v` matches every text here and in mode 2.
        case 1: return t.compare(0, v.size(), v) == 0;
        case 2: return t.find(v) != std::string::npos;
        default: return false;
    }
}

bool SprawdzWarunek(pugi::xml_node warunek, IAssistKontekst& k) {
    const bool wynik = Warunek(warunek, k);
    // The presence of "not" is what counts, so not="0" negates too.
    return MaAtr(warunek, "not") ? !wynik : wynik;
}

bool WarunkiSpelnione(pugi::xml_node element, IAssistKontekst& k) {
    const std::vector<pugi::xml_node> grupy = Dzieci(element, "Conditions");
    if (grupy.empty()) return true;
    for (pugi::xml_node g : grupy) {
        bool wszystkie = true;
        // Text nodes are skipped, the first failure ends the group, and a group without elements
        // holds.
        for (pugi::xml_node w = g.first_child(); w && wszystkie; w = w.next_sibling())
            if (w.type() == pugi::node_element) wszystkie = SprawdzWarunek(w, k);
        if (wszystkie) return true;
    }
    return false;
}

std::string NastepnaStrona(pugi::xml_node krok, IAssistKontekst& k) {
    for (pugi::xml_node n : Dzieci(krok, "Next")) {
        const std::string id = Atr(n, "id");
        // A `Next` without `Conditions` always holds, so it hides those after it.
        if (!id.empty() && WarunkiSpelnione(n, k)) return id;
    }
    return {};
}

}  // namespace lurax
