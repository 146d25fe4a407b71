// lurtool rtf-copy IN OUT: reads an RTF file with the program's reader and writes it again
// with its writer, as the rich-text control would save it. A damaged text is read as far as
// it goes (a note on stderr); OUT is written to a temporary name and renamed.
// lurtool rtf-text FILE: the plain text of an RTF file as the search texts of estimates
// have it, in UTF-8.
#include "Command.h"

#include "platform/CodePage.h"
#include "ui/rtf/RtfReader.h"
#include "ui/rtf/RtfRoutines.h"
#include "ui/rtf/RtfWriter.h"

#include <QGuiApplication>
#include <QSaveFile>
#include <QTextDocument>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

namespace {

bool Read(const std::string& path, std::string& rtf) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << path << '\n';
        return false;
    }
    rtf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int Text(const lurtool::Args& args) {
    if (args.size() != 1) {
        std::cerr << "usage: lurtool rtf-text FILE\n";
        return 2;
    }
    std::string rtf;
    if (!Read(args[0], rtf)) return 1;
    std::cout << lurax::ToUtf8(lurax::RtfNaTekst(rtf));
    return 0;
}

int Copy(const lurtool::Args& args) {
    if (args.size() != 2) {
        std::cerr << "usage: lurtool rtf-copy IN OUT\n";
        return 2;
    }
    std::string rtf;
    if (!Read(args[0], rtf)) return 1;
    // Fonts and images need the GUI application object, not a screen.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "lurtool";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QTextDocument doc;
    if (!lurax::CzytajRtf(rtf, doc)) std::cerr << "note: the text was damaged; written as far as it was read\n";
    const std::string out = lurax::ZapiszRtf(doc);
    QSaveFile file(QString::fromStdString(args[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out.data(), static_cast<qint64>(out.size())) < 0 ||
        !file.commit()) {
        std::cerr << "cannot write " << args[1] << '\n';
        return 1;
    }
    return 0;
}

lurtool::Registration regText{"rtf-text", "FILE   prints the plain text of an RTF file", &Text};
lurtool::Registration reg{"rtf-copy", "IN OUT   reads an RTF file and writes it as the program does", &Copy};

}  // namespace
