// ring_bench: the cost per byte of moving replies from the socket through
// the ring to a reader, and a count of the heap allocations made meanwhile
// (there must be none). Runs under scripts/netns-run.
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "link/UdpSocket.h"
#include "tests/support/Segment.h"
#include "wire/Protocol.h"

namespace {

std::atomic<long> g_allocations{0};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool COUNTING = false;  // the sanitizer owns malloc and operator new
#else
constexpr bool COUNTING = true;
#endif

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
// Every heap allocation of the program passes through here: C++ through
// the replaced operator new, Qt and the C library through malloc.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);

void* malloc(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(size_t count, size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, n);
}
void* realloc(void* p, size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
}

void* operator new(size_t n) {
    if (void* p = malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Reaches AppendToRing, to time the ring without the system calls.
class BenchSocket : public CUDPSocket {
public:
    void Put(const uint8_t* d, int32_t n) { AppendToRing(d, n); }
};

constexpr int DATAGRAMS = 1000;
constexpr int BATCH = 200;  // fits the kernel's queue even at its default size
constexpr int READ_SIZE = 1024;

struct Figures {
    double ns = 0;
    long bytes = 0;
    long allocations = 0;
    bool intact = true;
};

// Datagrams from a local peer are queued on the socket, then timed: the
// first read drains the socket into the ring, later reads empty the ring.
Figures SocketToReader() {
    Figures f;
    CUDPSocket socket;
    socket.CreateBroadcast(kv::LOCAL_PORT);
    int rcvbuf = 0;
    socklen_t len = sizeof rcvbuf;
    getsockopt(socket.Handle(), SOL_SOCKET, SO_RCVBUF, &rcvbuf, &len);
    std::printf("receive queue granted: %d bytes\n", rcvbuf);

    kvtest::UdpPeer units;
    std::vector<uint8_t> reply(kv::RECORD_LEN);
    std::vector<uint8_t> out(READ_SIZE);
    for (int sent = 0; sent < DATAGRAMS; sent += BATCH) {
        for (int k = 0; k < BATCH; ++k) {
            reply.assign(kv::RECORD_LEN, uint8_t(sent + k));
            units.SendTo("10.77.0.1", kv::LOCAL_PORT, reply);
        }
        kvtest::WaitReadable(socket.Handle(), 3000);
        platform::Sleep(50);

        long got = 0;
        const long before = g_allocations.load();
        const auto t0 = Clock::now();
        for (int c; (c = socket.ReadData(out.data(), READ_SIZE)) > 0;) {
            for (int i = 0; i < c; ++i) {
                f.intact = f.intact && out[i] == uint8_t(sent + (got + i) / kv::RECORD_LEN);
            }
            got += c;
        }
        f.ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        f.allocations += g_allocations.load() - before;
        f.bytes += got;
    }
    return f;
}

// The ring alone: 1,000 replies in, read back 1,024 bytes at a time.
Figures RingAlone(int rounds) {
    Figures f;
    BenchSocket ring;
    uint8_t reply[kv::RECORD_LEN] = {'K', 'V', 'C'};
    std::vector<uint8_t> out(READ_SIZE);
    const long before = g_allocations.load();
    const auto t0 = Clock::now();
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < DATAGRAMS; ++k) {
            reply[30] = uint8_t(k);
            ring.Put(reply, kv::RECORD_LEN);
        }
        for (int c; (c = ring.ReadData(out.data(), READ_SIZE)) > 0;) f.bytes += c;
    }
    f.ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    f.allocations = g_allocations.load() - before;
    return f;
}

}  // namespace

int main() {
    if (kvtest::SegmentNamespace().empty()) {
        std::fprintf(stderr, "ring_bench opens sockets: run it under scripts/netns-run\n");
        return 77;
    }
    const Figures net = SocketToReader();
    const Figures ring = RingAlone(100);

    std::printf(
        "socket -> ring -> reader: %ld bytes in %d datagrams, %.2f ns/byte, %.0f ns/datagram\n",
        net.bytes, DATAGRAMS, net.ns / double(net.bytes), net.ns / DATAGRAMS);
    std::printf("ring alone (append + read): %ld bytes, %.3f ns/byte\n", ring.bytes,
                ring.ns / double(ring.bytes));
    if (COUNTING) {
        std::printf("heap allocations while draining and reading: %ld (socket), %ld (ring alone)\n",
                    net.allocations, ring.allocations);
    } else {
        std::printf("heap allocations: not counted under the sanitizers\n");
    }

    bool ok = true;
    if (net.bytes != long(DATAGRAMS) * kv::RECORD_LEN || !net.intact) {
        std::fprintf(stderr, "FAIL: %ld of %d bytes came back%s\n", net.bytes,
                     DATAGRAMS * kv::RECORD_LEN, net.intact ? "" : ", some out of order");
        ok = false;
    }
    if (net.allocations != 0 || ring.allocations != 0) {
        std::fprintf(stderr, "FAIL: the drain or the reads allocated\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
