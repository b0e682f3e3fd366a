// kvctl set and wifi against kvunit on a private segment: the bytes that
// reach the unit, the port rules, and the ways an exchange can fail.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/Kvctl.h"
#include "tests/support/Kvunit.h"
#include "tests/support/Segment.h"
#include "tests/support/TempFile.h"

namespace {

using kvtest::Kvunit;
using kvtest::RunKvctl;
using kvtest::TempFile;
using Bytes = std::vector<uint8_t>;

const std::string MAC = "00:0A:3B:F1:02:7C";
// A type code the wizard's lists do not know (':') and "none" ('0').
const char* const UNIT =
    "00:0A:3B:F1:02:7C 4.12 192.168.1.50 255.255.255.0 :A;0 4001,4002,4003,4004\n";

// The reply's bytes 5-30, which a command restating the unit carries as its bytes 3-28.
Bytes Settings(const Bytes& reply) { return Bytes(reply.begin() + 5, reply.end()); }

class KvctlSet : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("KV_SEGMENT")) GTEST_SKIP() << "needs scripts/netns-run";
    }

    // kvunit playing UNIT with extra options.
    void Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--file", m_file.path()};
        args.insert(args.end(), extra.begin(), extra.end());
        m_unit = std::make_unique<Kvunit>(args);
        ASSERT_TRUE(m_unit->Start()) << m_unit->error();
    }

    // The unit's current reply, as it answers a scan.
    Bytes CurrentReply() {
        const auto r = RunKvctl({"scan", "--time", "0.2"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const auto replies = m_unit->WaitForEvents("send", "reply", 1);
        return replies.empty() ? Bytes() : replies.back().Bytes();
    }

    // Every network/port command the unit received.
    std::vector<Bytes> Commands(const char* kind = "KVS") {
        std::vector<Bytes> all;
        for (const auto& e : m_unit->Events("recv", kind)) all.push_back(e.Bytes());
        return all;
    }

    TempFile m_file{UNIT};
    std::unique_ptr<Kvunit> m_unit;
};

// Fields not given go back exactly as the unit reported them, ':' included;
// each given field changes its own bytes and no others.
TEST_F(KvctlSet, FieldsNotGivenGoBackByteForByte) {
    ASSERT_NO_FATAL_FAILURE(Start());
    struct Case {
        std::vector<std::string> args;
        std::vector<std::pair<size_t, uint8_t>> changed;  // command offset, new byte
    };
    const Case cases[] = {
        {{"--ip", "10.9.8.7"}, {{3, 10}, {4, 9}, {5, 8}, {6, 7}}},
        {{"--netmask", "255.255.0.0"}, {{9, 0}}},
        {{"--port", "2=4010"}, {{24, 0xAA}}},
        {{"--port", "3=:Power control"}, {{19, '6'}}},
        {{"--port", "4=4044:0x3A", "--port", "1=4011:a"},
         {{17, 'A'}, {20, ':'}, {22, 0xAB}, {28, 0xCC}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const Bytes before = CurrentReply();
        ASSERT_EQ(before.size(), 31u);
        const size_t sent = Commands().size();
        std::vector<std::string> args = {"set", MAC};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = RunKvctl(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "");
        const auto commands = m_unit->WaitForEvents("recv", "KVS", sent + 1);
        ASSERT_EQ(commands.size(), sent + 1);
        Bytes expected = {'K', 'V', 'S'};
        const Bytes settings = Settings(before);
        expected.insert(expected.end(), settings.begin(), settings.end());
        for (const auto& [at, byte] : c.changed) expected[at] = byte;
        EXPECT_EQ(commands.back().Bytes(), expected);
    }
    // As the wizard sends them: to 255.255.255.255, port 3000, from port 3001.
    for (const char* kind : {"KVD", "KVS"})
        for (const auto& e : m_unit->Events("recv", kind)) {
            EXPECT_EQ(e.Get("to"), "255.255.255.255:3000") << kind;
            EXPECT_EQ(e.Get("from"), "10.77.0.1:3001") << kind;
        }
}

TEST_F(KvctlSet, PortRulesRefuseWithTheWizardsTextsAndSendNothing) {
    ASSERT_NO_FATAL_FAILURE(Start());
    struct Case {
        std::vector<std::string> ports;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"1=3000"}, 4, "Tcp port number cannot be 3000 or 5000-5010. (port1 is 3000)"},
        {{"3=5000"}, 4, "Tcp port number cannot be 3000 or 5000-5010. (port3 is 5000)"},
        {{"4=5010"}, 4, "Tcp port number cannot be 3000 or 5000-5010. (port4 is 5010)"},
        // All reserved-port checks come before any uniqueness check.
        {{"1=4003", "2=5005"}, 4, "Tcp port number cannot be 3000 or 5000-5010. (port2 is 5005)"},
        {{"1=4004"}, 4, "Tcp port# 1 duplicates with others. All port numbers must be unique."},
        {{"2=4004"}, 4, "Tcp port# 2 duplicates with others. All port numbers must be unique."},
        {{"3=4004"}, 4, "Tcp port# 3 duplicates with port# 4. All port numbers must be unique."},
        {{"1=0"}, 4, "--port 1=0: Enter a number between 1 and 65535. Nothing was sent.\n"},
        {{"1=65536"}, 4, "--port 1=65536: Enter a number between 1 and 65535."},
        {{"1=4x"}, 4, "--port 1=4x: Enter a whole number (digits only)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ports.back());
        std::vector<std::string> args = {"set", MAC};
        for (const auto& p : c.ports) args.insert(args.end(), {"--port", p});
        const auto r = RunKvctl(args);
        EXPECT_EQ(r.exitCode, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("othing was sent"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(Commands().empty()) << "a refused command went out";
}

// A command that is not acknowledged, or whose first answer is another
// unit's, fails once the whole wait is over; a late but timely one succeeds.
TEST_F(KvctlSet, AcknowledgementByTheWizardsRules) {
    struct Case {
        std::vector<std::string> unit;
        std::vector<std::string> kvctl;
        int status;
        double minSeconds, maxSeconds;  // of the exchange, besides the scan
        const char* message;
    };
    const Case cases[] = {
        {{"--no-ack"}, {"--timeout", "1"}, 1, 1.0, 1.6, "no acknowledgement within 1.0 s"},
        {{"--no-ack"}, {}, 1, 2.5, 3.1, "no acknowledgement within 2.5 s"},
        {{"--fault", "foreign-ack"},
         {"--timeout", "1"},
         1,
         1.0,
         1.6,
         "the first reply came from 00:0A:3B:F1:02:83"},
        {{"--ack-delay", "400"}, {"--timeout", "1"}, 0, 0.4, 0.9, ""},
        {{"--ack-delay", "1500"}, {"--timeout", "1"}, 1, 1.0, 1.6, "no acknowledgement within"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit.back() + (c.kvctl.empty() ? "" : " " + c.kvctl.back()));
        ASSERT_NO_FATAL_FAILURE(Start(c.unit));
        std::vector<std::string> args = {"set", MAC, "--ip", "10.0.0.1"};
        args.insert(args.end(), c.kvctl.begin(), c.kvctl.end());
        const auto r = RunKvctl(args);
        EXPECT_EQ(r.exitCode, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The scan ends as soon as the unit answers, then the port falls
        // quiet; kvunit's clock says how long that took, give or take the
        // moments its log lines are written.
        const auto sent = m_unit->WaitForEvents("recv", "KVS", 1);
        ASSERT_EQ(sent.size(), 1u) << "sent once, never again";
        const double scan = sent[0].t() - m_unit->Events("recv", "KVD").front().t();
        EXPECT_LT(scan, 0.5);
        EXPECT_GE(r.seconds, c.minSeconds);
        EXPECT_GE(r.seconds - scan, c.minSeconds - 0.05) << "the wait ended early";
        EXPECT_LT(r.seconds - scan, c.maxSeconds + 0.5);
        m_unit->Stop();
    }
}

// What arrives first after the command decides, by the bytes the wizard
// would collect: the first 31, from however many datagrams; a datagram
// longer than the wizard's staging buffer is lost whole and adds none.
TEST_F(KvctlSet, WhatArrivesFirstDecides) {
    const Bytes reply = {'K', 'V',  'C',  4,    12,   192,  168,  1,    50,  255, 255,
                         255, 0,    0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C, '1', '2', '3',
                         '4', 0x0F, 0xA1, 0x0F, 0xA2, 0x0F, 0xA3, 0x0F, 0xA4};
    Bytes otherMagic = reply;
    otherMagic[2] = 'X';
    auto cut = [](const Bytes& b, size_t from, size_t to) {
        return Bytes(b.begin() + long(from), b.begin() + long(to));
    };
    Bytes tooLong = reply;  // past the 1,000-byte staging buffer: lost whole
    tooLong.resize(1001, 0);
    tooLong[2] = 'X';
    Bytes fits = tooLong;  // 1,000 bytes: taken, and its first 31 decide
    fits.resize(1000);
    struct Case {
        const char* name;
        std::vector<Bytes> first;  // sent before the acknowledgement itself
        bool ackBehind;            // whether the acknowledgement follows
        int status;
        const char* message;
    };
    const std::string notReply = "the first 31 bytes received were not a reply";
    const Case cases[] = {
        {"the acknowledgement in two datagrams",
         {cut(reply, 0, 15), cut(reply, 15, 31)},
         false,
         0,
         ""},
        {"an empty datagram first", {{}}, true, 0, ""},
        {"a datagram too long to stage first", {tooLong}, true, 0, ""},
        {"a datagram just short enough to stage first", {fits}, true, 1, notReply.c_str()},
        {"the right MAC under another magic", {otherMagic}, true, 1, notReply.c_str()},
        {"a byte ahead of the acknowledgement", {{'K'}}, true, 1, notReply.c_str()},
        // Byte 30 is not examined: the acknowledgement's first byte stands in.
        {"30 bytes of the acknowledgement, then all of it", {cut(reply, 0, 30)}, true, 0, ""},
        {"30 bytes of the acknowledgement, and no more",
         {cut(reply, 0, 30)},
         false,
         1,
         "(only 30 bytes came)"},
    };
    std::vector<std::vector<Bytes>> sends;
    for (const Case& c : cases) {
        sends.push_back(c.first);
        if (c.ackBehind) sends.back().push_back(reply);
    }
    // The unit: answers every scan, and each command with the case's datagrams.
    auto unit = kvtest::RunOnSegment([sends, reply] {
        kvtest::UdpPeer peer(3000);
        if (!peer.IsBound()) return 1;
        kvtest::SignalReady();
        size_t command = 0;
        while (const auto d = peer.Receive(5000)) {
            if (d->bytes.size() == 3) {
                peer.SendTo("255.255.255.255", 3001, reply);
            } else if (command < sends.size()) {
                for (const Bytes& datagram : sends[command]) {
                    peer.SendTo("255.255.255.255", 3001, datagram);
                    usleep(20000);  // apart, so each is taken on its own
                }
                ++command;
            }
        }
        return command == sends.size() ? 0 : 2;
    });
    ASSERT_TRUE(unit.WaitReady());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = RunKvctl({"set", MAC, "--ip", "10.0.0.1", "--timeout", "1"});
        EXPECT_EQ(r.exitCode, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(unit.Wait(), 0) << "a command went astray";
}

// --dry-run prints the command that set would send, and sends no command.
TEST_F(KvctlSet, DryRunPrintsTheBytesAndSendsNoCommand) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::vector<std::string> change = {"--port", "1=4500:6", "--netmask", "255.255.255.128"};
    std::vector<std::string> args = {"set", MAC};
    args.insert(args.end(), change.begin(), change.end());
    args.push_back("--dry-run");
    const auto dry = RunKvctl(args);
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_EQ(dry.out,
              "4B 56 53 C0 A8 01 32 FF FF FF 80 00 0A 3B F1 02 7C 36 41 3B 30 11 94 0F A2 0F A3 0F "
              "A4\n");
    EXPECT_FALSE(m_unit->Events("recv", "KVD").empty()) << "the scan runs";
    EXPECT_TRUE(Commands().empty());

    args.pop_back();
    const auto real = RunKvctl(args);
    ASSERT_EQ(real.exitCode, 0) << real.err;
    const auto sent = m_unit->WaitForEvents("recv", "KVS", 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(kvtest::KvunitEvent(sent[0]).Get("hex"),
              "4b5653c0a80132ffffff80000a3bf1027c36413b3011940fa20fa30fa4");
}

TEST_F(KvctlSet, AUnitThatDoesNotAnswerIsNamed) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const auto r = RunKvctl({"set", "00:0A:3B:F1:02:7D", "--ip", "10.0.0.1", "--time", "0.5"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(
        r.err,
        "kvctl: 00:0A:3B:F1:02:7D did not answer a scan of 0.5 s (1 other unit did); check its "
        "cable and power, or run kvctl doctor\n");
    EXPECT_TRUE(Commands().empty());
}

// A unit of the test's own that acknowledges every command but keeps its
// settings: --verify catches it, and says what differs.
TEST_F(KvctlSet, VerifyComparesWhatTheUnitNowReports) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const auto ok = RunKvctl({"set", MAC, "--port", "2=4020", "--verify"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_EQ(ok.err, "");
    m_unit->Stop();

    auto stubborn = kvtest::RunOnSegment([] {
        kvtest::UdpPeer peer(3000);
        if (!peer.IsBound()) return 1;
        kvtest::SignalReady();
        const uint8_t reply[31] = {'K', 'V',  'C',  4,    12,   192,  168,  1,    50,  255, 255,
                                   255, 0,    0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C, '1', '2', '3',
                                   '4', 0x0F, 0xA1, 0x0F, 0xA2, 0x0F, 0xA3, 0x0F, 0xA4};
        while (const auto d = peer.Receive(5000))
            peer.SendTo("255.255.255.255", 3001, reply, sizeof reply);
        return 0;
    });
    ASSERT_TRUE(stubborn.WaitReady());
    const auto r = RunKvctl({"set", MAC, "--ip", "192.168.1.60", "--port", "2=4020", "--verify"});
    EXPECT_EQ(r.exitCode, 6) << r.err;
    EXPECT_EQ(r.err,
              "kvctl: 00:0A:3B:F1:02:7C: acknowledged, but it reports ip 192.168.1.50 (not "
              "192.168.1.60), port2 4002 (not 4020)\n");
}

// The password from standard input, sent as the wizard would send what was
// typed: Latin-1, filled with 0x04; one trailing newline dropped.
TEST_F(KvctlSet, WifiSendsThePasswordFromStandardInput) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const auto r = RunKvctl(
        {"wifi", MAC, "--connection", "ethernet", "--user", "J\xC3\xBCrgen", "--password-stdin"},
        "s3cr\xC3\xA9t\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("s3cr"), std::string::npos);
    const auto sent = m_unit->WaitForEvents("recv", "KVI", 1);
    ASSERT_EQ(sent.size(), 1u);
    Bytes expected = {'K', 'V', 'I', 0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C, '2'};
    const std::string user = "J\xFCrgen", password = "s3cr\xE9t";
    for (const std::string* field : {&user, &password}) {
        expected.insert(expected.end(), field->begin(), field->end());
        expected.resize(expected.size() + 30 - field->size(), 0x04);
    }
    EXPECT_EQ(sent[0].Bytes(), expected);
    const auto applied = m_unit->WaitForEvents("apply", "KVI", 1);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].Get("password"), password);

    // From a file: no trailing newline to drop; 30 characters fill the field.
    TempFile file(std::string(30, 'p'));
    const auto f = RunKvctl(
        {"wifi", MAC, "--connection", "wireless", "--user", "", "--password-file", file.path()});
    ASSERT_EQ(f.exitCode, 0) << f.err;
    const auto second = m_unit->WaitForEvents("recv", "KVI", 2);
    ASSERT_EQ(second.size(), 2u);
    Bytes both = {'K', 'V', 'I', 0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C, '1'};
    both.resize(40, 0x04);
    both.resize(70, 'p');
    EXPECT_EQ(second[1].Bytes(), both);
}

// Text the wizard would cut or could not encode is refused, and nothing is
// sent; the password itself is never printed.
TEST_F(KvctlSet, WifiRefusesWhatItWouldHaveToCut) {
    ASSERT_NO_FATAL_FAILURE(Start());
    struct Case {
        std::string user, password;
        const char* message;
    };
    const Case cases[] = {
        {"u", std::string(31, 'x') + "\n",
         "the password is 31 characters long; a unit takes at most 30"},
        {std::string(31, 'u'), "pw", "the user name is 31 characters long"},
        {"u", "eur\xE2\x82\xAC", "the password cannot be sent: character 4 lies outside Latin-1"},
        {"u", "\xE9t\xE9", "the password cannot be sent: it is not UTF-8 text"},
        {"u", "a\x04z", "the password holds the byte 0x04"},
        {"u", std::string(100000, 'x'), "the password is more than 4096 characters long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto r = RunKvctl(
            {"wifi", MAC, "--connection", "wireless", "--user", c.user, "--password-stdin"},
            c.password);
        EXPECT_EQ(r.exitCode, 4) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing was sent"), std::string::npos) << r.err;
        if (c.password.size() > 2) {
            EXPECT_EQ(r.err.find(c.password.substr(0, c.password.size() - 1)), std::string::npos);
        }
    }
    EXPECT_TRUE(m_unit->Events("recv").empty()) << "not even a scan";
}

// User name and password exactly as the wizard's fields would take them,
// whatever their source: one line end dropped from what is read (a file saved
// on another system ends in CR LF), and nothing else but printable Latin-1.
// A refusal names the character's position and sends nothing.
TEST_F(KvctlSet, WifiTextAsTheWizardsFieldsTakeIt) {
    ASSERT_NO_FATAL_FAILURE(Start());
    enum Source { STDIN, FILE };
    struct Case {
        Source source;
        std::string user, read;
        std::string sent;     // the password the unit receives, when taken
        const char* refused;  // otherwise the reason, with its position
    };
    const Case cases[] = {
        {STDIN, "tech", "secret\r\n", "secret", nullptr},
        {FILE, "tech", "secret\r\n", "secret", nullptr},
        {STDIN, "tech", "secret", "secret", nullptr},
        // The lowest printable bytes above the control characters.
        {FILE, "tech", "a\xC2\xA0~ \n", "a\xA0~ ", nullptr},
        {STDIN, "tech", "sec\tret", "",
         "the password holds the control character 0x09 (character 4)"},
        {FILE, "tech", "secret\r", "",
         "the password holds the control character 0x0D (character 7)"},
        {STDIN, "tech", "secret\n\n", "",
         "the password holds the control character 0x0A (character 7)"},
        {STDIN, "tech", "secret\r\n\r\n", "",
         "the password holds the control character 0x0D (character 7)"},
        // Counted in characters, as the 8-bit text a unit takes.
        {STDIN, "tech", "\xC3\xA9t\xC3\xA9\x7F", "",
         "the password holds the control character 0x7F (character 4)"},
        {FILE, "tech", "ab\xC2\x9F", "",
         "the password holds the control character 0x9F (character 3)"},
        {STDIN, "tech", "\xC2\x85", "",
         "the password holds the control character 0x85 (character 1)"},
        {STDIN, "tech", "pw\x04", "", "the password holds the byte 0x04 (character 3)"},
        {STDIN, "te\tch", "pw", "", "the user name holds the control character 0x09 (character 3)"},
        {STDIN, "tech\n", "pw", "", "the user name holds the control character 0x0A (character 5)"},
        {STDIN, "J\xC3\xBCrgen\x01", "pw", "",
         "the user name holds the control character 0x01 (character 7)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.source == STDIN ? "stdin: " : "file: ") + c.read);
        TempFile file(c.read);
        std::vector<std::string> args = {"wifi", MAC, "--connection", "wireless", "--user", c.user};
        if (c.source == STDIN) {
            args.push_back("--password-stdin");
        } else {
            args.insert(args.end(), {"--password-file", file.path()});
        }
        const size_t requests = m_unit->Events("recv").size();
        const size_t commands = m_unit->Events("apply", "KVI").size();
        const auto r = RunKvctl(args, c.source == STDIN ? c.read : "");
        if (c.refused) {
            EXPECT_EQ(r.exitCode, 4) << r.err;
            EXPECT_NE(r.err.find(std::string(c.refused) + ", which"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("nothing was sent"), std::string::npos) << r.err;
            EXPECT_EQ(m_unit->Events("recv").size(), requests) << "not even a scan";
            continue;
        }
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto applied = m_unit->WaitForEvents("apply", "KVI", commands + 1);
        ASSERT_EQ(applied.size(), commands + 1);
        EXPECT_EQ(applied.back().Get("password"), c.sent);
        EXPECT_EQ(applied.back().Get("user"), c.user);
    }
}

// At a terminal the password is asked for without echo, and the same rules
// hold for what is typed. Interrupted at the prompt, kvctl turns the echo
// back on before it ends by the signal, and sends nothing.
TEST_F(KvctlSet, WifiPromptGivesTheTerminalBack) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::vector<std::string> args = {"wifi",   MAC,    "--connection",    "ethernet",
                                           "--user", "tech", "--password-stdin"};
    const std::string prompt = "Password for " + MAC + ": ";
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        kvtest::KvctlProcess wifi(args, "", kvtest::KvctlProcess::IN_AND_ERR);
        ASSERT_TRUE(wifi.WaitForErr(prompt, 5000)) << wifi.Finish(0).err;
        EXPECT_FALSE(wifi.TerminalEchoes()) << "the password is typed unseen";
        if (sig == SIGINT) {
            // Ctrl-C typed after half a password, as a person does: the
            // terminal takes the keys in order, so the half is read unseen
            // before the interrupt. (Typed and then signalled from outside,
            // the keys could still be on their way when the echo is back.)
            wifi.Type("half a pass\x03");
        } else {
            ASSERT_TRUE(wifi.Signal(sig));
        }
        const auto r = wifi.Finish(5000);
        EXPECT_EQ(r.exitCode, 128 + sig) << r.err;
        EXPECT_TRUE(wifi.TerminalEchoes());
        EXPECT_EQ(r.err.find("half"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(m_unit->Events("recv").empty()) << "not even a scan";

    struct Typed {
        std::string keys;
        int status;
        const char* expect;  // the password the unit receives, or the reason
    };
    const Typed typed[] = {
        {"secret\r", 0, "secret"},
        {"sec\tret\r", 4, "the password holds the control character 0x09 (character 4)"},
    };
    for (const Typed& t : typed) {
        kvtest::KvctlProcess wifi(args, "", kvtest::KvctlProcess::IN_AND_ERR);
        ASSERT_TRUE(wifi.WaitForErr(prompt, 5000)) << wifi.Finish(0).err;
        wifi.Type(t.keys);
        const auto r = wifi.Finish(10000);
        EXPECT_EQ(r.exitCode, t.status) << r.err;
        EXPECT_TRUE(wifi.TerminalEchoes());
        if (t.status == 0) {
            const auto applied = m_unit->WaitForEvents("apply", "KVI", 1);
            ASSERT_EQ(applied.size(), 1u);
            EXPECT_EQ(applied[0].Get("password"), t.expect);
        } else {
            EXPECT_NE(r.err.find(t.expect), std::string::npos) << r.err;
        }
    }
    EXPECT_EQ(m_unit->Events("recv", "KVI").size(), 1u);
}

}  // namespace
