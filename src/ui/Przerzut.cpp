/*
 * Runs a transfer as a fixed sequence: query the source, fetch its items, let the target take
 * them, report completion.
 */
#include "ui/Przerzut.h"

#include "core/ext_Tekst.h"
#include "ui/IChildHost.h"

namespace lurax {

namespace {
constexpr char kFieldEnd = '\xFF';
}

TZaznObj::TZaznObj(const std::vector<std::string>& fields) {
    for (const std::string& f : fields) {
        text_ += f;
        text_ += kFieldEnd;
    }
}

std::string TZaznObj::GetField(int n) const { return PoleNr(text_, kFieldEnd, n); }

void PrzerzutZ(TLurForm& source, const std::function<void(TPrzerzut&)>& take) {
    TPrzerzut p;
    p.Zrodlo = &source;
    p.Rodzaj = source.PrzerzutSprawdz(p.Pojedynczy, true);
    source.PrzerzutPobierz(p.Rodzaj, p.Items);
    take(p);
    // Reached only when nothing above throws, so an aborted or refused transfer is never reported
    // to the source as done.
    source.PrzerzutWykonany();
}

bool PrzerzutOdZrodla(IChildHost& host, const std::function<void(TPrzerzut&)>& take) {
    TLurForm* source = host.ZrodloKopii();
    if (!source) return false;
    PrzerzutZ(*source, take);
    return true;
}

}  // namespace lurax
