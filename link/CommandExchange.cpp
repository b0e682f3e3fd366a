#include "link/CommandExchange.h"

#include "link/UdpSocket.h"
#include "platform/Dialog.h"
#include "platform/Sync.h"
#include "platform/Texts.h"
#include "wire/AckCollector.h"
#include "wire/Protocol.h"

namespace kv {

int ExchangeCommand(platform::Dialog& owner, const uint8_t* datagram, int len, const uint8_t* mac) {
    CUDPSocket socket;
    socket.CreateBroadcast(LOCAL_PORT);
    socket.SendTo(datagram, len, DISCOVERY_PORT);

    // Once the first 31 bytes are in, nothing later can change the verdict,
    // so reading stops; the polls go on to the end of the wait.
    AckCollector collector(mac);
    uint8_t read[RECORD_LEN];
    for (int pass = 0; pass < ACK_POLL_PASSES; ++pass) {
        for (int poll = 0; poll < ACK_POLLS_PER_PASS; ++poll) {
            if (collector.Pending()) {
                const int k = socket.ReadData(read, RECORD_LEN);
                if (k > 0 && collector.Feed(read, size_t(k)) == AckCollector::ACKNOWLEDGED)
                    return 1;
            }
            platform::Sleep(ACK_POLL_SLEEP_MS);
        }
    }
    owner.MessageBox(platform::TranslateUtf8("kv::ExchangeCommand", "Cannot configure device!"),
                     platform::TranslateUtf8("kv::ExchangeCommand", "Error"));
    return 0;
}

}  // namespace kv
