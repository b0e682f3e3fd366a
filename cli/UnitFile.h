#pragma once
// The file kvctl apply reads: the units to configure, by MAC, with the fields
// to set, in the columns (CSV) or fields (JSON) that kvctl scan writes. An
// empty cell, a missing column or a JSON null keeps the unit's own value;
// firmware and card are read-only and ignored.
#include <string>
#include <vector>

#include "cli/Changes.h"
#include "cli/Values.h"

namespace kvcli {

struct FileRow {
    int line = 0;  // where the row starts in the file
    Mac mac{};
    bool macRead = false;  // false when the row's MAC could not be read
    Changes changes;
};

// JSON when text starts with '[' or '{', CSV otherwise. Every bad row
// adds "line N: why" to errors, so all of them are reported at once; false
// when there is any (rows then holds nothing to act on).
bool ReadUnitFile(const std::string& text, std::vector<FileRow>& rows,
                  std::vector<std::string>& errors);

}  // namespace kvcli
