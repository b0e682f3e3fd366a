#pragma once
// The discovery exchange as kvctl runs it: "KVD" through the chosen cards
// every 200 ms, and the replies taken one datagram at a time, so a stray or
// hostile datagram is counted and cannot hide the units behind it.
#include <string>
#include <vector>

#include "cli/Translate.h"
#include "cli/Values.h"
#include "net/Cards.h"
#include "net/UdpSocket.h"
#include "wire/DeviceRecord.h"

namespace kvcli {

// Every card a request goes through, or only those named with --interface.
struct CardChoice {
    std::vector<kvnet::Card> cards;  // empty: the routing table decides (no card can broadcast)
    bool chosen = false;             // named by the user: datagrams from other cards are ignored
};

// The cards named (each must be up and able to broadcast), or every card
// that can broadcast when names is empty. False with a one-line reason;
// unknown says that a name is no card at all.
bool ChooseCards(const std::vector<std::string>& names, CardChoice& out, std::string& error,
                 bool& unknown);

struct FoundUnit {
    kv::DeviceRecord record;  // its first reply, unchanged
    std::string card;         // the card it answered on ("" when not reported)
};

// A thousand replies take about 1 MB of kernel memory; the kernel caps the
// request at net.core.rmem_max unless kvctl may force it (root).
constexpr int RECEIVE_BUFFER_BYTES = 4 << 20;

// How long a scan or a command waits for UDP port 3001 while another program
// holds it (a watch holds it for a round at a time), before it gives up.
constexpr double PORT_WAIT_SECONDS = 5.0;

struct ScanRequest {
    double seconds = 2.0;  // requests go out until then
    CardChoice cards;
    // Stop as soon as all of these have answered (then wait for the segment
    // to fall quiet, so no late reply is taken for an acknowledgement).
    std::vector<Mac> wanted;
    // The receive buffer asked for; forced past net.core.rmem_max where the
    // process may (root). The benchmark asks as a user on a stock system would.
    int receiveBuffer = RECEIVE_BUFFER_BYTES;
    bool forceBuffer = true;
    // How long to wait for the port while it is busy; 0: fail at once.
    double portWait = PORT_WAIT_SECONDS;
    // After each request, read its burst of answers without sleeping (see
    // Scanner.cpp). It costs CPU time; a watch, whose rounds repeat, goes
    // without it.
    bool readBurst = true;
    // The scan ends early, with ScanReport::stopped, once stopReadable can be
    // read (a signal's wake-up pipe) or stopHangUp reports an error or a
    // hang-up (an output whose reader has gone). -1: none.
    int stopReadable = -1;
    int stopHangUp = -1;
};

struct ScanReport {
    std::vector<FoundUnit> units;  // in answer order
    int requests = 0;
    int wrongLength = 0;     // datagrams not 31 bytes long
    int notReply = 0;        // 31 bytes, but not beginning "KVC"
    int otherCard = 0;       // arrived on a card not chosen
    int repeats = 0;         // later replies of a unit already found
    uint32_t dropped = 0;    // the kernel's count of datagrams lost to a full receive buffer
    int receiveBuffer = 0;   // bytes the socket got
    double seconds = 0;      // how long it ran
    double lastNewUnit = 0;  // when the last unit found first answered
    int openError = 0;       // status::NETWORK because the port could not be bound: its errno
    bool stopped = false;    // ended early by stopReadable or stopHangUp: the units are partial

    bool Found(const Mac& mac) const;
};

// UDP port 3001 for a scan or a command: bound, broadcasting allowed,
// arrivals reported, a receive buffer for a thousand replies. While another
// program holds the port, tries again for up to waitSeconds. 0, or the errno
// of the bind with a one-line reason (EADDRINUSE: the port was busy throughout).
int OpenLocalPort(kvnet::UdpSocket& socket, std::string& error,
                  int receiveBuffer = RECEIVE_BUFFER_BYTES, bool forceBuffer = true,
                  double waitSeconds = PORT_WAIT_SECONDS);

// Why UDP port 3001 could not be opened (err, the bind's errno), after a
// wait of waitSeconds for a busy port.
std::string PortOpenError(int err, double waitSeconds, Language language = Language::USER);

// status::OK, or status::NETWORK with error set.
int Scan(const ScanRequest& request, ScanReport& report, std::string& error);

// "00:0A:3B:F1:02:7C"
std::string MacText(const Mac& mac);

}  // namespace kvcli
