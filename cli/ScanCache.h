#pragma once
// The units the last scan found, kept for the shell completions: they offer
// these MACs and never scan themselves, so pressing Tab sends nothing. One
// line per unit, "MAC<TAB>IP", in answer order, in
// $XDG_CACHE_HOME/kvctl/units (~/.cache/kvctl/units by default).
#include <string>
#include <vector>

#include "cli/Scanner.h"

namespace kvcli {

// The file's path; "" when no cache folder can be named (no HOME).
std::string ScanCachePath();

// Replaces the file in one step (a temporary file renamed over it), so a
// completion never reads half of it. False when it could not be written: the
// cache is a convenience, and a failure is never told.
bool SaveScanCache(const std::vector<FoundUnit>& units);

}  // namespace kvcli
