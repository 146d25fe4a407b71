// The print targets of the real program: a print queue of the system (CUPS through Qt's print
// support) and a PDF file. Both draw each page with the playback of DrawMetafile.h.
//
// Main (GUI) thread only.
#pragma once

#include "print/CelDruku.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>
#include <string>
#include <vector>

namespace lurax {

class TPisarzPdf;

class TCelQPrinter : public ICelDruku {
public:
    TGeometriaDrukarki Geometria(bool poziomo) override;
    void UstawKolor(bool kolor) override;
    void ZacznijZadanie(const std::string& tytul, int czesc, bool poziomo) override;
    void NowaStrona() override;
    void RysujStrone(const TProstokat& r, const std::shared_ptr<const TStronaWydruku>& strona, int nr, bool czarnoBialo,
                     bool bitmapa) override;
    void ZakonczZadanie() override;
    void Przerwij() override;

    QPrinter& Drukarka() { return *fDrukarka; }

protected:
    explicit TCelQPrinter(std::unique_ptr<QPrinter> drukarka);
    ~TCelQPrinter() override;

    std::unique_ptr<QPrinter> fDrukarka;
    QPainter fMalarz;
};

// A queue known to the system.
class TCelKolejka final : public TCelQPrinter {
public:
    explicit TCelKolejka(const QPrinterInfo& kolejka);
};

// A PDF file of A4 sheets without unprintable edges, written by our own PDF writer
// (PisarzPdf.h): text stays text in the measured faces; the second pass of duplex printing
// goes beside it with " (2)" before the extension. Each file is written under a temporary
// name and renamed when its job ends, so a failed job leaves an older file intact.
class TCelPdf final : public ICelDruku {
public:
    explicit TCelPdf(std::string sciezka);  // UTF-8
    ~TCelPdf() override;
    // The file a job part is written to.
    std::string Plik(int czesc) const;

    TGeometriaDrukarki Geometria(bool poziomo) override;
    void ZacznijZadanie(const std::string& tytul, int czesc, bool poziomo) override;
    void NowaStrona() override;
    void RysujStrone(const TProstokat& r, const std::shared_ptr<const TStronaWydruku>& strona, int nr, bool czarnoBialo,
                     bool bitmapa) override;
    void ZakonczZadanie() override;
    void Przerwij() override;
    bool DoPliku() const override { return true; }
    // The files of the job parts ended so far, in their order (UTF-8).
    const std::vector<std::string>& Zapisane() const { return fZapisane; }

private:
    std::string fSciezka;
    std::unique_ptr<TPisarzPdf> fPdf;
    bool fPoziomo = false;
    int fCzesc = 0;
    std::vector<std::string> fZapisane;
};

}  // namespace lurax
