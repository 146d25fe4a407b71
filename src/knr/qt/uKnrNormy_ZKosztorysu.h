// The norms window's road from an estimate (`TKnrNormyZKosztorysu`): the items marked in the
// estimate window that is the transfer source become a new own norm through the paste window.
// The norms window owns one; what the part asks of the window goes through
// `IOknoNormZKosztorysu`. Main (GUI) thread only.
#pragma once

#include <string>

namespace lurax {

class TKnrWklej;
class TLurForm;

// What the road from an estimate asks of the norms window.
class IOknoNormZKosztorysu {
public:
    virtual ~IOknoNormZKosztorysu() = default;
    // The estimate window that is the transfer source, nullptr when none.
    virtual TLurForm* ZrodloPrzerzutu() const = 0;
    // The notice that the source's marked items can become the shown norm's inputs is shown.
    virtual bool InfoWklejWidoczne() const = 0;
    // The typed norm symbol and its record key ("+" at the end for the user's own norm).
    virtual std::string SymbolNormy() const = 0;
    virtual std::string KluczNormy() const = 0;
    // The norm just written, shown at its inputs.
    virtual void PokazZapisanaNorme(const std::string& symbol) = 0;
};

class TKnrNormyZKosztorysu {
public:
    TKnrNormyZKosztorysu(TLurForm& forma, IOknoNormZKosztorysu& okno) : forma_(forma), okno_(okno) {}
    TKnrNormyZKosztorysu(const TKnrNormyZKosztorysu&) = delete;
    TKnrNormyZKosztorysu& operator=(const TKnrNormyZKosztorysu&) = delete;

    // When the notice shows, the paste window opens (after the current event) and true comes
    // back; otherwise false.
    bool GdyZrodlo();
    // The paste window with the source's marked items, for the shown own norm.
    void Otworz();

private:
    // The paste window's accept: the name record, one input per row, the norm shown.
    void Zapisz(TKnrWklej& okno);

    TLurForm& forma_;
    IOknoNormZKosztorysu& okno_;
};

}  // namespace lurax
