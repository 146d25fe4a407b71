// The inside of the PDF writer (PisarzPdf.h), shared by its units: the file and its objects
// (PisarzPdf.cpp), the faces (PisarzPdf_Fonty.cpp) and the page contents drawn from a
// display list (PisarzPdf_Tresc.cpp). Main (GUI) thread only.
#pragma once

#include "print/PdfTrueType.h"
#include "print/qt/PisarzPdf.h"

#include <QRawFont>
#include <QSaveFile>

#include <zlib.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace lurax {

// One face of the document: embedded as a subset when TrueType, drawn as outlines otherwise.
struct TFontPdf {
    QRawFont Raw;  // for glyph lookup and outlines
    TFontTrueType Tt;
    bool TrueType = false;
    std::string Nazwa;                                       // PostScript-like name without the subset tag
    double PodkreslenieY = 0.1, PodkreslenieGrubosc = 0.05;  // per em, below the baseline
    std::vector<std::uint32_t> Glify;                        // by UTF-16 unit; kBrak until first asked
    std::vector<bool> Uzyte;                                 // by glyph
    std::vector<char16_t> Unicode;                           // by glyph: the character first shown with it
    static constexpr std::uint32_t kBrak = 0xFFFFFFFF;

    std::uint32_t Glif(char16_t z);
    // Width in thousandths of the em, as the font dictionary gives it.
    int Szerokosc(std::uint32_t glif) const;
};

struct TPisarzPdf::TStan {
    QSaveFile Plik;
    std::string Sciezka;
    std::string Bufor;                               // bytes not yet handed to the file
    std::uint64_t Zapisane = 0;                      // bytes handed to the file before `Bufor`
    std::vector<std::uint64_t> Xref{0, 0, 0, 0, 0};  // by object number; 1-4 are fixed
    std::vector<int> Strony;                         // page objects
    std::u16string Tytul;

    // The open page.
    bool StronaOtwarta = false;
    double SzerokoscPt = 0, WysokoscPt = 0;
    std::string Tresc;
    std::string Skompresowane;
    z_stream Z{};
    bool ZGotowy = false;

    // Faces and images.
    std::vector<TFontPdf> Fonty;
    std::map<std::tuple<std::string, bool, bool, bool>, int> FontRunu;  // a run's face -> Fonty
    std::map<std::string, int> FontTwarzy;                              // face key -> Fonty
    // Images: each written once when first met, then only its object number is kept (by
    // the image's number in the resources). Found by the raster object while it lives, else
    // by its size and two hashes of its pixels, so a picture drawn again from a new copy
    // is not written twice and no image's pixels are held to the end.
    struct TKluczRastra {
        int Szerokosc, Wysokosc;
        std::uint64_t H1, H2;
        bool operator==(const TKluczRastra&) const = default;
    };
    struct THashRastra {
        std::size_t operator()(const TKluczRastra& k) const { return static_cast<std::size_t>(k.H1); }
    };
    std::vector<int> Rastry;  // image -> object
    std::unordered_map<TKluczRastra, std::size_t, THashRastra> RastryPoTresci;
    std::unordered_map<const TRastr*, std::pair<std::weak_ptr<const TRastr>, std::size_t>> RastryPoObiekcie;

    // What the page's graphics state holds (-1: not known, after a restore).
    std::int64_t KolorWypelnienia = -1, KolorPiora = -1;
    int GruboscPiora = -1, FontTekstu = -1;
    bool WTekscie = false;

    // ---- File (PisarzPdf.cpp).
    int NowyObiekt();
    void ZacznijObiekt(int nr);
    void Wyslij(bool wszystko);
    void Strumien(int nr, const std::string& dane, const std::string& slownik = {});
    void ZamknijStrone();
    void BladZapisu() const;

    // ---- Faces (PisarzPdf_Fonty.cpp).
    int Font(const TCzcionkaRunu& c);
    void ZapiszFonty(std::string& zasoby);

    // ---- Contents (PisarzPdf_Tresc.cpp).
    void RysujObraz(const TObraz& o, bool czarnoBialo);
    void Tekst(const TObraz& o, const TRunTekstu& r, int font, bool czarnoBialo);
    void TekstKrzywymi(const TObraz& o, const TRunTekstu& r, TFontPdf& f, bool czarnoBialo);
    void KoniecTekstu();
    void Nieznany();
    void Wypelnienie(TKolor k);
    void Pioro(const TPioro& p);
    void Maluj(bool zPiorem, const TPioro& pioro, const TWypelnienie& pedzel, bool parzystoNieparzyste);
    void Rastr(const TRastrEl& r);
    void Wielokat(const TWielokat& x, bool czarnoBialo);
    void Podobraz(const TPodobraz& x, bool czarnoBialo);
    std::size_t Rastr(const std::shared_ptr<const TRastr>& r);
};

// Numbers into content streams and dictionaries: integers as they are, reals with at most
// three decimals and no trailing zeros.
void DopiszLiczbe(std::string& s, long long v);
void DopiszLiczbe(std::string& s, double v);
// UTF-16 text as a PDF text string (big-endian with its byte order mark, in hex).
std::string TekstPdf(std::u16string_view t);

}  // namespace lurax
