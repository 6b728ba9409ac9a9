// The add-PDF confirmation: the texts turned into values, the derived rows and warnings, and the order in which the
// presenter's callbacks run and the sheet closes.
#include <gtest/gtest.h>

#include "Quillar/foundation/concurrency/TaskCompletionAwaiter.h"
#include "Quillar/foundation/diagnostics/Error.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/local/AddPDFConfirmFields.h"
#include "Quillar/library/import/models/AddPDFConfirmSheetModel.h"
#include "tests/support/SignalCounter.h"

namespace quillar::test {
namespace {

using Match = LibraryCatalogDuplicateFinder::Match;

TEST(AddPDFConfirmFields, AuthorsOneALineTrimmedWithoutBlankLines) {
    using V = std::vector<std::string>;
    EXPECT_EQ(AddPDFConfirmFields::authorsFromText("A\r\n\r\n  B  \n"), (V{"A", "B"}));
    EXPECT_EQ(AddPDFConfirmFields::authorsFromText("Ada Lovelace\u2028Grace Hopper\u0085\x0b\x0c Alan Turing"),
              (V{"Ada Lovelace", "Grace Hopper", "Alan Turing"}));
    EXPECT_EQ(AddPDFConfirmFields::authorsFromText(" \n\t\r\n"), V{});
    EXPECT_EQ(AddPDFConfirmFields::authorsFromText("Émile Zola"), V{"Émile Zola"});
}

TEST(AddPDFConfirmFields, YearIsASignedDecimalOrNone) {
    const struct {
        const char* text;
        std::optional<std::int64_t> year;
    } cases[] = {
        {" 2019 ", 2019},
        {"+2019", 2019},
        {"\n-44\t", -44},
        {"0", 0},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"20 19", std::nullopt},
        {"2019a", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"+-2019", std::nullopt},
        {"--2019", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12345678901234567890", std::nullopt},
        {"٢٠١٩", std::nullopt},  // only the digits 0-9
    };
    for (const auto& c : cases) EXPECT_EQ(AddPDFConfirmFields::yearFromText(c.text), c.year) << '"' << c.text << '"';
}

CreatedZozuduItem created(std::optional<std::string> doi = std::nullopt, std::optional<std::string> arxiv = std::nullopt) {
    CreatedZozuduItem item;
    item.id = "ITEM1";
    item.title = "Attention in Reading";
    item.authors = {"A. Author", "B. Author"};
    item.year = 2021;
    item.doi = std::move(doi);
    item.arxiv = std::move(arxiv);
    return item;
}

Match match(Match::Case matchCase, Match::Kind kind = Match::Kind::doi) {
    Match m;
    m.matchCase = matchCase;
    m.kind = kind;
    m.document.id = "EXISTING";
    m.document.title = "Attention While Reading";
    return m;
}

// Callbacks that record their calls; each waits for `gate` when one is set, and a confirmation throws `confirmError`.
struct Recorder {
    std::vector<std::string> calls;
    std::shared_ptr<TaskCompletion> gate;
    std::optional<std::string> confirmError;
    std::string title;
    std::vector<std::string> authors;
    std::optional<std::int64_t> year;

    QCoro::Task<> wait() {
        if (gate) co_await gate;
    }
    AddPDFConfirmSheetModel::Callbacks callbacks(bool withOpenExisting = true) {
        AddPDFConfirmSheetModel::Callbacks c;
        c.onConfirm = [this](std::string t, std::vector<std::string> a, std::optional<std::int64_t> y) -> QCoro::Task<> {
            calls.push_back("confirm");
            title = t;
            authors = a;
            year = y;
            auto waiting = wait();
            co_await waiting;
            if (confirmError) throw Error(*confirmError);
        };
        c.onCancel = [this]() -> QCoro::Task<> {
            calls.push_back("cancel");
            auto waiting = wait();
            co_await waiting;
        };
        if (withOpenExisting)
            c.onOpenExisting = [this](RemoteDocument d) -> QCoro::Task<> {
                calls.push_back("openExisting:" + d.id);
                co_return;
            };
        return c;
    }
};

TEST(AddPDFConfirmSheetModel, StartsFromTheItemAndShowsItsIdentifiersAndDuplicate) {
    Recorder recorder;
    AddPDFConfirmSheetModel plain(created(), std::nullopt, recorder.callbacks());
    EXPECT_EQ(plain.title(), "Attention in Reading");
    EXPECT_EQ(plain.authorsText(), "A. Author\nB. Author");
    EXPECT_EQ(plain.yearText(), "2021");
    EXPECT_TRUE(plain.identifierRows().isEmpty());
    EXPECT_FALSE(plain.hasDuplicate());
    EXPECT_TRUE(plain.duplicateWarning().isEmpty());
    EXPECT_FALSE(plain.showsOpenExisting());

    auto noYear = created(std::nullopt, "2101.00001");
    noYear.year.reset();
    AddPDFConfirmSheetModel arxivOnly(noYear, std::nullopt, recorder.callbacks());
    EXPECT_EQ(arxivOnly.yearText(), "");
    ASSERT_EQ(arxivOnly.identifierRows().size(), 1);
    EXPECT_EQ(arxivOnly.identifierRows()[0].toMap()["label"], "arXiv");
    EXPECT_EQ(arxivOnly.identifierRows()[0].toMap()["value"], "2101.00001");

    AddPDFConfirmSheetModel both(created("10.1/x", "2101.00001"), std::nullopt, recorder.callbacks());
    ASSERT_EQ(both.identifierRows().size(), 2);
    EXPECT_EQ(both.identifierRows()[0].toMap()["label"], "DOI");
    EXPECT_EQ(both.identifierRows()[1].toMap()["label"], "arXiv");

    const struct {
        Match match;
        std::string warning;
    } warnings[] = {
        {match(Match::Case::identifier, Match::Kind::doi),
         L10nCatalog::formattedText("library.add.duplicate_id", {std::string("DOI"), std::string("Attention While Reading")})},
        {match(Match::Case::identifier, Match::Kind::arxiv),
         L10nCatalog::formattedText("library.add.duplicate_id", {std::string("arXiv"), std::string("Attention While Reading")})},
        {match(Match::Case::titleNear), L10nCatalog::formattedText("library.add.duplicate_title", {std::string("Attention While Reading")})},
    };
    for (const auto& w : warnings) {
        AddPDFConfirmSheetModel sheet(created(), w.match, recorder.callbacks());
        EXPECT_TRUE(sheet.hasDuplicate());
        EXPECT_EQ(sheet.duplicateWarning().toStdString(), w.warning);
        EXPECT_TRUE(sheet.showsOpenExisting());
    }
    EXPECT_NE(warnings[0].warning, warnings[1].warning);
    AddPDFConfirmSheetModel withoutOpen(created(), match(Match::Case::titleNear), recorder.callbacks(false));
    EXPECT_TRUE(withoutOpen.hasDuplicate());
    EXPECT_FALSE(withoutOpen.showsOpenExisting());
    withoutOpen.openExisting();
    EXPECT_TRUE(recorder.calls.empty());
}

TEST(AddPDFConfirmSheetModel, RegisterNeedsATitleAndSendsTheParsedTexts) {
    Recorder recorder;
    AddPDFConfirmSheetModel sheet(created(), std::nullopt, recorder.callbacks());
    SignalCounter closed(&sheet, &AddPDFConfirmSheetModel::closeRequested);
    sheet.setTitle(" \n\t ");
    EXPECT_FALSE(sheet.canRegister());
    sheet.registerItem();
    EXPECT_TRUE(recorder.calls.empty());

    sheet.setTitle("  Deep Reading\n");
    sheet.setAuthorsText("A\r\n\r\n  B  \n");
    sheet.setYearText("2019a");
    EXPECT_TRUE(sheet.canRegister());
    sheet.registerItem();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"confirm"});
    EXPECT_EQ(recorder.title, "Deep Reading");
    EXPECT_EQ(recorder.authors, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(recorder.year, std::nullopt);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(sheet.isBusy());
}

TEST(AddPDFConfirmSheetModel, BusyWhileACallbackRunsAndOpenExistingDiscardsFirst) {
    Recorder recorder;
    recorder.gate = TaskCompletion::make();
    AddPDFConfirmSheetModel sheet(created(), match(Match::Case::identifier), recorder.callbacks());
    SignalCounter closed(&sheet, &AddPDFConfirmSheetModel::closeRequested);
    sheet.openExisting();
    EXPECT_TRUE(sheet.isBusy());
    EXPECT_FALSE(sheet.canRegister());
    sheet.registerItem();
    sheet.discard();
    sheet.openExisting();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"cancel"});
    EXPECT_EQ(closed.count(), 0);
    recorder.gate->finish();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"cancel", "openExisting:EXISTING"}));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(sheet.isBusy());
}

TEST(AddPDFConfirmSheetModel, DiscardClosesAfterTheCancelCallback) {
    Recorder recorder;
    recorder.gate = TaskCompletion::make();
    AddPDFConfirmSheetModel sheet(created(), std::nullopt, recorder.callbacks());
    SignalCounter closed(&sheet, &AddPDFConfirmSheetModel::closeRequested);
    sheet.discard();
    EXPECT_TRUE(sheet.isBusy());
    EXPECT_EQ(closed.count(), 0);
    recorder.gate->finish();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"cancel"});
    EXPECT_EQ(closed.count(), 1);
}

TEST(AddPDFConfirmSheetModel, AFailedConfirmationKeepsTheTextsUntilOKAndRegisterWorksAgain) {
    Recorder recorder;
    recorder.confirmError = "The server refused the change.";
    AddPDFConfirmSheetModel sheet(created(), std::nullopt, recorder.callbacks());
    SignalCounter closed(&sheet, &AddPDFConfirmSheetModel::closeRequested);
    sheet.setAuthorsText("C\nD");
    sheet.registerItem();
    EXPECT_TRUE(sheet.hasError());
    EXPECT_EQ(sheet.localError(), "The server refused the change.");
    EXPECT_FALSE(sheet.isBusy());
    EXPECT_EQ(sheet.authorsText(), "C\nD");
    EXPECT_EQ(sheet.title(), "Attention in Reading");
    EXPECT_EQ(closed.count(), 0);

    sheet.clearError();
    EXPECT_FALSE(sheet.hasError());
    recorder.confirmError.reset();
    sheet.registerItem();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"confirm", "confirm"}));
    EXPECT_EQ(closed.count(), 1);
}

TEST(AddPDFConfirmSheetModel, ASheetGoneWhileItsCallbackRunsIsLeftAlone) {
    Recorder recorder;
    recorder.gate = TaskCompletion::make();
    auto sheet = std::make_unique<AddPDFConfirmSheetModel>(created(), std::nullopt, recorder.callbacks());
    sheet->registerItem();
    sheet.reset();
    recorder.gate->finish();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"confirm"});
}

}  // namespace
}  // namespace quillar::test
