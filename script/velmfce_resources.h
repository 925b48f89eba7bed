// Built-ins on material stocks, power figures, cargo, sight, hex distances
// and map areas (module VELMFunctions, the resources family).
//
// Stocks and power are read from the resource pool of a base (1..nbases);
// cargo is a person's one load (`conese`, `koliknese`, at most a cargo unit
// of 10) or a vehicle's per-material amounts with their total; sight is the
// fog side's count of seers of a hex or a unit; areas are walked cell by
// cell over their selection rectangle, a cell counting when bit 0 is set.
// Nothing goes through the order queue.  Invalid bases, areas, hexes,
// materials and sides give the failure value and change nothing.
#pragma once

namespace script {

// Enters every routine of the family into the built-in table.
void register_resources_builtins();

}  // namespace script
