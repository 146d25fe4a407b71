#include "ui/PoZamknieciu.h"

#include "ui/uLurForm.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariant>

#include <utility>

namespace lurax {
namespace {

constexpr const char* kZamykanyZKosztorysem = "luraxZamykanyZKosztorysem";

}  // namespace

void PoZamknieciu(TLurForm& okno, std::function<void()> krok) {
    QObject* kontekst = okno.Owner() ? okno.Owner() : static_cast<QObject*>(qApp);
    QPointer<QObject> wlasciciel(kontekst);
    QObject::connect(&okno, &QObject::destroyed, kontekst, [wlasciciel, krok = std::move(krok)] {
        // Queued: the window is being destroyed here. A posted call of an owner that goes
        // meanwhile goes with it.
        if (wlasciciel) QMetaObject::invokeMethod(wlasciciel.data(), krok, Qt::QueuedConnection);
    });
}

void ZamykajZKosztorysem(TLurForm& okno) { okno.setProperty(kZamykanyZKosztorysem, true); }

bool ZamykanyZKosztorysem(const QObject& okno) { return okno.property(kZamykanyZKosztorysem).toBool(); }

}  // namespace lurax
