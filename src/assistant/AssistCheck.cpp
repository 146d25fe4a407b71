/*
 * Checks the cross-references of a help archive and collects what is missing instead of stopping
 * at the first gap. SprawdzArchiwumPomocy loads the index and passes each script to Skrypt, which
 * checks the page files and sends the targets it finds to Cel; link targets are cut out of the
 * page text by LinkiStrony and Linki first. Cel resolves a target to a script and a page and adds
 * at most one error line for it. The checker holds only references, so the archive, the document
 * and the result must outlive it. A missing index ends the check with an exception.
 */
#include "assistant/AssistCheck.h"

#include "assistant/uAssistArchiwum.h"
#include "assistant/uAssistXml.h"
#include "platform/CodePage.h"

namespace lurax {

using namespace assist;

namespace {

// Member names in the archive use a backslash: script "Nor" and page "Normy" give "Nor\Normy.rtf".
std::string PlikStrony(const std::string& skrypt, const std::string& strona) { return skrypt + "\\" + strona + ".rtf"; }

class TSprawdzanie {
public:
    TSprawdzanie(const TAssistArchiwum& a, const TAssistDokument& d, TSprawdzenieArchiwum& w) : a_(a), d_(d), w_(w) {}

    // A target "page", "path/page" or "script,page" seen from page `skad` of `skrypt`.
    void Cel(pugi::xml_node skrypt, const std::string& skad, const std::string& cel, const std::string& kto) {
        std::string idSkryptu = Atr(skrypt, "id");
        std::string strona = cel;
        pugi::xml_node s = skrypt;
        // A comma makes the target absolute: "Nor,Normy" means page "Normy" of script "Nor",
        // wherever it is named. Without a comma the target stays in the current script and is
        // taken relative to skad.
        if (const std::size_t p = cel.find(','); p != std::string::npos) {
            idSkryptu = cel.substr(0, p);
            strona = cel.substr(p + 1);
            s = d_.Skrypt(idSkryptu);
        } else {
            strona = SciezkaWzgledna(skad, strona);
        }
        if (!s) return Blad(kto + ": no script \"" + ToUtf8(idSkryptu) + "\"");
        pugi::xml_node krok = strona.empty() ? pugi::xml_node() : TAssistDokument::Krok(s, strona);
        // With no page given, the script's default page counts, or its first Step if there is no
        // default. A default that names an unknown page is an error and does not fall back to the
        // first Step.
        if (strona.empty()) {
            const std::string dom = Atr(s, "default");
            krok = dom.empty() ? Potomek(s, "Step") : TAssistDokument::Krok(s, dom);
        }
        if (!krok) return Blad(kto + ": no page \"" + ToUtf8(strona) + "\" in script \"" + ToUtf8(idSkryptu) + "\"");
        // The file name is built from the ids of the nodes found and not from the target's text,
        // which may contain a path.
        if (!a_.Zawiera(PlikStrony(Atr(s, "id"), Atr(krok, "id"))))
            Blad(kto + ": no page file " + ToUtf8(PlikStrony(Atr(s, "id"), Atr(krok, "id"))));
    }

    void Skrypt(pugi::xml_node s) {
        const std::string id = Atr(s, "id");
        std::string linia = "script " + ToUtf8(id) + (Atr(s, "autorun") == "1" ? " (tutorial):" : ":");
        for (pugi::xml_node krok : Potomkowie(s, "Step")) {
            const std::string nazwa = Atr(krok, "id");
            linia += " " + ToUtf8(nazwa);
            const std::string gdzie = ToUtf8(id + "," + nazwa);
            // A missing page file is reported here for the page itself and again by Cel for each
            // target that leads to it.
            if (!a_.Zawiera(PlikStrony(id, nazwa))) Blad(gdzie + ": no page file " + ToUtf8(PlikStrony(id, nazwa)));
            // A lesson that opens its estimate carries it beside its page.
            const pugi::xml_node init = Dziecko(krok, "Init");
            const std::string lur = id + "\\" + nazwa + ".lur";
            // Only the mode "kos" needs an estimate in the archive, named like its page but with
            // the extension .lur.
            if (init && Atr(init, "mode") == "kos" && !a_.Zawiera(lur))
                Blad(gdzie + ": no lesson estimate " + ToUtf8(lur));
            for (pugi::xml_node n : Dzieci(krok, "Next"))
                if (!Atr(n, "id").empty()) Cel(s, nazwa, Atr(n, "id"), gdzie + " Next");
            for (pugi::xml_node g : Potomkowie(krok, "Goto")) Cel(s, nazwa, Atr(g, "id"), gdzie + " Goto");
            // A page whose file cannot be read has had its error line above, so its links are just
            // skipped.
            if (const auto rtf = a_.Czytaj(PlikStrony(id, nazwa))) Linki(s, nazwa, *rtf, gdzie);
        }
        w_.Opis.push_back(linia);
        // Items without an id name no page and are passed over.
        for (pugi::xml_node item : Potomkowie(TAssistDokument::Spis(s), "Item"))
            if (!Atr(item, "id").empty())
                Cel(s, "", Atr(item, "id"), ToUtf8(id) + " item \"" + ToUtf8(Atr(item, "title")) + "\"");
    }

private:
    void Linki(pugi::xml_node s, const std::string& nazwa, const std::string& rtf, const std::string& gdzie) {
        for (const std::string& link : LinkiStrony(rtf)) {
            std::vector<std::string> czesci;
            std::size_t start = 0;
            for (;;) {
                const std::size_t p = link.find(',', start);
                czesci.push_back(link.substr(start, p == std::string::npos ? std::string::npos : p - start));
                if (p == std::string::npos) break;
                start = p + 1;
            }
            std::string komenda = czesci[0];
            for (char& c : komenda) c = char(std::tolower((unsigned char)c));
            // Only "goto" links lead to a page. The command is compared in lower case, so "GoTo"
            // counts too, and a "goto" without a target is ignored.
            if (komenda != "goto" || czesci.size() < 2) continue;
            // "goto,Nor,Normy" becomes the target "Nor,Normy", while "goto,Normy" stays "Normy"
            // and is looked up in the current script.
            const std::string cel = czesci.size() >= 3 ? czesci[1] + "," + czesci[2] : czesci[1];
            Cel(s, nazwa, cel, gdzie + " link \"" + ToUtf8(link) + "\"");
        }
    }
    void Blad(const std::string& tekst) { w_.Bledy.push_back(tekst); }

    const TAssistArchiwum& a_;
    const TAssistDokument& d_;
    TSprawdzenieArchiwum& w_;
};

}  // namespace

std::vector<std::string> LinkiStrony(const std::string& rtf) {
    std::vector<std::string> v;
    for (std::size_t p = rtf.find("[["); p != std::string::npos; p = rtf.find("[[", p + 2)) {
        const std::size_t k = rtf.find("]]", p + 2);
        // An opening mark without a closing one ends the scan, since no later link could be closed
        // either.
        if (k == std::string::npos) break;
        const std::string wnetrze = rtf.substr(p + 2, k - p - 2);
        const std::size_t sr = wnetrze.find(';');
        // Only the part before the first ';' is kept: "[[goto,Normy;Katalog]]" gives "goto,Normy".
        // Without a ';' the whole inside is the id.
        v.push_back(sr == std::string::npos ? wnetrze : wnetrze.substr(0, sr));
    }
    return v;
}

TSprawdzenieArchiwum SprawdzArchiwumPomocy(const TAssistArchiwum& archiwum) {
    const std::optional<std::string> xml = archiwum.Czytaj("Assist.xml");
    if (!xml) throw ESafeException(FromUtf8("Brak tymczasowego pliku pomocy:\r\nAssist.xml"));
    // The script and step nodes are handles into this document, so it has to live until the last
    // Skrypt call returns.
    TAssistDokument d;
    d.Wczytaj(*xml);
    TSprawdzenieArchiwum w;
    TSprawdzanie s(archiwum, d, w);
    for (pugi::xml_node skrypt : d.Skrypty()) s.Skrypt(skrypt);
    return w;
}

}  // namespace lurax
