#!/usr/bin/python3
"""What a screen reader gets from kvwizard, read over the accessibility bus.

Runs inside scripts/netns-run: a private session bus (whose abstract socket
belongs to the private network, as do the accessibility bus it starts and
the display server), a display (Xvfb, or with --wayland the compositor of
scripts/wayland-run), kvunit playing two units on the segment, and the real
kvwizard, walked from the welcome page to "Configuration completed" by the
buttons' actions over at-spi. Checked on the way: each page's description is
the words its picture shows (as `kvrender --describe` gives them), the
search popup's too; the device list's name and rows; on the settings and
wireless pages a table of control -> name, and the labelled-by relations of
the drop-down lists and address fields. --dump FILE writes the tree of page
6 as a screen reader sees it. --language de runs the wizard as a German
desktop would (LANGUAGE=de, LANG=de_DE.UTF-8) and expects every name and
description in German.

Debian's /usr/bin/python3 has the at-spi bindings (gir1.2-atspi-2.0,
python3-gi). Exit status 0 when every check passed, 1 otherwise, 77 when
this machine lacks what the check needs (reported as skipped).
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77

UNITS = """\
00:0A:3B:F1:02:7C   4.12     192.168.1.50   255.255.255.0   1A;0  4001,4002,4003,4004
00:0A:3B:F1:02:7D   3.7      10.20.30.41    255.255.0.0     2345  5011,6000,6001,6002
"""
MACS = ["00:0A:3B:F1:02:7C", "00:0A:3B:F1:02:7D"]

# Control -> the name a screen reader gives it (the texts of its labels). A
# drop-down list is named by its current entry on Linux: its labels are
# checked through its labelled-by relation instead, as are an address
# field's.
SETTINGS_NAMES = [
    ("text", "MAC address"),
    ("panel", "IP address"),
    ("panel", "Netmask"),
    ("text", "IP address, part 1 of 4"),
    ("text", "Netmask, part 4 of 4"),
    ("text", "Port 1, TCP Port#"),
    ("text", "Port 2, TCP Port#"),
    ("text", "Port 3, TCP Port#"),
    ("text", "Port 4, TCP Port#"),
    ("label", "MAC address"),
    ("label", "TCP Port#"),
    ("label", "Device Type"),
    ("label", "Port 1"),
    ("push button", "NEXT"),
    ("push button", "BACK"),
    ("push button", "WIFI"),
]
SETTINGS_LABELLED = [
    ("panel", ["IP address"]),
    ("panel", ["Netmask"]),
    ("combo box", ["Device Type", "Port 1"]),
    ("combo box", ["Device Type", "Port 2"]),
    ("combo box", ["Device Type", "Port 3"]),
    ("combo box", ["Device Type", "Port 4"]),
]
WIRELESS_NAMES = [
    ("text", "UserName:"),
    ("text", "Password:"),
    ("label", "UserName:"),
    ("label", "Password:"),
    ("label", "Connection:"),
]
WIRELESS_LABELLED = [("combo box", ["Connection:"])]

# The same in German (--language de), as the wizard's German translation
# names them; the rest of what is heard comes from kvrender --describe.
GERMAN = {
    "MAC address": "MAC-Adresse",
    "IP address": "IP-Adresse",
    "Netmask": "Netzmaske",
    "IP address, part 1 of 4": "IP-Adresse, Teil 1 von 4",
    "Netmask, part 4 of 4": "Netzmaske, Teil 4 von 4",
    "Port 1, TCP Port#": "Anschluss 1, TCP-Port",
    "Port 2, TCP Port#": "Anschluss 2, TCP-Port",
    "Port 3, TCP Port#": "Anschluss 3, TCP-Port",
    "Port 4, TCP Port#": "Anschluss 4, TCP-Port",
    "TCP Port#": "TCP-Port",
    "Device Type": "Gerätetyp",
    "Port 1": "Anschluss 1",
    "Port 2": "Anschluss 2",
    "Port 3": "Anschluss 3",
    "Port 4": "Anschluss 4",
    "UserName:": "Benutzername:",
    "Password:": "Passwort:",
    "Connection:": "Verbindung:",
    "NEXT": "WEITER",
    "BACK": "ZURÜCK",
    "WIFI": "WLAN",
    "EXIT": "BEENDEN",
    "VEXA configuration wizard": "VEXA-Konfigurationsassistent",
    "Searching for units": "Suche nach Geräten",
    "One or more units have been found": "Es wurden Geräte gefunden",
}


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print("FAILED: " + what, flush=True)
        return ok


def skip(reason):
    print("atspi-check: skipped: " + reason, file=sys.stderr, flush=True)
    sys.exit(SKIP)


def wait_for(condition, timeout, step=0.1):
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > end:
            return value
        time.sleep(step)


class Session:
    """The bus, the display and the programs, ended in reverse order."""

    def __init__(self):
        self.procs = []
        self.folder = tempfile.mkdtemp(prefix="kv-atspi-")

    def start(self, argv, **kw):
        proc = subprocess.Popen(argv, **kw)
        self.procs.append(proc)
        return proc

    def close(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
        shutil.rmtree(self.folder, ignore_errors=True)


def start_bus(session):
    if not shutil.which("dbus-daemon"):
        skip("dbus-daemon is missing (scripts/install-deps installs it)")
    bus = session.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        skip("no private session bus could start")
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address


def start_xvfb(session):
    if not shutil.which("Xvfb"):
        skip("Xvfb is missing (scripts/install-deps installs it)")
    read_end, write_end = os.pipe()
    # Abstract socket only: it belongs to the private network, and no socket
    # file appears in this machine's /tmp/.X11-unix.
    session.start(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-nolisten", "unix",
                   "-screen", "0", "1024x768x24"], pass_fds=(write_end,),
                  stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        byte = os.read(read_end, 1)
        if not byte:
            skip("Xvfb did not start")
        number += byte
    os.close(read_end)
    return ":" + number.decode().strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kvwizard", required=True)
    parser.add_argument("--kvunit", required=True)
    parser.add_argument("--kvrender", required=True)
    parser.add_argument("--wayland", action="store_true",
                        help="run on the compositor of scripts/wayland-run, not on Xvfb")
    parser.add_argument("--dump", help="write page 6's tree to this file")
    parser.add_argument("--language", choices=["en", "de"], default="en",
                        help="run the wizard in this language (its environment says so)")
    args = parser.parse_args()

    def tr(text):
        return GERMAN[text] if args.language == "de" else text

    if not os.environ.get("KV_SEGMENT"):
        skip("needs scripts/netns-run (a private network)")
    if args.wayland and not os.environ.get("WAYLAND_DISPLAY"):
        skip("--wayland needs scripts/wayland-run")
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
    except (ImportError, ValueError) as e:
        skip("the at-spi bindings are missing (%s); scripts/install-deps installs them" % e)

    def describe(kind, number):
        out = subprocess.run([args.kvrender, "--language", args.language, "--describe", kind,
                              str(number)],
                             env=dict(os.environ, QT_QPA_PLATFORM="offscreen"),
                             capture_output=True, text=True, check=True)
        return out.stdout.rstrip("\n")

    checks = Checks()
    session = Session()
    try:
        start_bus(session)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        if args.language == "de":
            # As a German desktop session says it.
            env.pop("LC_ALL", None)
            env.update(LANGUAGE="de", LANG="de_DE.UTF-8")
        env.pop("WAYLAND_DEBUG", None)
        if args.wayland:
            env["QT_QPA_PLATFORM"] = "wayland"
        else:
            env.update(QT_QPA_PLATFORM="xcb", DISPLAY=start_xvfb(session))
            env.pop("WAYLAND_DISPLAY", None)
        units = os.path.join(session.folder, "units")
        with open(units, "w") as f:
            f.write(UNITS)
        session.start(os.environ["KV_SEGMENT"].split() + [args.kvunit, "--file", units],
                      stdout=subprocess.DEVNULL)
        time.sleep(0.3)
        wizard = session.start([args.kvwizard], env=env)

        def application():
            desktop = Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app is not None and app.get_name() == "kvwizard":
                    return app
            return None

        # Until it is there, or the wizard has ended (its status and what it
        # printed then say why, instead of a wait that runs out).
        app = wait_for(lambda: application() or wizard.poll() is not None, 30)
        if app is True:
            app = None
        if not checks.check(app is not None, "kvwizard appears on the accessibility bus "
                            "(wizard status: %s)" % wizard.poll()):
            return 1

        def showing(obj):
            return obj.get_state_set().contains(Atspi.StateType.SHOWING)

        def walk(obj, depth=0):
            yield obj, depth
            for i in range(obj.get_child_count()):
                child = obj.get_child_at_index(i)
                if child is not None and showing(child):
                    yield from walk(child, depth + 1)

        def top(role):
            app.clear_cache()
            for i in range(app.get_child_count()):
                window = app.get_child_at_index(i)
                if window is not None and window.get_role_name() == role and showing(window):
                    return window
            return None

        def find(window, role, name):
            for obj, _ in walk(window):
                if obj.get_role_name() == role and obj.get_name() == name:
                    return obj
            return None

        def labelled_by(obj):
            names = []
            for relation in obj.get_relation_set():
                if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
                    names += [relation.get_target(i).get_name()
                              for i in range(relation.get_n_targets())]
            return sorted(names)

        def press(window, name):
            button = find(window, "push button", name)
            if not checks.check(button is not None, "a button %s to press" % name):
                return False
            action = button.get_action_iface()
            names = [action.get_action_name(i) for i in range(action.get_n_actions())]
            return checks.check("Press" in names and action.do_action(names.index("Press")),
                                "%s pressed through its action" % name)

        def described(page):
            expected = describe("--page", page)
            window = wait_for(lambda: (lambda w: w if w and w.get_description() == expected
                                       else None)(top("frame")), 5)
            seen = top("frame")
            checks.check(window is not None,
                         "page %d described by its picture's words: %r, not %r"
                         % (page, expected, seen.get_description() if seen else None))
            return top("frame")

        def names_on(window, page, names, labelled):
            # The bus may still be telling of the controls the page change
            # showed: give it a moment to show them all.
            def all_there():
                window.clear_cache()
                return all(find(window, role, name) is not None for role, name in names)
            wait_for(all_there, 5)
            for role, name in names:
                checks.check(find(window, role, name) is not None,
                             "page %d: a %s named %r" % (page, role, name))
            found = [labelled_by(obj) for obj, _ in walk(window)]
            for role, labels in labelled:
                matches = [obj for obj, _ in walk(window)
                           if obj.get_role_name() == role and labelled_by(obj) == labels]
                checks.check(len(matches) == 1,
                             "page %d: one %s labelled by %s (relations seen: %s)"
                             % (page, role, labels, [f for f in found if f]))

        window = described(0)
        checks.check(window is not None and window.get_name() == tr("VEXA configuration wizard"),
                     "the wizard is a frame named by its title")
        for page in (1, 2, 3):
            press(window, tr("NEXT"))
            window = described(page)

        # NEXT on page 3 searches: the popup is a dialog saying what its
        # picture says, then page 5 lists the units.
        press(window, tr("NEXT"))
        popup = wait_for(lambda: top("dialog"), 5)
        if checks.check(popup is not None, "the search popup on the bus"):
            checks.check(popup.get_name() == tr("Searching for units")
                         and popup.get_description() == describe("--popup", 0),
                         "the popup named and described by its picture: %r"
                         % popup.get_description())
        wait_for(lambda: top("dialog") is None, 15)
        window = described(5)
        table = find(window, "table", tr("One or more units have been found"))
        if checks.check(table is not None, "the device list named by its page's heading"):
            cells = [obj.get_name() for obj, _ in walk(table)
                     if obj.get_role_name() == "table cell"]
            checks.check(all(mac in cells for mac in MACS), "the list shows both units: %s"
                         % cells)

        press(window, tr("NEXT"))
        window = described(6)
        names_on(window, 6, [(role, tr(name)) for role, name in SETTINGS_NAMES],
                 [(role, sorted(tr(n) for n in names)) for role, names in SETTINGS_LABELLED])
        if args.dump:
            with open(args.dump, "w") as out:
                for obj, depth in walk(window):
                    relations = []
                    for relation in obj.get_relation_set():
                        targets = [relation.get_target(i).get_name()
                                   for i in range(relation.get_n_targets())]
                        relations.append("%s %s" % (relation.get_relation_type().value_nick,
                                                    targets))
                    out.write("%s%s %r%s%s\n" % (
                        "  " * depth, obj.get_role_name(), obj.get_name(),
                        " description=%r" % obj.get_description() if obj.get_description()
                        else "",
                        "".join(" [%s]" % r for r in relations)))

        press(window, tr("WIFI"))
        window = described(8)
        names_on(window, 8, [(role, tr(name)) for role, name in WIRELESS_NAMES],
                 [(role, sorted(tr(n) for n in names)) for role, names in WIRELESS_LABELLED])
        press(window, tr("NEXT"))
        window = described(7)
        press(window, tr("EXIT"))
        try:
            status = wizard.wait(10)
        except subprocess.TimeoutExpired:
            status = None
        checks.check(status == 0, "the wizard ended with its last page (status %s)" % status)
    finally:
        session.close()
    print("%d passed, %d failed" % (checks.passed, checks.failed), flush=True)
    return 0 if checks.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
