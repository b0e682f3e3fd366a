// libFuzzer target for the file kvctl apply reads: any bytes, as CSV or
// JSON, must be refused with a reason per bad row or read into rows that
// each name a unit once; never a crash, never a read past the text.
//
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKV_FUZZ=ON
//   cmake --build build-fuzz --target apply_file_fuzz
//   build-fuzz/apply_file_fuzz -max_total_time=60

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "cli/UnitFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<kvcli::FileRow> rows;
    std::vector<std::string> errors;
    const bool read = kvcli::ReadUnitFile(text, rows, errors);
    if (read != errors.empty()) std::abort();
    if (!read && !rows.empty()) std::abort();
    if (read && rows.empty()) std::abort();
    std::set<kvcli::Mac> macs;
    for (const kvcli::FileRow& row : rows) {
        if (!row.macRead || row.line < 1 || !macs.insert(row.mac).second) std::abort();
    }
    return 0;
}
