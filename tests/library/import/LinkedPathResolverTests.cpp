#include <gtest/gtest.h>

#include "Quillar/library/import/linked/LinkedPathResolver.h"
#include "tests/library/import/LinkedFilesTestSupport.h"

namespace quillar {
namespace {

using Kind = LinkedPathResolver::Outcome::Kind;
using Outcome = LinkedPathResolver::Outcome;
using Rule = LinkedPathResolver::Rule;
using Via = LinkedPathResolver::Via;

const std::string cafeDecomposed = "Cafe\xCC\x81.pdf";  // e + combining acute
const std::string cafePrecomposed = "Caf\xC3\xA9.pdf";

TEST(LinkedPathResolver, ResolvesStoredPathsByEveryRoute) {
    test::FakeDirectoryLister base;
    base.file("a/b.pdf").file("Biology/x.pdf").file(cafePrecomposed).file("paper.pdf").file("a.pdf").file("A.pdf");
    base.folder("Papers/folder.pdf").file("Library/Chemistry/y.pdf").file("Papers/s.pdf");

    struct Case {
        std::string path;
        std::vector<Rule> rules;
        Outcome expected;
    };
    const std::vector<Case> cases = {
        {"", {}, Outcome::of(Kind::invalid)},
        {"Papers/x.pdf", {}, Outcome::of(Kind::invalid)},
        {std::string(4097, '/'), {}, Outcome::of(Kind::invalid)},
        {"attachments:a/../b.pdf", {}, Outcome::of(Kind::unsafe)},
        {"/Users/x/../y.pdf", {}, Outcome::of(Kind::unsafe)},
        {std::string("/Users/x/a\0b.pdf", 16), {}, Outcome::of(Kind::unsafe)},
        {"attachments:./a//b.pdf", {}, Outcome::found("a/b.pdf", Via::relative)},
        {"attachments:", {}, Outcome::of(Kind::notFound)},
        {"attachments:" + cafeDecomposed, {}, Outcome::found(cafePrecomposed, Via::relative)},
        {"attachments:PAPER.PDF", {}, Outcome::found("paper.pdf", Via::relative)},
        {"attachments:a.pdf", {}, Outcome::found("a.pdf", Via::relative)},
        {"attachments:A.PDF", {}, Outcome::found("A.pdf", Via::relative)},   // pass 3, first in code-point order
        {"attachments:Papers/folder.pdf", {}, Outcome::of(Kind::notFound)},  // a folder is not a file
        {"C:\\Users\\me\\Papers\\Chemistry\\y.pdf",
         {{"c:\\users\\me\\papers\\", "Library/"}},
         Outcome::found("Library/Chemistry/y.pdf", Via::learned)},
        {"/Users/me/Chemistry/y.pdf", {{"/users/me/", "Library/"}}, Outcome::of(Kind::notFound)},
        {"\\\\server\\share\\Papers\\s.pdf",
         {},
         Outcome::found("Papers/s.pdf", Via::suffix, Rule{"\\\\server\\share\\", ""})},
        {"\\\\server\\\\x.pdf", {}, Outcome::of(Kind::invalid)},
        {"\\\\server\\share", {}, Outcome::of(Kind::invalid)},
        {"/Users/me/Zozudu/Papers/Biology/x.pdf",
         {},
         Outcome::found("Biology/x.pdf", Via::suffix, Rule{"/Users/me/Zozudu/Papers/", ""})},
        {"/Users/me/Zozudu/Papers/Other/paper.pdf",
         {},
         Outcome::found("paper.pdf", Via::suffix, Rule{"/Users/me/Zozudu/Papers/Other/", ""})},
        {"/Users/me/nowhere.pdf", {}, Outcome::of(Kind::notFound)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinkedPathResolver::resolve(c.path, &base, c.rules), c.expected) << c.path.substr(0, 60);
        EXPECT_EQ(LinkedPathResolver::resolve(c.path, nullptr, c.rules), Outcome::of(Kind::noBase));
    }
}

TEST(LinkedPathResolver, RootsAndComponents) {
    EXPECT_EQ(LinkedPathResolver::rootLength("C:\\Users\\me\\Papers\\x.pdf"), 3u);
    EXPECT_EQ(LinkedPathResolver::rootLength("\\\\server\\share\\Papers\\x.pdf"), 15u);
    EXPECT_EQ(LinkedPathResolver::rootLength("/x"), 1u);
    EXPECT_EQ(LinkedPathResolver::rootLength("C:"), std::nullopt);
    EXPECT_EQ(LinkedPathResolver::rootLength("x/y"), std::nullopt);
    // Offsets count scalars, not bytes.
    EXPECT_EQ(LinkedPathResolver::components("/\xC3\xA9/./b\\c"),
              (std::vector<LinkedPathResolver::Component>{{"\xC3\xA9", 1}, {"b", 5}, {"c", 7}}));
}

TEST(LinkedPathResolver, LongerRulesFirstAndEqualLengthsInStoredOrder) {
    test::FakeDirectoryLister base;
    base.file("long/x.pdf").file("short/b/x.pdf").file("first/x.pdf").file("second/x.pdf");
    EXPECT_EQ(LinkedPathResolver::resolve("/a/b/x.pdf", &base, {{"/a/", "short/"}, {"/a/b/", "long/"}}),
              Outcome::found("long/x.pdf", Via::learned));
    EXPECT_EQ(LinkedPathResolver::resolve("/a/b/x.pdf", &base, {{"/a/b/", "first/"}, {"/a/b/", "second/"}}),
              Outcome::found("first/x.pdf", Via::learned));
}

TEST(LinkedPathResolver, ListerErrorsAreThrownUnchanged) {
    test::FakeDirectoryLister base;
    base.file("a/x.pdf");
    base.failing["a"] = true;
    EXPECT_THROW(LinkedPathResolver::resolve("attachments:a/x.pdf", &base, {}), std::runtime_error);
}

TEST(LinkedPathResolver, LearnsRulesFromHandLocatedFiles) {
    struct Case {
        std::string stored, located;
        std::optional<Rule> rule;
    };
    for (const Case& c : {
             Case{"/Users/me/Zozudu/Papers/Biology/x.pdf", "Library/Biology/x.pdf",
                  Rule{"/Users/me/Zozudu/Papers/", "Library/"}},
             Case{"/a/b/x.pdf", "x.pdf", Rule{"/a/b/", ""}},
             Case{"/a/b/x.pdf", "y.pdf", std::nullopt},
             Case{"attachments:Sub/X.PDF", "Mine/sub/x.pdf", Rule{"attachments:", "Mine/"}},
             Case{"", "x.pdf", std::nullopt},
         }) {
        EXPECT_EQ(LinkedPathResolver::learnRule(c.stored, c.located), c.rule) << c.stored;
    }
    // The worked example: the learnt rule then finds the next paper of a sibling folder.
    test::FakeDirectoryLister base;
    base.file("Library/Chemistry/y.pdf");
    const auto rule = LinkedPathResolver::learnRule("/Users/me/Zozudu/Papers/Biology/x.pdf", "Library/Biology/x.pdf");
    EXPECT_EQ(LinkedPathResolver::resolve("/Users/me/Zozudu/Papers/Chemistry/y.pdf", &base, {*rule}),
              Outcome::found("Library/Chemistry/y.pdf", Via::learned));
}

}  // namespace
}  // namespace quillar
