#include "kronel/core/ClockTypeLibrary.h"

#include "kronel/core/ClockMembers.h"

namespace kronel {

namespace {

using namespace platform::component;

const QString kTipox = QStringLiteral("Tipox");
const QString kFuso = QStringLiteral("Fuso");

MemberInfo get(const char* name, const QString& type, DispId id) {
    return {QString::fromLatin1(name), MemberKind::PropertyGet, type, id, {}};
}

MemberInfo let(const char* name, const QString& type, DispId id) {
    const QString property = QString::fromLatin1(name);
    return {property,
            MemberKind::PropertyPut,
            type,
            id,
            {{QStringLiteral("New_") + property, type, false}}};
}

MemberInfo method(const char* name, DispId id, QList<ParameterInfo> parameters = {}) {
    return {QString::fromLatin1(name), MemberKind::Method, types::None, id, std::move(parameters)};
}

QList<ParameterInfo> mouseArguments() {
    return {{QStringLiteral("Button"), types::Integer, true},
            {QStringLiteral("Shift"), types::Integer, true},
            {QStringLiteral("X"), types::Single, true},
            {QStringLiteral("Y"), types::Single, true}};
}

EnumInfo fusoEnum() {
    EnumInfo fuso{kFuso, {{QStringLiteral("Ora Locale"), kFusoLocal}}};
    for (int hours = 1; hours <= kFusoMostHoursAhead; ++hours) {
        fuso.values.append({QStringLiteral("OraAdd + %1").arg(hours), fusoAhead(hours)});
    }
    for (int hours = 1; hours <= kFusoMostHoursBehind; ++hours) {
        fuso.values.append({QStringLiteral("OraAdd - %1").arg(hours), fusoBehind(hours)});
    }
    return fuso;
}

TypeLibrary makeTypeLibrary() {
    namespace m = member;
    return TypeLibrary{
        .name = QStringLiteral("Kronel"),
        .className = QStringLiteral("Clock"),
        .classId = QString::fromLatin1(kClockClassId),
        .progId = QString::fromLatin1(kClockProgId),
        .dispatchInterface = QStringLiteral("_Clock"),
        .members =
            {
                get("BorderColor", types::Color, m::BorderColor),
                let("BorderColor", types::Color, m::BorderColor),
                get("ImpostaSveglia", types::Text, m::ImpostaSveglia),
                let("ImpostaSveglia", types::Text, m::ImpostaSveglia),
                get("Tipo", kTipox, m::Tipo),
                let("Tipo", kTipox, m::Tipo),
                method("Azzera", m::Azzera),
                method("CronoStart", m::CronoStart),
                method("CronoStop", m::CronoStop),
                method("CronoPause", m::CronoPause),
                get("ImpostaCountReverse", types::Text, m::ImpostaCountReverse),
                let("ImpostaCountReverse", types::Text, m::ImpostaCountReverse),
                get("ClockToString", types::Text, m::ClockToString),
                get("EnableEdit", types::Boolean, m::EnableEdit),
                let("EnableEdit", types::Boolean, m::EnableEdit),
                let("StringToClock", types::Text, m::StringToClock),
                get("hWnd", types::Long, m::hWnd),
                get("EnableClock", types::Boolean, m::EnableClock),
                let("EnableClock", types::Boolean, m::EnableClock),
                get("FusoOrario", kFuso, m::FusoOrario),
                let("FusoOrario", kFuso, m::FusoOrario),
                method("SetLocalTime", m::SetLocalTime,
                       {{QStringLiteral("ora"), types::Text, true}}),
            },
        .eventInterface = QStringLiteral("__Clock"),
        .events =
            {
                {QStringLiteral("EndContDown"), event::EndContDown, {}},
                {QStringLiteral("Sveglia"), event::Sveglia, {}},
                {QStringLiteral("Click"), event::Click, {}},
                {QStringLiteral("DblClick"), event::DblClick, {}},
                {QStringLiteral("MouseDown"), event::MouseDown, mouseArguments()},
                {QStringLiteral("MouseMove"), event::MouseMove, mouseArguments()},
                {QStringLiteral("MouseUp"), event::MouseUp, mouseArguments()},
            },
        .enums =
            {
                {kTipox,
                 {{QStringLiteral("ora"), ora},
                  {QStringLiteral("Ora24"), Ora24},
                  {QStringLiteral("Cronometro"), Cronometro},
                  {QStringLiteral("Count Down"), CountDown}}},
                fusoEnum(),
            },
    };
}

}  // namespace

const TypeLibrary& clockTypeLibrary() {
    static const TypeLibrary library = makeTypeLibrary();
    return library;
}

}  // namespace kronel
