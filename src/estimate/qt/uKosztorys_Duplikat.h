// The estimate windows opened on another's estimate or for the assistant: a second view of
// an estimate window's estimate, and the tutorial window the assistant drives with its
// estimate and commands (the tutorial part uKosztorys_Szkolka.h keeps the role and runs the
// commands). Main (GUI) thread only.
#pragma once

#include <string>

namespace lurax {

class TKosztorys;
class TStream;

// A new window showing the other's estimate (the main window's second view); a print mode
// shows the other's pages. The new window closes again when it cannot show it.
TKosztorys* NowyDuplikatKosztorysu(TKosztorys& inny);

// The assistant's tutorial window: reused or created, opened on the stream (or a new
// estimate without one), then the blank-separated commands run.
TKosztorys* OtworzSzkolkeKosztorysu(TStream* strumien, const std::string& polecenia);

}  // namespace lurax
