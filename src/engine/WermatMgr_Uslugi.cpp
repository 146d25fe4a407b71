// The installed services of the estimate manager.
#include "engine/WermatMgr.h"

#include "engine/Wermat2.h"

namespace lurax {

namespace {

IWermatStore* g_store = nullptr;
IAsystent* g_asystent = nullptr;
IFabrykaWydrukow* g_fabryka = nullptr;

// Until the container writer and reader are linked in, nothing can be serialised.
class TSerializacjaDomyslna : public ISerializacjaWermata {
public:
    void Zapisz(TWermat2&, TStream&) override { throw EWermatMgr("TWermatMgr - Brak zapisu kosztorysu"); }
    void Wczytaj(TWermat2&, TStream&) override { throw EWermatMgr("TWermatMgr - Brak odczytu kosztorysu"); }
};

TSerializacjaDomyslna g_domyslna;
ISerializacjaWermata* g_serializacja = nullptr;

}  // namespace

IWermatStore* WermatStore() { return g_store; }
IWermatStore* UstawWermatStore(IWermatStore* store) {
    IWermatStore* poprzedni = g_store;
    g_store = store;
    return poprzedni;
}

ISerializacjaWermata& SerializacjaWermata() { return g_serializacja ? *g_serializacja : g_domyslna; }
ISerializacjaWermata* UstawSerializacjeWermata(ISerializacjaWermata* s) {
    ISerializacjaWermata* poprzednia = g_serializacja;
    g_serializacja = s;
    return poprzednia;
}

IAsystent* GetAssist() { return g_asystent; }
void UstawAsystenta(IAsystent* asystent) { g_asystent = asystent; }

IFabrykaWydrukow* FabrykaWydrukow() { return g_fabryka; }
void UstawFabrykeWydrukow(IFabrykaWydrukow* fabryka) { g_fabryka = fabryka; }

}  // namespace lurax
