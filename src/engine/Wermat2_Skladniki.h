// What an item holds besides its resources and companions: its measurement lines
// (`TSkladniki`), the scaffolding list of a scaffolding item (`TRusztLista`) and the
// excavation data of an excavation item (`TDaneNorB`). Main thread only.
#pragma once

#include "engine/Wermat2_Obiekty_DaneNorB.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
