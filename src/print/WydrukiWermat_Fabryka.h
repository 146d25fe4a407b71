// The estimate printouts as the estimate manager drives them: each element of
// WydrukiWermat.h behind the engine's element interface, made by one factory that the
// program installs at start (`InstalujFabrykeWydrukow`, which also lets the estimates' print
// templates fall back on the user's and the system's).
// Main thread only.
#pragma once

namespace lurax {

class IElementWydruku;
class IFabrykaWydrukow;
class TWydruk;

// The factory of the estimate printouts (one per program).
IFabrykaWydrukow& FabrykaWydrukowWermata();
// Installs it as the engine's printout factory.
void InstalujFabrykeWydrukow();
// The printout behind an element this factory made; nullptr for any other element.
TWydruk* WydrukElementu(IElementWydruku& element);

}  // namespace lurax
