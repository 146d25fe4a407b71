// The program's command line: the switches and how they are matched. A switch with a value
// ("otworz=") matches the first argument that begins with it, without regard to letter case,
// and its value is the rest of that argument with its case kept; a plain switch ("BezSprDLL")
// must equal a whole argument, again in any case. Arguments are UTF-8 as the system gives them.
// Set once on the main thread at start; any thread may read afterwards.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lurax {

// Options of the online service, parsed for the client. A proxy password is never taken
// from the command line (anyone on the machine can read it there): it is dropped from the
// arguments and `ProxyHasloPominiete` tells the client to ask for it.
struct TParametryUslugi {
    std::string Url;                     // "url=": the whole address
    std::string Prot, Host, Port, Path;  // "prot=", "host=", "port=", "path=" (without "url=")
    bool NoSSL = false;                  // "NoSSL": forces "http"
    bool JestProxy = false;              // "proxy=" given
    std::string ProxyHost, ProxyPort, ProxyUzytkownik;
    bool ProxyHasloPominiete = false;
};

// The switches that the start reads.
struct TParametryStartu {
    std::string Otworz;      // the file to open, made absolute against the starting folder
    std::string KatExe;      // "katEXE=", as given
    std::string Ash;         // "ash=": help and tutorial archive instead of the carried one
    bool BezSprDLL = false;  // skips the library version check of the start-up steps
    bool InstBde = false;    // no effect; left out of a restart command line
    std::string KatIni;      // "katINI=": carried along, read by nobody
    TParametryUslugi Usluga;
};

// Takes the arguments (without the program name) and the folder relative names are taken
// against. A proxy password in them is removed before they are kept.
void UstawParametry(std::vector<std::string> args, std::string startFolder);
// From main's vector, against the current folder.
void UstawParametry(int argc, char** argv);

const std::vector<std::string>& Parametry();

bool JestParametr(std::string_view sw);
// The value of a switch with a value; `value` is cleared first. False when no argument matches.
bool WartoscParametru(std::string_view sw, std::string& value);

// Everything parsed. The file to open is the value of "otworz=" or, without one, the first
// argument that is no switch and ends in one of the program's extensions (as a file manager
// passes a file); empty when neither is given.
const TParametryStartu& ParametryStartu();

// The extensions of the program's files (lower case): estimates, zipped estimates, exchange
// files and saved printouts. True when the name ends in one, in any letter case.
bool MaRozszerzenieProgramu(std::string_view name);

}  // namespace lurax
