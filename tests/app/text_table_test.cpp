/*
 * Checks how text tables are parsed and searched, how texts are split at percent signs and how
 * labels are converted, first on small tables in memory and then on the German and English ones
 * that ship. A table is a list of lines in which a key stands between two '#' and its text is the
 * line that follows. Lookups return the bytes as stored, in Windows-1252; turning them into UTF-8
 * is a step of its own.
 */
#include "media/text_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "media/resources.hpp"
#include "test_support.hpp"

namespace {

// The length is passed along, so zero bytes inside the text reach the parser. The table has to
// keep its own copy of the lines, since callers also pass temporaries that are gone before the
// first lookup.
media::TextTable tableOf(const std::string& text) {
    media::TextTable table;
    table.load(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return table;
}

TEST(TextTable, LooksUpKeysInAnyCaseWithTheLengthRule) {
    const media::TextTable table = tableOf(
        "---- heading ----\r\n"
        "\r\n"
        "#Show_FPS#\r\n"
        "FPS anzeigen\r\n"
        "#nonesuch#\r\n"
        "longer key\r\n"
        "#none#\r\n"
        "Kein\r\n"
        "#master_volume:#\r\n"
        "Lautst\xe4rke:\r\n"
        "#KEY#\r\n"
        "#Value That Looks Like A Key#\r\n"
        "#last#\r\n");
    EXPECT_EQ(table.lookupText("show_fps"), "FPS anzeigen");
    EXPECT_EQ(table.lookupText("Show_FPS"), "FPS anzeigen");
    // "#nonesuch#" starts like "none" but is six longer; "#none#" is two longer and answers.
    EXPECT_EQ(table.lookupText("none"), "Kein");
    // A match needs a line exactly two characters longer than the key, for the two '#'. For "non"
    // that would be 5, but "#none#" has 6, so nothing answers and the result is empty.
    EXPECT_EQ(table.lookupText("non"), "");
    EXPECT_EQ(table.lookupText("nonesuch"), "longer key");
    EXPECT_EQ(table.lookupText("master_volume:"), "Lautst\xe4rke:");
    EXPECT_EQ(table.lookupText("absent"), "");
    // A value line that starts with '#' is lowered like a key line, and still a value.
    EXPECT_EQ(table.lookupText("key"), "#value that looks like a key#");
    // The last line has nothing after it.
    EXPECT_EQ(table.lookupText("last"), "");
}

TEST(TextTable, LinesEndAtLfAndLoseCrAndZeroBytes) {
    // The explicit length of 23 is needed because the text contains a zero byte, at which a plain
    // literal would end. It must be adjusted whenever the text changes.
    const std::string text("#a#\nfirst\r\n#b#\nse\0c\rond", 23);
    const media::TextTable table = tableOf(text + "\n#c#");
    // The five lines are #a#, first, #b#, second and #c#; the last one counts although no line
    // feed ends it.
    EXPECT_EQ(table.count(), 5u);
    EXPECT_EQ(table.lookupText("a"), "first");
    EXPECT_EQ(table.lookupText("b"), "second");

    // Past 200 lines nothing more is kept.
    std::string many;
    for (int i = 0; i < 210; ++i) {
        many += "#k" + std::to_string(i) + "#\nv" + std::to_string(i) + "\n";
    }
    const media::TextTable big = tableOf(many);
    // 210 pairs make 420 lines, of which the first 200 are kept. These are the pairs 0 to 99, so
    // k99 still has its text and k100 is gone.
    EXPECT_EQ(big.count(), media::TextTable::kMaxLines);
    EXPECT_EQ(big.lookupText("k99"), "v99");
    EXPECT_EQ(big.lookupText("k100"), "");
}

TEST(TextTable, SplitsAtEveryPercent) {
    // The result has as many pieces as asked for. Missing ones are filled up with empty strings,
    // and surplus ones, like the "c" below, are dropped.
    EXPECT_EQ(media::splitText("x%y%%z", 7), (std::vector<std::string>{"x", "y", "", "z", "", "", ""}));
    EXPECT_EQ(media::splitText("a%b%c", 2), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(media::splitText("", 3), (std::vector<std::string>{"", "", ""}));
}

TEST(TextTable, LabelWithPercent) {
    const media::TextTable table = tableOf("#gamma_control:#\r\nGammakontrolle:\r\n");
    EXPECT_EQ(table.labelWithPercent("gamma_control:", 100), "Gammakontrolle: 100%");
    // An unknown key gives an empty text, but the space and the number remain.
    EXPECT_EQ(table.labelWithPercent("missing", 7), " 7%");
}

TEST(TextTable, Windows1252BecomesUtf8) {
    // The literal is broken after \xdc because the letters b and e would otherwise be read as
    // further hex digits. Byte 0x81 has no character in Windows-1252 and becomes U+FFFD, the
    // replacement character.
    EXPECT_EQ(media::windows1252ToUtf8("\xdc"
                                       "ber Lautst\xe4rke \x80 \x96 \x81"),
              "\xc3\x9c"
              "ber Lautst\xc3\xa4rke \xe2\x82\xac \xe2\x80\x93 \xef\xbf\xbd");
}

// The table the saver ships, as it is linked into this test.
TEST(ShippedTextTable, HasEveryKeyWithItsText) {
    media::TextTable table;
    ASSERT_TRUE(table.loadResource(media::resource_id::kTextTable));
    const std::pair<const char*, const char*> expected[] = {
        {"video_mode_selection", "Videomodus"},
        {"use_desktop_settings", "Desktopeinstellungen"},
        {"sound_control", "Audio"},
        {"master_volume:", "Lautst\xe4rke:"},
        {"enable_music", "Musik aktivieren"},
        {"enable_sfx", "SFX aktivieren"},
        {"graphics", "Grafik"},
        {"gamma_control:", "Gammakontrolle:"},
        {"fullscreen_antialiasing", "Vollbild mit Antialias"},
        {"none", "Kein"},
        {"samples", "Proben"},
        {"use_advanced_rendering_of_fire", "???"},
        {"misc_options", "Verschiedene Optionen"},
        {"show_fps", "FPS anzeigen"},
        {"show_time", "Zeit anzeigen"},
        {"24h_style", "24 St"},
        {"12h_style", "12 St"},
        {"exit_on_mouse_move", "Mit Maus beenden"},
        {"about",
         "\xdc"
         "ber"},
        {"restore_defaults", "Ursprungseinstellungen"},
        {"ok", "OK"},
        {"cancel", "Abbrechen"},
        {"screensaver_configuration", "Gravemoor 3D Screensaver Konfiguration"},
    };
    for (const auto& [key, text] : expected) {
        EXPECT_EQ(table.lookupText(key), text) << key;
    }
    const std::vector<std::string> about = media::splitText(table.lookupText("about_window_text"), 7);
    EXPECT_EQ(about[0], "Gravemoor 3D Screensaver");
    EXPECT_EQ(about[4], "");
    // Piece 4 is the deliberate blank among the seven; these others must all hold text.
    for (int i : {1, 2, 3, 5, 6}) {
        EXPECT_FALSE(about[static_cast<std::size_t>(i)].empty()) << i;
    }
    // Exactly seven pieces: nothing would be cut off.
    const std::string whole = table.lookupText("about_window_text");
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '%'), 6);
}

// The English table answers every key the German one has, the About text in seven pieces too.
TEST(ShippedTextTable, EnglishHasEveryGermanKey) {
    media::TextTable german;
    media::TextTable english;
    ASSERT_TRUE(german.loadResource(media::resource_id::kTextTable));
    ASSERT_TRUE(english.loadResource(media::resource_id::kEnglishTextTable));
    int keys = 0;
    // The last line is left out, as no text can follow it.
    for (std::size_t i = 0; i + 1 < german.count(); ++i) {
        const std::string& line = german.line(i);
        if (line.size() < 3 || line.front() != '#' || line.back() != '#') {
            continue;
        }
        // Cuts off both '#': "#ok#" has 4 characters, and the 2 from position 1 on are "ok".
        const std::string key = line.substr(1, line.size() - 2);
        ++keys;
        EXPECT_FALSE(english.lookupText(key).empty()) << key;
        if (key != "ok") {
            EXPECT_NE(english.lookupText(key), german.lookupText(key)) << key;  // not left in German
        }
    }
    // Guards against a loop that finds no keys and so checks nothing. The list in the test above
    // has 23 entries.
    EXPECT_GE(keys, 23);
    EXPECT_EQ(english.lookupText("screensaver_configuration"), "Gravemoor 3D Screensaver Configuration");
    const std::string about = english.lookupText("about_window_text");
    EXPECT_EQ(std::count(about.begin(), about.end(), '%'), 6);
    EXPECT_EQ(media::splitText(about, 7)[0], "Gravemoor 3D Screensaver");
}

}  // namespace
