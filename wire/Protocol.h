#pragma once
// The fixed numbers of the units' UDP protocol. No Qt, no sockets.
#include <cstdint>

namespace kv {

// Units take requests and commands here, always through 255.255.255.255.
constexpr uint16_t DISCOVERY_PORT = 3000;
// Every socket of the tool binds this port; replies and acknowledgements arrive here.
constexpr uint16_t LOCAL_PORT = 3001;

constexpr int REQUEST_LEN = 3;
constexpr uint8_t DISCOVERY_REQUEST[REQUEST_LEN] = {'K', 'V', 'D'};
constexpr uint8_t REPLY_MAGIC[3] = {'K', 'V', 'C'};
constexpr uint8_t NETWORK_MAGIC[3] = {'K', 'V', 'S'};
constexpr uint8_t WIRELESS_MAGIC[3] = {'K', 'V', 'I'};

// A reply (and an acknowledgement) is exactly this long.
constexpr int RECORD_LEN = 31;
constexpr int NETWORK_COMMAND_LEN = 29;
constexpr int WIRELESS_COMMAND_LEN = 70;

constexpr int WIRELESS_FIELD_LEN = 30;
constexpr uint8_t WIRELESS_FILL_BYTE = 0x04;

// A command's acknowledgement is awaited for 5 passes of 100 polls 5 ms
// apart: the first 31 bytes to arrive within ACK_WAIT_MS decide.
constexpr int ACK_POLL_PASSES = 5;
constexpr int ACK_POLLS_PER_PASS = 100;
constexpr int ACK_POLL_SLEEP_MS = 5;
constexpr int ACK_WAIT_MS = ACK_POLL_PASSES * ACK_POLLS_PER_PASS * ACK_POLL_SLEEP_MS;

constexpr int SERIAL_PORT_COUNT = 4;
constexpr int DEVICE_TYPE_COUNT = 11;
constexpr int MAC_LEN = 6;

// Offsets inside a reply.
namespace reply {
constexpr int MAGIC = 0;
constexpr int FW_MAJOR = 3;
constexpr int FW_MINOR = 4;
constexpr int IP_ADDRESS = 5;
constexpr int NETMASK = 9;
constexpr int MAC_ADDRESS = 13;
constexpr int PORT_TYPE = 19;
constexpr int TCP_PORT = 23;
}  // namespace reply

// Offsets inside the network/port command ("KVS").
namespace kvs {
constexpr int MAGIC = 0;
constexpr int IP_ADDRESS = 3;
constexpr int NETMASK = 7;
constexpr int MAC_ADDRESS = 11;
constexpr int PORT_TYPE = 17;
constexpr int TCP_PORT = 21;
}  // namespace kvs

// Offsets inside the wireless command ("KVI").
namespace kvi {
constexpr int MAGIC = 0;
constexpr int MAC_ADDRESS = 3;
constexpr int CONNECTION = 9;
constexpr int USER_NAME = 10;
constexpr int PASSWORD = 40;
}  // namespace kvi

}  // namespace kv
