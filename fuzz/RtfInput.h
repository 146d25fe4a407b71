// One fuzz input of the RTF reader: the bytes are parsed with small limits, the model is put
// into a QTextDocument, written by the writer and read again. The writer's output must read
// back undamaged with the same text; a difference ends the process (abort), so the fuzzer
// keeps the input. Shared by the fuzz target and the test that replays the kept crashers.
// Needs a QGuiApplication. Raises ERtfError only for an input over the size limit.
#pragma once

#include "ui/rtf/RtfParser.h"
#include "ui/rtf/RtfReader.h"
#include "ui/rtf/RtfWriter.h"

#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace lurax::fuzz {

inline TRtfLimity RtfFuzzLimits() {
    TRtfLimity l;
    l.Rozmiar = 1 << 20;
    l.Glebokosc = 64;
    l.Obrazek = 1 << 16;
    l.Tablica = 256;
    return l;
}

inline void ReadRtfInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view rtf(reinterpret_cast<const char*>(data), size);
    const TRtfDokument model = ParsujRtf(rtf, RtfFuzzLimits());
    QTextDocument doc;
    QTextCursor c(&doc);
    WstawRtf(model, c);
    const std::string zapis = ZapiszRtf(doc);
    QTextDocument again;
    const bool whole = CzytajRtf(zapis, again);
    if (!whole || again.toPlainText() != doc.toPlainText()) {
        std::fprintf(stderr, "round trip differs (damaged: %d)\nwritten:\n%s\nfirst: %s\nagain: %s\n", !whole,
                     zapis.c_str(), doc.toPlainText().toUtf8().toHex(' ').constData(),
                     again.toPlainText().toUtf8().toHex(' ').constData());
        std::abort();
    }
}

}  // namespace lurax::fuzz
