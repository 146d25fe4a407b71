// The estimate printouts as the estimate manager drives them: each element of
// WydrukiWermat.h behind the engine's element interface, made by one factory that the
// program installs at start (`InstalujFabrykeWydrukow`). Elements 1 and 8 to 11 (title page,
// technical description, attachments) are not made here yet: the manager skips them.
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
