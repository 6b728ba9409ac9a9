#pragma once
// Counts the emissions of one signal (a small stand-in for a signal spy).
#include <QObject>

namespace quillar::test {

class SignalCounter {
public:
    template <typename Sender, typename Signal>
    SignalCounter(const Sender* sender, Signal signal)
        : connection_(QObject::connect(sender, signal, [this] { ++count_; })) {}
    ~SignalCounter() { QObject::disconnect(connection_); }
    SignalCounter(const SignalCounter&) = delete;
    SignalCounter& operator=(const SignalCounter&) = delete;

    int count() const { return count_; }

private:
    int count_ = 0;
    QMetaObject::Connection connection_;
};

}  // namespace quillar::test
