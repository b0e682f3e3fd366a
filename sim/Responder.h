#pragma once
// The units' behaviour without sockets: what a datagram arriving on port
// 3000 does to the units and what they send back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/SimUnit.h"

namespace kvsim {

struct Behaviour {
    int replyDelayMs = 0;
    int ackDelayMs = 0;
    bool noAck = false;
    bool junkFirst = false;
    bool foreignAck = false;
    int replyLength = 31;
    int strayLength = 0;  // 0: no stray datagram before each reply
};

struct Outgoing {
    std::string kind;  // "reply", "ack", "junk", "stray" or "foreign-ack"
    std::vector<uint8_t> bytes;
    int delayMs = 0;  // after the datagram that caused it
};

struct Handling {
    std::string kind;     // "KVD", "KVS", "KVI" or "other"
    std::string ignored;  // why nothing happened ("bad-length", ...); empty when handled
    std::string mac;      // the MAC a command named
    const SimUnit* applied = nullptr;  // the unit after the command, when one was applied
    std::vector<Outgoing> sends;       // in the order they are to leave
};

class Responder {
public:
    Responder(std::vector<SimUnit> units, const Behaviour& behaviour);

    Handling Handle(const uint8_t* data, size_t len);
    const std::vector<SimUnit>& units() const { return m_units; }

private:
    // One per kind of datagram; Handle picks by the first three bytes.
    Handling Discovery(size_t len) const;
    Handling NetworkCommand(const uint8_t* data, size_t len);
    Handling WirelessCommand(const uint8_t* data, size_t len);
    static Handling Unrecognised();

    SimUnit* Find(const uint8_t* mac);
    // The unit a command names, with its MAC noted in h; nullptr (and h
    // marked ignored) when no unit here has that MAC.
    SimUnit* Addressed(const uint8_t* mac, Handling& h);
    void Acknowledge(const SimUnit& unit, Handling& h) const;

    std::vector<SimUnit> m_units;
    Behaviour m_behaviour;
};

}  // namespace kvsim
