// libFuzzer target for what kvunit does with a datagram: the responder and
// the log lines it writes, over a run of datagrams so that applied commands
// change what later ones see. Whatever arrives, the answers have their
// shape, an acknowledgement names the unit that took the command, and both
// logs stay one printable line per event.
//
// Input: one byte of behaviour (bit 0 junk first, bit 1 foreign
// acknowledgement, bit 2 no acknowledgement, bit 3 30-byte replies, bits 4-5
// one to four units), then datagrams, each one byte of length and its bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/EventLog.h"
#include "sim/Responder.h"
#include "wire/Commands.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// Every byte printable ASCII or a line's end, and the text ends a line.
void CheckLines(const char* text, size_t len) {
    for (size_t i = 0; i < len; ++i) Check(text[i] == '\n' || (text[i] >= 0x20 && text[i] <= 0x7E));
    Check(len == 0 || text[len - 1] == '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    kvsim::Behaviour b;
    b.junkFirst = data[0] & 1;
    b.foreignAck = data[0] & 2;
    b.noAck = data[0] & 4;
    b.replyLength = data[0] & 8 ? 30 : 31;
    const int unitCount = 1 + ((data[0] >> 4) & 3);
    kvsim::Responder responder(kvsim::GenerateUnits(unitCount), b);

    char* textBuf = nullptr;
    char* jsonBuf = nullptr;
    size_t textLen = 0, jsonLen = 0;
    FILE* text = open_memstream(&textBuf, &textLen);
    FILE* json = open_memstream(&jsonBuf, &jsonLen);
    Check(text && json);
    {
        kvsim::EventLog log(text, json);
        const std::string from = "10.77.0.1:3001", to = "255.255.255.255:3001";
        size_t at = 1;
        while (at < size) {
            const size_t len = std::min(size_t(data[at]), size - at - 1);
            const uint8_t* d = data + at + 1;
            at += 1 + len;

            const kvsim::Handling h = responder.Handle(d, len);
            log.Received(from, "255.255.255.255:3000", d, len, len, h.kind);
            Check(h.kind == "KVD" || h.kind == "KVS" || h.kind == "KVI" || h.kind == "other");
            if (!h.ignored.empty()) {
                log.Ignored(from, h.kind, len, h.ignored, h.mac);
                Check(h.sends.empty() && !h.applied);
                continue;
            }
            if (h.kind == "KVD") {
                Check(len == 3);
                Check(h.sends.size() == size_t(unitCount) + (b.junkFirst ? 1 : 0));
                for (const kvsim::Outgoing& o : h.sends)
                    Check(o.bytes.size() == (o.kind == "junk" ? 31u : size_t(b.replyLength)));
            } else {
                Check(h.applied != nullptr);
                if (h.kind == "KVS") {
                    log.AppliedNetwork(*h.applied);
                    Check(std::memcmp(&h.applied->record.bytes[kv::reply::IP_ADDRESS],
                                      d + kv::kvs::IP_ADDRESS, 26) == 0);
                } else {
                    log.AppliedWireless(*h.applied);
                }
                const uint8_t* mac = h.applied->record.macAddress();
                // The unit the command named.
                const int macAt = h.kind == "KVS" ? kv::kvs::MAC_ADDRESS : kv::kvi::MAC_ADDRESS;
                Check(std::memcmp(mac, d + macAt, 6) == 0);
                size_t acks = 0;
                for (const kvsim::Outgoing& o : h.sends) {
                    Check(o.bytes.size() == 31u);
                    const bool ack = kv::IsAcknowledgement(o.bytes.data(), mac);
                    Check(ack == (o.kind == "ack"));
                    acks += ack;
                }
                Check(acks == (b.noAck ? 0u : 1u));
            }
            for (const kvsim::Outgoing& o : h.sends)
                log.Sent(o.kind, to, o.bytes.data(), o.bytes.size());
        }
    }
    std::fclose(text);
    std::fclose(json);
    CheckLines(textBuf, textLen);
    CheckLines(jsonBuf, jsonLen);
    std::free(textBuf);
    std::free(jsonBuf);
    return 0;
}
