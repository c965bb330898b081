/*
 * Feeds short manifest texts to parseManifest and checks the entries or the error it reports;
 * parse failures come back in the error string, which is empty on success.
 */
#include "resource_manifest.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ResourceManifest, ReadsLinesWithTheirSetsAndSources) {
    const asset_builder::Manifest m = asset_builder::parseManifest(
        "# comment\n"
        "\n"
        "MediaData  452 rar loading,digits   # the digits\n"
        "SOUND 468 ogg -\n"
        "CustomData 474 txt text text/dialog_text.txt\n");
    ASSERT_EQ(m.error, "");
    ASSERT_EQ(m.entries.size(), 3u);
    EXPECT_EQ(m.entries[0].fileName(), "MediaData_452.rar");
    EXPECT_TRUE(m.entries[0].inSet("loading"));
    EXPECT_TRUE(m.entries[0].inSet("digits"));
    EXPECT_FALSE(m.entries[0].inSet("text"));
    // A "-" in the sets column means no sets.
    EXPECT_TRUE(m.entries[1].sets.empty());
    EXPECT_EQ(m.entries[1].source, "");
    EXPECT_EQ(m.entries[2].source, "text/dialog_text.txt");
}

TEST(ResourceManifest, RefusesLinesItCannotUse) {
    // In turn: no sets column, an id that is not a number, a field too many, the same type and id
    // twice despite different extensions, and an id beyond 32 bits.
    for (const char* bad : {"MediaData 452 rar\n", "MediaData x52 rar -\n", "MediaData 452 rar - a b\n",
                            "SOUND 468 ogg -\nSOUND 468 mp3 -\n", "BITMAP 99999999999 bmp -\n"}) {
        const asset_builder::Manifest m = asset_builder::parseManifest(bad);
        EXPECT_NE(m.error, "") << bad;
        EXPECT_EQ(m.error.rfind("line ", 0), 0u) << m.error;
    }
    EXPECT_NE(asset_builder::readManifest("/nonexistent/resources.manifest").error, "");
}

}  // namespace
