// kvnames: the protocol's names and numbers from wire/, written out for the
// consumers that are not C++, so none of them keeps a copy that can drift.
//
//   kvnames lua TEMPLATE OUTPUT
//       the dissector: TEMPLATE with its line "-- @WIRE@" replaced by a Lua
//       table WIRE of the ports, lengths, offsets, the acknowledgement wait
//       and the equipment-type and connection names by code byte
//   kvnames list types|connections
//       the names, one a line, in the wizard's list order
//   kvnames words types|connections
//       the names on one line as single-quoted words, which bash, zsh and
//       fish all read back as the same names (for shell completions)
//
// Exit status: 0 done; 1 a file could not be read or written, or a name
// cannot be quoted for every shell; 2 bad arguments.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "wire/Codes.h"
#include "wire/Names.h"
#include "wire/Protocol.h"

namespace {

constexpr const char* MARKER = "-- @WIRE@";

int Usage() {
    std::cerr << "usage: kvnames lua TEMPLATE OUTPUT\n"
                 "       kvnames list types|connections\n"
                 "       kvnames words types|connections\n";
    return 2;
}

// A Lua string literal for any bytes.
std::string LuaString(const std::string& s) {
    std::string out = "\"";
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            // Three digits, so a digit after the escape cannot join it.
            char esc[5];
            std::snprintf(esc, sizeof esc, "\\%03u", c);
            out += esc;
        }
    }
    return out + "\"";
}

std::string Magic(const uint8_t (&m)[3]) { return LuaString(std::string(m, m + 3)); }

// The code bytes that have a name, with the name, in code order.
std::vector<std::pair<int, std::string>> TypeNamesByCode() {
    std::vector<std::pair<int, std::string>> named;
    for (int b = 0; b < 256; ++b)
        if (kv::IsListCode(uint8_t(b))) named.emplace_back(b, kv::TypeText(uint8_t(b)));
    return named;
}

std::vector<std::pair<int, std::string>> ConnectionNamesByCode() {
    std::vector<std::pair<int, std::string>> named;
    for (size_t i = 0; i < kv::ConnectionNames().size(); ++i)
        named.emplace_back(kv::ConnectionCodeFromIndex(int(i)), kv::ConnectionNames()[i]);
    return named;
}

void LuaNames(std::ostream& o, const char* key,
              const std::vector<std::pair<int, std::string>>& named) {
    o << "  " << key << " = {\n";
    for (const auto& [code, name] : named) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", code);
        o << "    [" << hex << "] = " << LuaString(name) << ",\n";
    }
    o << "  },\n";
}

std::string LuaBlock() {
    std::ostringstream o;
    o << "-- Written by kvnames from wire/ at build time: change wire/, not this.\n"
         "local WIRE = {\n"
      << "  DISCOVERY_PORT = " << kv::DISCOVERY_PORT << ",\n"
      << "  LOCAL_PORT = " << kv::LOCAL_PORT << ",\n"
      << "  ACK_WAIT_MS = " << kv::ACK_WAIT_MS << ",\n"
      << "  REQUEST_LEN = " << kv::REQUEST_LEN << ",\n"
      << "  RECORD_LEN = " << kv::RECORD_LEN << ",\n"
      << "  NETWORK_COMMAND_LEN = " << kv::NETWORK_COMMAND_LEN << ",\n"
      << "  WIRELESS_COMMAND_LEN = " << kv::WIRELESS_COMMAND_LEN << ",\n"
      << "  WIRELESS_FIELD_LEN = " << kv::WIRELESS_FIELD_LEN << ",\n"
      << "  WIRELESS_FILL_BYTE = " << int(kv::WIRELESS_FILL_BYTE) << ",\n"
      << "  SERIAL_PORT_COUNT = " << kv::SERIAL_PORT_COUNT << ",\n"
      << "  MAC_LEN = " << kv::MAC_LEN << ",\n"
      << "  REQUEST_MAGIC = " << Magic(kv::DISCOVERY_REQUEST) << ",\n"
      << "  REPLY_MAGIC = " << Magic(kv::REPLY_MAGIC) << ",\n"
      << "  NETWORK_MAGIC = " << Magic(kv::NETWORK_MAGIC) << ",\n"
      << "  WIRELESS_MAGIC = " << Magic(kv::WIRELESS_MAGIC) << ",\n"
      << "  -- Offsets, counted from 0.\n"
      << "  REPLY = { FW_MAJOR = " << kv::reply::FW_MAJOR << ", FW_MINOR = " << kv::reply::FW_MINOR
      << ", IP_ADDRESS = " << kv::reply::IP_ADDRESS << ", NETMASK = " << kv::reply::NETMASK
      << ", MAC_ADDRESS = " << kv::reply::MAC_ADDRESS << ", PORT_TYPE = " << kv::reply::PORT_TYPE
      << ", TCP_PORT = " << kv::reply::TCP_PORT << " },\n"
      << "  KVS = { IP_ADDRESS = " << kv::kvs::IP_ADDRESS << ", NETMASK = " << kv::kvs::NETMASK
      << ", MAC_ADDRESS = " << kv::kvs::MAC_ADDRESS << ", PORT_TYPE = " << kv::kvs::PORT_TYPE
      << ", TCP_PORT = " << kv::kvs::TCP_PORT << " },\n"
      << "  KVI = { MAC_ADDRESS = " << kv::kvi::MAC_ADDRESS
      << ", CONNECTION = " << kv::kvi::CONNECTION << ", USER_NAME = " << kv::kvi::USER_NAME
      << ", PASSWORD = " << kv::kvi::PASSWORD << " },\n"
      << "  -- Names by code byte; a code without one is shown as 0xNN.\n";
    LuaNames(o, "TYPE_NAMES", TypeNamesByCode());
    LuaNames(o, "CONNECTION_NAMES", ConnectionNamesByCode());
    o << "}\n";
    return o.str();
}

int WriteLua(const std::string& templatePath, const std::string& outputPath) {
    std::ifstream in(templatePath, std::ios::binary);
    if (!in) {
        std::cerr << "kvnames: cannot read " << templatePath << "\n";
        return 1;
    }
    std::ostringstream out;
    std::string line;
    int markers = 0;
    while (std::getline(in, line)) {
        if (line == MARKER) {
            out << LuaBlock();
            ++markers;
        } else {
            out << line << "\n";
        }
    }
    if (markers != 1) {
        std::cerr << "kvnames: " << templatePath << " holds the line \"" << MARKER << "\" "
                  << markers << " times, not once\n";
        return 1;
    }
    // Written whole or not at all, so a failed run leaves no half dissector.
    const std::string temporary = outputPath + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.flush()) {
            std::cerr << "kvnames: cannot write " << temporary << "\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), outputPath.c_str()) != 0) {
        std::cerr << "kvnames: cannot write " << outputPath << "\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}

bool Names(const std::string& which, std::vector<std::string>& names) {
    if (which == "types") {
        names = kv::DeviceTypeNames();
    } else if (which == "connections") {
        names = kv::ConnectionNames();
    } else {
        return false;
    }
    return true;
}

int WriteWords(const std::vector<std::string>& names) {
    std::string line;
    for (const std::string& name : names) {
        // Inside single quotes bash and zsh take every byte as it is, while
        // fish still reads \' and \\: refuse the two rather than quote a name
        // differently per shell.
        for (const char c : name) {
            if (c == '\'' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
                std::cerr << "kvnames: the name \"" << name
                          << "\" holds a quote, a backslash or a control character, which the "
                             "shells quote differently\n";
                return 1;
            }
        }
        line += (line.empty() ? "'" : " '") + name + "'";
    }
    std::cout << line << "\n";
    return std::cout.flush() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "lua") return WriteLua(args[1], args[2]);
    std::vector<std::string> names;
    if (args.size() == 2 && Names(args[1], names)) {
        if (args[0] == "list") {
            for (const std::string& name : names) std::cout << name << "\n";
            return std::cout.flush() ? 0 : 1;
        }
        if (args[0] == "words") return WriteWords(names);
    }
    return Usage();
}
