#include <gtest/gtest.h>

#include <set>

#include "Quillar/papers/PaperFilenameTemplate.h"

namespace quillar {
namespace {

TEST(PaperFilenameTemplate, UniqueNamesTakeTheFirstFreeNumberWithinTheByteLimit) {
    std::set<std::string> taken = {"Alpha (2017) Deep Nets.pdf"};
    auto exists = [&](const std::string& name) { return taken.contains(name); };
    EXPECT_EQ(PaperFilenameTemplate::uniqueFileName("Free.pdf", 180, exists), "Free.pdf");
    EXPECT_EQ(PaperFilenameTemplate::uniqueFileName("Alpha (2017) Deep Nets.pdf", 180, exists),
              "Alpha (2017) Deep Nets-2.pdf");
    taken.insert("Alpha (2017) Deep Nets-2.pdf");
    EXPECT_EQ(PaperFilenameTemplate::uniqueFileName("Alpha (2017) Deep Nets.pdf", 180, exists),
              "Alpha (2017) Deep Nets-3.pdf");

    int asked = 0;
    const auto everything = [&](const std::string&) { return ++asked, true; };
    EXPECT_EQ(PaperFilenameTemplate::uniqueFileName("x.pdf", 180, everything), "x-999.pdf");
    EXPECT_EQ(asked, 998) << "the name and 2 to 998; 999 is not asked about";

    // The stem is cut at a character boundary so that the whole stays within the limit.
    const std::string stem(30, 'a');
    const std::string accented = stem + "\xC3\xA9\xC3\xA9";  // two two-byte characters
    const std::string unique = PaperFilenameTemplate::uniqueFileName(
        accented + ".pdf", 38, [&](const std::string& n) { return n == accented + ".pdf"; });
    EXPECT_EQ(unique, stem + "\xC3\xA9-2.pdf");
    EXPECT_EQ(PaperFilenameTemplate::uniqueFileName("noext", 180, [](const std::string& n) { return n == "noext"; }),
              "noext-2");
    EXPECT_EQ(PaperFilenameTemplate::truncatedUTF8("ab  cd", 4), "ab");
    EXPECT_EQ(PaperFilenameTemplate::truncatedUTF8("abc", 0), "");
}

}  // namespace
}  // namespace quillar
