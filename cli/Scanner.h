#pragma once
// The discovery exchange as kvctl runs it: "KVD" through the chosen cards
// every 200 ms, and the replies taken one datagram at a time, so a stray or
// hostile datagram is counted and cannot hide the units behind it.
#include <string>
#include <vector>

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

    bool Found(const Mac& mac) const;
};

// UDP port 3001 for a scan or a command: bound, broadcasting allowed,
// arrivals reported, a receive buffer for a thousand replies. False with a
// one-line reason.
bool OpenLocalPort(kvnet::UdpSocket& socket, std::string& error,
                   int receiveBuffer = RECEIVE_BUFFER_BYTES, bool forceBuffer = true);

// status::OK, or status::NETWORK with error set.
int Scan(const ScanRequest& request, ScanReport& report, std::string& error);

// "00:0A:3B:F1:02:7C"
std::string MacText(const Mac& mac);

}  // namespace kvcli
