// The accept action of the sending window: preparing the files, mailing them, or saving
// them into a folder with the overwrite questions.
#include "print/WydrukiWyslij.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ZapisPliku.h"
#include "core/ext_EMail.h"
#include "core/ext_System.h"
#include "core/ext_Tekst.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace lurax {

namespace fs = std::filesystem;

namespace {

constexpr char kDoLewej = '\x0B';  // a leading 11 aligns the box's text to the left

// Calling an empty std::function throws std::bad_function_call, so the wait text is skipped when
// the window gave no callback.
void Pokaz(const TWysylkaWydrukow& w, const std::string& text) {
    if (w.Czekaj) w.Czekaj(text);
}

// Turns a printout's cp1250 name into a UTF-8 file name without extension. Bad characters are
// replaced one for one, so a tab becomes '_' and the length stays the same; two different names
// can therefore end up as the same file name. The cast matters: where char is signed, Polish
// letters are negative and would otherwise count as below 32.
std::string NazwaPlikuWydruku(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (ZnakZabronionyWNazwie(c) || static_cast<unsigned char>(c) < 32) c = '_';
    // An empty name would give a file called just ".wyd".
    if (out.empty() || out == "." || out == "..") out = "wydruk";
    return ToUtf8(out);
}

// Puts a "\r" after each name, the last one included, so the text that callers append starts on a
// new line of the box. An empty list gives an empty string.
std::string ListaPlikow(const std::vector<std::string>& files) {
    std::string s;
    for (const std::string& f : files) s += FromUtf8(f) + "\r";
    return s;
}

// An answer other than mrOk counts as a refusal.
bool OkAnuluj(const std::string& caption, const std::string& text) {
    return PokazOkienko(caption, std::string(1, kDoLewej) + text, mbQuestion, mbOk | mbAnuluj) == mrOk;
}

// Copies through a temporary name beside the target, so that a failed copy never leaves a
// half-written file under the user's name. Raises with the system's message.
void KopiujPlik(const std::string& from, const std::string& to) {
    // The source is opened before the temporary file is started, so a missing source raises with
    // nothing written beside the target.
    std::ifstream in(from, std::ios::binary);
    if (!in) throw EFOpenError(FromUtf8(from));
    ZapiszPrzezTymczasowy(to, [&](TStream& out) {
        char buf[64 * 1024];
        while (in) {
            in.read(buf, sizeof buf);
            // The last read is usually short: it sets the end-of-file and fail bits, yet gcount()
            // still holds its bytes. A file of 150000 bytes goes out as 65536, 65536 and 18928.
            if (in.gcount() > 0) out.WriteBuffer(buf, in.gcount());
        }
        // Reaching the end of the file does not set bad(), so this fires for a real read error. It
        // is raised inside the callback, before the temporary file can take the target's name.
        if (in.bad()) throw EReadError(FromUtf8(from));
    });
}

// Wraps KopiujPlik for copies the user asked for: a message already worded as ESafeException
// passes through unchanged, and other exceptions are reworded with the target's name and the
// system's text.
void KopiujDoCelu(const std::string& from, const std::string& to) {
    try {
        KopiujPlik(from, to);
    } catch (const ESafeException&) {
        throw;
    } catch (const std::exception& e) {
        throw ESafeException("Nie można zapisać pliku: \r\""_cp + FromUtf8(to) + "\"\r(" + e.what() + ")");
    }
}

// Builds the package in the temporary folder and returns its UTF-8 path. The file is named after
// w.Plik, so both callers run SprawdzNazwePliku on it first.
std::string Paczka(const TWysylkaWydrukow& w, const std::vector<std::string>& files) {
    if (w.Przegladarka.empty() || !fs::is_regular_file(w.Przegladarka))
        throw ESafeException("Nie można otworzyć pliku:\r"_cp + FromUtf8(w.Przegladarka));
    Pokaz(w, "Przygotowywanie paczki..."_cp);
    const std::string k = w.KatalogTmp + ToUtf8(w.Plik) + ".exe";
    ZapiszPaczke(k, w.Przegladarka, files);
    return k;
}

bool WyslijEMailem(const TWysylkaWydrukow& w) {
    // Only a package is named after w.Plik; a printout sent alone takes its file name from
    // w.Nazwa.
    if (w.LurPokaz) SprawdzNazwePliku(w.Plik);
    const std::string text =
        "Wybrano wysyłkę pocztą elektroniczną\r"_cp +
        (w.Biezacy ? "tylko bieżącego wydruku\r"_cp : "wcześniej zapisanych wydruków:\r"_cp + ListaPlikow(w.Lista)) +
        (w.LurPokaz ? "wraz z dołączoną przeglądarką"_cp : "BEZ przeglądarki"_cp) + ".";
    if (!OkAnuluj("Wysyłka wydruków e-mailem"_cp, text)) return false;
    // Files are written only after the user confirms, so declining the question leaves nothing
    // behind.
    const std::vector<std::string> files = PrzygotujPlikiWysylki(w, true);
    std::string subject = w.Biezacy ? "Wydruk kosztorysu \""_cp + w.Nazwa + "\"" : "Wydruki wybranych kosztorysów"_cp;
    std::vector<std::string> attachments;
    std::string body =
        "\r\n\r\n\r\n  Instrukcje dla odbiorcy wiadomości:\r\n"
        "--------------------------------------------------\r\n"_cp;
    if (w.LurPokaz) {
        attachments.push_back(Paczka(w, files));
        subject += " (wraz z przeglądarką)"_cp;
        body +=
            " Aby obejrzeć wydruki, uruchom załączony program.\r\n"
            "--------------------------------------------------\r\n"_cp;
    } else {
        attachments = files;
        body +=
            " Do otwarcia załączonych wydruków potrzebna jest\r\n"
            " przeglądarka LurPokaz, której najnowszą wersję\r\n"
            " można pobrać spod tego adresu:\r\n  "_cp +
            std::string(kAdresPrzegladarki) +
            "\r\n Mając już zainstalowany ten program, wystarczy\r\n"
            " otworzyć załącznik (np. przez 2-krotne kliknięcie)\r\n"
            "--------------------------------------------------\r\n"_cp;
    }
    // A file of the list may have been moved or deleted since it was chosen; checking here stops
    // the action before the mailer is called.
    for (const std::string& a : attachments)
        if (!fs::is_regular_file(a)) throw ESafeException("Nie można otworzyć pliku:\r"_cp + FromUtf8(a));
    WyslijEMail("", subject, "", attachments, body);
    return true;
}

// Asks before overwriting; the answer for every further file is remembered in `wszystkie`.
// Returns mrTak, mrNie or mrAnuluj.
int PytajONadpisanie(const std::string& target, std::size_t total, bool& wszystkie) {
    if (wszystkie || !fs::exists(target)) return mrTak;
    const std::string caption = "Potwierdź nadpisanie pliku"_cp;
    const std::string text = "Plik \""_cp + FromUtf8(target) + "\"\rjuż istnieje. Czy mam go pokryć ?"_cp;
    // With a single file there is nothing further to skip or cancel, so the box offers just yes
    // and no.
    if (total <= 1) return PokazOkienko(caption, text, mbQuestion, mbTak | mbNie) == mrTak ? mrTak : mrNie;
    const int r =
        PokazOkienkoZPrzyciskiem(caption, text, mbQuestion, mbTak | mbNie | mbAnuluj | mbExtra, "Wszystkie", 90);
    if (r == mrExtra) {
        wszystkie = true;
        return mrTak;
    }
    // A result other than yes or no, such as a closed box, is treated as cancelling.
    return r == mrTak || r == mrNie ? r : mrAnuluj;
}

// Checks the folder and names, asks for confirmation, prepares the files and only then writes to
// the target folder. The paths are built by plain joining, so `d` has to come back from
// SprawdzKatalogDocelowy with its closing '/'.
bool ZapiszWKatalogu(const TWysylkaWydrukow& w) {
    std::string d;
    SprawdzKatalogDocelowy(w.Katalog, w.KatalogProgramu, d);
    if (w.LurPokaz || w.Biezacy) SprawdzNazwePliku(w.Plik);
    const std::string dc = FromUtf8(d);
    std::string text;
    if (w.LurPokaz) {
        text =
            "Wybrano zapisanie przeglądarki z "_cp +
            (w.Biezacy ? "dołączonym bieżącym wydrukiem\r"_cp : "dołączonymi wydrukami:\r"_cp + ListaPlikow(w.Lista)) +
            "do pliku: \"" + dc + w.Plik + ".exe\".";
    } else if (w.Biezacy) {
        text = "Wybrano zapisanie bieżącego wydruku\rdo pliku: \""_cp + dc + w.Plik + ".wyd\".";
    } else {
        text = "Wybrano skopiowanie wybranych wydruków:\r"_cp + ListaPlikow(w.Lista) + "do katalogu: \"" + dc + "\".";
        for (const std::string& f : w.Lista) {
            // parent_path() drops the closing separator while `d` carries one, so it is put back
            // before comparing: "C:/Wyd/a.wyd" gives "C:/Wyd/".
            const std::string folder = fs::path(f).parent_path().string() + "/";
            if (DuzeAscii(folder) == DuzeAscii(d))
                throw ESafeException("Nie można skopiować pliku do tego samego katalogu !\r("_cp + FromUtf8(f) + ")");
        }
    }
    if (!OkAnuluj("Zapisanie wydruków"_cp, text)) return false;
    // A printout saved straight into the folder of saved printouts is already kept there by the
    // copying below, and a second copy would ask about the same file twice. A package holds no
    // separate printout file, so it asks for a copy. For files of the list the flag has no effect.
    const bool kopia = w.LurPokaz || DuzeAscii(d) != DuzeAscii(w.KatalogProg);
    const std::vector<std::string> files = PrzygotujPlikiWysylki(w, kopia);
    std::string title, result;
    if (w.LurPokaz) {
        const std::string e = d + ToUtf8(w.Plik) + ".exe";
        // Asked before the package is built, so a refusal does not cost the work of joining the
        // files.
        if (fs::exists(e) && !OkienkoTakNie("Potwierdź nadpisanie pliku"_cp,
                                            "Plik \""_cp + FromUtf8(e) + "\"\rjuż istnieje. Czy mam go pokryć ?"_cp))
            return false;
        const std::string k = Paczka(w, files);
        Pokaz(w, "Zapisywanie paczki do pliku:\r\""_cp + FromUtf8(e) + "\"");
        KopiujDoCelu(k, e);
        title = "Paczka jest gotowa !"_cp;
        result = "Paczka została zapisana w katalogu:\r\""_cp + dc + "\".";
    } else {
        Pokaz(w, "Kopiowanie wydruków do katalogu:\r"_cp + dc);
        bool wszystkie = false;
        std::size_t copied = 0;
        for (const std::string& f : files) {
            const std::string target = d + fs::path(f).filename().string();
            const int answer = PytajONadpisanie(target, files.size(), wszystkie);
            // Cancelling ends the loop at once; files copied in earlier rounds stay in the folder.
            if (answer == mrAnuluj) return false;
            if (answer == mrNie) continue;
            KopiujDoCelu(f, target);
            ++copied;
        }
        // When every overwrite was declined nothing was saved, so the window stays open and the
        // last folder is not changed.
        if (copied == 0) return false;
        // With three files and one declined, copied is 2 and the title reads "Zapisano 2 z 3
        // wydruków !".
        title = copied == files.size()
                    ? "Zapisano wszystkie wydruki !"_cp
                    : "Zapisano "_cp + std::to_string(copied) + " z " + std::to_string(files.size()) + " wydruków !"_cp;
        result = "Wydruki zostały zapisane w katalogu:\r\""_cp + dc + "\".";
    }
    // Reached only after a successful save, so a declined or failed one does not move the folder
    // where choosers open.
    KatalogOstatniegoZapisu() = d;
    OkienkoInfo(title, std::string(1, kDoLewej) + result);
    return true;
}

}  // namespace

// Files of the list are returned as they are, and `kopia` is ignored for them. The current
// printout is saved into the temporary folder and that single path is returned, whether or not a
// copy was kept.
std::vector<std::string> PrzygotujPlikiWysylki(const TWysylkaWydrukow& w, bool kopia) {
    if (!w.Biezacy) return w.Lista;
    Pokaz(w, "Zapisywanie wydruku..."_cp);
    const std::string name = NazwaPlikuWydruku(w.Nazwa);
    const std::string f = w.KatalogTmp + name + ".wyd";
    const std::string p = w.KatalogProg + name + ".wyd";
    if (w.ZapiszBiezacy) w.ZapiszBiezacy(f);
    // The printout came from the very file the copy would replace, so no copy is made and no
    // question is asked.
    if (!w.WczytanyZ.empty() && DuzeAscii(w.WczytanyZ) == DuzeAscii(p)) kopia = false;
    if (kopia) {
        std::error_code ec;
        // The error code is not examined here: if the folder could not be made, KopiujPlik below
        // fails and its message is shown.
        fs::create_directories(w.KatalogProg, ec);
        if (!fs::exists(p) ||
            OkienkoTakNie("Zapisywanie kopii wydruku"_cp, "Plik \""_cp + FromUtf8(p) + "\" już istnieje. Pokryć?"_cp)) {
            // The kept copy is a side product, so its failure is only reported and the sending or
            // saving goes on with the temporary file.
            try {
                KopiujPlik(f, p);
            } catch (const std::exception& e) {
                OkienkoInfo("Bład zapisu kopii wydruku"_cp, "Nie udało się skopiować wydruku do pliku: \r\""_cp +
                                                                FromUtf8(p) + "\"\r(" + e.what() + ")");
            }
        }
    }
    return {f};
}

// An empty list is refused before any question; with the current printout chosen the list is not
// looked at.
bool WykonajWysylke(const TWysylkaWydrukow& w) {
    if (!w.Biezacy && w.Lista.empty())
        throw ESafeException("Dodaj najpierw wydruki do listy\r(kliknij \"Wybierz pliki...\")"_cp);
    return w.Wyslij ? WyslijEMailem(w) : ZapiszWKatalogu(w);
}

}  // namespace lurax
