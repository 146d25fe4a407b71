// The query source of the online service.
#include "catalogs/zb_net.h"

#include "core/CpLiteral.h"

namespace lurax {

namespace {

class TZrodloSieciowe : public IZrodloZapytan {
public:
    std::optional<TOdpowiedzZapytania> Wykonaj(const std::string&, bool, bool) override {
        throw Exception("Brak połączenia z serwerem"_cp);
    }
    void UsunZBufora() override {}
};

}  // namespace

IZrodloZapytan& ZrodloSieciowe() {
    static TZrodloSieciowe source;
    return source;
}

}  // namespace lurax
