#include <gtest/gtest.h>

#include "Quillar/annotations/TextAnnotationRGBColor.h"

namespace quillar {
namespace {

using Color = TextAnnotationRGBColor;

TEST(TextAnnotationRGBColorTests, HexStringClampsAndWritesLowerCase) {
    EXPECT_EQ((Color{255, 0, 128}).hexString(), "#ff0080");
    EXPECT_EQ((Color{0, 0, 0}).hexString(), "#000000");
    EXPECT_EQ((Color{10, 11, 12}).hexString(), "#0a0b0c");
    EXPECT_EQ((Color{300, -5, 15}).hexString(), "#ff000f");
    EXPECT_EQ((Color{INT64_MAX, INT64_MIN, 256}).hexString(), "#ff00ff");
}

TEST(TextAnnotationRGBColorTests, FromHexReadsEitherCaseAndNothingElse) {
    EXPECT_EQ(Color::fromHex("#FF0080"), (Color{255, 0, 128}));
    EXPECT_EQ(Color::fromHex("#ff0080"), (Color{255, 0, 128}));
    EXPECT_EQ(Color::fromHex("#FF0080")->hexString(), "#ff0080");
    for (std::optional<std::string_view> text :
         {std::optional<std::string_view>(), std::optional<std::string_view>(""), std::optional<std::string_view>("#ff008"),
          std::optional<std::string_view>("ff0080"), std::optional<std::string_view>("#ff00800"),
          std::optional<std::string_view>("#ff0080ff"), std::optional<std::string_view>("#fff"),
          std::optional<std::string_view>(" #ff0080"), std::optional<std::string_view>("#ff 080"),
          std::optional<std::string_view>("#gg0080"), std::optional<std::string_view>("#0xff00"),
          std::optional<std::string_view>("#ff008\xd9\xa0"),  // an Arabic-Indic zero
          std::optional<std::string_view>("#ff0080\xcc\x81")})  // a combining mark on the last digit
        EXPECT_FALSE(Color::fromHex(text)) << text.value_or("(none)");
}

TEST(TextAnnotationRGBColorTests, EveryColourSurvivesARoundTrip) {
    for (std::int64_t v = 0; v <= 255; ++v)
        for (Color color : {Color{v, 0, 0}, Color{0, v, 0}, Color{0, 0, v}, Color{v, 255 - v, v / 2}})
            ASSERT_EQ(Color::fromHex(color.hexString()), color) << color.hexString();
}

}  // namespace
}  // namespace quillar
