// The estimate window's type button part (`TKosztorysTyp`): the caption part "Typ kosztorysu"
// and its key button open the estimate type dialog under the caption part, and the button
// takes its place at the part's right end. The window owns one; the estimate comes through
// `IKosztorysOkno`, the dialog through the sub-window part. Main (GUI) thread only.
#pragma once

namespace lurax {

class IKosztorysOkno;
class TKosztorysPodokna;
class TLurForm;
struct TKontrolkiKosztorysu;

class TKosztorysTyp {
public:
    TKosztorysTyp(TLurForm& forma, IKosztorysOkno& okno, TKosztorysPodokna& podokna, const TKontrolkiKosztorysu& k)
        : forma_(forma), okno_(okno), podokna_(podokna), k_(k) {}
    TKosztorysTyp(const TKosztorysTyp&) = delete;
    TKosztorysTyp& operator=(const TKosztorysTyp&) = delete;

    // Wires the button and the caption part (once they are built).
    void Podlacz();
    // Opens the type dialog under the caption part (nothing while the button is hidden or
    // disabled, or without an estimate).
    void Otworz();
    // Places the key button at the caption part's right end; the part's new width.
    int Uklad(int szerokosc);

private:
    TLurForm& forma_;
    IKosztorysOkno& okno_;
    TKosztorysPodokna& podokna_;
    const TKontrolkiKosztorysu& k_;
};

}  // namespace lurax
