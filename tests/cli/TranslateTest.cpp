// The placeholders of kvctl's sentences: filled after the lookup, so that a
// translation may reorder them and a value can never be taken for one.
#include <gtest/gtest.h>

#include "cli/Translate.h"

namespace {

using kvcli::Filled;

TEST(Translate, PlaceholdersAreFilledOnceAndInAnyOrder) {
    struct Case {
        const char* text;
        kvcli::Fill values;
        const char* filled;
    };
    const Case cases[] = {
        {"{file}: line {line}", {{"file", "a.csv"}, {"line", "3"}}, "a.csv: line 3"},
        // A translation that puts them the other way round.
        {"Zeile {line} in {file}", {{"file", "a.csv"}, {"line", "3"}}, "Zeile 3 in a.csv"},
        {"{n} and {n}", {{"n", "2"}}, "2 and 2"},
        // A value holding braces or another placeholder's name stays as it is.
        {"cannot read {file}: {reason}",
         {{"file", "{reason}"}, {"reason", "gone"}},
         "cannot read {reason}: gone"},
        {"{file}", {{"file", "x{"}}, "x{"},
        // Braces that are no placeholder of this text stay.
        {"{\"ts\": {when}}", {{"when", "1"}}, "{\"ts\": 1}"},
        {"{unknown} {", {{"file", "x"}}, "{unknown} {"},
        {"no values {here}", {}, "no values {here}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Filled(c.text, c.values), c.filled) << c.text;
}

TEST(Translate, WidthCountsCharactersNotBytes) {
    EXPECT_EQ(kvcli::TextWidth("PORT"), 4u);
    EXPECT_EQ(kvcli::TextWidth("GERÄTETYP"), 9u);
    EXPECT_EQ(kvcli::TextWidth("PROBLÈME\u00a0:"), 10u);
    EXPECT_EQ(kvcli::TextWidth(""), 0u);
}

}  // namespace
