#pragma once
// What the root view's retry loop needs of the what's-new presenter: whether cards are due, whether they are on
// screen, and asking it to present them when nothing else holds the screen.
namespace quillar {

class WhatsNewPresenting {
public:
    virtual ~WhatsNewPresenting() = default;
    virtual bool hasCards() const = 0;
    virtual bool isPresented() const = 0;
    virtual void presentIfReady() = 0;
};

}  // namespace quillar
