#pragma once
// The network analyser reading captures with the dissector as built: a
// capture file written from datagrams, and tshark's fields, tree and Info
// column for each frame, read in two passes as the desktop analyser does.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kvtest {

// A classic pcap file of Ethernet frames, each carrying one UDP datagram
// between the computer (10.77.0.1) and a unit (10.77.0.2).
class CaptureFile {
public:
    // A datagram at time t (seconds) to the units' port 3000 (from 3001) or
    // to the computer's port 3001 (from 3000); any other port as given.
    void Add(double t, uint16_t toPort, const std::vector<uint8_t>& payload);
    // Written to a fresh file under /tmp; "" when it could not be written.
    std::string Save();
    ~CaptureFile();
    int frames() const { return m_frames; }

private:
    std::vector<uint8_t> m_bytes;
    int m_frames = 0;
    std::string m_path;
};

struct AnalyserRun {
    int exitCode = -1;
    std::string out;
    std::string err;  // what tshark said besides its root warning
};

// tshark -2 -r capture with the built dissector (-X lua_script:) and args,
// in a configuration of its own (no personal preferences or plugins).
AnalyserRun Analyse(const std::string& capture, const std::vector<std::string>& args);

// One row per frame of tshark -T fields: field name to value, several
// occurrences joined with ','. "frame.number" is always there.
using FieldRow = std::map<std::string, std::string>;
std::vector<FieldRow> Fields(const std::string& capture, const std::vector<std::string>& fields,
                             std::string* err = nullptr);

// The tree of every frame (tshark -V), by frame number: the VEXA part
// alone, from its "VEXA unit configuration" line on, and whole in "all".
struct FrameTree {
    std::string vexa;
    std::string all;
};
std::map<int, FrameTree> Trees(const std::string& capture, std::string* err = nullptr);

// The numbers of the frames that a display filter keeps.
std::set<int> FramesMatching(const std::string& capture, const std::string& filter);

// Bytes as tshark prints a byte field: "4b5644".
std::string Hex(const std::vector<uint8_t>& bytes);

}  // namespace kvtest
