// Where printed sheets go: a print queue, a PDF file or, in tests, a recording target. The
// print loop opens jobs, starts pages and puts printout pages into rectangles of the current
// page; it never asks a queue to copy, reverse or turn sheets itself.
//
// Main (GUI) thread only.
#pragma once

#include "print/Obraz.h"

#include <memory>
#include <string>
#include <vector>

namespace lurax {

// A sheet as the printer sees it, in device units.
struct TGeometriaDrukarki {
    int SzerokoscFiz = 0, WysokoscFiz = 0;      // the physical sheet
    int OffsetX = 0, OffsetY = 0;               // where the printable area starts on it
    int SzerokoscDruku = 0, WysokoscDruku = 0;  // the printable area
    int Dpi = 0;
};

class ICelDruku {
public:
    virtual ~ICelDruku() = default;
    // The sheet in the orientation asked for; raises when the printer cannot be reached.
    virtual TGeometriaDrukarki Geometria(bool poziomo) = 0;
    // Colour or greyscale for the jobs that follow.
    virtual void UstawKolor(bool) {}
    // `czesc` is 0 for a single job, 1 and 2 for the two passes of duplex printing.
    virtual void ZacznijZadanie(const std::string& tytul, int czesc, bool poziomo) = 0;
    virtual void NowaStrona() = 0;
    // `nr` is the page's number in the printout, for logs and recordings.
    virtual void RysujStrone(const TProstokat& r, const std::shared_ptr<const TStronaWydruku>& strona, int nr,
                             bool czarnoBialo, bool bitmapa) = 0;
    virtual void ZakonczZadanie() = 0;
    // Drops the running job; nothing of it reaches the paper.
    virtual void Przerwij() = 0;
    // A file is read from its first page on: it never takes the reversed order that suits a
    // printer's output stack.
    virtual bool DoPliku() const { return false; }
};

// Records what a print run did, for tests and diagnostics.
class TCelNagrywajacy : public ICelDruku {
public:
    struct TZdarzenie {
        int Zadanie = 0;  // 1-based job number of this target
        int Strona = 0;   // 1-based sheet side within the job
        TProstokat R;
        int Nr = 0;  // printout page number
    };
    TGeometriaDrukarki Pion, Poziom;
    bool Blad = false;  // Geometria raises
    bool Plik = false;  // stands for a file

    std::vector<std::string> Zadania;  // job titles
    std::vector<int> Czesci;
    std::vector<TZdarzenie> Zdarzenia;
    std::vector<int> Przerwane;  // jobs aborted
    int Zakonczone = 0;

    TGeometriaDrukarki Geometria(bool poziomo) override;
    void ZacznijZadanie(const std::string& tytul, int czesc, bool poziomo) override;
    void NowaStrona() override { ++fStrona; }
    void RysujStrone(const TProstokat& r, const std::shared_ptr<const TStronaWydruku>& strona, int nr, bool czarnoBialo,
                     bool bitmapa) override;
    void ZakonczZadanie() override { ++Zakonczone; }
    void Przerwij() override { Przerwane.push_back(static_cast<int>(Zadania.size())); }
    bool DoPliku() const override { return Plik; }

    // The page numbers drawn on one side, in drawing order: "8,1" and the like.
    std::string Strona(int zadanie, int strona) const;

private:
    int fStrona = 0;
};

}  // namespace lurax
