// The words the pictures carry, as the drawing program draws them and as
// screen readers hear them.

#include "res/art/Words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(PictureWords, EveryPictureHasWordsAndEachTextIsDrawnOnce) {
    for (int id = 132; id <= 142; ++id) {
        const res::PictureWords* words = res::FindPictureWords(id);
        ASSERT_NE(words, nullptr) << id;
        EXPECT_EQ(words->id, id);
        EXPECT_FALSE(words->title.empty()) << id;
        const std::vector<std::string> drawn = res::DrawnTexts(*words);
        for (const std::string& text : drawn) EXPECT_FALSE(text.empty()) << id;
        // The step pictures show "STEP" and the numeral in their column.
        const bool stepped = std::find(drawn.begin(), drawn.end(), "STEP") != drawn.end();
        EXPECT_EQ(stepped, words->step > 0) << id;
        if (stepped) {
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::to_string(words->step)),
                      drawn.end());
        }
    }
    for (int id : {0, 131, 143, 128}) EXPECT_EQ(res::FindPictureWords(id), nullptr) << id;
}

// Each piece a sentence of its own, in reading order: the marks, the step,
// title, subtitle, paragraphs and captions; pieces without a closing mark
// get a full stop, line breaks inside a piece are read as blanks.
TEST(PictureWords, DescriptionReadsThePiecesInOrder) {
    struct Case {
        int id;
        std::vector<std::string> pieces;  // consecutive, in this order
    };
    const Case cases[] = {
        {132,
         {"VEXA. CONFIGURATION WIZARD. Welcome. This wizard helps you configure your VEXA "
          "monitoring hardware for use on your network. It finds"}},
        {133,
         {"VEXA. Step 1. Connect the unit to your network. A switch or router on the same LAN as "
          "this computer. This wizard configures",
          "VEXA unit. switch or router. this computer. uplink."}},
        {135,
         {"Step 3. Check the unit.", "check the network and power cables again. When",
          "press NEXT to search for units. yellow LED lit: cables are good."}},
        {136, {"Step 4. Check the unit."}},
        {139, {"Support line. +1 555 0100."}},
        {141,
         {"VEXA. No unit found. No VEXA unit could be located on the network. Check",
          "then press Try again."}},
    };
    for (const Case& c : cases) {
        const std::string description = res::PictureDescription(c.id);
        std::size_t from = 0;
        for (const std::string& piece : c.pieces) {
            const std::size_t at = description.find(piece, from);
            EXPECT_NE(at, std::string::npos) << c.id << ": \"" << piece << "\" in order in\n"
                                             << description;
            if (at != std::string::npos) from = at + piece.size();
        }
        EXPECT_EQ(description.find('\n'), std::string::npos) << c.id;
        EXPECT_EQ(description.find("  "), std::string::npos) << c.id;
        EXPECT_EQ(description.find(".."), std::string::npos) << c.id;
    }
    EXPECT_EQ(res::PictureDescription(999), "");
    // Pages 6 and 8 share picture 138: its two lines and nothing else.
    EXPECT_EQ(
        res::PictureDescription(138),
        "VEXA. Step 6. Configure the unit. Enter its settings, then press NEXT to send them.");
}

}  // namespace
