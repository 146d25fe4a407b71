// The installed services of the estimate manager.
#include "engine/WermatMgr_Uslugi.h"

#include "engine/Wermat2.h"

namespace lurax {

namespace {

// These pointers are borrowed: nothing here frees them, so whoever installs an object keeps it
// alive until it has been replaced. Null means that nothing is installed.
IWermatStore* g_store = nullptr;
IAsystent* g_asystent = nullptr;
IFabrykaWydrukow* g_fabryka = nullptr;

// The estimate's own container writer and reader.
class TSerializacjaDomyslna : public ISerializacjaWermata {
public:
    void Zapisz(TWermat2& k, TStream& s) override { k.ZapiszStrumien(s); }
    void Wczytaj(TWermat2& k, TStream& s) override { k.WczytajStrumien(s); }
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

// A null pointer selects the built-in object, so callers get a usable reference without having to
// check.
ISerializacjaWermata& SerializacjaWermata() { return g_serializacja ? *g_serializacja : g_domyslna; }
bool SerializacjaDomyslna() { return g_serializacja == nullptr; }
// A returned nullptr means that the default was active, so handing the result back later restores
// exactly the earlier state, default included.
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
