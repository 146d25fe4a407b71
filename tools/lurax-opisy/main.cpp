// lurax-opisy: turns a text the program carries, written as RTF (code page 1250), into the
// block-stream description file the description window reads in its file mode. Run by the
// build: lurax-opisy SOURCE.RTF TARGET.RTX
#include "catalogs/KnrOpis.h"
#include "core/Classes.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lurax-opisy SOURCE.RTF TARGET.RTX\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "lurax-opisy: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        lurax::TKnrOpis opis;
        opis.ZRtf(rtf, lurax::TTabelki());
        if (opis.Pusty()) throw std::runtime_error("the text is empty");
        lurax::TMemoryStream s;
        opis.Zapisz(s);
        s.SaveToFile(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lurax-opisy: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
