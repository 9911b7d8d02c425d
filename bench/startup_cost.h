// What start-up costs, in microseconds, measured on the bare simulated host
// with the probe build of the module (the shipped one has no way in to the
// look alone): Init as a whole, and the look at the five host routines that
// Init takes before it writes anything. Prints three lines; false when the
// measurement could not run.
#pragma once

namespace bench {

bool PrintStartupCost();

}  // namespace bench
