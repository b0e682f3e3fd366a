/*
 * Builds the computer's list of IPv4 cards from getifaddrs, keeping one entry per interface index
 * (the first address listed for it), and narrows that list to the cards a broadcast should leave
 * through. CardName and FormatAddress turn an index or an address back into text.
 */
#include "net/Cards.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

namespace kvnet {

namespace {

// The device of a getifaddrs entry; alias labels ("eth0:1") name their
// device before the colon.
std::string DeviceName(const char* label) {
    std::string name(label);
    if (const auto colon = name.find(':'); colon != std::string::npos) name.resize(colon);
    return name;
}

}  // namespace

std::vector<Card> ListCards() {
    std::vector<Card> cards;
    ifaddrs* list = nullptr;
    // When getifaddrs fails, the result is an empty list and there is nothing to free.
    if (getifaddrs(&list) != 0) return cards;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        Card card;
        card.name = DeviceName(a->ifa_name);
        card.index = if_nametoindex(card.name.c_str());
        // if_nametoindex returns 0 for a name it cannot resolve, so such entries are skipped
        // rather than given a card with no index.
        if (card.index == 0) continue;
        // A card with several addresses is one card: it gets one copy of a
        // broadcast, from its first address.
        bool seen = false;
        // A linear scan over the cards kept so far, so a later address of the same device is
        // dropped and only its first address is kept.
        for (const Card& c : cards) seen = seen || c.index == card.index;
        if (seen) continue;
        card.address = reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr;
        if (a->ifa_netmask && a->ifa_netmask->sa_family == AF_INET)
            card.netmask = reinterpret_cast<const sockaddr_in*>(a->ifa_netmask)->sin_addr;
        const unsigned flags = a->ifa_flags;
        card.up = flags & IFF_UP;
        card.broadcast = flags & IFF_BROADCAST;
        card.loopback = flags & IFF_LOOPBACK;
        card.pointToPoint = flags & IFF_POINTOPOINT;
        cards.push_back(std::move(card));
    }
    // Each Card holds its own copies of the name and addresses, so nothing kept points into the
    // list freed here.
    freeifaddrs(list);
    return cards;
}

std::vector<Card> BroadcastCards() {
    std::vector<Card> cards;
    for (Card& c : ListCards())
        if (c.up && c.broadcast && !c.loopback) cards.push_back(std::move(c));
    return cards;
}

std::string CardName(unsigned index) {
    char name[IF_NAMESIZE] = {};
    // Index 0 never names a card and is answered with "" without asking the system, as is an index
    // if_indextoname cannot resolve.
    return index && if_indextoname(index, name) ? std::string(name) : std::string();
}

std::string FormatAddress(in_addr a) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

}  // namespace kvnet
