// startup_bench: how long the wizard takes from process start to its first
// painted page, and how much memory it holds by then, each against a bare Qt
// program that shows one 600 x 400 picture. The two probes run in turn,
// alternating which goes first, and the medians are compared. Prints
// figures only; nothing here passes or fails.
//
// With --wayland (under scripts/wayland-run) it measures instead what Qt's
// EGL buffer integration costs the wizard natively on Wayland: Qt 6.4 loads
// it, and with it the GL driver, to decide on title bars; the tests run
// without it (QT_WAYLAND_DISABLE_WINDOWDECORATION=1), a user's desktop with.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/Stats.h"

using kvtest::Median;

namespace {

// Each run takes tens of milliseconds; many rounds keep the medians steady
// on a machine that is busy with other work.
constexpr int ROUNDS = 21;

struct Sample {
    double ms = -1;   // process start to the end of the first paint
    long hwmKb = -1;  // peak resident memory at that paint
};

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Runs a probe (with one argument, or none) and reads its "first-paint NS KB" line.
Sample RunProbe(const char* path, const char* arg = nullptr) {
    int out[2];
    if (pipe(out) != 0) return {};
    const long long start = MonotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(path, path, arg, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);

    Sample s;
    long long paintedNs = 0;
    const size_t at = text.find("first-paint ");
    if (pid > 0 && at != std::string::npos &&
        std::sscanf(text.c_str() + at, "first-paint %lld %ld", &paintedNs, &s.hwmKb) == 2)
        s.ms = double(paintedNs - start) / 1e6;
    else
        std::fprintf(stderr, "%s: no first paint (status %d)\n", path, status);
    return s;
}

// The wizard on the compositor of scripts/wayland-run, with Qt's EGL
// integration as a user's desktop has it, and without, as the tests run.
int WaylandEglCost() {
    if (!std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "startup_bench --wayland: no compositor; run it under scripts/wayland-run\n");
        return 77;
    }
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    unsetenv("WAYLAND_DEBUG");  // the protocol log would slow both alike
    auto run = [](bool egl) {
        if (egl)
            unsetenv("QT_WAYLAND_DISABLE_WINDOWDECORATION");
        else
            setenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1", 1);
        return RunProbe(WIZARD_PROBE);
    };
    run(true);
    run(false);
    std::vector<double> eglMs, shmMs;
    std::vector<long> eglKb, shmKb;
    std::printf("round  with EGL ms  without ms  with EGL VmHWM kB  without VmHWM kB\n");
    for (int round = 0; round < ROUNDS; ++round) {
        Sample egl, shm;
        if (round % 2 == 0) {
            egl = run(true);
            shm = run(false);
        } else {
            shm = run(false);
            egl = run(true);
        }
        if (egl.ms < 0 || shm.ms < 0) return 1;
        eglMs.push_back(egl.ms);
        shmMs.push_back(shm.ms);
        eglKb.push_back(egl.hwmKb);
        shmKb.push_back(shm.hwmKb);
        std::printf("%5d  %11.1f  %10.1f  %17ld  %16ld\n", round + 1, egl.ms, shm.ms, egl.hwmKb,
                    shm.hwmKb);
    }
    const double eMs = Median(eglMs), sMs = Median(shmMs);
    const long eKb = Median(eglKb), sKb = Median(shmKb);
    std::printf("\nmedians over %d runs each (native Wayland, headless weston)\n", ROUNDS);
    std::printf("start to first painted page: with EGL %.1f ms, without %.1f ms, +%.1f ms\n", eMs,
                sMs, eMs - sMs);
    std::printf("peak resident memory:        with EGL %ld kB, without %ld kB, +%ld kB\n", eKb, sKb,
                eKb - sKb);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--wayland") return WaylandEglCost();

    // Both probes on the same headless platform, whatever the caller uses.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // One run each first, not counted: loads libraries and fonts into the
    // page cache so neither probe pays for the other's cold start.
    RunProbe(WIZARD_PROBE);
    RunProbe(BARE_PROBE);
    RunProbe(BARE_PROBE, "--text");

    std::vector<double> wizardMs, bareMs, textMs;
    std::vector<long> wizardKb, bareKb, textKb;
    std::printf(
        "round  wizard ms  bare ms  bare+text ms  wizard VmHWM kB  bare VmHWM kB  bare+text VmHWM "
        "kB\n");
    for (int round = 0; round < ROUNDS; ++round) {
        Sample wizard, bare, text;
        if (round % 2 == 0) {
            wizard = RunProbe(WIZARD_PROBE);
            bare = RunProbe(BARE_PROBE);
            text = RunProbe(BARE_PROBE, "--text");
        } else {
            text = RunProbe(BARE_PROBE, "--text");
            bare = RunProbe(BARE_PROBE);
            wizard = RunProbe(WIZARD_PROBE);
        }
        if (wizard.ms < 0 || bare.ms < 0 || text.ms < 0) return 1;
        wizardMs.push_back(wizard.ms);
        bareMs.push_back(bare.ms);
        textMs.push_back(text.ms);
        wizardKb.push_back(wizard.hwmKb);
        bareKb.push_back(bare.hwmKb);
        textKb.push_back(text.hwmKb);
        std::printf("%5d  %9.1f  %7.1f  %12.1f  %15ld  %13ld  %18ld\n", round + 1, wizard.ms,
                    bare.ms, text.ms, wizard.hwmKb, bare.hwmKb, text.hwmKb);
    }

    const double wMs = Median(wizardMs), bMs = Median(bareMs);
    const long wKb = Median(wizardKb), bKb = Median(bareKb);
    std::printf("\nmedians over %d runs each (offscreen platform)\n", ROUNDS);
    std::printf("start to first painted page: wizard %.1f ms, bare %.1f ms, ratio %.2f\n", wMs, bMs,
                wMs / bMs);
    std::printf("peak resident memory:        wizard %ld kB, bare %ld kB, ratio %.2f\n", wKb, bKb,
                double(wKb) / double(bKb));
    // The fastest runs are the ones least disturbed by other load.
    const double wMin = *std::min_element(wizardMs.begin(), wizardMs.end());
    const double bMin = *std::min_element(bareMs.begin(), bareMs.end());
    std::printf("fastest runs:                wizard %.1f ms, bare %.1f ms, ratio %.2f\n", wMin,
                bMin, wMin / bMin);
    // The bare picture draws no text and so never loads Qt's font database;
    // against the same program with one line of text, the rest is the
    // wizard's own: its controls, its picture and its set-up.
    const double tMs = Median(textMs);
    const long tKb = Median(textKb);
    std::printf(
        "against bare+text:           time %.1f / %.1f ms, ratio %.2f; memory %ld / %ld kB, ratio "
        "%.2f\n",
        wMs, tMs, wMs / tMs, wKb, tKb, double(wKb) / double(tKb));
    return 0;
}
