// The printout of several elements saved as one printout file: the elements' roots are
// joined as sub-blocks of one document, borrowed, not copied. In the saved copy each
// element's styles, and the style names of its fields, carry the element's number as a
// prefix, so that elements whose styles share a name keep their own cells when the file is
// laid out again; the elements' own documents are left as they are.
// Main thread only.
#pragma once

#include "engine/WermatMgr_Uslugi.h"
#include "print/LineDruk.h"

#include <map>
#include <string>

namespace lurax {

class TWydrukZbiorczy : public IWydrukZbiorczy {
public:
    ~TWydrukZbiorczy() override;

    void DodajStyle(IElementWydruku& element) override;
    void DolaczTekst(IElementWydruku& element, const std::string& tytul) override;
    void ZapiszDoPliku(const std::string& plik) override;
    void Oproznij() override;

    // The same with the documents themselves.
    void DodajStyle(TMLineWydruk& dokument);
    void DolaczTekst(TMLineWydruk& dokument, const std::string& tytul);
    void Zapisz(TStream& s) const;

private:
    std::string Przedrostek(const TMLineWydruk& dokument) const;

    TMLineWydruk fTekst;
    std::vector<TMLineWydruk*> fStyle;  // in the order their styles are written
};

}  // namespace lurax
