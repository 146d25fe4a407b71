// The registration of the works windows (works price list, labour rates, overheads, block
// levels) with the window factory. Main (GUI) thread only.
#pragma once

namespace lurax {

void RejestrujOknaRobot();

}  // namespace lurax
