// Passing an open estimate on without any prices: a copy is written into a private work
// folder, read back as a new estimate, stripped of every price, level and own overhead,
// switched to the bill-of-quantities mode and written as a zipped estimate (".LUZ", one
// entry) or an ATH file. The open estimate is only written out, never changed.
// Plain C++, no widgets. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace lurax {

class TWermat2;

// Copies a result file into the folder the user chose, under its own name; on an error the
// user may retry, skip ("P&omiń plik", false) or stop ("P&rzerwij", the silent abort). The
// shell installs the program's copier; without it a plain copy is made.
std::function<bool(const std::string& plik, const std::string& katalog)>& KopiarkaDoKatalogu();
bool KopiujPlikDoKatalogu(const std::string& plik, const std::string& katalog);

// The typed ATH name as a plain file name: no folders, no "..", no extension; empty when
// nothing usable remains.
std::string NazwaPlikuATH(const std::string& wpisana);

// One copy-out. The work folder is made (exclusively, private to this run) on first use and
// stays for the mail program, which still reads the attachment after the run.
class TWykopPrzedmiaru {
public:
    TWykopPrzedmiaru(bool ath, std::string nazwaATH = {});

    // Writes the stripped copy and gives the path of the result file (UTF-8). The estimate's
    // symbol must be a plain symbol before it names a file ("Błędny symbol kosztorysu").
    // ESafeException "Nie udało się utworzyć pliku:\r" + path when the zip holds no file.
    std::string Wykonaj(TWermat2& otwarty);

    const std::string& KatalogRoboczy();

    // The mail's subject and body for the display symbol (CR LF line ends).
    std::string Temat(const std::string& symbolZKreskami) const;
    std::string Tresc() const;

private:
    bool ath_;
    std::string nazwaATH_;
    std::string roboczy_;
};

}  // namespace lurax
