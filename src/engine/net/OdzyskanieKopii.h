// At start, after sign-in: the emergency copies a previous run left (autosaves the store
// could not take before the program ended) are offered back. A copy newer than the stored
// estimate is saved, when the user agrees, as a new estimate beside it ("odzyskany"), never
// over it; one that is not newer is obsolete and removed. Main thread (asks the user).
#pragma once

namespace lurax {

void OdzyskajKopieAwaryjne();

}  // namespace lurax
