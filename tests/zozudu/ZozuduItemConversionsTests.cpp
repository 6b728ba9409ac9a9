// Facts read out of a Zozudu item's free-form fields, and authors written back as creators.
#include <gtest/gtest.h>

#include "Quillar/zozudu/ZozuduCreatorWrite.h"
#include "Quillar/zozudu/ZozuduItem.h"

namespace quillar {
namespace {

using Creator = ZozuduItem::Creator;

Creator creator(std::string type, std::optional<std::string> first, std::optional<std::string> last,
                std::optional<std::string> name = std::nullopt) {
    return {std::move(type), std::move(first), std::move(last), std::move(name)};
}

TEST(ZozuduItemConversions, AuthorNames) {
    struct Case {
        std::vector<Creator> creators;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {{creator("editor", "Ann", "Editor")}, {"Editor, Ann"}},
        {{creator("editor", "Ann", "Editor"), creator("author", "Bo", "Writer")}, {"Writer, Bo"}},
        {{creator("author", "Only", std::nullopt)}, {"Only"}},
        {{creator("author", "First", "Last", "Whole Name")}, {"Whole Name"}},
        {{creator("author", std::nullopt, ""), creator("author", "", std::nullopt, "")}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        ZozuduItem item;
        item.creators = c.creators;
        EXPECT_EQ(item.authorNames(), c.names);
    }
}

TEST(ZozuduItemConversions, YearDOIAndArxiv) {
    const std::pair<std::optional<std::string>, std::optional<int>> years[] = {
        {"2021-03-04", 2021}, {"March 1999", 1999}, {"20210304", std::nullopt}, {"1875", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [date, year] : years) {
        ZozuduItem item;
        item.date = date;
        EXPECT_EQ(item.year(), year) << date.value_or("-");
    }

    const std::pair<std::optional<std::string>, std::optional<std::string>> dois[] = {
        {"HTTPS://DOI.ORG/10.1000/xyz", "10.1000/xyz"},
        {" http://doi.org/10.1/a ", "10.1/a"},
        {"   ", ""},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [field, doi] : dois) {
        ZozuduItem item;
        item.doi = field;
        EXPECT_EQ(item.doiWithoutResolver(), doi) << field.value_or("-");
    }

    ZozuduItem item;
    item.extra = "ArXiv:  2101.00001";
    item.url = "https://arxiv.org/pdf/1905.12345v3";
    EXPECT_EQ(item.arxivID(), "2101.00001");  // Extra wins over the URL
    item.extra.reset();
    EXPECT_EQ(item.arxivID(), "1905.12345");  // the version is dropped
    item.url = "https://arxiv.org/abs/hep-th/9901001";
    EXPECT_EQ(item.arxivID(), std::nullopt);  // old-style ids are not recognised
}

TEST(ZozuduCreatorWrite, AuthorsFromNames) {
    using W = ZozuduCreatorWrite;
    const auto authors = W::authors({"Smith, John, Jr.", "Ada Byron Lovelace", "Plato", "   ", " Curie , Marie "});
    const std::vector<W> expected = {
        {"author", "John, Jr.", "Smith", std::nullopt},
        {"author", "Ada Byron", "Lovelace", std::nullopt},
        {"author", std::nullopt, std::nullopt, "Plato"},
        {"author", "Marie", "Curie", std::nullopt},
    };
    EXPECT_EQ(authors, expected);
}

}  // namespace
}  // namespace quillar
