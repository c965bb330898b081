/*
 * Checks how resources linked into the test binary are found, by type and number through
 * findResource and by number through openMediaResource, where a failure is read from the view.
 */
#include "media/resources.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kProbe = "Gravemoor resource probe\n";

TEST(Resources, FindsLinkedBlobWhateverTheCaseOfItsType) {
    for (const char* type : {"MediaData", "MEDIADATA", "mediadata"}) {
        media::ResourceView view;
        ASSERT_TRUE(media::findResource(type, 452, view)) << type;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.data), view.size), kProbe);
        EXPECT_EQ(view.offset, 0u);
    }
}

TEST(Resources, OpeningTwiceGivesTheSameBytes) {
    media::ResourceView a, b;
    media::openMediaResource(a, 452);
    // Opening has to rewind a view that was used before.
    b.offset = 17;
    media::openMediaResource(b, 452);
    EXPECT_EQ(a.data, b.data);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(b.offset, 0u);
}

TEST(Resources, MissingResourceLeavesAnEmptyView) {
    // The view starts out non-empty, so a failed lookup that left it untouched would be noticed.
    media::ResourceView view{reinterpret_cast<const std::uint8_t*>("x"), 1, 1};
    media::openMediaResource(view, 999);
    EXPECT_EQ(view.data, nullptr);
    EXPECT_EQ(view.size, 0u);
    EXPECT_EQ(view.offset, 0u);
    // Right id, wrong type; and a type that is only a prefix of a stored one.
    EXPECT_FALSE(media::findResource("SOUND", 452, view));
    EXPECT_FALSE(media::findResource("Media", 452, view));
    EXPECT_FALSE(media::findResource("MediaDataX", 452, view));
}

TEST(Resources, EmptyResourceIsFoundWithSizeZero) {
    media::ResourceView view;
    // The return value matters here, because a size of 0 alone looks the same as a missing
    // resource.
    ASSERT_TRUE(media::findResource("customdata", 474, view));
    EXPECT_EQ(view.size, 0u);
}

}  // namespace
