#pragma once

#include <QString>

class QLabel;

namespace veltaro {

// Standard error, for whoever reads the log: the details behind what the operator was told.
void logDetails(const QString& details);

// The notice line under the status line: what the operator must know and need not answer,
// and that is no round's state (the status line is the round's). One notice a line, read
// whole; the details of the last go to the line's tooltip and to standard error.
class NoticeLine {
public:
    explicit NoticeLine(QLabel& line);

    void add(const QString& notice, const QString& details = {});
    // Other details for the notices shown (a second attempt's reason).
    void explain(const QString& details);
    void clear();

private:
    QLabel& line_;
};

}  // namespace veltaro
