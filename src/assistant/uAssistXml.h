// The index document "Assist.xml" of the help archive: scripts, topic lists, pages and their
// follow-ups. Element and attribute names, and the ids of scripts and pages, are looked up
// without regard to ASCII letter case; condition and action names and every value are taken
// as written. Values come back as cp1250 text. Also the page ids (paths of topic-list ids and
// ids relative to the current page) and the two walks of the topic list.
// Any thread; a document belongs to one thread.
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace lurax {
namespace assist {

bool NazwaRowna(const char* a, const char* b);
// The first child element of that name.
pugi::xml_node Dziecko(pugi::xml_node n, const char* nazwa);
// Every child element of that name, in order.
std::vector<pugi::xml_node> Dzieci(pugi::xml_node n, const char* nazwa);
// The first element of that name at any depth under n, in document order.
pugi::xml_node Potomek(pugi::xml_node n, const char* nazwa);
// Every element of that name at any depth under n, in document order.
std::vector<pugi::xml_node> Potomkowie(pugi::xml_node n, const char* nazwa);
bool MaAtr(pugi::xml_node n, const char* nazwa);
std::string Atr(pugi::xml_node n, const char* nazwa);  // cp1250, empty when absent
// An integer attribute ("$" for hexadecimal); absent gives `domyslna`, a value that is not a
// number raises EConvertError.
int AtrInt(pugi::xml_node n, const char* nazwa, int domyslna);

// The last "/"-part of a page path.
std::string OstatniaCzesc(const std::string& sciezka);
// A request relative to the current page, rewritten ("03.05" and ".07" give "03.07").
std::string StronaWzgledna(const std::string& biezaca, const std::string& zadanie);
// The same for a path: its last part is rewritten.
std::string SciezkaWzgledna(const std::string& biezaca, const std::string& sciezka);

}  // namespace assist

class TAssistDokument {
public:
    // Parses and checks the root's "info" and "version". Errors: EAssistError "Problem z
    // załadowaniem pliku pomocy.\r\n(...)" for a document that does not load, ESafeException
    // "Nieprawidłowy format pliku pomocy" / "Nieprawidłowa wersja pliku pomocy".
    void Wczytaj(const std::string& xml);

    pugi::xml_node Root() const { return root_; }
    // The script of that id; an empty id gives the first script. None when not found.
    pugi::xml_node Skrypt(const std::string& id) const;
    std::vector<pugi::xml_node> Skrypty() const;
    // The page (`Step`) of the script whose id equals the path's last part.
    static pugi::xml_node Krok(pugi::xml_node skrypt, const std::string& sciezka);
    // The script's topic list, or none.
    static pugi::xml_node Spis(pugi::xml_node skrypt);
    // The first `Item` of the topic list matching the path part by part up its parents.
    static pugi::xml_node ZnajdzElementSpisu(pugi::xml_node skrypt, const std::string& sciezka);

    // The topic-list walks. Help mode: the nearest sibling with an id whose "plusminus" is not
    // "0". Tutorial mode: document order into nested items, the first item with an id and a
    // title whose "skip" is not "1"; another element on the way ends the walk.
    static pugi::xml_node Sasiad(pugi::xml_node item, bool nastepny, bool samouczek);

private:
    std::unique_ptr<pugi::xml_document> doc_;
    pugi::xml_node root_;
};

}  // namespace lurax
