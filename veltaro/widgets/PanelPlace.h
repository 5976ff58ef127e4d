#pragma once

#include <QList>
#include <functional>

class QPushButton;
class QWidget;

namespace veltaro {

// The set-up panel's place in the window, shared with the panels that the buttons above
// SETUP open (F3K, and the others after it): at most one of them is open, so opening
// one closes whichever else is open, the set-up panel included.
class PanelPlace {
public:
    // closeSetupPanel closes the set-up panel as its button would.
    explicit PanelPlace(std::function<void()> closeSetupPanel = {});

    // A panel opened and closed by its button; it starts closed.
    void add(QPushButton& button, QWidget& frame);

    // The panel's button was pressed: opens it, or closes it when open.
    void toggle(QWidget& frame);
    // Closes every panel but the set-up panel, which keeps its own auto-close: what the
    // set-up panel's opening does.
    void closeAll();

private:
    std::function<void()> closeSetupPanel_;
    QList<QWidget*> frames_;
};

}  // namespace veltaro
