#include "link/CommandExchange.h"

#include "link/UdpSocket.h"
#include "platform/Dialog.h"
#include "platform/Sync.h"
#include "platform/Texts.h"
#include "wire/Commands.h"
#include "wire/Protocol.h"

namespace kv {

int ExchangeCommand(platform::Dialog& owner, const uint8_t* datagram, int len, const uint8_t* mac) {
    CUDPSocket socket;
    socket.CreateBroadcast(LOCAL_PORT);
    socket.SendTo(datagram, len, DISCOVERY_PORT);

    // Only the first 31 bytes collected are examined, so reading stops once
    // they are in: the area can then never be written past its end.
    uint8_t collected[ACK_COLLECT_SIZE];
    int n = 0;
    for (int pass = 0; pass < ACK_POLL_PASSES; ++pass) {
        for (int poll = 0; poll < ACK_POLLS_PER_PASS; ++poll) {
            if (n < RECORD_LEN) {
                const int k = socket.ReadData(collected + n, RECORD_LEN);
                if (k > 0) {
                    n += k;
                    if (n >= RECORD_LEN && IsAcknowledgement(collected, mac)) return 1;
                }
            }
            platform::Sleep(ACK_POLL_SLEEP_MS);
        }
    }
    owner.MessageBox(platform::TranslateUtf8("kv::ExchangeCommand", "Cannot configure device!"),
                     platform::TranslateUtf8("kv::ExchangeCommand", "Error"));
    return 0;
}

}  // namespace kv
