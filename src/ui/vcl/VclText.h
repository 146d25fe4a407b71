// The one place where the program's single-byte texts become Qt strings and back.
// Texts are code page 1250 unless a call names another code page. Any thread.
#pragma once

#include "platform/CodePage.h"

#include <QString>

#include <string>
#include <string_view>

namespace lurax {

QString ToQ(std::string_view text, CodePage cp = CodePage::Cp1250);
std::string FromQ(const QString& text, CodePage cp = CodePage::Cp1250);

// The program's texts break lines at CR LF, CR or LF; Qt's labels and boxes at LF alone.
// Each break becomes one LF (CR LF is one break, not two).
QString ToQLinie(std::string_view text, CodePage cp = CodePage::Cp1250);
// The same text on one line: each break becomes one blank (for captions and status lines).
QString ToQJednaLinia(std::string_view text, CodePage cp = CodePage::Cp1250);

// Texts in the internal letter code of the estimate texts (core/ext_Kody.h): the Polish
// letters, and the three characters the program's own fonts draw as the ligature "fi" and
// the superscripts two and three. A character the code lacks becomes "?".
QString ToQKodWewn(std::string_view text);
// The same with the line breaks of `ToQLinie` and of `ToQJednaLinia`.
QString ToQKodWewnLinie(std::string_view text);
QString ToQKodWewnJednaLinia(std::string_view text);
std::string FromQKodWewn(const QString& text);

// File and folder paths are UTF-8, as the file system names them: a path shown in a control
// and read back from it never passes through a code page, so no letter of it is lost.
QString ToQSciezka(std::string_view path);
// True when a program text can keep the character: cp1250 has it (or, for a text in the
// internal letter code, it is one of that code's three extra characters).
bool ZnakZachowany(char16_t ch, bool kodWewn = false);
std::string FromQSciezka(const QString& text);

}  // namespace lurax
