#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/component/ComError.h"
#include "platform/component/ComponentHost.h"
#include "platform/time/SimulatedRuntime.h"
#include "platform/ui/ScriptedDialogs.h"
#include "test_ui_application.h"
#include "tests/support/ScopedEnvironment.h"

namespace platform::component {
namespace {

// The members of the test control (tests/platform/testcontrol).
constexpr DispId kEcho = 1;
constexpr DispId kFail = 2;
constexpr DispId kFire = 3;
constexpr DispId kCaption = 4;
const QString kProgId = QStringLiteral("Platform.TestControl");
const QString kClassId = QStringLiteral("{5E1F0C2A-7B3D-4E69-9A41-0C3D2B1E7F00}");
const QString kLibrary = QFileInfo(QStringLiteral(TEST_CONTROL_LIBRARY)).absoluteFilePath();

class ComponentHostTest : public WithApplication {
protected:
    QString registryPath() const { return dir_.filePath("registry/component-registry.ini"); }
    ComponentRegistry registry() const { return ComponentRegistry(registryPath()); }
    void registerTestControl() {
        ASSERT_TRUE(registry().registerClass({kProgId, kClassId, kLibrary}).ok());
    }

    QTemporaryDir dir_;
    SimulatedRuntime runtime_;
    ScriptedDialogs dialogs_{&runtime_};
    HostSite site_{runtime_, dialogs_};
    QWidget parent_;
};

TEST_F(ComponentHostTest, LibraryRegistersItselfUnderItsOwnPath) {
    const ScopedEnvironment registryFile("COMPONENT_REGISTRY", registryPath().toLocal8Bit());
    ComponentHost host(registry());
    ASSERT_TRUE(host.registerLibrary(kLibrary).ok());

    const auto entry = registry().find("platform.testcontrol");
    ASSERT_TRUE(entry.ok());
    EXPECT_EQ(entry->progId, kProgId);
    EXPECT_EQ(entry->classId, kClassId);
    EXPECT_EQ(entry->libraryPath, kLibrary);
    EXPECT_NE(host.createNew(kProgId, site_, &parent_), nullptr);
}

TEST_F(ComponentHostTest, RegisteringLibraryFailsWithAReason) {
    ComponentHost host(registry());
    const Status missing = host.registerLibrary(dir_.filePath("no-such-library.so"));
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.reason().contains("no-such-library.so"));
}

TEST_F(ComponentHostTest, CreatesNewAndSavedInstancesThroughTheirLifeCycle) {
    registerTestControl();
    ComponentHost host(registry());
    QVariantList none;

    const auto fresh = host.createNew("PLATFORM.TESTCONTROL", site_, &parent_);
    EXPECT_EQ(fresh->invoke(kCaption, InvokeKind::PropertyGet, none), "new");
    EXPECT_EQ(fresh->widget()->parentWidget(), &parent_);

    const auto restored =
        host.createFromSaved(kProgId, site_, &parent_, PropertyBag::fromText("caption = \"x\""));
    EXPECT_EQ(restored->invoke(kCaption, InvokeKind::PropertyGet, none), "x");

    const auto empty = host.createFromSaved(kProgId, site_, &parent_, PropertyBag());
    EXPECT_EQ(empty->invoke(kCaption, InvokeKind::PropertyGet, none), "default");
}

TEST_F(ComponentHostTest, ErrorsRaisedByAControlReachTheCallerWithNumberAndDescription) {
    registerTestControl();
    ComponentHost host(registry());
    const auto control = host.createNew(kProgId, site_, &parent_);

    QVariantList arguments{10002, QStringLiteral("Formato non valido")};
    try {
        control->invoke(kFail, InvokeKind::Method, arguments);
        FAIL() << "no error raised";
    } catch (const ComError& error) {
        EXPECT_EQ(error.number(), 10002);
        EXPECT_EQ(error.description(), "Formato non valido");
    }

    QVariantList echo{QStringLiteral("copy")};
    EXPECT_EQ(control->invoke(kEcho, InvokeKind::Method, echo), "copy");
}

TEST_F(ComponentHostTest, SiteDeliversEventsAndPropertyChangesToTheHost) {
    registerTestControl();
    ComponentHost host(registry());
    const auto control = host.createNew(kProgId, site_, &parent_);

    QStringList changed;
    site_.onPropertyChanged = [&](const QString& name) { changed << name; };
    site_.onEvent = [](int eventId, QVariantList& arguments) {
        if (eventId == 7) {
            arguments[0] = arguments[0].toInt() + 1;
        }
    };
    QVariantList byReference{41};
    control->invoke(kFire, InvokeKind::Method, byReference);
    EXPECT_EQ(byReference.value(0).toInt(), 42);

    QVariantList caption{QStringLiteral("set")};
    control->invoke(kCaption, InvokeKind::PropertyPut, caption);
    EXPECT_EQ(changed, QStringList({"Caption"}));
    PropertyBag saved;
    control->writeProperties(saved);
    EXPECT_EQ(saved.toText(), "Caption = \"set\"\n");
}

TEST_F(ComponentHostTest, ClassThatCannotBeReachedRaisesCannotCreate) {
    struct Case {
        const char* name;
        ComponentRegistry::Entry entry;  // registered before creating kProgId
        QString inDescription;
    };
    const Case cases[] = {
        {"not registered", {"Other.Class", kClassId, kLibrary}, "not registered"},
        {"library missing", {kProgId, kClassId, "/nonexistent/libgone.so"}, "libgone.so"},
        {"not a library", {kProgId, kClassId, "/etc/passwd"}, "/etc/passwd"},
        {"unknown class id",
         {kProgId, "{00000000-0000-0000-0000-000000000000}", kLibrary},
         "{00000000-0000-0000-0000-000000000000}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(registry().unregisterClass(kProgId).ok());
        ASSERT_TRUE(registry().registerClass(c.entry).ok());
        ComponentHost host(registry());
        EXPECT_FALSE(host.typeLibrary(kProgId).ok());
        try {
            host.createNew(kProgId, site_, &parent_);
            ADD_FAILURE() << "created";
        } catch (const ComError& error) {
            EXPECT_EQ(error.number(), kCannotCreateComponent);
            EXPECT_TRUE(error.description().contains(kProgId)) << error.what();
            EXPECT_TRUE(error.description().contains(c.inDescription)) << error.what();
        }
    }
}

TEST_F(ComponentHostTest, TellsTypeAndVersionInformationWithoutAnInstance) {
    registerTestControl();
    ComponentHost host(registry());
    const auto types = host.typeLibrary("platform.testcontrol");
    ASSERT_TRUE(types.ok());
    EXPECT_EQ(types->progId, kProgId);
    EXPECT_EQ(types->classId, kClassId);

    const auto version = host.versionInfo(kLibrary);
    ASSERT_TRUE(version.ok());
    EXPECT_EQ(version->fileVersion, "1.2.3.4");
    EXPECT_TRUE(version->selfRegistering);
    EXPECT_FALSE(host.versionInfo(dir_.filePath("none.so")).ok());
}

TEST_F(ComponentHostTest, RegistryMatchesProgIdsWithoutCaseAndForgetsUnregisteredOnes) {
    ComponentRegistry reg = registry();
    ASSERT_TRUE(reg.registerClass({"kronel.clock", "{1}", "/a.so"}).ok());
    ASSERT_TRUE(reg.registerClass({"Kronel.Clock", "{2}", "/b.so"}).ok());
    const auto entry = reg.find("KRONEL.CLOCK");
    ASSERT_TRUE(entry.ok());
    EXPECT_EQ(entry->progId, "Kronel.Clock");
    EXPECT_EQ(entry->libraryPath, "/b.so");

    EXPECT_FALSE(reg.registerClass({"bad/name", "{3}", "/c.so"}).ok());
    ASSERT_TRUE(reg.unregisterClass("kronel.CLOCK").ok());
    EXPECT_FALSE(reg.find("Kronel.Clock").ok());
    EXPECT_TRUE(reg.unregisterClass("Kronel.Clock").ok());
}

TEST(ComponentRegistryLocation, FollowsTheEnvironment) {
    {
        const ScopedEnvironment file("COMPONENT_REGISTRY", "/tmp/x/reg.ini");
        EXPECT_EQ(ComponentRegistry::defaultFilePath(), "/tmp/x/reg.ini");
    }
    const ScopedEnvironment noFile("COMPONENT_REGISTRY", "");
    const ScopedEnvironment config("XDG_CONFIG_HOME", "/tmp/config-home");
    EXPECT_EQ(ComponentRegistry::defaultFilePath(), "/tmp/config-home/component-registry.ini");
}

}  // namespace
}  // namespace platform::component
