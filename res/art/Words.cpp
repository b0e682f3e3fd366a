/*
 * Holds the English words of every picture in one table, built on first use, with each string
 * marked by KV_TRANSLATE_NOOP so it can be collected for translation. From that table it derives
 * what the pictures show and what screen readers hear. A caller looks a picture up by id and then
 * passes the entry to Translated with a Translate function, or calls PictureDescription, which
 * does the lookup and translation itself. Apply is the one gate to translation: it leaves a piece
 * alone when no function is given, when the piece is empty or when StaysAsItIs holds.
 */
#include "res/art/Words.h"

#include "wire/Translatable.h"

#include <algorithm>

namespace res {

namespace {

// The maker's name and the support line's number are the same in every
// language; every other word is translated.
const std::string MAKER = "VEXA";
const std::string SUPPORT_NUMBER = "+1 555 0100";

// Pictures 135 and 136 both take their words from here and differ only in their step numeral.
PictureWords Checking(int id, int step) {
    return {id,
            {MAKER},
            step,
            KV_TRANSLATE_NOOP("res::Words", "Check the unit"),
            KV_TRANSLATE_NOOP("res::Words", "The yellow LED shows that the network cable is good"),
            {KV_TRANSLATE_NOOP(
                 "res::Words",
                 "The yellow LED of the unit should now be lit. If it is not, the cables are not "
                 "properly connected: check the network and power cables again."),
             KV_TRANSLATE_NOOP("res::Words",
                               "When the yellow LED is lit, press NEXT to search for units.")},
            {KV_TRANSLATE_NOOP("res::Words", "yellow LED lit:\ncables are good")}};
}

PictureWords Configuring(int id) {
    return {id,
            {MAKER},
            6,
            KV_TRANSLATE_NOOP("res::Words", "Configure the unit"),
            KV_TRANSLATE_NOOP("res::Words", "Enter its settings, then press NEXT to send them"),
            {},
            {}};
}

// The search pictures have no step, subtitle or captions, only a title and two paragraphs.
PictureWords Searching(int id, std::string title, std::string first, std::string second) {
    return {id, {MAKER}, 0, std::move(title), "", {std::move(first), std::move(second)}, {}};
}

// FindPictureWords scans this vector linearly, so each id must appear once; otherwise only the
// first entry with that id is ever found.
std::vector<PictureWords> MakeTable() {
    std::vector<PictureWords> table;
    table.push_back(
        {132,
         {MAKER, KV_TRANSLATE_NOOP("res::Words", "CONFIGURATION WIZARD")},
         0,
         KV_TRANSLATE_NOOP("res::Words", "Welcome"),
         "",
         {KV_TRANSLATE_NOOP("res::Words",
                            "This wizard helps you configure your VEXA monitoring hardware for use "
                            "on your network."),
          KV_TRANSLATE_NOOP(
              "res::Words",
              "It finds the VEXA units on this computer's local network and sets up one unit at a "
              "time: its IP address and netmask, the TCP port and the attached equipment of each "
              "serial port, and its wireless settings."),
          KV_TRANSLATE_NOOP(
              "res::Words",
              "Have the unit, its network cable and its power adapter at hand, then press NEXT to "
              "begin.")},
         {}});
    table.push_back(
        {133,
         {MAKER},
         1,
         KV_TRANSLATE_NOOP("res::Words", "Connect the unit to your network"),
         KV_TRANSLATE_NOOP("res::Words", "A switch or router on the same LAN as this computer"),
         {KV_TRANSLATE_NOOP(
              "res::Words",
              "This wizard configures VEXA units that are on the same local network (LAN) "
              "as this computer."),
          KV_TRANSLATE_NOOP(
              "res::Words",
              "Plug the unit's network cable into a 10/100 Ethernet switch or home router "
              "on that network.")},
         {KV_TRANSLATE_NOOP("res::Words", "VEXA unit"),
          KV_TRANSLATE_NOOP("res::Words", "switch or router"),
          KV_TRANSLATE_NOOP("res::Words", "this computer"),
          KV_TRANSLATE_NOOP("res::Words", "uplink")}});
    table.push_back(
        {134,
         {MAKER},
         2,
         KV_TRANSLATE_NOOP("res::Words", "Power up the unit"),
         KV_TRANSLATE_NOOP("res::Words", "Power adapter into the wall outlet, then watch the LEDs"),
         {KV_TRANSLATE_NOOP(
              "res::Words",
              "Plug the power adapter into a wall outlet, then plug its cable into the "
              "power socket of the unit."),
          KV_TRANSLATE_NOOP(
              "res::Words",
              "The LEDs of the unit should light up. If the yellow LED stays dark, the "
              "network connection is at fault: check the network cable.")},
         {KV_TRANSLATE_NOOP("res::Words", "wall outlet"),
          KV_TRANSLATE_NOOP("res::Words", "VEXA unit: all LEDs lit"),
          KV_TRANSLATE_NOOP("res::Words", "to the switch")}});
    table.push_back(Checking(135, 3));
    table.push_back(Checking(136, 4));
    table.push_back({137,
                     {MAKER},
                     5,
                     KV_TRANSLATE_NOOP("res::Words", "One or more units have been found"),
                     KV_TRANSLATE_NOOP("res::Words", "Each row is a unit that answered the search"),
                     {KV_TRANSLATE_NOOP("res::Words",
                                        "Select the unit you want to configure, then press NEXT.")},
                     {}});
    table.push_back(Configuring(138));
    // The support number is a body piece of its own, so Apply leaves it untouched while the
    // paragraphs around it are translated.
    table.push_back(
        {139,
         {MAKER},
         7,
         KV_TRANSLATE_NOOP("res::Words", "Configuration completed"),
         KV_TRANSLATE_NOOP("res::Words", "The unit acknowledged its new settings"),
         {KV_TRANSLATE_NOOP("res::Words",
                            "The unit has received its settings and acknowledged them: its "
                            "configuration is completed."),
          KV_TRANSLATE_NOOP(
              "res::Words",
              "To configure further units, run this wizard again, once for each unit."),
          KV_TRANSLATE_NOOP(
              "res::Words",
              "For cabling and first use of the unit, see the printed Quick Connect Guide "
              "that came with it."),
          KV_TRANSLATE_NOOP("res::Words", "Support line"), SUPPORT_NUMBER},
         {}});
    table.push_back(Searching(
        140, KV_TRANSLATE_NOOP("res::Words", "Searching for units"),
        KV_TRANSLATE_NOOP("res::Words", "Searching this computer's subnet for VEXA units."),
        KV_TRANSLATE_NOOP("res::Words", "This takes a few seconds. Please wait.")));
    table.push_back(Searching(
        141, KV_TRANSLATE_NOOP("res::Words", "No unit found"),
        KV_TRANSLATE_NOOP("res::Words", "No VEXA unit could be located on the network."),
        KV_TRANSLATE_NOOP("res::Words",
                          "Check that the unit is powered and that its cables are connected, "
                          "then press Try again.")));
    // The never-shown draft: the configure picture with a pencilled note,
    // in English only, since no window shows it.
    PictureWords draft = Configuring(142);
    // Only the captions differ from the configure picture. The caption is a plain literal, not
    // marked with KV_TRANSLATE_NOOP, so it is not collected for translation.
    draft.captions = {"own page for\nwireless?"};
    table.push_back(draft);
    // stepLabel is filled only here and only for pictures with a step. The helper constructors
    // leave it empty, and DrawnTexts never lists a label without a numeral.
    for (PictureWords& words : table)
        if (words.step > 0) words.stepLabel = STEP_LABEL;
    return table;
}

const std::vector<PictureWords>& Table() {
    // A function-local static, built once on the first call and kept for the program's life, so
    // the pointers FindPictureWords returns stay valid.
    static const std::vector<PictureWords> table = MakeTable();
    return table;
}

// One piece as a sentence: line breaks become blanks, and a full stop ends
// a piece that has no closing mark of its own, so a reader pauses there.
void AppendSentence(std::string& out, std::string piece) {
    // Line breaks go first, so the caption "yellow LED lit:\ncables are good" reads as one
    // sentence. It ends in a letter, so it gains a full stop.
    std::replace(piece.begin(), piece.end(), '\n', ' ');
    // An empty piece, such as a missing subtitle, adds neither a blank nor a full stop.
    if (piece.empty()) return;
    if (!out.empty()) out += ' ';
    out += piece;
    const char last = piece.back();
    // A colon counts as a closing mark, so a piece ending in one gets no full stop after it.
    if (last != '.' && last != '!' && last != '?' && last != ':') out += '.';
}

std::string Apply(const Translate& translate, const std::string& english) {
    // translate is called only with non-empty text that can differ between languages, never with a
    // fixed piece.
    if (!translate || english.empty() || StaysAsItIs(english)) return english;
    return translate(english.c_str());
}

}  // namespace

// A linear scan of the static table; the pointer refers to the English words and stays valid for
// the program's life.
const PictureWords* FindPictureWords(int id) {
    for (const PictureWords& words : Table())
        if (words.id == id) return &words;
    return nullptr;
}

bool StaysAsItIs(const std::string& text) {
    if (text == MAKER || text == SUPPORT_NUMBER) return true;
    // Any non-empty run of digits, such as a step numeral, stays as it is; an empty string does
    // not count.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

PictureWords Translated(const PictureWords& english, const Translate& translate) {
    // Works on a copy, so the shared English table is never changed.
    PictureWords w = english;
    for (std::string* piece : {&w.stepLabel, &w.title, &w.subtitle})
        *piece = Apply(translate, *piece);
    for (std::vector<std::string>* pieces : {&w.marks, &w.body, &w.captions})
        for (std::string& piece : *pieces) piece = Apply(translate, piece);
    return w;
}

std::vector<std::string> DrawnTexts(const PictureWords& w) {
    // The order is marks, then the step label and numeral, then the title and subtitle when not
    // empty, then every paragraph and caption as it stands, empty ones included.
    std::vector<std::string> texts = w.marks;
    if (w.step > 0) {
        texts.push_back(w.stepLabel);
        // The numeral is listed as a drawn text of its own, apart from the label above it.
        texts.push_back(std::to_string(w.step));
    }
    for (const std::string* piece : {&w.title, &w.subtitle})
        if (!piece->empty()) texts.push_back(*piece);
    texts.insert(texts.end(), w.body.begin(), w.body.end());
    texts.insert(texts.end(), w.captions.begin(), w.captions.end());
    return texts;
}

std::string PictureDescription(int id, const Translate& translate) {
    const PictureWords* english = FindPictureWords(id);
    if (!english) return {};
    // With an empty translate, Translated and Apply both return English, so the description is in
    // English.
    const PictureWords w = Translated(*english, translate);
    std::string out;
    for (const std::string& mark : w.marks) AppendSentence(out, mark);
    if (w.step > 0) {
        //: What a screen reader says for the numeral of a step picture; %1 is the number.
        std::string step = Apply(translate, KV_TRANSLATE_NOOP("res::Words", "Step %1"));
        // A translation without "%1" is used as it stands, with no number put in.
        const std::size_t at = step.find("%1");
        if (at != std::string::npos) step.replace(at, 2, std::to_string(w.step));
        AppendSentence(out, step);
    }
    // The title and subtitle go through AppendSentence even when empty; there they add nothing.
    AppendSentence(out, w.title);
    AppendSentence(out, w.subtitle);
    for (const std::string& piece : w.body) AppendSentence(out, piece);
    for (const std::string& piece : w.captions) AppendSentence(out, piece);
    return out;
}

}  // namespace res
