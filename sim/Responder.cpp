/*
 * Turns each datagram that reaches the simulated units into a Handling. Handle picks Discovery,
 * NetworkCommand or WirelessCommand by the three-byte magic, and each one records the kind, a
 * reason for ignoring it, or the changed unit and the datagrams to send. Commands rewrite the
 * units in m_units in place, so later discovery replies report the applied settings. The Behaviour
 * flags add fault datagrams, change the reply length or suppress acknowledgements. Sending and
 * timing are left to the caller through each Outgoing's delayMs.
 */
#include "sim/Responder.h"

#include <cstring>

#include "wire/Commands.h"

namespace kvsim {

namespace {

std::vector<uint8_t> Bytes(const kv::DeviceRecord& r) { return {r.bytes.begin(), r.bytes.end()}; }

}  // namespace

Responder::Responder(std::vector<SimUnit> units, const Behaviour& behaviour)
    : m_units(std::move(units)), m_behaviour(behaviour) {}

SimUnit* Responder::Addressed(const uint8_t* mac, Handling& h) {
    // The MAC is noted before the lookup, so an ignored command still reports which MAC it named.
    h.mac = kv::FormatMac(mac);
    SimUnit* unit = Find(mac);
    if (!unit) h.ignored = "unknown-mac";
    return unit;
}

SimUnit* Responder::Find(const uint8_t* mac) {
    // This is a linear scan. If two units share a MAC, the first one in m_units wins.
    for (SimUnit& u : m_units)
        if (std::memcmp(u.record.macAddress(), mac, kv::MAC_LEN) == 0) return &u;
    return nullptr;
}

void Responder::Acknowledge(const SimUnit& unit, Handling& h) const {
    if (m_behaviour.noAck) return;
    const int delay = m_behaviour.ackDelayMs;
    if (m_behaviour.foreignAck) {
        kv::DeviceRecord other = unit.record;
        uint8_t* mac = &other.bytes[kv::reply::MAC_ADDRESS];
        // This is the unit's index, taken by pointer arithmetic, so unit must be an element of
        // m_units, as Addressed returns. With three units, acknowledging index 2 borrows the MAC
        // of index 0.
        const size_t i = size_t(&unit - m_units.data());
        if (m_units.size() > 1) {
            std::memcpy(mac, m_units[(i + 1) % m_units.size()].record.macAddress(), kv::MAC_LEN);
        } else {
            // A lone unit has no neighbour to borrow from, so its own MAC's last byte is inverted.
            // For example, ...:00:01 becomes ...:00:FE.
            mac[kv::MAC_LEN - 1] ^= 0xFF;
        }
        // The foreign acknowledgement is queued ahead of the real one and has the same delay.
        h.sends.push_back({"foreign-ack", Bytes(other), delay});
    }
    h.sends.push_back({"ack", Bytes(unit.record), delay});
}

Handling Responder::Handle(const uint8_t* data, size_t len) {
    const auto magicIs = [&](const uint8_t* magic) {
        // The length test keeps memcmp from reading past a datagram shorter than the magic. Such
        // datagrams fall through to Unrecognised.
        return len >= 3 && std::memcmp(data, magic, 3) == 0;
    };
    if (magicIs(kv::DISCOVERY_REQUEST)) return Discovery(len);
    if (magicIs(kv::NETWORK_MAGIC)) return NetworkCommand(data, len);
    if (magicIs(kv::WIRELESS_MAGIC)) return WirelessCommand(data, len);
    return Unrecognised();
}

Handling Responder::Discovery(size_t len) const {
    using namespace kv;
    Handling h;
    h.kind = "KVD";
    // Only a request of exactly REQUEST_LEN bytes is answered; one byte more or less gets no
    // reply.
    if (len != size_t(REQUEST_LEN)) {
        h.ignored = "bad-length";
        return h;
    }
    const int delay = m_behaviour.replyDelayMs;
    if (m_behaviour.junkFirst && !m_units.empty()) {
        // Looks like a reply in every byte but the magic, with a MAC no unit
        // has, so a reader that wrongly accepts it shows a unit that is not there.
        kv::DeviceRecord junk = m_units.front().record;
        std::memcpy(&junk.bytes[reply::MAGIC], "KVJ", 3);
        const uint8_t junkMac[MAC_LEN] = {0x02, 0, 0, 0, 0, 0};
        std::memcpy(&junk.bytes[reply::MAC_ADDRESS], junkMac, MAC_LEN);
        h.sends.push_back({"junk", Bytes(junk), delay});
    }
    for (const SimUnit& u : m_units) {
        // With a stray length set, each unit's reply is preceded by a copy carrying the fixed MAC,
        // cut to that length or padded with zero bytes.
        if (m_behaviour.strayLength > 0) {
            kv::DeviceRecord stray = u.record;
            const uint8_t strayMac[MAC_LEN] = {0x02, 0, 0, 0, 0, 0};
            std::memcpy(&stray.bytes[reply::MAC_ADDRESS], strayMac, MAC_LEN);
            std::vector<uint8_t> bytes = Bytes(stray);
            bytes.resize(size_t(m_behaviour.strayLength), 0);
            h.sends.push_back({"stray", std::move(bytes), delay});
        }
        std::vector<uint8_t> bytes = Bytes(u.record);
        // The default of 31 sends the record as it is. For example, 30 drops its last byte, and a
        // larger value appends zero bytes.
        bytes.resize(size_t(m_behaviour.replyLength), 0);
        h.sends.push_back({"reply", std::move(bytes), delay});
    }
    return h;
}

Handling Responder::NetworkCommand(const uint8_t* data, size_t len) {
    using namespace kv;
    Handling h;
    h.kind = "KVS";
    NetworkSettings s;
    // The parser decides whether the length fits. A datagram that fails is reported as bad-length
    // without naming a unit.
    if (!ParseNetworkCommand(data, int(len), s)) {
        h.ignored = "bad-length";
        return h;
    }
    SimUnit* unit = Addressed(s.macAddress, h);
    if (!unit) return h;
    // The command's bytes 3-28 are the reply's 5-30: copying them keeps every
    // byte as sent, including type codes such as ':' that the index
    // conversion would turn into 'A'.
    std::memcpy(&unit->record.bytes[reply::IP_ADDRESS], data + kvs::IP_ADDRESS,
                size_t(NETWORK_COMMAND_LEN - kvs::IP_ADDRESS));
    h.applied = unit;
    Acknowledge(*unit, h);
    return h;
}

Handling Responder::WirelessCommand(const uint8_t* data, size_t len) {
    using namespace kv;
    Handling h;
    h.kind = "KVI";
    WirelessSettings s;
    if (!ParseWirelessCommand(data, int(len), s)) {
        h.ignored = "bad-length";
        return h;
    }
    SimUnit* unit = Addressed(s.macAddress, h);
    if (!unit) return h;
    // The code byte is taken raw from the datagram rather than from the parsed settings.
    unit->connection = data[kvi::CONNECTION];
    unit->userName = s.userName;
    unit->password = s.password;
    h.applied = unit;
    Acknowledge(*unit, h);
    return h;
}

Handling Responder::Unrecognised() {
    Handling h;
    h.kind = "other";
    h.ignored = "unknown-magic";
    return h;
}

}  // namespace kvsim
