/*
 * Builds classic pcap captures in memory from UDP payloads, runs tshark with the built Lua
 * dissector over them, and turns tshark's output into values the tests compare. CaptureFile::Add
 * wraps each payload in Ethernet, IPv4 and UDP headers plus a record header, and writes the file
 * header on its first call. Save writes the bytes to a temporary file, which the destructor
 * deletes. Analyse runs tshark in two passes with a private configuration folder shared by every
 * run in the process, and drops the root warning from stderr. Fields, Trees and FramesMatching
 * each call Analyse with other options on a saved path, so Save must succeed first.
 */
#include "tests/dissector/Analyser.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/Program.h"
#include "wire/Protocol.h"

#ifndef KV_DISSECTOR
#error "KV_DISSECTOR names the built vexa.lua"
#endif

namespace kvtest {

namespace {

// Appends the low 16 bits of v high byte first, as network headers need: 0x0800 gives 08 00.
void Put16(std::vector<uint8_t>& b, unsigned v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

// Appends v low byte first, the byte order of the pcap headers here: 0xA1B2C3D4 gives D4 C3 B2 A1.
void PutLe32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A folder for tshark's personal configuration, so that a developer's own
// preferences and plugins (an installed copy of the dissector among them)
// change nothing here. Removed when the test program ends.
class Home {
public:
    Home() {
        // mkdtemp fills the six X's in place; when it fails the path stays empty and the
        // destructor removes nothing.
        char name[] = "/tmp/kv-analyser-XXXXXX";
        if (mkdtemp(name)) m_path = name;
    }
    ~Home() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

const std::string& HomeDir() {
    // The static is built on the first analyser run, shared by every later run, and destroyed with
    // its folder when the program exits.
    static Home home;
    return home.path();
}

// A trailing delimiter yields no empty last part: "a\nb\n" gives two parts, "a\n\nb" gives three
// with an empty middle, and empty text gives none.
std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, at)) parts.push_back(part);
    return parts;
}

}  // namespace

void CaptureFile::Add(double t, uint16_t toPort, const std::vector<uint8_t>& payload) {
    const bool toUnits = toPort != kv::LOCAL_PORT;
    const uint8_t host = toUnits ? 1 : 2;  // the sender: the computer or the unit
    // The frame is 14 bytes of Ethernet (broadcast destination, a source address ending in host,
    // type IPv4), then 20 of IPv4, 8 of UDP and the payload.
    std::vector<uint8_t> f;
    for (int i = 0; i < 6; ++i) f.push_back(0xFF);
    for (const uint8_t b : {0x02, 0x00, 0x00, 0x00, 0x00, int(host)}) f.push_back(b);
    Put16(f, 0x0800);
    // IPv4 to 255.255.255.255, as every datagram of the protocol goes.
    const size_t ip = f.size();
    f.push_back(0x45);
    f.push_back(0);
    // The total length covers both headers, so a 10-byte payload gives 38. Identification and
    // fragment fields stay zero, TTL is 64 and protocol 17 is UDP.
    Put16(f, unsigned(20 + 8 + payload.size()));
    Put16(f, 0);
    Put16(f, 0);
    f.push_back(64);
    f.push_back(17);
    Put16(f, 0);
    for (const uint8_t b : {10, 77, 0, int(host)}) f.push_back(b);
    for (int i = 0; i < 4; ++i) f.push_back(0xFF);
    uint32_t sum = 0;
    // One's-complement sum of the header's ten 16-bit words, taken while the checksum field is
    // still zero; carries above 16 bits are folded back before the result is inverted into bytes
    // 10 and 11.
    for (size_t i = ip; i < ip + 20; i += 2) sum += uint32_t(f[i] << 8 | f[i + 1]);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    f[ip + 10] = uint8_t(~sum >> 8);
    f[ip + 11] = uint8_t(~sum);
    Put16(f, toUnits ? kv::LOCAL_PORT : kv::DISCOVERY_PORT);
    Put16(f, toPort);
    Put16(f, unsigned(8 + payload.size()));
    Put16(f, 0);  // no checksum
    f.insert(f.end(), payload.begin(), payload.end());

    // The file header is written once, before the first record: microsecond magic, version 2.4,
    // zone and accuracy zero, snapshot length 65535, link type Ethernet.
    if (m_bytes.empty()) {
        PutLe32(m_bytes, 0xA1B2C3D4);  // microseconds
        m_bytes.insert(m_bytes.end(), {2, 0, 4, 0});
        PutLe32(m_bytes, 0);
        PutLe32(m_bytes, 0);
        PutLe32(m_bytes, 65535);
        PutLe32(m_bytes, 1);  // Ethernet
    }
    // Rounded to whole microseconds, so t = 100.3, held as 100299999.99... microseconds, becomes
    // 100 s and 300000 us rather than 299999.
    const auto us = uint64_t(t * 1e6 + 0.5);
    PutLe32(m_bytes, uint32_t(us / 1000000));
    PutLe32(m_bytes, uint32_t(us % 1000000));
    PutLe32(m_bytes, uint32_t(f.size()));
    PutLe32(m_bytes, uint32_t(f.size()));
    m_bytes.insert(m_bytes.end(), f.begin(), f.end());
    ++m_frames;
}

std::string CaptureFile::Save() {
    char name[] = "/tmp/kv-capture-XXXXXX.pcap";
    const int fd = mkstemps(name, 5);
    if (fd < 0) return "";
    // The path is kept before writing, so the destructor deletes even a file that was only partly
    // written; mkstemps keeps the five-character ".pcap" suffix after the X's.
    m_path = name;
    const bool whole = write(fd, m_bytes.data(), m_bytes.size()) == ssize_t(m_bytes.size());
    close(fd);
    return whole ? m_path : "";
}

CaptureFile::~CaptureFile() {
    if (!m_path.empty()) unlink(m_path.c_str());
}

AnalyserRun Analyse(const std::string& capture, const std::vector<std::string>& args) {
    // -n: addresses as numbers, so no vendor name of a MAC depends on the
    // analyser's tables.
    std::vector<std::string> argv = {
        "tshark", "-n", "-2", "-r", capture, "-X", std::string("lua_script:") + KV_DISSECTOR};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string home = HomeDir();
    const ProgramRun p = RunProgram(
        argv, 120000,
        {"HOME=" + home, "XDG_CONFIG_HOME=" + home, "WIRESHARK_CONFIG_DIR=" + home + "/ws"});
    AnalyserRun r{p.exitCode, p.out, ""};
    // Only lines naming the root warning are dropped, and each other line keeps a newline.
    for (const std::string& line : Split(p.err, '\n'))
        if (line.find("This could be dangerous") == std::string::npos) r.err += line + "\n";
    // A lone blank line left over, as from a stderr of just "\n", counts as no complaint.
    if (r.err == "\n") r.err.clear();
    return r;
}

std::vector<FieldRow> Fields(const std::string& capture, const std::vector<std::string>& fields,
                             std::string* err) {
    std::vector<std::string> args = {"-T", "fields",       "-E", "separator=/t",
                                     "-E", "quote=n",      "-E", "occurrence=a",
                                     "-E", "aggregator=|", "-e", "frame.number"};
    for (const std::string& f : fields) args.insert(args.end(), {"-e", f});
    const AnalyserRun r = Analyse(capture, args);
    if (err) *err = r.err + (r.exitCode ? "exit status " + std::to_string(r.exitCode) : "");
    std::vector<FieldRow> rows;
    for (const std::string& line : Split(r.out, '\n')) {
        // The added tab keeps a trailing empty cell: "3\tx\t" alone would split into two cells,
        // and with the tab it splits into three.
        const auto cells = Split(line + "\t", '\t');
        FieldRow row;
        row["frame.number"] = cells.empty() ? "" : cells[0];
        for (size_t i = 0; i < fields.size(); ++i)
            row[fields[i]] = i + 1 < cells.size() ? cells[i + 1] : "";
        rows.push_back(row);
    }
    return rows;
}

std::map<int, FrameTree> Trees(const std::string& capture, std::string* err) {
    const AnalyserRun r = Analyse(capture, {"-V"});
    if (err) *err = r.err + (r.exitCode ? "exit status " + std::to_string(r.exitCode) : "");
    std::map<int, FrameTree> trees;
    FrameTree* current = nullptr;
    bool inVexa = false;
    for (const std::string& line : Split(r.out, '\n')) {
        if (line.rfind("Frame ", 0) == 0) {
            // "Frame 3: ..." starts the tree of frame 3; atoi reads the digits after "Frame ".
            current = &trees[std::atoi(line.c_str() + 6)];
            inVexa = false;
        }
        if (!current) continue;
        // A part of the tree begins at the first column.
        if (!line.empty() && line[0] != ' ') inVexa = line == "VEXA unit configuration";
        current->all += line + "\n";
        if (inVexa) current->vexa += line + "\n";
    }
    return trees;
}

std::set<int> FramesMatching(const std::string& capture, const std::string& filter) {
    const AnalyserRun r = Analyse(capture, {"-Y", filter, "-T", "fields", "-e", "frame.number"});
    std::set<int> frames;
    for (const std::string& line : Split(r.out, '\n'))
        if (!line.empty()) frames.insert(std::atoi(line.c_str()));
    return frames;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char two[3];
    for (const uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        text += two;
    }
    return text;
}

}  // namespace kvtest
