// Cutting, padding, joining and splitting byte texts (cp1250). Positions are 1-based,
// as everywhere in the program's texts; a "blank" is the space character.
// Routines taking std::string& change the caller's variable.
// Any thread may call these routines: they keep no state.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace lurax {

// The first character, a blank for an empty text.
char PierwszyZnak(std::string_view text);
// As `PierwszyZnak`, but an empty variable is first set to a single blank.
char PierwszyZnakZmiennej(std::string& text);

// The 1-based position of the last occurrence of sub in text, 0 when none (or sub empty).
int LastPos(std::string_view sub, std::string_view text);

// The text when it fits in max characters; else its start followed by "...", stepping back
// over a blank before the cut (at most twice). For max below 3 no room is left for the
// dots: the result is the first max characters (empty for max <= 0).
std::string SkrocTekst(std::string_view text, int max);

// Blanks after (before) the text up to n characters; a longer text is cut to its first n.
std::string PadRight(std::string_view text, int n);
std::string PadLeft(std::string_view text, int n);
// The text repeated n times (empty for n below 1).
std::string PowtorzTekst(std::string_view text, int n);
// Up to `count` characters from the 1-based position `pos`; empty when that position lies
// outside the text or `count` is not positive.
std::string Wycinek(std::string_view text, int pos, int count);

std::string UsunSpacje(std::string_view text);                  // every blank removed
std::string UsunZnak(std::string_view text, char ch);           // every ch removed
std::string ZamienZnak(std::string_view text, char a, char b);  // every a becomes b

// Replaces every occurrence of old by nowy, left to right, never rescanning inserted text;
// without case sensitivity the comparison is made after ASCII upper-casing. True when
// anything was replaced. An empty old replaces nothing.
bool ZamienTekst(std::string& text, std::string_view old, std::string_view nowy, bool caseSensitive);

std::string CRLFNaSpacje(std::string_view text);  // every CR and LF becomes a blank
std::string CRLFNaKreske(std::string_view text);  // every LF becomes " | ", every CR goes
std::string CRLFNaLF(std::string_view text);      // LF removed, then CR becomes LF
std::string CRLFNaCR(std::string_view text);      // CR LF becomes CR, then LF becomes CR

// text := t + " " + text (t + text when either is empty).
void DolaczPrzed(std::string& text, std::string_view t);
// text := text + " " + t (text + t when either is empty).
void DolaczPo(std::string& text, std::string_view t);
// text := text + ", " + t (text + t when either is empty).
void DolaczPoPrzecinku(std::string& text, std::string_view t);

// Joins items with the separator: an empty item becomes the placeholder, every other item
// but the last is shortened to itemMax (`SkrocTekst`), and the whole to totalMax.
std::string PolaczTeksty(std::span<const std::string> items, std::string_view separator, std::string_view placeholder,
                         int itemMax, int totalMax);

// True when every character of the text is in the set (true for an empty text).
bool ZnakiWZbiorze(std::string_view text, std::string_view set);
// True when no character of the text is in the set.
bool ZnakiPozaZbiorem(std::string_view text, std::string_view set);

// part := the text before the first separator, and the text loses it and the separator;
// without a separator (or with an empty one) part := the whole text and text becomes empty.
void WytnijDo(std::string& text, std::string_view separator, std::string& part);
std::string WytnijDo(std::string& text, std::string_view separator);
// `WytnijDo`; true when the part is not empty.
bool WytnijPole(std::string& text, std::string_view separator, std::string& part);
// Drops leading blanks and control characters, then cuts the first blank-separated word.
bool NastepneSlowo(std::string& text, std::string& word);

// The n-th field (from 1) of a text cut at the separator; empty when there are fewer
// fields; the last field runs to the end.
std::string PoleNr(std::string_view text, std::string_view separator, int n);
std::string PoleNr(std::string_view text, char separator, int n);
// The n-th line (from 1) of a text whose lines end in CR LF, CR or LF; empty when there
// are fewer lines; the last line runs to the end.
std::string LiniaNr(int n, std::string_view text);

// Without leading and/or trailing blanks and control characters (bytes up to 0x20).
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

// Only the ASCII letters upper-cased (file names, symbols, keys); `AnsiUpperCase` does the
// Polish letters too.
std::string DuzeAscii(std::string_view text);
std::string MaleAscii(std::string_view text);
// Without the spaces (only ' ') after the text, or around it; `Trim` also drops control
// characters.
std::string BezSpacjiNaKoncu(std::string_view text);
std::string BezSpacjiWokol(std::string_view text);
// Without spaces, tabs, CR and LF around the text (lines of files and of network answers).
std::string BezBialychWokol(std::string_view text);
// A folder name with its closing '/' (an empty name stays empty).
std::string FolderZUkosnikiem(std::string folder);

}  // namespace lurax
