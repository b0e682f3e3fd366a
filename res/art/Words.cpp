#include "res/art/Words.h"

#include <algorithm>

namespace res {

namespace {

const std::string MAKER = "VEXA";

PictureWords Checking(int id, int step) {
    return {id,
            {MAKER},
            step,
            "Check the unit",
            "The yellow LED shows that the network cable is good",
            {"The yellow LED of the unit should now be lit. If it is not, the cables are not "
             "properly connected: check the network and power cables again.",
             "When the yellow LED is lit, press NEXT to search for units."},
            {"yellow LED lit:\ncables are good"}};
}

PictureWords Configuring(int id) {
    return {
        id, {MAKER}, 6, "Configure the unit", "Enter its settings, then press NEXT to send them",
        {}, {}};
}

PictureWords Searching(int id, std::string title, std::string first, std::string second) {
    return {id, {MAKER}, 0, std::move(title), "", {std::move(first), std::move(second)}, {}};
}

std::vector<PictureWords> MakeTable() {
    std::vector<PictureWords> table;
    table.push_back(
        {132,
         {MAKER, "CONFIGURATION WIZARD"},
         0,
         "Welcome",
         "",
         {"This wizard helps you configure your VEXA monitoring hardware for use on your network.",
          "It finds the VEXA units on this computer's local network and sets up one unit at a "
          "time: its IP address and netmask, the TCP port and the attached equipment of each "
          "serial port, and its wireless settings.",
          "Have the unit, its network cable and its power adapter at hand, then press NEXT to "
          "begin."},
         {}});
    table.push_back({133,
                     {MAKER},
                     1,
                     "Connect the unit to your network",
                     "A switch or router on the same LAN as this computer",
                     {"This wizard configures VEXA units that are on the same local network (LAN) "
                      "as this computer.",
                      "Plug the unit's network cable into a 10/100 Ethernet switch or home router "
                      "on that network."},
                     {"VEXA unit", "switch or router", "this computer", "uplink"}});
    table.push_back({134,
                     {MAKER},
                     2,
                     "Power up the unit",
                     "Power adapter into the wall outlet, then watch the LEDs",
                     {"Plug the power adapter into a wall outlet, then plug its cable into the "
                      "power socket of the unit.",
                      "The LEDs of the unit should light up. If the yellow LED stays dark, the "
                      "network connection is at fault: check the network cable."},
                     {"wall outlet", "VEXA unit: all LEDs lit", "to the switch"}});
    table.push_back(Checking(135, 3));
    table.push_back(Checking(136, 4));
    table.push_back({137,
                     {MAKER},
                     5,
                     "One or more units have been found",
                     "Each row is a unit that answered the search",
                     {"Select the unit you want to configure, then press NEXT."},
                     {}});
    table.push_back(Configuring(138));
    table.push_back({139,
                     {MAKER},
                     7,
                     "Configuration completed",
                     "The unit acknowledged its new settings",
                     {"The unit has received its settings and acknowledged them: its "
                      "configuration is completed.",
                      "To configure further units, run this wizard again, once for each unit.",
                      "For cabling and first use of the unit, see the printed Quick Connect Guide "
                      "that came with it.",
                      "Support line", "+1 555 0100"},
                     {}});
    table.push_back(Searching(140, "Searching for units",
                              "Searching this computer's subnet for VEXA units.",
                              "This takes a few seconds. Please wait."));
    table.push_back(Searching(141, "No unit found", "No VEXA unit could be located on the network.",
                              "Check that the unit is powered and that its cables are connected, "
                              "then press Try again."));
    // The never-shown draft: the configure picture with a pencilled note.
    PictureWords draft = Configuring(142);
    draft.captions = {"own page for\nwireless?"};
    table.push_back(draft);
    return table;
}

const std::vector<PictureWords>& Table() {
    static const std::vector<PictureWords> table = MakeTable();
    return table;
}

// One piece as a sentence: line breaks become blanks, and a full stop ends
// a piece that has no closing mark of its own, so a reader pauses there.
void AppendSentence(std::string& out, std::string piece) {
    std::replace(piece.begin(), piece.end(), '\n', ' ');
    if (piece.empty()) return;
    if (!out.empty()) out += ' ';
    out += piece;
    const char last = piece.back();
    if (last != '.' && last != '!' && last != '?' && last != ':') out += '.';
}

}  // namespace

const PictureWords* FindPictureWords(int id) {
    for (const PictureWords& words : Table())
        if (words.id == id) return &words;
    return nullptr;
}

std::vector<std::string> DrawnTexts(const PictureWords& w) {
    std::vector<std::string> texts = w.marks;
    if (w.step > 0) {
        texts.push_back(STEP_LABEL);
        texts.push_back(std::to_string(w.step));
    }
    for (const std::string* piece : {&w.title, &w.subtitle})
        if (!piece->empty()) texts.push_back(*piece);
    texts.insert(texts.end(), w.body.begin(), w.body.end());
    texts.insert(texts.end(), w.captions.begin(), w.captions.end());
    return texts;
}

std::string PictureDescription(int id) {
    const PictureWords* w = FindPictureWords(id);
    if (!w) return {};
    std::string out;
    for (const std::string& mark : w->marks) AppendSentence(out, mark);
    if (w->step > 0) AppendSentence(out, "Step " + std::to_string(w->step));
    AppendSentence(out, w->title);
    AppendSentence(out, w->subtitle);
    for (const std::string& piece : w->body) AppendSentence(out, piece);
    for (const std::string& piece : w->captions) AppendSentence(out, piece);
    return out;
}

}  // namespace res
