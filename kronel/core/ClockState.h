#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include "kronel/core/ClockMembers.h"

namespace kronel {

// The state of one Clock instance, shared by all its parts. Every field starts
// zeroed; the first or the saved properties give the persisted ones their values.
struct ClockState {
    qint32 m_FusoOrario = 0;
    bool m_Paused = false;
    bool m_EnableClock = false;
    QDateTime m_SyncDate;
    qint32 m_SecondsOfDay = 0;
    QDateTime m_StartDate;
    qint32 m_StartTicks = 0;
    bool m_EnableEdit = false;
    QString m_ClockText;
    QString m_ImpostaCountReverse;
    qint32 m_Tipo = 0;
    QString m_ImpostaSveglia;
};

}  // namespace kronel
