/*
 * Writes a PDF from front to back. Drawing collects one page's operators in `Tresc`; closing the
 * page compresses them into an object in `Bufor`, which goes to the file in large pieces while
 * `Xref` notes where each object starts. Objects 1 to 4 are the catalogue, page tree, shared
 * resources and document information; they come last, because they need the finished lists of
 * pages, faces and images. Pages are opened and drawn in turn, and `Zakoncz` ends the document.
 */
#include "print/qt/PisarzPdf.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "print/Znaki.h"
#include "print/qt/PisarzPdf_Stan.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace lurax {

namespace {

constexpr double kPunktowNaMM = 72.0 / 25.4;
// Handed to the file in pieces of this size: few writes, little held.
constexpr std::size_t kPorcja = 1 << 20;
// Fast deflate: page streams are many and alike; a stronger level costs more time than the
// bytes it saves are worth.
constexpr int kPoziomZlib = 3;

}  // namespace

// 24 characters hold any 64-bit number with its sign, so the conversion cannot run out of room.
// The digits do not depend on the locale.
void DopiszLiczbe(std::string& s, long long v) {
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, v);
    s.append(b, static_cast<std::size_t>(r.ptr - b));
}

// Numbers from 1 up are rounded to thousandths and lose their trailing zeros: 12.3404 becomes
// 12.34, and 595.0004 goes out as the whole number 595. PDF has no exponent form, hence the fixed
// notation.
void DopiszLiczbe(std::string& s, double v) {
    // A picture's scale may be far below a thousandth: it keeps eight significant digits.
    if (v != 0 && std::fabs(v) < 1) {
        char b[48];
        // The smaller the number, the more decimals it gets: 0.00012345 has a logarithm of about
        // -3.9, floored to -4, so 12 decimals are written and the zeros at the end dropped.
        const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed,
                                     8 + static_cast<int>(-std::floor(std::log10(std::fabs(v)))));
        const char* k = r.ptr;
        while (k > b && k[-1] == '0') --k;
        return s.append(b, static_cast<std::size_t>(k - b)), void();
    }
    const double zaokr = std::round(v * 1000.0) / 1000.0;
    if (zaokr == std::floor(zaokr) && std::fabs(zaokr) < 1e15) return DopiszLiczbe(s, static_cast<long long>(zaokr));
    char b[48];
    const auto r = std::to_chars(b, b + sizeof b, zaokr, std::chars_format::fixed, 3);
    const char* k = r.ptr;
    while (k > b && k[-1] == '0') --k;
    s.append(b, static_cast<std::size_t>(k - b));
}

// UTF-16 with a byte order mark, as a hexadecimal string: U+017B gives <FEFF017B>. Brackets and
// backslashes in the text need no escaping this way.
std::string TekstPdf(std::u16string_view t) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string s = "<FEFF";
    for (char16_t z : t)
        for (int i = 12; i >= 0; i -= 4) s += kHex[(z >> i) & 0xF];
    return s + '>';
}

// ---- The file.

int TPisarzPdf::TStan::NowyObiekt() {
    // Only reserves a number, so objects can refer to each other before they are written. Each
    // reserved number must later pass through `ZacznijObiekt`, or its table entry stays 0.
    Xref.push_back(0);
    return static_cast<int>(Xref.size() - 1);
}

void TPisarzPdf::TStan::ZacznijObiekt(int nr) {
    // The offset is what has been sent plus what is waiting, so it must be taken before the header
    // is appended: 1048600 sent and 500 waiting give 1049100.
    Xref[static_cast<std::size_t>(nr)] = Zapisane + Bufor.size();
    DopiszLiczbe(Bufor, static_cast<long long>(nr));
    Bufor += " 0 obj\n";
}

void TPisarzPdf::TStan::BladZapisu() const {
    char b[1024];
    std::snprintf(b, sizeof b, kSFCreateError, Sciezka.c_str());
    throw EFCreateError(b);
}

void TPisarzPdf::TStan::Wyslij(bool wszystko) {
    if (Bufor.size() < kPorcja && !wszystko) return;
    if (Plik.write(Bufor.data(), static_cast<qint64>(Bufor.size())) != static_cast<qint64>(Bufor.size())) BladZapisu();
    // The count grows by exactly what the buffer loses, so offsets computed from their sum stay
    // right across a write.
    Zapisane += Bufor.size();
    Bufor.clear();
}

// A compressed stream object; `slownik` adds entries to its dictionary.
void TPisarzPdf::TStan::Strumien(int nr, const std::string& dane, const std::string& slownik) {
    if (!ZGotowy) {
        if (deflateInit(&Z, kPoziomZlib) != Z_OK) BladZapisu();
        ZGotowy = true;
    } else {
        // One compressor serves the whole document; a reset starts a new independent stream
        // without allocating its memory again.
        deflateReset(&Z);
    }
    // Room for the worst case lets a single `deflate` call finish the stream; any other result is
    // treated as a failure.
    Skompresowane.resize(deflateBound(&Z, static_cast<uLong>(dane.size())));
    Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dane.data()));
    Z.avail_in = static_cast<uInt>(dane.size());
    Z.next_out = reinterpret_cast<Bytef*>(Skompresowane.data());
    Z.avail_out = static_cast<uInt>(Skompresowane.size());
    if (deflate(&Z, Z_FINISH) != Z_STREAM_END) BladZapisu();
    const std::size_t dl = Skompresowane.size() - Z.avail_out;
    // This writes a complete object, so no other object may be open in the buffer when it is
    // called.
    ZacznijObiekt(nr);
    Bufor += "<< /Filter /FlateDecode /Length ";
    DopiszLiczbe(Bufor, static_cast<long long>(dl));
    Bufor += slownik;
    Bufor += " >>\nstream\n";
    Bufor.append(Skompresowane.data(), dl);
    Bufor += "\nendstream\nendobj\n";
    Wyslij(false);
}

void TPisarzPdf::TStan::ZamknijStrone() {
    if (!StronaOtwarta) return;
    KoniecTekstu();
    StronaOtwarta = false;
    // Both numbers are taken first because the page names its content. The content is written
    // before the page object is begun, since the two must not interleave.
    const int strona = NowyObiekt(), tresc = NowyObiekt();
    Strumien(tresc, Tresc);
    ZacznijObiekt(strona);
    Bufor += "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /MediaBox [0 0 ";
    DopiszLiczbe(Bufor, SzerokoscPt);
    Bufor += ' ';
    DopiszLiczbe(Bufor, WysokoscPt);
    Bufor += "] /Contents ";
    DopiszLiczbe(Bufor, static_cast<long long>(tresc));
    Bufor += " 0 R >>\nendobj\n";
    Strony.push_back(strona);
    Tresc.clear();
}

// ---- The writer.

TPisarzPdf::TPisarzPdf(const std::string& sciezka, const std::string& tytul) : f(std::make_unique<TStan>()) {
    f->Sciezka = sciezka;
    f->Tytul = DekodujTekst(tytul, 238);
    f->Plik.setFileName(QString::fromStdString(sciezka));
    if (!f->Plik.open(QIODevice::WriteOnly)) f->BladZapisu();
    f->Bufor.reserve(kPorcja + (kPorcja >> 2));
    // The second line is a comment with bytes above 127, which tells transfer programs that the
    // file is binary.
    f->Bufor += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
}

TPisarzPdf::~TPisarzPdf() {
    if (f->ZGotowy) deflateEnd(&f->Z);
}

void TPisarzPdf::NowaStrona(double szerokoscMM, double wysokoscMM) {
    f->ZamknijStrone();
    f->StronaOtwarta = true;
    // Whole points, as A4 is known to readers and print dialogs (595 x 842).
    f->SzerokoscPt = std::round(szerokoscMM * kPunktowNaMM);
    f->WysokoscPt = std::round(wysokoscMM * kPunktowNaMM);
    f->Nieznany();
}

void TPisarzPdf::Rysuj(const TObraz& obraz, double xMM, double yMM, double szerokoscMM, double wysokoscMM,
                       bool czarnoBialo) {
    // This comes before the check for an empty picture, so even an empty picture leaves a page in
    // the document.
    if (!f->StronaOtwarta) NowaStrona(210, 297);
    if (obraz.Szerokosc() <= 0 || obraz.Wysokosc() <= 0) return;
    // The graphics state may not be saved or restored inside a text object, so any open text is
    // ended before `q` and again before `Q`.
    f->KoniecTekstu();
    // Device units of the picture, y down, onto points of the sheet, y up.
    std::string& t = f->Tresc;
    t += "q ";
    DopiszLiczbe(t, szerokoscMM * kPunktowNaMM / obraz.Szerokosc());
    t += " 0 0 ";
    // The negative scale turns the picture's downward y into the sheet's upward y, and the shift
    // below starts it at the top edge: 10 mm down on a sheet 842 points high is about 813.65.
    DopiszLiczbe(t, -wysokoscMM * kPunktowNaMM / obraz.Wysokosc());
    t += ' ';
    DopiszLiczbe(t, xMM * kPunktowNaMM);
    t += ' ';
    DopiszLiczbe(t, f->WysokoscPt - yMM * kPunktowNaMM);
    t += " cm\n";
    f->RysujObraz(obraz, czarnoBialo);
    f->KoniecTekstu();
    t += "Q\n";
    f->Nieznany();
}

void TPisarzPdf::Zakoncz() {
    TStan& s = *f;
    s.ZamknijStrone();
    if (s.Strony.empty()) throw ESafeException("Wydruk nie ma żadnej strony"_cp);
    std::string zasoby = "<< /ProcSet [/PDF /Text /ImageB /ImageC]";
    // Faces wait until the last page is closed, when the set of glyphs used is final.
    s.ZapiszFonty(zasoby);
    if (!s.Rastry.empty()) {
        zasoby += " /XObject <<";
        for (std::size_t i = 0; i < s.Rastry.size(); ++i) {
            zasoby += " /I";
            DopiszLiczbe(zasoby, static_cast<long long>(i));
            zasoby += ' ';
            DopiszLiczbe(zasoby, static_cast<long long>(s.Rastry[i]));
            zasoby += " 0 R";
        }
        zasoby += " >>";
    }
    s.ZacznijObiekt(3);
    s.Bufor += zasoby + " >>\nendobj\n";
    s.ZacznijObiekt(2);
    s.Bufor += "<< /Type /Pages /Count ";
    DopiszLiczbe(s.Bufor, static_cast<long long>(s.Strony.size()));
    s.Bufor += " /Kids [";
    for (int nr : s.Strony) {
        s.Bufor += ' ';
        DopiszLiczbe(s.Bufor, static_cast<long long>(nr));
        s.Bufor += " 0 R";
        s.Wyslij(false);
    }
    s.Bufor += " ] >>\nendobj\n";
    s.ZacznijObiekt(1);
    s.Bufor += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    s.ZacznijObiekt(4);
    s.Bufor += "<< /Creator (Lurax) /Producer (Lurax) /Title " + TekstPdf(s.Tytul) + " >>\nendobj\n";

    // Taken before the table's first word is added: the end of the file must point exactly at it.
    const std::uint64_t xref = s.Zapisane + s.Bufor.size();
    s.Bufor += "xref\n0 ";
    DopiszLiczbe(s.Bufor, static_cast<long long>(s.Xref.size()));
    s.Bufor += "\n0000000000 65535 f \n";
    for (std::size_t i = 1; i < s.Xref.size(); ++i) {
        char b[24];
        // Each entry is exactly 20 bytes, including the blank before the line feed, because
        // readers find an entry by multiplying its number.
        std::snprintf(b, sizeof b, "%010llu 00000 n \n", static_cast<unsigned long long>(s.Xref[i]));
        s.Bufor += b;
        s.Wyslij(false);
    }
    s.Bufor += "trailer\n<< /Size ";
    // The size counts the free entry 0 as well, so it is the highest object number plus one.
    DopiszLiczbe(s.Bufor, static_cast<long long>(s.Xref.size()));
    s.Bufor += " /Root 1 0 R /Info 4 0 R >>\nstartxref\n";
    DopiszLiczbe(s.Bufor, static_cast<long long>(xref));
    s.Bufor += "\n%%EOF\n";
    s.Wyslij(true);
    if (!s.Plik.commit()) s.BladZapisu();
}

}  // namespace lurax
