#pragma once
// The computer's IPv4 network cards, as a broadcast sees them.
#include <netinet/in.h>

#include <string>
#include <vector>

namespace kvnet {

struct Card {
    std::string name;  // "eth0"; an alias label ("eth0:1") is reported by its device
    unsigned index = 0;
    in_addr address{};  // the card's first IPv4 address
    in_addr netmask{};
    bool up = false;
    bool broadcast = false;  // can broadcast
    bool loopback = false;
    bool pointToPoint = false;
};

// Every card with an IPv4 address, one entry per card (its first address),
// in the system's order.
std::vector<Card> ListCards();

// The cards a broadcast goes out through: up, able to broadcast and not the
// loopback.
std::vector<Card> BroadcastCards();

// The name of card index, or "" when there is none.
std::string CardName(unsigned index);

// "10.77.0.1"
std::string FormatAddress(in_addr a);

}  // namespace kvnet
