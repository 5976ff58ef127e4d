#pragma once

#include <QList>

class QPushButton;
class QWidget;

namespace veltaro {

class SetupPanel;

// The set-up panel's place in the window, shared with the panels that the buttons above
// SETUP open (F3K, and the others after it): at most one of them is open, so opening
// one closes whichever else is open, the set-up panel included.
class PanelPlace {
public:
    explicit PanelPlace(SetupPanel& setupPanel);

    // A panel opened and closed by its button; it starts closed.
    void add(QPushButton& button, QWidget& frame);

    // The panel's button was pressed: opens it, or closes it when open.
    void toggle(QWidget& frame);
    // The set-up panel was opened: the others close.
    void setupPanelOpened();
    // Closes every panel but the set-up panel, which keeps its own auto-close.
    void closeAll();

private:
    SetupPanel& setupPanel_;
    QList<QWidget*> frames_;
};

}  // namespace veltaro
