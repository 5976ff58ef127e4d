// The library as a host finds it: its entry points, version information, live
// instances and the type information of the Clock.
#include <QFileInfo>
#include <QLibrary>

#include "ClockFixture.h"
#include "kronel/core/ClockMembers.h"

namespace kronel::testing {
namespace {

using platform::component::ComponentRegistry;
using platform::component::MemberKind;
namespace types = platform::component::types;
namespace m = member;

class ClockLibrary : public ClockFixture {
protected:
    ClockLibrary() : library(QStringLiteral(KRONEL_LIBRARY_PATH)) {
        sharedHost();  // the private registry is in place
        EXPECT_TRUE(library.load()) << library.errorString().toStdString();
    }

    template <typename Function>
    Function entryPoint(const char* name) {
        const auto resolved = reinterpret_cast<Function>(library.resolve(name));
        EXPECT_NE(resolved, nullptr) << name;
        return resolved;
    }

    QLibrary library;
};

TEST_F(ClockLibrary, RegistersAndUnregistersItselfUnderItsProgrammaticId) {
    const auto registerServer = entryPoint<DllRegisterServerFn>("DllRegisterServer");
    const auto unregisterServer = entryPoint<DllUnregisterServerFn>("DllUnregisterServer");
    ComponentRegistry registry;

    ASSERT_EQ(unregisterServer(), 0);
    EXPECT_FALSE(registry.find("Kronel.Clock").ok());

    ASSERT_EQ(registerServer(), 0);
    const auto entry = registry.find("kronel.clock");
    ASSERT_TRUE(entry.ok());
    EXPECT_EQ(entry->progId, "Kronel.Clock");
    EXPECT_EQ(QFileInfo(entry->libraryPath).canonicalFilePath(),
              QFileInfo(KRONEL_LIBRARY_PATH).canonicalFilePath());
}

TEST_F(ClockLibrary, HandsOutItsClassObjectOnlyForItsClass) {
    const auto getClassObject = entryPoint<DllGetClassObjectFn>("DllGetClassObject");
    const auto entry = ComponentRegistry().find("Kronel.Clock");
    ASSERT_TRUE(entry.ok());
    platform::component::ClassFactory* factory = nullptr;
    EXPECT_EQ(getClassObject(entry->classId.toLower().toUtf8().constData(), &factory), 0);
    EXPECT_NE(factory, nullptr);
    EXPECT_LT(getClassObject("{00000000-0000-0000-0000-000000000000}", &factory), 0);
    EXPECT_EQ(factory, nullptr);
}

TEST_F(ClockLibrary, CanUnloadOnlyWithoutLiveInstances) {
    const auto canUnloadNow = entryPoint<DllCanUnloadNowFn>("DllCanUnloadNow");
    EXPECT_EQ(canUnloadNow(), 0);
    createNew();
    EXPECT_EQ(canUnloadNow(), 1);
    clock.reset();
    EXPECT_EQ(canUnloadNow(), 0);
}

TEST_F(ClockLibrary, CarriesItsVersionInformation) {
    const auto info = sharedHost().versionInfo(KRONEL_LIBRARY_PATH);
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->fileVersion, "1.0.0.2");
    EXPECT_EQ(info->description, "OCX per funzioni orario,cronometro,countdown,sveglia");
    EXPECT_TRUE(info->selfRegistering);
}

struct MemberRow {
    const char* name;
    MemberKind kind;
    QString type;
    DispId id;
};

TEST_F(ClockLibrary, TypeInformationListsEveryMemberInInterfaceOrder) {
    const auto typeLibrary = sharedHost().typeLibrary("Kronel.Clock");
    ASSERT_TRUE(typeLibrary.ok());
    EXPECT_EQ(typeLibrary->name, "Kronel");
    EXPECT_EQ(typeLibrary->className, "Clock");
    EXPECT_EQ(typeLibrary->dispatchInterface, "_Clock");
    EXPECT_EQ(typeLibrary->eventInterface, "__Clock");

    const auto get = MemberKind::PropertyGet;
    const auto let = MemberKind::PropertyPut;
    const auto method = MemberKind::Method;
    const MemberRow rows[] = {
        {"BorderColor", get, types::Color, m::BorderColor},
        {"BorderColor", let, types::Color, m::BorderColor},
        {"ImpostaSveglia", get, types::Text, m::ImpostaSveglia},
        {"ImpostaSveglia", let, types::Text, m::ImpostaSveglia},
        {"Tipo", get, "Tipox", m::Tipo},
        {"Tipo", let, "Tipox", m::Tipo},
        {"Azzera", method, types::None, m::Azzera},
        {"CronoStart", method, types::None, m::CronoStart},
        {"CronoStop", method, types::None, m::CronoStop},
        {"CronoPause", method, types::None, m::CronoPause},
        {"ImpostaCountReverse", get, types::Text, m::ImpostaCountReverse},
        {"ImpostaCountReverse", let, types::Text, m::ImpostaCountReverse},
        {"ClockToString", get, types::Text, m::ClockToString},
        {"EnableEdit", get, types::Boolean, m::EnableEdit},
        {"EnableEdit", let, types::Boolean, m::EnableEdit},
        {"StringToClock", let, types::Text, m::StringToClock},
        {"hWnd", get, types::Long, m::hWnd},
        {"EnableClock", get, types::Boolean, m::EnableClock},
        {"EnableClock", let, types::Boolean, m::EnableClock},
        {"FusoOrario", get, "Fuso", m::FusoOrario},
        {"FusoOrario", let, "Fuso", m::FusoOrario},
        {"SetLocalTime", method, types::None, m::SetLocalTime},
    };
    ASSERT_EQ(typeLibrary->members.size(), std::size(rows));
    for (qsizetype i = 0; i < typeLibrary->members.size(); ++i) {
        const auto& member = typeLibrary->members.at(i);
        SCOPED_TRACE(::testing::Message() << "member " << i + 1 << " " << rows[i].name);
        EXPECT_EQ(member.name, rows[i].name);
        EXPECT_EQ(member.kind, rows[i].kind);
        EXPECT_EQ(member.type, rows[i].type);
        EXPECT_EQ(member.id, rows[i].id);
    }
    const auto& setLocalTime = typeLibrary->members.back();
    ASSERT_EQ(setLocalTime.parameters.size(), 1);
    EXPECT_EQ(setLocalTime.parameters.front().name, "ora");
    EXPECT_TRUE(setLocalTime.parameters.front().byReference);
}

TEST_F(ClockLibrary, TypeInformationListsTheEventsAndEnumerations) {
    const auto typeLibrary = sharedHost().typeLibrary("Kronel.Clock");
    ASSERT_TRUE(typeLibrary.ok());
    const QStringList eventNames = {"EndContDown", "Sveglia",   "Click",  "DblClick",
                                    "MouseDown",   "MouseMove", "MouseUp"};
    ASSERT_EQ(typeLibrary->events.size(), eventNames.size());
    for (qsizetype i = 0; i < eventNames.size(); ++i) {
        const auto& event = typeLibrary->events.at(i);
        EXPECT_EQ(event.name, eventNames.at(i));
        EXPECT_EQ(event.id, i + 1);
        EXPECT_EQ(event.parameters.size(), i >= 4 ? 4 : 0) << event.name.toStdString();
    }
    const auto& mouseDown = typeLibrary->events.at(4).parameters;
    const QList<QPair<QString, QString>> arguments = {{"Button", types::Integer},
                                                      {"Shift", types::Integer},
                                                      {"X", types::Single},
                                                      {"Y", types::Single}};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        EXPECT_EQ(mouseDown.at(i).name, arguments.at(i).first);
        EXPECT_EQ(mouseDown.at(i).type, arguments.at(i).second);
        EXPECT_TRUE(mouseDown.at(i).byReference);
    }

    ASSERT_EQ(typeLibrary->enums.size(), 2);
    const auto& tipox = typeLibrary->enums.at(0);
    EXPECT_EQ(tipox.name, "Tipox");
    EXPECT_EQ(tipox.values, (QList<QPair<QString, int>>{
                                {"ora", 1}, {"Ora24", 2}, {"Cronometro", 3}, {"Count Down", 4}}));
    const auto& fuso = typeLibrary->enums.at(1);
    EXPECT_EQ(fuso.name, "Fuso");
    ASSERT_EQ(fuso.values.size(), 24);
    for (int value = 0; value < 24; ++value) {
        const QString name = value == 0    ? QStringLiteral("Ora Locale")
                             : value <= 12 ? QStringLiteral("OraAdd + %1").arg(value)
                                           : QStringLiteral("OraAdd - %1").arg(value - 12);
        EXPECT_EQ(fuso.values.at(value), (QPair<QString, int>{name, value}));
    }
}

}  // namespace
}  // namespace kronel::testing
