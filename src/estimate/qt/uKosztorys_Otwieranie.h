// The estimate window's opening part (`TKosztorysOtwieranie`): the data sets the window needs,
// the opening of the symbol in edSym (mode 30) and its checks (mode 31), the estimate another
// window already holds, the files and search hits other windows hand in, and the place a
// search found waiting for the rows. The window owns one and forwards the other windows'
// requests to it; the part reads and changes the window's model (another window's too, for a
// search hit it hands on) and asks the rest of `IKosztorysOkno`. Main (GUI) thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace lurax {

class IKosztorysOkno;
class IStrumienMagazynu;
class TKosztDM;
class TKosztorysTryb;
class TKosztorysTryby;
class TLurForm;
class TModelKosztorysu;
struct TKontrolkiKosztorysu;
enum class TKomunikat : int;

class TKosztorysOtwieranie {
public:
    TKosztorysOtwieranie(TModelKosztorysu& m, IKosztorysOkno& okno, TKosztorysTryby& tryby);
    ~TKosztorysOtwieranie();
    TKosztorysOtwieranie(const TKosztorysOtwieranie&) = delete;
    TKosztorysOtwieranie& operator=(const TKosztorysOtwieranie&) = delete;

    // One estimate, one editing window. The estimate window whose manager holds the symbol
    // open from the store (a second view or an estimate read from a file holds nothing),
    // other than `pomin`; nullptr when none.
    static TLurForm* OknoZKosztorysem(const std::string& symbol, const TLurForm* pomin);
    // The window that holds the symbol in the given role (settlement or not) comes to the
    // front with the keyboard and is returned; nullptr when no window of that role holds it.
    static TLurForm* PrzywrocOkno(const std::string& symbol, bool rozliczanie, const TLurForm* pomin);

    // ---- data sets
    void OkienkoPostepu(const std::string& tekst);
    void OtworzZbiory(bool ogolne, bool katalogowe, bool poziomy);
    void ZamknijPoziomCen(int kind, const std::string& symbol);

    // ---- opening (mode 30) and its checks (mode 31)
    void Otwieranie();
    void SprawdzOtwarty();

    // ---- handed in
    void OtworzPlik(const std::string& fileName);
    void ImportujPlik(const std::string& fileName);
    void PokazZnaleziony(const std::string& symbol, const std::string& where, const std::string& detail);
    void PokazZnalezionyWTresci(const std::string& symbol, const std::string& where, const std::string& detail);
    // Where the search found the place to show ("1": in the estimate's content; "": none).
    const std::string& Znalezione() const;
    // The place, taken: none waits afterwards.
    std::string WezZnalezione();

    // ---- what the main window asks
    bool MoznaRozmiescic() const;
    bool AktywnyPartner() const;
    void OdswiezPoZaokragleniu();
    void OdswiezPoOpcjachWydruku();

private:
    void OddajOknu(TLurForm& w);
    // The place the search found goes to the window that already holds the estimate, when it
    // is in its update mode with an idle editor.
    static void PrzekazZnalezione(TLurForm& okno, std::string miejsce);
    bool JestWermat() const;
    std::string Symbol() const;
    int Tryb() const;

    TModelKosztorysu& m_;
    TLurForm& forma_;
    IKosztorysOkno& okno_;
    const TKontrolkiKosztorysu& k_;
    TKosztorysTryb& tryb_;
    TKosztorysTryby& tryby_;
    // A handed file's bytes, just stored under the symbol and locked, waiting for the opening
    // to read the estimate from them rather than fetch them back.
    std::unique_ptr<IStrumienMagazynu> przyjety_;
    std::string przyjetySymbol_;
};

}  // namespace lurax
