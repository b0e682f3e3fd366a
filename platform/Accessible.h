#pragma once
// What screen readers see of the platform's controls. Our labels are
// widgets of their own, not QLabel, so Qt knows neither their text nor
// which field each names: the interfaces installed here give labels their
// text as name and both sides the labelled-by relation. A drop-down list
// needs the relation most: on Linux its accessible name is its current
// entry, and the label is read with it through the relation.

namespace platform {

// Installs the interfaces (once; later calls do nothing). The first window
// the platform creates calls it.
void InstallAccessibility();

}  // namespace platform
