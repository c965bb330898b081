/*
 * Checks how the default-settings text is parsed, looked up, turned into numbers and loaded into a
 * settings record. Most tests feed a small text through the fixture's parse(), which collects
 * notices from the parser's callback, then query the returned object and compare both the values
 * and the notices. Parsing and later lookups report through the same callback, so a test that
 * expects silence checks that the notice list is empty. The last suite leaves the text aside and
 * checks the table of setting fields and the orders built from it.
 */
#include "media/default_settings.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "media/settings_record.hpp"

namespace {

struct Notice {
    std::string text;
    std::string caption;
};

// The callback captures the fixture and not the parsed object, so it still works after parse() has
// returned that object by value: a lookup made later in the test body still adds to `notices`.
class DefaultSettings : public ::testing::Test {
  protected:
    media::DefaultSettingsText parse(const std::string& text) {
        media::DefaultSettingsText parsed([this](std::string_view t, std::string_view c) {
            notices.push_back({std::string(t), std::string(c)});
        });
        // The size is passed along with the pointer, and the cast hands over bytes such as 0xE4 as
        // unsigned values.
        parsed.parseDefaults(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        return parsed;
    }
    std::vector<Notice> notices;
};

TEST_F(DefaultSettings, LinesAreStrippedOfBlanksAndCommentsAndKeysMatchInAnyCase) {
    // Four pairs remain: MusicVolume, MW, musicvolume and Empty. The duplicate is stored and
    // counted, but a lookup stops at the first match. The line made only of bytes above 0x7F and
    // blanks disappears without a bad-format notice, unlike plain text without an equals sign.
    const media::DefaultSettingsText t = parse(
        "; Gravemoor \x96 Standardeinstellungen\r\n"
        "MusicVolume\t\t= 75;\tGesamtlautst\xe4rke\r\n"
        "\xc4\xd6\xdc \xe4\xf6\xfc\r\n"
        "\r\n"
        "MW = 1024 x 768; Breite\r\n"
        "musicvolume=12\r\n"
        "Empty =;\r\n");
    EXPECT_EQ(t.count(), 4u);
    EXPECT_EQ(t.lookupSetting("MusicVolume"), "75");  // the first of the two counts
    EXPECT_EQ(t.lookupSetting("MUSICVOLUME"), "75");
    EXPECT_EQ(t.lookupSetting("mw"), "1024x768");
    // The stored value is "1024x768" because inner blanks are removed too; conversion reads digits
    // up to the x and gives 1024.
    EXPECT_EQ(t.settingAsInt("MW"), 1024);
    EXPECT_EQ(t.lookupSetting("Empty"), "");
    EXPECT_TRUE(notices.empty());
}

TEST_F(DefaultSettings, ValuesConvertByTheirOwnRules) {
    // A lone CR ends a line. Only lower-case "true" gives 1, so "True" is read as a number without
    // digits and gives 0. "-42x" stops at the x, 99999999999 is held at INT32_MAX, and a bare
    // minus sign gives 0.
    const media::DefaultSettingsText t =
        parse("a=true\rb=false\rc=True\rd=-42x\re=+7\rf=x9\rg=99999999999\rh=-\r");
    const std::pair<const char*, std::int32_t> expected[] = {{"a", 1}, {"b", 0}, {"c", 0},         {"d", -42},
                                                             {"e", 7}, {"f", 0}, {"g", INT32_MAX}, {"h", 0}};
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(t.settingAsInt(key), value) << key;
    }
    EXPECT_TRUE(notices.empty());
}

TEST_F(DefaultSettings, BareLineFeedsMakeOneLongLine) {
    // LF does not end a line here, so the first semicolon turns everything behind it into a
    // comment, the ShowTime setting included.
    const media::DefaultSettingsText t = parse("ShowFPS = true;\nShowTime = false;\n");
    ASSERT_EQ(t.count(), 1u);
    EXPECT_EQ(t.pair(0).key, "ShowFPS");
    EXPECT_EQ(t.pair(0).value, "true");
}

TEST_F(DefaultSettings, ALineWithoutEqualsIsReportedAndKeptWhole) {
    // Without an equals sign the stripped line serves as both key and value. The notice does not
    // stop the parse: the SFX line after it is still stored.
    const media::DefaultSettingsText t = parse("garbage here;\r\nSFX=true\r\n");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, media::kBadFormatMessage);
    EXPECT_EQ(notices[0].caption, "");
    ASSERT_EQ(t.count(), 2u);
    EXPECT_EQ(t.pair(0).key, "garbagehere");
    EXPECT_EQ(t.pair(0).value, "garbagehere");
    EXPECT_EQ(t.settingAsInt("sfx"), 1);
}

TEST_F(DefaultSettings, MissingKeysAreReportedWithTheKeyAsCaption) {
    const media::DefaultSettingsText t = parse("");
    EXPECT_EQ(t.settingAsInt("ShowFPS"), 0);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, media::kMissingKeyMessage);
    EXPECT_EQ(notices[0].caption, "ShowFPS");

    // With no text at all every one of the fourteen defaults is reported once, in fixed order.
    notices.clear();
    // The three notices-related checks below rely on loadDefaults asking for each key even after
    // earlier ones were missing; a missing key yields 0 and the load carries on.
    const media::LoadedDefaults none = media::loadDefaults(t);
    ASSERT_EQ(notices.size(), 14u);
    EXPECT_EQ(notices.front().caption, "PS_Fire");
    EXPECT_EQ(notices[4].caption, "GammControl");
    EXPECT_EQ(notices.back().caption, "UseDktpSet");
    EXPECT_EQ(none.block.musicVolume, 0);
    EXPECT_EQ(none.fireRendering, 0);
}

TEST_F(DefaultSettings, BytesOfTheBlockKeepTheirLowBitsOrBecomeOne) {
    const media::DefaultSettingsText t = parse("GammControl=300\rDigClock_24H=2\rPS_Fire=-5\r");
    const media::LoadedDefaults d = media::loadDefaults(t);
    // 300 does not fit a byte, and its low eight bits are 300 - 256 = 44. The other two settings
    // are switches, where a nonzero number such as 2 or -5 becomes 1.
    EXPECT_EQ(d.block.gamma, 44);
    EXPECT_EQ(d.block.clock24h, 1);
    EXPECT_EQ(d.fireRendering, 1);
}

TEST_F(DefaultSettings, ThePairTableHoldsAHundred) {
    std::string text;
    for (int i = 0; i < 120; ++i) {
        text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    }
    const media::DefaultSettingsText t = parse(text);
    // Keys k0 to k99 fill the table and the remaining twenty lines are dropped silently. The
    // single notice comes from looking up k100, not from the overflow.
    EXPECT_EQ(t.count(), media::DefaultSettingsText::kMaxPairs);
    EXPECT_EQ(t.settingAsInt("k99"), 99);
    EXPECT_EQ(t.settingAsInt("k100"), 0);
    EXPECT_EQ(notices.size(), 1u);
}

// The text the saver ships, linked into this test.
TEST_F(DefaultSettings, TheShippedTextGivesTheShippedDefaults) {
    media::DefaultSettingsText t([this](std::string_view text, std::string_view caption) {
        notices.push_back({std::string(text), std::string(caption)});
    });
    ASSERT_TRUE(t.parseResource());
    const media::LoadedDefaults d = media::loadDefaults(t);
    // No notice means that every key loadDefaults asks for was found in the shipped text.
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(t.count(), 14u);
    const media::SettingsRecord& b = d.block;
    EXPECT_EQ(b.showFps, 0);
    EXPECT_EQ(b.exitOnMouseMove, 0);
    EXPECT_EQ(b.showTime, 1);
    EXPECT_EQ(b.music, 1);
    EXPECT_EQ(b.sfx, 1);
    EXPECT_EQ(b.musicVolume, 75);
    EXPECT_EQ(b.width, 800);
    EXPECT_EQ(b.height, 600);
    EXPECT_EQ(b.bitCount, 32);
    EXPECT_EQ(b.fsaa, 0);
    EXPECT_EQ(b.useDesktopSettings, 1);
    EXPECT_EQ(b.clock24h, 1);
    EXPECT_EQ(b.gamma, 100);
    EXPECT_EQ(d.fireRendering, 1);
}

}  // namespace

namespace {

// Each order holds every field once, so no field is left unread, unwritten or without its default,
// and each field names exactly one member of its type.
TEST(SettingFields, EveryOrderHoldsEveryFieldOnce) {
    std::set<std::string_view> names;
    for (const media::SettingField& f : media::settingFields()) {
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        // The member pointers that are not null are counted; a sum of 1 means the field refers to
        // one member of one type.
        const int members = (f.flag != nullptr) + (f.number != nullptr) + (f.byte != nullptr);
        EXPECT_EQ(members, 1) << f.name;
        // The address is compared, so a lookup by name must return the table's own entry and not
        // an equal copy.
        EXPECT_EQ(media::settingField(f.name), &f);
    }
    EXPECT_EQ(names.size(), media::kSettingFieldCount);
    for (const media::SettingFieldOrder* order :
         {&media::settingWriteOrder(), &media::settingDefaultsOrder()}) {
        std::set<std::string_view> seen;
        for (const media::SettingField* f : *order) {
            ASSERT_NE(f, nullptr);
            seen.insert(f->name);
        }
        EXPECT_EQ(seen, names);
    }
    // A record with every field away from its zero survives being stored and read back.
    media::SettingsRecord r{true, true, true, true, true, 55, 1024, 768, 16, 4, true, true, 150};
    // Starting from zeros, a field that is not carried across stays zero and makes the final
    // comparison fail.
    media::SettingsRecord back{};
    for (const media::SettingField& f : media::settingFields()) {
        media::putValue(f, back, media::storedValue(f, r), false);
    }
    EXPECT_EQ(back, r);
}

}  // namespace
