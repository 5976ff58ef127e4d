// The _Clock dispatch interface: each member id with what its get, let or call does.
#include <QHash>

#include "kronel/control/Clock.h"
#include "kronel/core/ClockMembers.h"
#include "platform/component/ArgumentConversion.h"
#include "platform/component/ComError.h"

namespace kronel {

namespace {

using platform::component::ComError;
using platform::component::DispId;
using platform::component::InvokeKind;

struct MemberEntry {
    QVariant (*get)(Clock&) = nullptr;
    void (*let)(Clock&, const QVariant&) = nullptr;
    void (*call)(Clock&, QVariantList&) = nullptr;
};

// The values of the lets and arguments are converted to the members' types by the
// platform's rules: a value that does not convert raises its type mismatch before the
// member runs.
const QHash<DispId, MemberEntry>& memberTable() {
    namespace m = member;
    using platform::component::toBoolean;
    using platform::component::toColor;
    using platform::component::toLong;
    using platform::component::toText;
    static const QHash<DispId, MemberEntry> table = {
        {m::BorderColor,
         {[](Clock& c) { return QVariant::fromValue(c.borderColor()); },
          [](Clock& c, const QVariant& v) { c.setBorderColor(toColor(v)); }}},
        {m::ImpostaSveglia,
         {[](Clock& c) { return QVariant(c.impostaSveglia()); },
          [](Clock& c, const QVariant& v) { c.setImpostaSveglia(toText(v)); }}},
        {m::Tipo,
         {[](Clock& c) { return QVariant(c.tipo()); },
          [](Clock& c, const QVariant& v) { c.setTipo(toLong(v)); }}},
        {m::Azzera, {.call = [](Clock& c, QVariantList&) { c.azzera(); }}},
        {m::CronoStart, {.call = [](Clock& c, QVariantList&) { c.cronoStart(); }}},
        {m::CronoStop, {.call = [](Clock& c, QVariantList&) { c.cronoStop(); }}},
        {m::CronoPause, {.call = [](Clock& c, QVariantList&) { c.cronoPause(); }}},
        {m::ImpostaCountReverse,
         {[](Clock& c) { return QVariant(c.impostaCountReverse()); },
          [](Clock& c, const QVariant& v) { c.setImpostaCountReverse(toText(v)); }}},
        {m::ClockToString, {.get = [](Clock& c) { return QVariant(c.clockToString()); }}},
        {m::EnableEdit,
         {[](Clock& c) { return QVariant(c.enableEdit()); },
          [](Clock& c, const QVariant& v) { c.setEnableEdit(toBoolean(v)); }}},
        {m::StringToClock,
         {.let = [](Clock& c, const QVariant& v) { c.stringToClock(toText(v)); }}},
        {m::hWnd, {.get = [](Clock& c) { return QVariant(c.hWnd()); }}},
        {m::EnableClock,
         {[](Clock& c) { return QVariant(c.enableClock()); },
          [](Clock& c, const QVariant& v) { c.setEnableClock(toBoolean(v)); }}},
        {m::FusoOrario,
         {[](Clock& c) { return QVariant(c.fusoOrario()); },
          [](Clock& c, const QVariant& v) { c.setFusoOrario(toLong(v)); }}},
        {m::SetLocalTime,
         {.call =
              [](Clock& c, QVariantList& arguments) {
                  if (arguments.isEmpty()) {
                      throw ComError(450, QStringLiteral("Wrong number of arguments or invalid "
                                                         "property assignment"));
                  }
                  c.setLocalTime(toText(arguments.at(0)));
              }}},
    };
    return table;
}

ComError notSupported() {
    return ComError(438, QStringLiteral("Object doesn't support this property or method"));
}

}  // namespace

QVariant Clock::invoke(DispId id, InvokeKind kind, QVariantList& arguments) {
    const auto found = memberTable().constFind(id);
    if (found == memberTable().constEnd()) {
        throw notSupported();
    }
    const MemberEntry& entry = *found;
    switch (kind) {
        case InvokeKind::PropertyGet:
            if (entry.get == nullptr) {
                throw notSupported();
            }
            return entry.get(*this);
        case InvokeKind::PropertyPut:
            if (entry.let == nullptr) {
                throw notSupported();
            }
            if (arguments.size() != 1) {
                throw ComError(450, QStringLiteral("Wrong number of arguments or invalid "
                                                   "property assignment"));
            }
            entry.let(*this, arguments.at(0));
            return {};
        case InvokeKind::Method:
            if (entry.call == nullptr) {
                throw notSupported();
            }
            entry.call(*this, arguments);
            return {};
    }
    throw notSupported();
}

}  // namespace kronel
