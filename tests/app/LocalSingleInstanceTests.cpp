#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <atomic>
#include <filesystem>
#include <sys/stat.h>

#include "Quillar/app/models/LocalSingleInstance.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

using Claim = LocalSingleInstance::Claim;
using Handover = LocalSingleInstance::Handover;

// Runs this thread's events until the condition holds (false after `milliseconds`).
bool processEventsUntil(const std::function<bool()>& condition, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QString runtimeFolder(const test::TemporaryFolder& temp) {
    return QString::fromStdString((temp.path() / "runtime").string());
}

LocalSingleInstance::RetryPolicy noWaiting(int attempts, std::function<void()> betweenAttempts = {}) {
    LocalSingleInstance::RetryPolicy policy;
    policy.attempts = attempts;
    policy.pause = [betweenAttempts](std::chrono::milliseconds) {
        if (betweenAttempts) betweenAttempts();
    };
    return policy;
}

// The second launch hands over from a thread of its own, as another process would, while this thread's event
// loop lets the instance answer.
Handover handOverFromAnotherThread(LocalSingleInstance& launch, const std::vector<std::string>& uris,
                                   const std::string& token) {
    std::atomic<bool> finished{false};
    Handover result = Handover::failed;
    QThread* thread = QThread::create([&] {
        result = launch.handOver(uris, token, noWaiting(3));
        finished = true;
    });
    thread->start();
    EXPECT_TRUE(processEventsUntil([&] { return finished.load(); }, 20000));
    thread->wait();
    delete thread;
    return result;
}

TEST(LocalSingleInstance, ASecondLaunchHandsItsFilesAndTokenToTheInstanceOverTheSocket) {
    test::TemporaryFolder temp;
    LocalSingleInstance first(runtimeFolder(temp));
    ASSERT_EQ(first.claim(), Claim::instance) << first.problem().toStdString();
    std::vector<LocalSingleInstance::Request> received;
    ASSERT_TRUE(first.listen([&](const auto& request) { received.push_back(request); }));

    struct stat facts {};
    ASSERT_EQ(::stat((temp.path() / "runtime").c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, 0700u) << "the runtime folder is made private";

    LocalSingleInstance second(runtimeFolder(temp));
    EXPECT_EQ(second.claim(), Claim::taken);
    EXPECT_EQ(handOverFromAnotherThread(second, {"file:///papers/a%20b.pdf", "file:///papers/c.pdf"}, "token-1"),
              Handover::delivered)
        << second.problem().toStdString();
    EXPECT_EQ(handOverFromAnotherThread(second, {}, ""), Handover::delivered) << "an activation without files";

    ASSERT_TRUE(processEventsUntil([&] { return received.size() == 2; }, 5000));
    EXPECT_EQ(received[0].uris, (std::vector<std::string>{"file:///papers/a%20b.pdf", "file:///papers/c.pdf"}));
    EXPECT_EQ(received[0].activationToken, "token-1");
    EXPECT_TRUE(received[1].uris.empty());
    EXPECT_FALSE(second.holdsLock());
}

TEST(LocalSingleInstance, TheInstanceListensOverASocketLeftByOneThatIsGone) {
    test::TemporaryFolder temp;
    {
        LocalSingleInstance gone(runtimeFolder(temp));
        ASSERT_EQ(gone.claim(), Claim::instance);
    }
    // A crash leaves the socket file behind.
    QFile leftOver(QString::fromStdString((temp.path() / "runtime" / "instance.socket").string()));
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();

    LocalSingleInstance instance(runtimeFolder(temp));
    ASSERT_EQ(instance.claim(), Claim::instance);
    int requests = 0;
    EXPECT_TRUE(instance.listen([&](const auto&) { ++requests; })) << instance.problem().toStdString();
    LocalSingleInstance launch(runtimeFolder(temp));
    EXPECT_EQ(launch.claim(), Claim::taken);
    EXPECT_EQ(handOverFromAnotherThread(launch, {"file:///x.pdf"}, ""), Handover::delivered);
    EXPECT_TRUE(processEventsUntil([&] { return requests == 1; }, 5000));
}

TEST(LocalSingleInstance, ALaunchBecomesTheInstanceWhenTheHolderEndsAndGivesUpWhenItNeverAnswers) {
    test::TemporaryFolder temp;
    auto holder = std::make_unique<LocalSingleInstance>(runtimeFolder(temp));
    ASSERT_EQ(holder->claim(), Claim::instance);  // holds the lock but is not listening yet

    LocalSingleInstance launch(runtimeFolder(temp));
    EXPECT_EQ(launch.handOver({"file:///x.pdf"}, "", noWaiting(3)), Handover::failed)
        << "a holder that never answers is not replaced";
    EXPECT_FALSE(launch.holdsLock());

    int pauses = 0;
    EXPECT_EQ(launch.handOver({"file:///x.pdf"}, "", noWaiting(5, [&] {
                                  if (++pauses == 2) holder.reset();  // the instance quits meanwhile
                              })),
              Handover::instance);
    EXPECT_TRUE(launch.holdsLock());
    EXPECT_EQ(pauses, 2);
}

TEST(LocalSingleInstance, AFolderOthersCanEnterOrALinkIsRefused) {
    test::TemporaryFolder temp;
    const auto open = temp.path() / "open";
    std::filesystem::create_directory(open);
    ::chmod(open.c_str(), 0755);
    LocalSingleInstance inOpen(QString::fromStdString(open.string()));
    EXPECT_EQ(inOpen.claim(), Claim::failed);
    EXPECT_TRUE(inOpen.problem().contains("other users")) << inOpen.problem().toStdString();

    const auto mine = temp.path() / "mine";
    std::filesystem::create_directory(mine);
    ::chmod(mine.c_str(), 0700);
    const auto link = temp.path() / "link";
    std::filesystem::create_directory_symlink(mine, link);
    LocalSingleInstance throughLink(QString::fromStdString(link.string()));
    EXPECT_EQ(throughLink.claim(), Claim::failed);
    EXPECT_FALSE(QFile::exists(QString::fromStdString((mine / "instance.lock").string())));
}

TEST(LocalSingleInstance, OnlyAWellFormedRequestIsRead) {
    const LocalSingleInstance::Request request{{"file:///a.pdf", "quillar://notes?x=1"}, "tok"};
    const auto line = LocalSingleInstance::encode(request);
    EXPECT_TRUE(line.endsWith('\n'));
    const auto read = LocalSingleInstance::decode(line);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->uris, request.uris);
    EXPECT_EQ(read->activationToken, "tok");

    QByteArray tooMany = R"({"uris":[)";
    for (int i = 0; i <= LocalSingleInstance::maxURIs; ++i) tooMany += (i ? ",\"f\"" : "\"f\"");
    tooMany += "]}\n";
    for (const QByteArray& bad : {QByteArray("{\"uris\":[\"a\"]}"),  // no end of line
                                  QByteArray("not json\n"), QByteArray("[]\n"), QByteArray("{\"uris\":\"a\"}\n"),
                                  QByteArray("{\"uris\":[1]}\n"), QByteArray("{\"uris\":[\"\"]}\n"),
                                  QByteArray("{\"uris\":[],\"activationToken\":5}\n"), tooMany})
        EXPECT_FALSE(LocalSingleInstance::decode(bad)) << bad.left(60).toStdString();
}

}  // namespace
}  // namespace quillar
